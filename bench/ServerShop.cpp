/*
 * Copies the tables of a keyed SQLite bench file into a new PostgreSQL test database. The
 * constructor opens the file and connects to the server by database name. Then, for each table in
 * kTables in order, copyTable empties the server's table and streams the file's rows through COPY
 * FROM STDIN, with copyText writing each value in COPY's text format according to its declared
 * column type. The first error skips the remaining tables and is kept in error_. ANALYZE runs only
 * when every table was copied.
 */
#include "ServerShop.h"

#include <libpq-fe.h>
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QStringList>

#include "platform/jet/Session.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServerDatabase.h"

namespace {

constexpr const char* kTables[] = {"basic_tbl",     "system_type",    "ClassifyMast_tbl",
                                   "TradeMast_tbl", "Management_Tbl", "FixDeta_tbl"};

// A value of the file as the server's COPY text reads it: amounts kept as whole
// ten-thousandths, dates as day serials, \N for Null.
QByteArray copyText(sqlite3_stmt* row, int column, const QByteArray& declared) {
    if (sqlite3_column_type(row, column) == SQLITE_NULL) {
        return "\\N";
    }
    // Currency is stored as whole ten-thousandths. The sign is split off so the division and
    // remainder work on the magnitude: -12345 gives "-1.2345" and 5 gives "0.0005".
    if (declared == "CURRENCY") {
        const qint64 units = sqlite3_column_int64(row, column);
        const quint64 magnitude = units < 0 ? quint64(-units) : quint64(units);
        return (units < 0 ? "-" : "") + QByteArray::number(magnitude / 10000) + '.' +
               QByteArray::number(magnitude % 10000).rightJustified(4, '0');
    }
    if (declared == "DATETIME") {
        const double serial = sqlite3_column_double(row, column);
        // Day serials count from 30 December 1899, and the cast drops any fraction of a day:
        // serial 45413.75 gives 2024-05-01.
        const QDate day = QDate(1899, 12, 30).addDays(qint64(serial));
        return day.toString(Qt::ISODate).toLatin1();
    }
    // The backslash is escaped first, so the backslashes added for tabs and newlines are not
    // doubled.
    QByteArray text(reinterpret_cast<const char*>(sqlite3_column_text(row, column)));
    return text.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n");
}

QString copyTable(sqlite3* file, PGconn* server, const char* table) {
    sqlite3_stmt* row = nullptr;
    const QByteArray select = QByteArray("SELECT * FROM ") + table;
    if (sqlite3_prepare_v2(file, select.constData(), -1, &row, nullptr) != SQLITE_OK) {
        return QString::fromUtf8(sqlite3_errmsg(file));
    }
    const int columns = sqlite3_column_count(row);
    QList<QByteArray> declared;
    QByteArrayList names;
    for (int column = 0; column < columns; ++column) {
        // Declared types are upper-cased to match "CURRENCY" and "DATETIME". Names are lower-cased
        // and quoted to match the server's column names.
        declared << QByteArray(sqlite3_column_decltype(row, column)).toUpper();
        names << '"' + QByteArray(sqlite3_column_name(row, column)).toLower() + '"';
    }
    // Both statements go in one PQexec, whose result is that of the COPY, so PGRES_COPY_IN shows
    // the delete also ran.
    const QByteArray copy = "DELETE FROM " + QByteArray(table) + "; COPY " + table + " (" +
                            names.join(", ") + ") FROM STDIN";
    PGresult* started = PQexec(server, copy.constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying) {
        sqlite3_finalize(row);
        return QString::fromUtf8(PQerrorMessage(server));
    }
    QByteArray buffer;
    while (sqlite3_step(row) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            buffer += copyText(row, column, declared[column]);
            buffer += column + 1 < columns ? '\t' : '\n';
        }
        // Rows are sent in chunks of just over 1 MiB instead of all at once.
        if (buffer.size() > (1 << 20)) {
            PQputCopyData(server, buffer.constData(), int(buffer.size()));
            buffer.clear();
        }
    }
    sqlite3_finalize(row);
    // The remainder, possibly empty, is sent before the copy is ended.
    PQputCopyData(server, buffer.constData(), int(buffer.size()));
    PQputCopyEnd(server, nullptr);
    QString error;
    // Every pending result is drained so the connection is free for the next table. An empty
    // return means success.
    while (PGresult* result = PQgetResult(server)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            error = QString::fromUtf8(PQresultErrorMessage(result));
        }
        PQclear(result);
    }
    return error;
}

}  // namespace

ServerShop::ServerShop(const QString& filePath)
    : database_(std::make_unique<TestServerDatabase>()) {
    if (!database_->isValid()) {
        error_ = database_->error();
        return;
    }
    sqlite3* file = nullptr;
    if (jet::Error error = jet::openKeyed(filePath, TestDatabase::password(), false, 2000, file)) {
        error_ = error.description;
        return;
    }
    const QByteArray name = database_->name().toUtf8();
    const char* const keys[] = {"dbname", nullptr};
    const char* const values[] = {name.constData(), nullptr};
    PGconn* server = PQconnectdbParams(keys, values, 0);
    // A failed connection does not return early. The non-empty error skips every table, and both
    // handles are still closed below.
    if (PQstatus(server) != CONNECTION_OK) {
        error_ = QString::fromUtf8(PQerrorMessage(server));
    }
    // the tables where the database's schema has them
    PQclear(PQexec(server, "SET search_path = morvik, public"));
    for (const char* table : kTables) {
        if (error_.isEmpty()) {
            error_ = copyTable(file, server, table);
        }
    }
    if (error_.isEmpty()) {
        PQclear(PQexec(server, "ANALYZE"));
    }
    PQfinish(server);
    sqlite3_close_v2(file);
}

// Defined here, where TestServerDatabase is a complete type, as std::unique_ptr requires for its
// deletion.
ServerShop::~ServerShop() = default;

QString ServerShop::name() const {
    return database_->name();
}
