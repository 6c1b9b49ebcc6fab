#pragma once

#include <QString>

// While the object lives, the database engine's writes into database files below a folder
// fail with an I/O error (as on a failing disk); everything else it does goes on as usual.
class FailingWrites {
  public:
    explicit FailingWrites(const QString& folder);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};
