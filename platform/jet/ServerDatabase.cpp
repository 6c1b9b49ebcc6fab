/*
 * Creates a database on the server and fills it with a schema script. createServerDatabase
 * connects to the "postgres" database, creates the named database from template0 with UTF8
 * encoding and C collation, then connects to the new database and runs the schema in one
 * transaction. If the schema fails or makes no table, the new database is dropped again. runScript
 * is the path every statement takes: sent, awaited up to the login's wait, and a failure turned
 * into an error.
 */
#include "ServerDatabase.h"

#include <libpq-fe.h>

#include "EngineError.h"
#include "ServerError.h"
#include "ServerSession.h"

namespace jet {

namespace {

// The SQLSTATE that CREATE DATABASE is checked against, so that a name already taken gives
// errFileExists.
constexpr const char* kDuplicateDatabase = "42P04";

// Runs the server's own SQL (several statements allowed) on the connection, waiting for
// the answer no longer than `waitMs`; a failure whose SQLSTATE is `alreadyThere` gives
// errFileExists. The result of the last statement goes to `last` when asked for.
Error runScript(pg_conn* connection, int waitMs, const QByteArray& sql, ErrorNumber otherwise,
                const char* alreadyThere = nullptr, ServerResult* last = nullptr) {
    ServerResult result(nullptr, PQclear);
    if (!PQsendQuery(connection, sql.constData())) {
        return noAnswerError();
    }
    if (Error error = awaitAnswer(connection, QDeadlineTimer(waitMs), result)) {
        return error;
    }
    const ExecStatusType status = PQresultStatus(result.get());
    // Any status other than a finished command or rows is a failure; the SQLSTATE may be absent,
    // so it is checked for null before comparing.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        return alreadyThere && state && qstrcmp(state, alreadyThere) == 0
                   ? makeError(errFileExists)
                   : serverError(connection, result.get(), otherwise);
    }
    // The result is handed over only when the statement succeeded.
    if (last) {
        *last = std::move(result);
    }
    return {};
}

int tableCount(pg_conn* connection, int waitMs) {
    ServerResult result(nullptr, PQclear);
    // Counts the tables outside the catalog schemas; a query that fails counts as 0, which the
    // caller takes as a schema that made no table.
    if (runScript(connection, waitMs,
                  "SELECT count(*) FROM pg_catalog.pg_tables"
                  " WHERE schemaname <> 'pg_catalog'"
                  " AND schemaname <> 'information_schema'",
                  errExecution, nullptr, &result)) {
        return 0;
    }
    // The count is the first row's first column, read from its text.
    return QByteArray(PQgetvalue(result.get(), 0, 0)).toInt();
}

QByteArray quotedIdentifier(pg_conn* connection, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    // The name is quoted as an identifier, so it is used exactly as written; when quoting fails
    // the text is empty.
    char* quoted = PQescapeIdentifier(connection, utf8.constData(), utf8.size());
    const QByteArray text = quoted ? QByteArray(quoted) : QByteArray();
    PQfreemem(quoted);
    return text;
}

}  // namespace

Error createServerDatabase(const ServerLogin& login, const QString& schemaSql) {
    if (login.database.isEmpty()) {
        return makeError(errConnectionText, QStringLiteral("no database name"));
    }
    ServerLogin maintenance = login;
    maintenance.database = QStringLiteral("postgres");
    pg_conn* server = nullptr;
    if (Error error = connectToServer(maintenance, server)) {
        return error;
    }
    const QByteArray name = quotedIdentifier(server, login.database);
    const int waitMs = answerWaitMs(login);
    Error error = runScript(server, waitMs,
                            "CREATE DATABASE " + name +
                                " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'",
                            errExecution, kDuplicateDatabase);
    if (error) {
        PQfinish(server);
        // A taken name is reported again with the database's name.
        return error.number == errFileExists ? makeError(errFileExists, login.database) : error;
    }
    pg_conn* database = nullptr;
    error = connectToServer(login, database);
    if (!error) {
        error =
            runScript(database, waitMs, "BEGIN;\n" + schemaSql.toUtf8() + "\n;COMMIT;", errSyntax);
        if (!error && tableCount(database, waitMs) == 0) {
            error = makeError(errSyntax, QStringLiteral("the schema creates no table"));
        }
        PQfinish(database);
    }
    if (error) {
        // The maintenance connection is still open, so the half-made database is dropped there;
        // the drop's own failure is ignored and the first error returned.
        runScript(server, waitMs, "DROP DATABASE IF EXISTS " + name, errExecution);
    }
    PQfinish(server);
    return error;
}

}  // namespace jet
