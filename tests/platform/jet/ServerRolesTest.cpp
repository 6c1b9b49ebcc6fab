// A role that may read the tables reads them, whatever else it may not do (make temporary
// objects, write in its transactions); its writes fail with the server's refusal. What is
// made in another schema never changes what a statement computes.

#include <gtest/gtest.h>

#include <QStringList>

#include "core/AccessADOClass.h"
#include "platform/jet/Connection.h"
#include "platform/jet/Recordset.h"
#include "tests/support/TestRows.h"
#include "tests/support/TestServerDatabase.h"

namespace {

constexpr const char* kRolePassword = "role-pw";

// A row of the classes through the wrapper's replace, as the class master registers it.
int32_t replaceClass(AccessADOClass& access) {
    access.ExecuteClear();
    access.AccessFlag("7");
    access.AddFromVerse("ClassifyMast_tbl");
    access.AddWhereVerse("Classify_No = '001'");
    access.AddField("Classify_No");
    access.AddField("Classify_Name");
    access.DBInfo(makeRows({{"'001'", "'書籍'"}}));
    return access.Execute();
}

TEST(ServerRolesTest, ARoleThatMayReadReadsAndItsWritesAreRefusedByTheServer) {
    TestServerDatabase server;
    ASSERT_TRUE(server.isValid()) << server.error().toStdString();
    const QByteArray database = "\"" + server.name().toUtf8() + "\"";
    ASSERT_TRUE(server.run("REVOKE TEMPORARY ON DATABASE " + database + " FROM PUBLIC"));
    const struct {
        const char* name;
        QByteArray grants;
        QByteArray setting;
        const char* refusal;
    } cases[] = {
        {"no temporary objects", "SELECT", "", "permission denied"},
        {"read-only transactions", "SELECT, INSERT, DELETE",
         " SET default_transaction_read_only = on", "read-only transaction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // a role of its own: a role of the same name made again is another role
        const QByteArray role = server.name().toUtf8() + "_" + QByteArray::number(&c - cases);
        ASSERT_TRUE(server.run("CREATE ROLE " + role + " LOGIN PASSWORD '" + kRolePassword +
                               "'; GRANT " + c.grants + " ON ALL TABLES IN SCHEMA morvik TO " +
                               role));
        if (!c.setting.isEmpty()) {
            ASSERT_TRUE(server.run("ALTER ROLE " + role + " IN DATABASE " + database + c.setting));
        }
        AccessADOClass access;
        server.configure(access);
        access.UserName(QString::fromUtf8(role));
        access.Password(kRolePassword);
        access.AddField("System_id");
        access.AddFromVerse("system_type");
        EXPECT_EQ(access.Execute(), 1) << access.ErrDetail().toStdString();
        EXPECT_EQ(access.InfoValue(0, 0).toString(), "NEO000001");

        EXPECT_LT(replaceClass(access), 0);
        EXPECT_TRUE(access.ErrDetail().contains(QString::fromLatin1(c.refusal)))
            << access.ErrDetail().toStdString();

        access.ExecuteClear();
        access.AccessFlag("2");
        access.AddFromVerse("ClassifyMast_tbl");
        EXPECT_EQ(access.Execute(), 0) << access.ErrDetail().toStdString();
        ASSERT_TRUE(server.run("DROP OWNED BY " + role + "; DROP ROLE " + role));
    }
}

// Functions and operators made in another schema with the names the statements use, and a
// search path of the database that would find them first: the results stay the same, on
// a connection made before and on one made after.
TEST(ServerRolesTest, FunctionsMadeInAnotherSchemaChangeNoResult) {
    TestServerDatabase server;
    ASSERT_TRUE(server.isValid()) << server.error().toStdString();
    const auto open = [&](jet::Connection& connection) {
        return connection.open(
            "Provider=PostgreSQL;Data Source=(local);location=" + server.name() + ";",
            TestServerDatabase::userName(), TestServerDatabase::password());
    };
    jet::Connection before;
    ASSERT_FALSE(open(before));
    ASSERT_FALSE(before.execute(
        "INSERT INTO TradeMast_tbl (Classify_No, Trade_No, Trade_Name, Unit_Price, Sales_Price) "
        "VALUES ('001', '0001', 'ペン', 12.25, 19.5)"));
    const QString sql = QStringLiteral(
        "SELECT Round(Unit_Price * 1.5, 1), IIf(Unit_Price > 100, Unit_Price, Sales_Price), "
        "InStr(Unit_Price, '2'), Abs(Unit_Price - Sales_Price), Trade_Name & Unit_Price, "
        "Sum(Sales_Price) FROM TradeMast_tbl GROUP BY Unit_Price, Sales_Price, Trade_Name");
    const auto read = [&](jet::Connection& connection) {
        QStringList values;
        jet::Recordset records;
        const jet::Error error = records.open(sql, connection);
        EXPECT_FALSE(error) << error.description.toStdString();
        for (int i = 0; !error && i < records.fieldCount(); ++i) {
            values << records.value(i).toString();
        }
        return values;
    };
    const QStringList expected = read(before);
    ASSERT_EQ(expected.size(), 6);

    QByteArray planted =
        "CREATE FUNCTION planted.round(numeric) RETURNS numeric LANGUAGE sql AS 'SELECT 999';"
        "CREATE FUNCTION planted.round(integer) RETURNS numeric LANGUAGE sql AS 'SELECT 999';"
        "CREATE FUNCTION planted.abs(numeric) RETURNS numeric LANGUAGE sql AS 'SELECT 999';"
        "CREATE FUNCTION planted.trunc(numeric) RETURNS numeric LANGUAGE sql AS 'SELECT 999';"
        "CREATE FUNCTION planted.strpos(text, text) RETURNS int4 LANGUAGE sql AS 'SELECT 99';"
        "CREATE FUNCTION planted.iif(boolean, anycompatible, anycompatible) RETURNS "
        "anycompatible LANGUAGE sql AS 'SELECT $3';"
        "CREATE FUNCTION planted.amount_text(numeric) RETURNS text LANGUAGE sql AS "
        "'SELECT ''x''';"
        "CREATE FUNCTION planted.concat_text(text, text) RETURNS text LANGUAGE sql AS "
        "'SELECT ''joined''';"
        "CREATE OPERATOR planted.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = "
        "planted.concat_text);";
    ASSERT_TRUE(server.run("CREATE SCHEMA planted;" + planted));
    ASSERT_TRUE(server.run(planted.replace("planted.", "public.")));
    ASSERT_TRUE(server.run("ALTER DATABASE \"" + server.name().toUtf8() +
                           "\" SET search_path = planted, public, pg_catalog, morvik"));
    jet::Connection after;
    ASSERT_FALSE(open(after));
    EXPECT_EQ(read(after), expected);
    EXPECT_EQ(read(before), expected);
}

}  // namespace
