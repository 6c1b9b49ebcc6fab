#pragma once

#include <QString>
#include <cstdint>

// The earlier database as the migration reads it: never the file itself, which a read would
// change (the engine settles an interrupted write from its journal and makes its log and
// shared-memory files beside a file in that mode), but a copy of it with the journal or log
// beside it, settled in a private folder of the temporary folder. The copy lives as long as
// the object; one left by a run that was stopped is removed by the next. A journal or log of
// another copy beside it is not played: the file alone is copied. A file with a side file
// that is no regular file is not copied: the check refuses it.
class EarlierDatabaseCopy {
  public:
    // password opens a keyed file; a plain file is settled without it.
    EarlierDatabaseCopy(const QString& databasePath, const QString& password);
    ~EarlierDatabaseCopy();
    EarlierDatabaseCopy(const EarlierDatabaseCopy&) = delete;
    EarlierDatabaseCopy& operator=(const EarlierDatabaseCopy&) = delete;

    // False when the copy could not be made or settled.
    bool ok() const { return !path_.isEmpty(); }
    // The file to read.
    QString path() const { return path_; }
    // When the copy failed on a disk with less room than the files take, that room; else 0.
    uint64_t neededBytes() const { return neededBytes_; }

    // The name the private folders begin with, in the temporary folder.
    static constexpr const char* kPrefix = "quennet-earlier-";

  private:
    QString folder_;
    QString path_;
    uint64_t neededBytes_ = 0;
};
