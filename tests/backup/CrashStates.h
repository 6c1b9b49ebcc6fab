#pragma once

#include <QString>

// Database files as a crash leaves them, made by a real writer killed part way.
namespace CrashStates {

// The database at path (a sound one of this system) gets 200 product classes committed,
// then a write that changes them is killed after it spilled pages into the file: the file
// is torn, its hot journal beside it. The class numbers committed.
QString TornWithJournal(const QString& path, const QString& password);

// The database at path is turned to the write-ahead log mode and gets the class "101"
// committed by a writer killed at once: the commit is only in the log beside it. The class
// numbers committed.
QString CommitOnlyInLog(const QString& path, const QString& password);

// The database at path is turned to the write-ahead log mode, gets the class "101" and is
// closed cleanly: nothing lies beside it, but any connection to it makes its log and
// shared-memory files. The class numbers committed.
QString ClosedInLogMode(const QString& path, const QString& password);

// The class numbers of a database file, its pages checked first: "damaged" when it is not
// sound. The file is opened for reading only, with nothing beside it changed.
QString Classes(const QString& path, const QString& password);

}  // namespace CrashStates
