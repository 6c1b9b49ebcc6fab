/*
 * Tests for a text-file connection whose DBQ names a folder: each case writes files into a
 * temporary folder, opens a connection on it, then reads through Recordset queries. The checks
 * cover which quote characters are kept in a value, empty and missing fields, records spanning
 * lines, a file large enough to be read in parts, files as tables and the errors of opening.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/jet/Connection.h"
#include "platform/jet/Recordset.h"

namespace {

// The bytes are written unchanged. A failing ASSERT here returns only from this helper, and the
// test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString textConnection(const QString& folder) {
    // The folder is the database, and each file in it is a table named with its extension.
    return "Driver={Microsoft Text Driver (*.txt; *.csv)};DBQ=" + folder + ";";
}

TEST(TextDriver, ReadsFieldsAsTheFileHoldsThem) {
    QTemporaryDir dir;
    // Single quotes group a field, so the comma and the line break inside them stay in one field,
    // but they are kept in the value. Double quotes are removed, and a doubled one reads as one.
    // The last record ends with a bare LF and has only two fields.
    writeFile(dir.filePath("Item_tbl.csv"),
              "Code,Name,Price,Day\r\n"
              "'001','a,b''c',12.5,'2024/09/01'\r\n"
              "'002','line\r\nbreak',,''\r\n"
              "\"x\"\"y\",plain\n");
    jet::Connection connection;
    // open returns an error value that tests false on success.
    ASSERT_FALSE(connection.open(textConnection(dir.path())));
    jet::Recordset rs;
    ASSERT_FALSE(rs.open("SELECT * FROM Item_tbl.csv", connection));
    ASSERT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.field(0).name, "Code");
    EXPECT_EQ(rs.field(3).name, "Day");
    EXPECT_EQ(rs.field(1).type, jet::adVarWChar);
    EXPECT_EQ(rs.value(0).toString(), "'001'");
    EXPECT_EQ(rs.value(1).toString(), "'a,b''c'");
    EXPECT_EQ(rs.value(2).toString(), "12.5");
    ASSERT_FALSE(rs.moveNext());
    EXPECT_EQ(rs.value(1).toString(), "'line\r\nbreak'");
    // Nothing between two commas reads as null, while '' keeps both quote characters.
    EXPECT_TRUE(rs.value(2).isNull());
    EXPECT_EQ(rs.value(3).toString(), "''");
    ASSERT_FALSE(rs.moveNext());
    EXPECT_EQ(rs.value(0).toString(), "x\"y");
    EXPECT_EQ(rs.value(1).toString(), "plain");
    // Fields missing at the end of a short record read as null too.
    EXPECT_TRUE(rs.value(2).isNull());
    ASSERT_FALSE(rs.moveNext());
    EXPECT_TRUE(rs.eof());

    jet::Recordset count;
    ASSERT_FALSE(count.open("SELECT COUNT(*) FROM Item_tbl.csv", connection));
    // Three records: the header is not counted, and the quoted line break does not start a record.
    EXPECT_EQ(count.value(0).toLong(), 3);
}

// The file is read a part at a time: records, quoted line breaks and characters of several
// bytes that cross the parts' ends are read whole, at every scan.
TEST(TextDriver, ALargeFileIsReadWholeAtEachScan) {
    QTemporaryDir dir;
    QByteArray text = "No,\"Name, long\"\r\n";
    constexpr int kRecords = 20000;
    for (int i = 0; i < kRecords; ++i) {
        // Each value holds characters of several bytes and a quoted CRLF, and 20000 records make a
        // file read in several parts.
        text += QByteArray::number(i) + ",'商品" + QByteArray::number(i) + "\r\n行'\r\n";
    }
    writeFile(dir.filePath("Big.csv"), text);
    jet::Connection connection;
    ASSERT_FALSE(connection.open(textConnection(dir.path())));
    // The second scan on the same connection must again start at the first record.
    for (int scan = 0; scan < 2; ++scan) {
        jet::Recordset rs;
        ASSERT_FALSE(rs.open("SELECT * FROM Big.csv", connection));
        EXPECT_EQ(rs.field(1).name, "Name, long");
        int count = 0;
        // value(0) must equal the running count, so records come in order, with none lost, split
        // or doubled.
        for (; !rs.eof(); ++count) {
            ASSERT_EQ(rs.value(0).toString(), QString::number(count));
            ASSERT_EQ(rs.value(1).toString(), "'商品" + QString::number(count) + "\r\n行'");
            ASSERT_FALSE(rs.moveNext());
        }
        EXPECT_EQ(count, kRecords);
    }
}

TEST(TextDriver, HeaderOnlyFileHasNoRecordsAndEachFileIsItsOwnTable) {
    QTemporaryDir dir;
    writeFile(dir.filePath("A.csv"), "One,Two\r\n");
    writeFile(dir.filePath("B.txt"), "Three\r\n3\r\n");
    jet::Connection connection;
    ASSERT_FALSE(connection.open(textConnection(dir.path())));
    jet::Recordset a;
    ASSERT_FALSE(a.open("SELECT * FROM A.csv", connection));
    EXPECT_EQ(a.fieldCount(), 2);
    EXPECT_TRUE(a.eof());
    jet::Recordset b;
    ASSERT_FALSE(b.open("SELECT Three FROM B.txt", connection));
    EXPECT_EQ(b.value(0).toString(), "3");
    jet::Recordset missing;
    // A file that is not in the folder makes open return an error.
    EXPECT_TRUE(missing.open("SELECT * FROM C.csv", connection));
}

TEST(TextDriver, AFolderWithManyFilesStillOpens) {
    QTemporaryDir dir;
    // The width 2 with '0' fill gives the names T00 to T13.
    for (int i = 0; i < 14; ++i) {
        writeFile(dir.filePath(QStringLiteral("T%1.csv").arg(i, 2, 10, QChar(u'0'))),
                  "Value\r\n" + QByteArray::number(i) + "\r\n");
    }
    jet::Connection connection;
    ASSERT_FALSE(connection.open(textConnection(dir.path())));
    jet::Recordset first;
    ASSERT_FALSE(first.open("SELECT Value FROM T00.csv", connection));
    EXPECT_EQ(first.value(0).toString(), "0");
    jet::Recordset last;
    // The test expects this open to return an error while T00.csv opens.
    EXPECT_TRUE(last.open("SELECT Value FROM T13.csv", connection));
}

TEST(TextDriver, MissingFolderAndUnknownDriverFail) {
    jet::Connection connection;
    // Each failing open reports its own error number, and after both the connection is not open.
    EXPECT_EQ(connection.open(textConnection("/nonexistent/folder")).number, jet::errFileNotFound);
    EXPECT_EQ(connection.open("Driver={Other Driver};DBQ=/tmp;").number, jet::errConnectionText);
    EXPECT_FALSE(connection.isOpen());
}

}  // namespace
