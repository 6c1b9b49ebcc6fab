/*
 * Opens one of three back ends from an ADO connection text and routes statements to it: a
 * text-file folder or a Jet-style SQLCipher file through a Session, a PostgreSQL server through a
 * ServerSession. Each open first closes, then fills only one of the two session pointers, and
 * every call checks which is set and sends the SQL there. Sessions come from pools and go back to
 * them on close. createDatabase builds a new keyed file outside any connection.
 */
#include "Connection.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "ConnectionText.h"
#include "EngineError.h"
#include "RowStatements.h"
#include "ScaledCurrencyRows.h"
#include "ServerSession.h"
#include "ServerSessionPool.h"
#include "Session.h"
#include "SessionPool.h"
#include "TextDriver.h"

namespace jet {

namespace {

// Accepts any Jet OLE DB version, e.g. "Microsoft.Jet.OLEDB.4.0", in any case and with surrounding
// spaces.
bool isJetProvider(const QString& provider) {
    return provider.trimmed().startsWith(QLatin1String("Microsoft.Jet.OLEDB."),
                                         Qt::CaseInsensitive);
}

// Only the exact name, ignoring case and surrounding spaces.
bool isServerProvider(const QString& provider) {
    return provider.trimmed().compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

// Zero also when the query fails to prepare or step; sqlite3_finalize accepts the null statement
// left then.
int tableCount(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int count = 0;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return count;
}

}  // namespace

struct Connection::Impl {
    std::shared_ptr<Session> session;
    std::shared_ptr<ServerSession> server;
    TextDriver textDriver;
    RowStatements rows;
    // Timeouts and the deadline are kept here and used by the next open; only the deadline also
    // reaches a server already open.
    int busyTimeoutMs = 2000;
    int answerTimeoutMs = 30000;
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
};

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

Connection::~Connection() {
    close();
}

Error Connection::open(const QString& connectionText) {
    return open(connectionText, QString(), QString());
}

Error Connection::open(const QString& connectionText, const QString& userName,
                       const QString& password) {
    close();
    const std::optional<ConnectionText> items = ConnectionText::parse(connectionText);
    if (!items) {
        return makeError(errConnectionText);
    }
    // A Driver item chooses the text driver before any Provider is looked at, so a text with both
    // opens the folder.
    if (items->contains(u"Driver")) {
        if (!isTextDriver(items->value(u"Driver"))) {
            return makeError(errConnectionText,
                             QStringLiteral("Driver=") + items->value(u"Driver"));
        }
        return impl_->textDriver.open(items->value(u"DBQ"), impl_->busyTimeoutMs, impl_->session);
    }
    if (isServerProvider(items->value(u"Provider"))) {
        const QString server = items->value(u"Data Source").trimmed();
        // An empty Data Source or "(local)" is passed on as an empty server name.
        const bool local = server.isEmpty() || server == QLatin1String("(local)");
        return ServerSessionPool::open(
            {local ? QString() : server, items->value(u"location"), userName, password,
             impl_->busyTimeoutMs, impl_->answerTimeoutMs, impl_->deadline},
            impl_->server);
    }
    // The server provider is checked first, so only the remaining texts must name Jet.
    if (!isJetProvider(items->value(u"Provider"))) {
        return makeError(errConnectionText,
                         QStringLiteral("Provider=") + items->value(u"Provider"));
    }
    const QString path = items->value(u"Data Source");
    if (path.isEmpty()) {
        return makeError(errConnectionText, QStringLiteral("no Data Source"));
    }
    // The password and Mode items go to the pool as given; an empty password opens an unencrypted
    // file.
    return SessionPool::open(
        {path, items->value(u"Jet OLEDB:Database Password"), items->value(u"Mode")},
        impl_->busyTimeoutMs, impl_->session);
}

void Connection::setBusyTimeout(int milliseconds) {
    impl_->busyTimeoutMs = milliseconds;
}

void Connection::setAnswerTimeout(int milliseconds) {
    impl_->answerTimeoutMs = milliseconds;
}

void Connection::setDeadline(const QDeadlineTimer& deadline) {
    impl_->deadline = deadline;
    // A file session takes no deadline; only a server gets it at once.
    if (impl_->server) {
        impl_->server->setDeadline(deadline);
    }
}

bool Connection::isOpen() const {
    return (impl_->session && impl_->session->isOpen()) ||
           (impl_->server && impl_->server->isOpen());
}

Error Connection::execute(const QString& sql) {
    if (!isOpen()) {
        return makeError(errNotOpen);
    }
    if (impl_->server) {
        // The result is discarded; only the error counts.
        ServerResult ignored(nullptr, nullptr);
        return impl_->server->query(sql, ignored);
    }
    // The next row of a table met before goes through its prepared statement.
    if (impl_->session->scaledCurrency()) {
        // Only files that keep currency as scaled whole numbers take this path; a statement
        // without a known plan falls through to the general prepare.
        if (const std::optional<BoundRow> row =
                ScaledCurrencyRows::boundFromKnownPlan(sql, impl_->session->schema())) {
            return impl_->rows.insert(impl_->session->db(), *row);
        }
    }
    sqlite3_stmt* statement = nullptr;
    if (Error error = impl_->session->prepare(sql, statement)) {
        return error;
    }
    // Steps until no more rows come, so a statement that yields rows still runs to its end; any
    // code but SQLITE_DONE becomes the error.
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? Error{} : engineError(handle(), rc, errExecution);
}

Error Connection::check(const QString& sql) {
    if (!isOpen()) {
        return makeError(errNotOpen);
    }
    if (impl_->server) {
        return impl_->server->check(sql);
    }
    sqlite3_stmt* statement = nullptr;
    // The statement is finalized whether or not preparing succeeded.
    const Error error = impl_->session->prepare(sql, statement);
    sqlite3_finalize(statement);
    return error;
}

Error Connection::beginTrans() {
    return run("BEGIN", "BEGIN");
}

Error Connection::commitTrans() {
    return run("COMMIT", "COMMIT");
}

Error Connection::rollbackTrans() {
    return run("ROLLBACK", "ROLLBACK");
}

Error Connection::run(const char* sql, const char* serverTag) {
    if (!isOpen()) {
        return makeError(errNotOpen);
    }
    // The server also gets the tag its answer must carry, e.g. "COMMIT" for COMMIT.
    return impl_->server ? impl_->server->run(sql, errTransaction, serverTag)
                         : impl_->session->run(sql, errTransaction);
}

void Connection::close() {
    // Prepared row statements belong to the session's database, so they are cleared before the
    // session goes back to the pool.
    impl_->rows.clear();
    SessionPool::release(std::move(impl_->session));
    // Resetting after the move leaves the pointer empty whatever release does with its argument.
    impl_->session.reset();
    ServerSessionPool::release(std::move(impl_->server));
    impl_->server.reset();
}

sqlite3* Connection::handle() const {
    return impl_->session ? impl_->session->db() : nullptr;
}

std::shared_ptr<Session> Connection::session() const {
    return impl_->session;
}

std::shared_ptr<ServerSession> Connection::serverSession() const {
    return impl_->server;
}

Error createDatabase(const QString& path, const QString& password, const QString& schemaSql) {
    // Refusing an existing path means the removals below only ever delete a file made here.
    if (QFileInfo::exists(path)) {
        return makeError(errFileExists, path);
    }
    sqlite3* db = nullptr;
    if (Error error = openKeyed(path, password, true, 2000, db)) {
        // A failed open may leave a partly created file behind.
        QFile::remove(path);
        return error;
    }
    const QByteArray script = "BEGIN;\n" + schemaSql.toUtf8() +
                              "\n;PRAGMA user_version = " + QByteArray::number(kFileFormat) +
                              ";COMMIT;";
    const int rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
    Error error;
    if (rc != SQLITE_OK) {
        error = engineError(db, rc, errSyntax);
    } else if (tableCount(db) == 0) {
        error = makeError(errSyntax, QStringLiteral("the schema creates no table"));
    }
    // The handle is closed before any removal so the file is not open while it is deleted.
    sqlite3_close_v2(db);
    if (error) {
        QFile::remove(path);
    }
    return error;
}

}  // namespace jet
