// A connection to a server is used again by the next call of the wrapper for a short
// while, only as a new one would be: what a call left behind (an open transaction, a
// failed statement, a setting) never reaches the next, and a connection that the server
// ended is replaced.

#include <gtest/gtest.h>

#include "core/AccessADOClass.h"
#include "platform/jet/Connection.h"
#include "tests/support/TestServerDatabase.h"

namespace {

// The server process of the wrapper's connection, as a call of the wrapper reads it.
QString backend(const TestServerDatabase& server) {
    AccessADOClass access;
    server.configure(access);
    access.AddField("pg_backend_pid(), System_id");
    access.AddFromVerse("system_type");
    EXPECT_EQ(access.Execute(), 1) << access.ErrDetail().toStdString();
    return access.DBInfo().rows() == 1 ? access.InfoValue(0, 0).toString() : QString();
}

jet::Error open(jet::Connection& connection, const TestServerDatabase& server) {
    return connection.open(
        "Provider=PostgreSQL;Data Source=(local);location=" + server.name() + ";",
        TestServerDatabase::userName(), TestServerDatabase::password());
}

TEST(ServerSessionPoolTest, AConnectionIsUsedAgainOnlyAsANewOneWouldBe) {
    TestServerDatabase server;
    ASSERT_TRUE(server.isValid()) << server.error().toStdString();
    // Between two calls: a statement on a connection of its own (in a transaction left
    // open), or the server ends the first call's connection.
    const struct {
        const char* name;
        const char* statement;
        bool inTransaction;
        bool statementFails;
        bool endedByServer;
        bool sameBackend;
    } cases[] = {
        {"nothing", nullptr, false, false, false, true},
        {"a setting of a statement", "SET search_path = public", false, false, false, true},
        {"a failed statement", "SELECT * FROM No_Such_Tbl", false, true, false, false},
        {"a transaction left open", "DELETE FROM system_type", true, false, false, false},
        {"ended by the server", nullptr, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = backend(server);
        if (c.statement) {
            jet::Connection connection;
            ASSERT_FALSE(open(connection, server));
            if (c.inTransaction) {
                ASSERT_FALSE(connection.beginTrans());
            }
            EXPECT_EQ(bool(connection.execute(c.statement)), c.statementFails);
        }
        if (c.endedByServer) {
            ASSERT_TRUE(server.run("SELECT pg_terminate_backend(" + first.toUtf8() + ", 5000)"));
        }
        // read as ever, with the system row that no open transaction removed
        const QString second = backend(server);
        ASSERT_FALSE(second.isEmpty());
        EXPECT_EQ(first == second, c.sameBackend) << first.toStdString();
    }
}

}  // namespace
