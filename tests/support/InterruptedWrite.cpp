/*
 * Helpers that open the keyed database file through jet::openKeyed and either run SQL on it or
 * leave it as a crash mid-write would. killDuringReplace and copyJournalOfCutOffWrite both hold a
 * transaction open under a tiny page cache, so changed pages spill into the file while the
 * rollback journal keeps the old ones. The first kills a forked child before it commits; the
 * second copies the journal and then closes, which rolls the file back. journalOfAnotherSalt uses
 * a fresh file as the source of such a journal, and productRows reads the product table back for
 * comparison.
 */
#include "InterruptedWrite.h"

#include <signal.h>
#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include "core/DatabaseFiles.h"
#include "platform/jet/Session.h"

namespace InterruptedWrite {

namespace {

// SHA-256 of the whole file, so a test can see whether any byte changed; empty when the file
// cannot be opened or read.
QByteArray digest(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// The rows of the class '001' numbered 1 to count, named after the given word.
QByteArray insertProducts(int count, const char* name) {
    // A recursive CTE counts i from 1 to count; Trade_No is i zero-padded to four digits, so i = 7
    // gives '0007', and Trade_Name is the word followed by i. The padding keeps text order equal
    // to number order up to 9999.
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           QByteArray::number(count) +
           ") INSERT INTO TradeMast_tbl (Classify_No, Trade_No, Trade_Name) "
           "SELECT '001', printf('%04d', i), '" +
           name + "' || i FROM n;";
}

}  // namespace

// Opens the file, runs each statement of sql in turn, then closes it; when opening fails, jet's
// description is returned instead.
QString run(const QString& path, const QString& password, const char* sql) {
    sqlite3* db = nullptr;
    if (jet::Error error = jet::openKeyed(path, password, false, 2000, db)) {
        return error.description;
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(message);
    sqlite3_free(message);
    sqlite3_close_v2(db);
    return error;
}

// INSERT OR IGNORE lets the class row '001' already exist, so only the product rows need to be
// new.
QString fillProducts(const QString& path, const QString& password, int products) {
    const QByteArray sql =
        "INSERT OR IGNORE INTO ClassifyMast_tbl (Classify_No, Classify_Name) VALUES ('001', "
        "'文具');" +
        insertProducts(products, "ペン");
    return run(path, password, sql.constData());
}

QString killDuringReplace(const QString& path, const QString& password) {
    // Four cached pages cannot hold the replace, so changed pages are written into the file, and
    // BEGIN with no COMMIT keeps the transaction open.
    const QByteArray sql = "PRAGMA cache_size = 4; BEGIN; DELETE FROM TradeMast_tbl;" +
                           insertProducts(3000, "かわりの品");
    const QByteArray before = digest(path);
    int ready[2];
    if (::pipe(ready) != 0) {
        return QStringLiteral("no pipe");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return QStringLiteral("no child process");
    }
    // The child reports success with one byte; on any failure it exits without writing, so the
    // parent's read sees end of file instead.
    if (child == 0) {
        ::close(ready[0]);
        sqlite3* db = nullptr;
        if (jet::openKeyed(path, password, false, 2000, db) ||
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            ::_exit(1);
        }
        const char written = 'w';
        if (::write(ready[1], &written, 1) != 1) {
            ::_exit(1);
        }
        // Holds the open transaction until SIGKILL, which gives the engine no chance to roll back.
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    // The parent closed its own write end first, so this read returns once the child either writes
    // or exits.
    char written = 0;
    const bool wrote = ::read(ready[0], &written, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!wrote) {
        return QStringLiteral("the child process did not write");
    }
    if (QFileInfo(path + "-journal").size() == 0) {
        return QStringLiteral("no journal left");
    }
    if (digest(path) == before) {
        return QStringLiteral("the write did not reach the file");
    }
    return QString();
}

QString copyJournalOfCutOffWrite(const QString& file, const QString& password,
                                 const QString& journal) {
    sqlite3* db = nullptr;
    if (jet::Error error = jet::openKeyed(file, password, false, 2000, db)) {
        return error.description;
    }
    // Two cached pages force the spill; the UPDATE plus 300 rows ('00001' to '00300') of 400 hex
    // characters each dirty enough pages. The journal is copied only if the statements succeeded,
    // while the transaction is still open.
    const bool made =
        sqlite3_exec(db,
                     "PRAGMA cache_size = 2; BEGIN; UPDATE basic_tbl SET tax = 9; "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                     "< 300) INSERT INTO ClassifyMast_tbl SELECT printf('%05d', i), "
                     "hex(randomblob(200)) FROM n;",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        QFile::copy(file + "-journal", journal);
    // Closing with the transaction still open rolls it back, so the file itself ends unchanged.
    sqlite3_close_v2(db);
    return made ? QString() : QStringLiteral("no journal of a cut-off write");
}

QString journalOfAnotherSalt(const QString& database, const QString& password,
                             const QString& work) {
    const QString other = work + "/fresh.mde";
    sqlite3* db = nullptr;
    if (jet::Error error = jet::openKeyed(other, password, true, 2000, db)) {
        return error.description;
    }
    // The schema and the basic_tbl row give the UPDATE in copyJournalOfCutOffWrite a row to
    // change.
    const QByteArray schema = DatabaseFiles::SchemaSql().toUtf8();
    const bool made =
        sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "INSERT INTO basic_tbl (tax) VALUES (5)", nullptr, nullptr, nullptr) ==
            SQLITE_OK;
    sqlite3_close_v2(db);
    if (!made) {
        return QStringLiteral("no database made anew");
    }
    return copyJournalOfCutOffWrite(other, password, database + "-journal");
}

QString productRows(const QString& path, const QString& password) {
    sqlite3* db = nullptr;
    if (jet::openKeyed(path, password, false, 2000, db, true)) {
        return QString();
    }
    sqlite3_stmt* statement = nullptr;
    QString rows;
    // ORDER BY in the subquery fixes the order in which group_concat joins the rows, so the first
    // row reads '0010001' plus its name, with commas between rows; an empty table gives NULL and
    // thus an empty result.
    if (sqlite3_prepare_v2(db,
                           "SELECT group_concat(Classify_No || Trade_No || Trade_Name, ',') FROM "
                           "(SELECT * FROM TradeMast_tbl ORDER BY Classify_No, Trade_No)",
                           -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        rows = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return rows;
}

}  // namespace InterruptedWrite
