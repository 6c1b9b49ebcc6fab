#pragma once

#include <QString>
#include <cstdint>

// Database files in the rollback-journal mode the system writes, holding their whole state
// alone, so that a plain copy of one is a sound database.
namespace SettledDatabase {

// Whether a journal or a log beside the database (beside the file a link names) holds
// anything.
bool SideFilesHoldData(const QString& path);

// Opens the file for writing with the password (none for an unencrypted file), which lets the
// engine roll back an interrupted transaction from its journal, and turns a write-ahead log into
// that mode (its writes go into the file). True when the file now holds everything alone: settled
// so, or, when the engine cannot read it, with no journal or log beside it that holds anything.
// False for a log that cannot be turned (another connection still uses it).
bool Settle(const QString& path, const QString& password);

// Copies the database at source (followed when it is a link) with the journal or log
// beside it to the new file target and settles the copy there, so that the source is
// never written. A journal or log that is not the file's own is not copied: the file is
// taken as it stands. A side file that is no regular file fails the copy. True only when target
// holds the whole state alone, with no journal or log beside it; a copy that cannot be settled (its
// rollback fails, another connection keeps its log) is removed with its side files, and false.
bool CopySettled(const QString& source, const QString& target, const QString& password);

// The bytes of the database and of its journal and log: what a settled copy may take.
uint64_t SizeWithSideFiles(const QString& path);

}  // namespace SettledDatabase
