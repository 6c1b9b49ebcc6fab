#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <optional>

#include "JetError.h"
#include "SchemaTypes.h"
#include "ServerAnswer.h"

namespace jet {

// Where and as whom a server connection logs in. An empty host is the server on the
// local machine as libpq's defaults and environment (PGHOST, PGPORT) find it; an empty
// user or password is left to libpq too (PGUSER, PGPASSWORD, ~/.pgpass).
struct ServerLogin {
    QString host;
    QString database;
    QString userName;
    QString password;
    // How long a statement waits for rows or a table that another connection holds
    // before it gives errBusy: the file's busy timeout.
    int busyTimeoutMs = 2000;
    // How long the server may work on one statement before it gives it up (errQueryTimeout),
    // and (two seconds more) how long the program waits for an answer before it gives up
    // the connection (the connection failure).
    int answerTimeoutMs = 30000;
    // By when every wait on the server ends, the login included: a connection not made by
    // then fails to open, a statement not answered by then fails with the connection
    // failure and its connection is given up. No end unless set.
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
};

// One open connection to a PostgreSQL database: the client handle and, once asked for,
// the column types of its tables. A connection and its recordsets share it.
class ServerSession {
  public:
    ServerSession() = default;
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // A server that cannot be reached, a failed login, a missing database and no
    // database name all give errCannotOpen; connecting gives up after 10 seconds, or at
    // the login's deadline when that comes first. A
    // database name or user name of more than 63 bytes, or any login value with a NUL,
    // which the server would cut short, is refused with errCannotOpen; a password of any
    // length is tried.
    Error open(const ServerLogin& login);
    bool isOpen() const { return connection_ != nullptr; }
    // By when the waits of the statements from now on end (ServerLogin::deadline).
    void setDeadline(const QDeadlineTimer& deadline) { deadline_ = deadline; }
    void close();

    // Translates one Jet statement and runs it; text after the statement is refused.
    // The result holds every row that the statement returns. A statement without an
    // answer in time fails with the connection failure, and so does every one after it
    // when the connection was given up.
    Error query(const QString& jetSql, ServerResult& result);
    // Translates one Jet statement and lets the server prepare it without running it.
    Error check(const QString& jetSql);
    // Runs the server's own SQL that returns no rows; `expectedTag` is the command
    // tag that tells success (a COMMIT of a failed transaction reports "ROLLBACK").
    Error run(const char* engineSql, ErrorNumber otherwise, const char* expectedTag = nullptr);

    // Whether the connection can serve another connection as a new one would: connected,
    // no transaction open, nothing failed on it and nothing sent by the server since its
    // last answer (a server that ended the connection says so).
    bool reusable() const;
    // Makes a reusable connection as it was after its login (the server forgets every
    // setting, prepared statement and temporary object of the statements run) and forgets
    // the tables' types, which another connection may change; false when it is not
    // reusable or the reset fails.
    bool reset();

    const SchemaTypes& schema();

  private:
    // The statement as the server runs it: refused as on the file when the file does not
    // understand it whole, amounts checked and rounded inside it and written amounts
    // rounded as the file checks and rounds them.
    Error serverText(const QString& jetSql, QByteArray& sql);
    // The answer to what was just sent (`sent` the PQsend* call's result); a connection
    // without an answer is closed.
    Error answer(int sent, ServerResult& result);
    Error runQuery(const QString& jetSql, ServerResult& result);
    Error runCheck(const QString& jetSql);
    Error runEngineSql(const char* engineSql, ErrorNumber otherwise, const char* expectedTag);
    // The error, noted as a failure on the connection.
    Error noted(Error error);

    pg_conn* connection_ = nullptr;
    int answerWaitMs_ = 32000;
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
    std::optional<SchemaTypes> schema_;
    bool failed_ = false;
};

// Opens a connection with the login, in non-blocking mode for awaitAnswer; the handle is
// null on failure.
Error connectToServer(const ServerLogin& login, pg_conn*& connection);

// How long awaitAnswer waits on a connection made with the login.
int answerWaitMs(const ServerLogin& login);

}  // namespace jet
