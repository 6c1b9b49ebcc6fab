#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;

namespace jet {

// The engine's module "textfile": a text file as a table of text columns whose records are
// read from the file at each scan, a part of the file at a time (TextRecordReader), so
// that a file of any size takes little memory. A table is made by
// "CREATE VIRTUAL TABLE name USING textfile(n)", n being the number add() gave its file.
class TextFileTables {
  public:
    // Registers the module on the handle, which owns the object from then on; null when
    // the engine refused it.
    static TextFileTables* install(sqlite3* db);

    // Makes the file with its header's names known; the number for its table.
    int add(const QString& path, const QStringList& columns);

    struct File {
        QString path;
        QStringList columns;
    };
    // The file of the number; null for none.
    const File* find(int number) const;

  private:
    std::vector<std::unique_ptr<File>> files_;  // kept in place while tables use them
};

}  // namespace jet
