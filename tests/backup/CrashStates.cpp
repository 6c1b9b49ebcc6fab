/*
 * Builds database files in the states a crash leaves. A real SQLCipher writer runs in a forked
 * child that kills itself with SIGKILL, so no close, commit or checkpoint runs after its last
 * statement. Each builder returns the class numbers a sound recovery should read back, in the form
 * Classes gives, or "not made" when the state was not reached. Tests compare that string with what
 * Classes reads from the file after an integrity check.
 */
#include "CrashStates.h"

#include <signal.h>
#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>

#include "platform/jet/Session.h"

namespace CrashStates {

namespace {

// Returns null when opening fails, because a true result from openExistingFile is taken as a
// failure.
sqlite3* open(const QString& path, const QString& password, bool readOnly = false) {
    sqlite3* db = nullptr;
    return jet::openExistingFile(path, password, 2000, readOnly, db) ? nullptr : db;
}

bool exec(sqlite3* db, const QString& sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Returns the first column of the first row, or an empty string when preparing fails or no row
// comes back.
QString text(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return value;
}

bool addClass(sqlite3* db, int number) {
    return exec(db, QString("INSERT INTO ClassifyMast_tbl (Classify_No, Classify_Name) VALUES "
                            "('%1', 'class %1')")
                        .arg(number));
}

// Runs the writer in a child process that kills itself when it is done.
bool killedWriter(const std::function<bool()>& writer) {
    // Stdio buffers are flushed before the fork so that pending text is not written by both
    // processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // A writer that fails exits normally, so the parent sees no signal and reports the state as
    // not made.
    if (child == 0) {
        if (!writer()) {
            ::_exit(1);
        }
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

}  // namespace

QString TornWithJournal(const QString& path, const QString& password) {
    sqlite3* db = open(path, password);
    bool made = db != nullptr && exec(db, "BEGIN");
    // Class numbers 100 to 299 are committed in one transaction before the torn write.
    for (int i = 0; made && i < 200; ++i) {
        made = addClass(db, 100 + i);
    }
    made = made && exec(db, "COMMIT");
    sqlite3_close_v2(db);
    const QString committed = Classes(path, password);
    // A transaction that changes the pages already there spills some of them into the file.
    made =
        made && killedWriter([&] {
            sqlite3* writer = open(path, password);
            // A one-page cache forces changed pages out to the file before COMMIT. The transaction
            // is killed uncommitted, so the file is left torn and its journal hot.
            return writer != nullptr && exec(writer, "PRAGMA cache_size = 1") &&
                   exec(writer, "BEGIN") &&
                   exec(writer, "UPDATE ClassifyMast_tbl SET Classify_Name = Classify_Name || '" +
                                    QString(1500, QChar('y')) + "'") &&
                   exec(writer, "DELETE FROM ClassifyMast_tbl WHERE Classify_No > '250'");
        });
    return made && QFileInfo(path + "-journal").size() > 0 ? committed : QString("not made");
}

QString CommitOnlyInLog(const QString& path, const QString& password) {
    const bool made = killedWriter([&] {
        sqlite3* writer = open(path, password);
        return writer != nullptr && text(writer, "PRAGMA journal_mode = WAL") == "wal" &&
               addClass(writer, 101);
    });
    return made && QFileInfo(path + "-wal").size() > 0 ? QString("101") : QString("not made");
}

QString ClosedInLogMode(const QString& path, const QString& password) {
    sqlite3* writer = open(path, password);
    const bool made = writer != nullptr && text(writer, "PRAGMA journal_mode = WAL") == "wal" &&
                      addClass(writer, 101);
    sqlite3_close_v2(writer);
    // A clean close of the last connection checkpoints and deletes the log, so a missing log shows
    // the commit reached the main file.
    return made && !QFile::exists(path + "-wal") ? QString("101") : QString("not made");
}

QString Classes(const QString& path, const QString& password) {
    sqlite3* db = open(path, password, true);
    // integrity_check must answer exactly "ok". coalesce turns an empty table into an empty
    // string, and a table holding 100 and 101 gives "100,101".
    const QString numbers = db != nullptr && text(db, "PRAGMA integrity_check") == "ok"
                                ? text(db,
                                       "SELECT coalesce(group_concat(Classify_No, ','), '') FROM "
                                       "(SELECT Classify_No FROM ClassifyMast_tbl ORDER BY 1)")
                                : QString("damaged");
    sqlite3_close_v2(db);
    return numbers;
}

}  // namespace CrashStates
