/*
 * Runs the same SQL statements against a Jet file database and a PostgreSQL server database that
 * hold the same rows, and checks that each statement gives the same error number and values on
 * both. answer() reads every field of every row of one statement into an Answer. The fixture's
 * SetUp opens both connections and sends each of them the same INSERT and UPDATE text, so the
 * server side must accept the Jet forms too, such as #2024/9/1# dates. The one test then runs each
 * statement on both connections and compares the two Answers. PrintTo sits in namespace vb so that
 * gtest finds it for vb::Variant and prints a differing value as its type number and text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/jet/Connection.h"
#include "platform/jet/ConnectionText.h"
#include "platform/jet/Recordset.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServerDatabase.h"

namespace vb {

// A value as its type number and text, so that a difference shows which it is.
void PrintTo(const Variant& value, std::ostream* out) {
    *out << static_cast<int>(value.type()) << ':'
         << (value.isNull() ? std::string("Null") : value.toString().toStdString());
}

}  // namespace vb

namespace {

using vb::Variant;

// Every value of every row of a statement, or its failure.
struct Answer {
    // Stays errNone when every row is read; otherwise it holds the number of the failure that
    // ended the reading, whether it came from open or from moveNext.
    int32_t error = jet::errNone;
    // Rows are laid end to end, field by field, so two rows of three fields give six values in the
    // order row 1 field 0, 1, 2, then row 2 field 0, 1, 2.
    std::vector<Variant> values;
};

// Values read before a failing moveNext stay in the answer, so both back ends must fail at the
// same row to agree. A statement that opens at eof gives no values and the error of the open.
Answer answer(jet::Connection& connection, const char* sql) {
    Answer result;
    jet::Recordset records;
    jet::Error error = records.open(QString::fromUtf8(sql), connection);
    // An Error tests true when it holds a failure, so the loop stops at the first failure or at
    // the end of the rows.
    while (!error && !records.eof()) {
        for (int i = 0; i < records.fieldCount(); ++i) {
            result.values.push_back(records.value(i));
        }
        // A failing moveNext ends the loop, and its number becomes the answer's error.
        error = records.moveNext();
    }
    result.error = error.number;
    return result;
}

// The same rows on the file and on the server; each statement gives the same values of the
// same types on both, or fails on both with the same number.
class BackEndAgreementTest : public ::testing::Test {
  protected:
    // An ASSERT failing in SetUp stops the test body from running, so no statement is compared
    // against a database that could not be made or opened.
    void SetUp() override {
        ASSERT_TRUE(file_.isValid()) << file_.error().toStdString();
        ASSERT_TRUE(server_.isValid()) << server_.error().toStdString();
        // open returns an Error that tests false on success. The file path goes through
        // ConnectionText::quote before it is joined into the connection text.
        ASSERT_FALSE(
            fileConnection_.open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                 jet::ConnectionText::quote(file_.filePath()) +
                                 ";Jet OLEDB:Database Password=" + TestDatabase::password() + ';'));
        ASSERT_FALSE(serverConnection_.open(
            "Provider=PostgreSQL;Data Source=(local);location=" + server_.name() + ';',
            TestServerDatabase::userName(), TestServerDatabase::password()));
        // Four rows with two on 2024/9/1 and two with Classify_No '002'. The last row has a Null
        // Sales_Money, and Sales_Money -0.0001 and 2.675 are used by the rounding and IN
        // statements.
        for (const char* row : {
                 "#2024/9/1#, '001', '0001', 1.5, 2.5",
                 "#2024/9/1#, '002', '0001', 3, -0.0001",
                 "#2024/9/2#, '002', '0002', 0.125, 2.675",
                 "#2024/9/3#, '003', '0009', 0.3, Null",
             }) {
            const QString sql = QStringLiteral(
                                    "INSERT INTO Management_Tbl (Input_Date, Classify_No, "
                                    "Trade_No, Cost_Money, Sales_Money) VALUES (%1)")
                                    .arg(QString::fromUtf8(row));
            ASSERT_FALSE(fileConnection_.execute(sql));
            ASSERT_FALSE(serverConnection_.execute(sql));
        }
        // The UPDATE has no WHERE, so every row of basic_tbl gets Trade_figure 5 and tax 0.25 on
        // both back ends.
        for (jet::Connection* connection : {&fileConnection_, &serverConnection_}) {
            ASSERT_FALSE(connection->execute(
                QStringLiteral("UPDATE basic_tbl SET Trade_figure = 5, tax = 0.25")));
        }
    }

    // Declared before the connections, so both databases are built before the connections and
    // outlive them when the fixture is destroyed.
    TestDatabase file_;
    TestServerDatabase server_;
    jet::Connection fileConnection_;
    jet::Connection serverConnection_;
};

// The statements are grouped by the comments inside the list. The last group, under failures, is
// meant to fail on both back ends with the same error number.
TEST_F(BackEndAgreementTest, EveryStatementHasOneMeaningOnBoth) {
    for (const char* sql : {
             // aggregates inside functions
             "SELECT Round(Sum(Cost_Money) / Count(*), 2), Round(Avg(Sales_Money), 1), "
             "Round(Count(*)), Round(Count(*) / 8, 2) FROM Management_Tbl",
             "SELECT Round(Max(Cost_Money) * 1.5, 3), Round(Sum(Cost_Money * 0.1), 2), "
             "Round(Sum(Cost_Money), 1), Round(2.555, 2.5), Round(Max(Cost_Money), 3.5) FROM "
             "Management_Tbl",
             "SELECT Classify_No, Round(Sum(Sales_Money - Cost_Money)), Count(*) / 2 FROM "
             "Management_Tbl GROUP BY Classify_No ORDER BY Classify_No",
             "SELECT IIf(Sum(Cost_Money) > 2, Max(Cost_Money), Min(Cost_Money) / 2), "
             "IIf(Count(*) > 1, 'many', 'one') FROM Management_Tbl GROUP BY Classify_No "
             "ORDER BY Classify_No",
             // amounts met by real numbers, and the real numbers themselves
             "SELECT Cost_Money * 0.5, Cost_Money * 2, Cost_Money / 3, Cost_Money + 0.25, "
             "0.1 * 3, 7 / 7, 1 - 0.7 FROM Management_Tbl ORDER BY Classify_No, Trade_No",
             "SELECT Classify_No, Trade_No FROM Management_Tbl WHERE Cost_Money IN (1 - 0.7, "
             "1.5) OR Sales_Money IN (0.1 * 3, 2.675) ORDER BY Classify_No, Trade_No",
             "SELECT Round(Cost_Money * Sales_Money, 2), Round(Cost_Money / 3, 2), "
             "Round(Sales_Money * 1.1) FROM Management_Tbl ORDER BY Classify_No, Trade_No",
             "SELECT Sum(Cost_Money) / Sum(Sales_Money), Abs(Min(Sales_Money) - 1) FROM "
             "Management_Tbl",
             // texts, conditions and dates
             "SELECT Classify_No & '-' & Trade_No & ':' & Cost_Money & '/' & Input_Date & '/' & "
             "(Cost_Money / 4) & '/' & Sales_Money FROM Management_Tbl ORDER BY Classify_No, "
             "Trade_No",
             "SELECT IIf(Cost_Money > 1, 'big', 'small'), IIf(Sales_Money > 0, Sales_Money, "
             "'none'), (Cost_Money > 1) + 0 FROM Management_Tbl ORDER BY Classify_No, Trade_No",
             // IIf of a Null and anything, of numbers of any width, of a condition and a
             // number, an amount beside a text; nested, joined, summed and rounded
             "SELECT IIf(Classify_No > '001', Null, 1), IIf(Classify_No > '001', 'a', Null), "
             "IIf(Cost_Money > 1, Null, Cost_Money), IIf(Classify_No > '001', Null, Input_Date), "
             "IIf(Classify_No > '001', Input_Date, #2024/1/1#) FROM Management_Tbl ORDER BY "
             "Classify_No, Trade_No",
             "SELECT IIf(Classify_No > '001', 1, 2.5), IIf(Classify_No > '001', 1, 3000000000), "
             "IIf(Classify_No > '001', Classify_No = '002', 5), IIf(Cost_Money > 1, Cost_Money, "
             "Cost_Money > 2), IIf(Cost_Money > 1, Classify_No, Cost_Money) FROM Management_Tbl "
             "ORDER BY Classify_No, Trade_No",
             "SELECT IIf(Classify_No > '001', IIf(Classify_No > '002', 3, 1), 2.5), "
             "IIf(Classify_No > '001', 1.5, 2) & '|', IIf(Classify_No > '001', Input_Date, Null) "
             "& '|', Round(IIf(Classify_No > '001', 1.25, Null), 1), Round(IIf(Classify_No > "
             "'001', 1.25, 2), 1) FROM Management_Tbl ORDER BY Classify_No, Trade_No",
             "SELECT Round(IIf(Cost_Money > 1, Cost_Money, 2), 1), Round(IIf(Cost_Money > 1, "
             "Cost_Money, 2.25), 1), Round(IIf(Classify_No > '001', 2.0, 1.25), 1) FROM "
             "Management_Tbl ORDER BY Classify_No, Trade_No",
             // Round keeps a whole number's type, a real number's and an amount's
             "SELECT Round(2), Round(2, 1), Round(-3, 0), Round(2.0), Round(2.5), Round(2.5, 0), "
             "Round(Null), Round(Null, 1), Round(3000000000), Round(3000000000, 1) FROM "
             "Management_Tbl",
             "SELECT Round(Trade_figure), Round(Trade_figure, 1), Round(Trade_figure * 1.5), "
             "Round(Trade_figure / 4, 1), Round(tax, 1), Round(tax), Round(tax * 2, 1) FROM "
             "basic_tbl",
             "SELECT Round(Count(*), 1), Round(Cost_Money, 1), "
             "Round(Cost_Money / 3, 1), Round(Sales_Money), Round(Cost_Money * 0.5, 1) FROM "
             "Management_Tbl GROUP BY Cost_Money, Sales_Money ORDER BY Cost_Money",
             "SELECT Sum(IIf(Classify_No > '001', 1, Null)), Sum(IIf(Classify_No > '001', 1.5, "
             "0)), Sum(IIf(Cost_Money > 1, 1, 0)) FROM Management_Tbl",
             "SELECT Count(*) FROM Management_Tbl WHERE Classify_No LIKE '0[0-9]#' AND Trade_No "
             "NOT LIKE '*9'",
             "SELECT InStr(Classify_No & Trade_No, '01'), Trim(' ' & Classify_No & ' ') FROM "
             "Management_Tbl ORDER BY Classify_No, Trade_No",
             "SELECT Max(Input_Date), Min(Input_Date), Max(Input_Date) & '' FROM Management_Tbl",
             // failures
             "SELECT 1E200 * 1E200 FROM Management_Tbl",
             "SELECT Round(Cost_Money, -1) FROM Management_Tbl",
             "SELECT Cost_Money / 0 FROM Management_Tbl",
             "SELECT 2 ^ 3 FROM Management_Tbl",
             "SELECT Classify_No FROM Management_Tbl /* remark */",
         }) {
        // The file answer is read first and the server answer second. Each works on its own
        // connection, so the order does not change either result.
        const Answer onFile = answer(fileConnection_, sql);
        const Answer onServer = answer(serverConnection_, sql);
        // Each message is followed by the statement's text, because a failure would otherwise not
        // show which entry of the list it came from.
        EXPECT_EQ(onFile.error, onServer.error) << sql;
        // Vectors compare their Variants one by one, so a differing value, type or row count
        // fails. The values are printed through PrintTo as type:text.
        EXPECT_EQ(onFile.values, onServer.values) << sql;
    }
}

}  // namespace
