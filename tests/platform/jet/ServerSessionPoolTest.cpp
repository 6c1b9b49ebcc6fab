// A connection to a server is used again by the next call of the wrapper for a short
// while, only as a new one would be: what a call left behind (an open transaction, a
// failed statement, a setting) never reaches the next, and a connection that the server
// ended is replaced.

#include <gtest/gtest.h>

#include <functional>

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
    const struct {
        const char* name;
        std::function<void(const QString& backend)> between;
        bool sameBackend;
    } cases[] = {
        {"nothing", [](const QString&) {}, true},
        {"a setting of a statement",
         [&](const QString&) {
             jet::Connection connection;
             ASSERT_FALSE(open(connection, server));
             ASSERT_FALSE(connection.execute("SET search_path = public"));
         },
         true},
        {"a failed statement",
         [&](const QString&) {
             jet::Connection connection;
             ASSERT_FALSE(open(connection, server));
             EXPECT_TRUE(connection.execute("SELECT * FROM No_Such_Tbl"));
         },
         false},
        {"a transaction left open",
         [&](const QString&) {
             jet::Connection connection;
             ASSERT_FALSE(open(connection, server));
             ASSERT_FALSE(connection.beginTrans());
             ASSERT_FALSE(connection.execute("DELETE FROM system_type"));
         },
         false},
        {"ended by the server",
         [&](const QString& pid) {
             ASSERT_TRUE(server.run("SELECT pg_terminate_backend(" + pid.toUtf8() + ", 5000)"));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = backend(server);
        c.between(first);
        // read as ever, with the system row that no open transaction removed
        const QString second = backend(server);
        ASSERT_FALSE(second.isEmpty());
        EXPECT_EQ(first == second, c.sameBackend) << first.toStdString();
    }
}

}  // namespace
