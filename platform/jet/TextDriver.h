#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "JetError.h"

namespace jet {

class Session;

// The text driver: a folder whose *.csv and *.txt files are the tables, named with their
// extension ("SELECT * FROM name.csv"), read as TextRecordReader reads them. Their headers
// are read when the folder is opened, their records at each statement that reads them,
// from the file; every field is a text. The connection's database is a work file in a
// temporary folder that lives as long as this object. The engine reaches "name.csv" as table "csv"
// of its schema "name", so the files of as many base names as the engine can attach (10) are
// reached; a statement naming a file beyond them fails as for a missing table.
class TextDriver {
  public:
    // A missing folder gives errFileNotFound, an unreadable file errCannotOpen.
    Error open(const QString& folder, int busyTimeoutMs, std::shared_ptr<Session>& session);

  private:
    std::unique_ptr<QTemporaryDir> workFolder_;
};

// Whether the connection text's Driver item names the text driver.
bool isTextDriver(const QString& driver);

}  // namespace jet
