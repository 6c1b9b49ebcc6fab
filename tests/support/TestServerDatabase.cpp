/*
 * Each object names a PostgreSQL database from the process id and a process-wide counter, so
 * parallel test processes and several objects never share one. An empty error_ marks the object
 * valid. The default constructor creates the database from the schema file, run opens a fresh
 * libpq connection for each call, and the destructor drops the database by name.
 */
#include "TestServerDatabase.h"

#include <libpq-fe.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>

#include "core/AccessADOClass.h"
#include "platform/jet/ServerDatabase.h"

namespace {

QAtomicInt serial;

}  // namespace

// Names look like morvik_test_4242_0; only PGHOST is checked, while libpq reads the other PG
// variables itself.
TestServerDatabase::TestServerDatabase(NameOnly)
    : name_(QStringLiteral("morvik_test_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(serial.fetchAndAddRelaxed(1))) {
    if (qEnvironmentVariableIsEmpty("PGHOST")) {
        error_ = "no PostgreSQL server: start one with eval \"$(scripts/start-postgres.sh)\"";
    }
}

TestServerDatabase::TestServerDatabase() : TestServerDatabase(NameOnly{}) {
    if (!isValid()) {
        return;
    }
    QFile schema(schemaPath());
    if (!schema.open(QIODevice::ReadOnly)) {
        error_ = "cannot read " + schemaPath();
        return;
    }
    const jet::Error error = jet::createServerDatabase({QString(), name_, userName(), password()},
                                                       QString::fromUtf8(schema.readAll()));
    if (error) {
        error_ = QString::number(error.number) + ' ' + error.description;
    }
}

TestServerDatabase::~TestServerDatabase() {
    if (!isValid()) {
        return;
    }
    const char* const keys[] = {"dbname", nullptr};
    const char* const values[] = {"postgres", nullptr};
    // A database cannot be dropped while connected to it, so the drop goes through the postgres
    // database; FORCE ends sessions still open on it.
    PGconn* server = PQconnectdbParams(keys, values, 0);
    if (PQstatus(server) == CONNECTION_OK) {
        const QByteArray sql = "DROP DATABASE IF EXISTS \"" + name_.toUtf8() + "\" WITH (FORCE)";
        PQclear(PQexec(server, sql.constData()));
    }
    PQfinish(server);
}

QString TestServerDatabase::userName() {
    return qEnvironmentVariable("PGUSER");
}

QString TestServerDatabase::password() {
    return qEnvironmentVariable("PGPASSWORD");
}

QString TestServerDatabase::schemaPath() {
    return QStringLiteral(MORVIK_SERVER_SCHEMA);
}

bool TestServerDatabase::run(const QByteArray& sql) const {
    const QByteArray name = name_.toUtf8();
    const char* const keys[] = {"dbname", nullptr};
    const char* const values[] = {name.constData(), nullptr};
    PGconn* database = PQconnectdbParams(keys, values, 0);
    bool done = false;
    if (PQstatus(database) == CONNECTION_OK) {
        PGresult* result = PQexec(database, sql.constData());
        // Both a command result and a row result count as success; with several statements PQexec
        // returns the last one's result.
        done =
            PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
    }
    PQfinish(database);
    return done;
}

void TestServerDatabase::configure(AccessADOClass& access) const {
    access.Provider(1);
    access.DBName(name_);
    access.UserName(userName());
    access.Password(password());
}
