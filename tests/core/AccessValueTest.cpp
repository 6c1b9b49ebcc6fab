/*
 * Checks that values pass through AccessADOClass unchanged on each back end the suite is
 * instantiated with. It covers shipped rows, codes, currency amounts over their whole range,
 * dates, names with quote and wildcard characters, and nulls, along with the error codes of
 * overflowing and failing statements. Each test writes with Insert, then reads back with Select,
 * with a one-off AccessADOClass, or with count from the BackEndTest base. It compares the results
 * with vb::Variant values. Every helper builds a fresh AccessADOClass and prepares it before
 * adding fields, table and clauses and calling Execute.
 */
#include "core/AccessADOClass.h"
#include "core/SqlValueText.h"
#include "tests/support/BackEndTest.h"
#include "tests/support/TestRows.h"

namespace {

using SqlValueText::Number;
using SqlValueText::Text;

// Both helpers build a new AccessADOClass per call, so nothing passes between statements except
// what the database itself holds.
class AccessValueTest : public BackEndTest {
  protected:
    // Calls the base's configure before setting the access code, so every AccessADOClass in these
    // tests is set up the same way for the back end under test.
    void Prepare(AccessADOClass& access, const char* code) {
        configure(access);
        access.AccessFlag(code);
    }

    // Rows of a select of the fields over the table, in the given order.
    vb::VariantArray Select(std::initializer_list<const char*> fields, const QString& table,
                            const QString& where, const QString& order, int32_t* result) {
        AccessADOClass access;
        Prepare(access, "1");
        for (const char* field : fields) {
            access.AddField(field);
        }
        access.AddFromVerse(table);
        access.AddWhereVerse(where);
        access.AddOrderVerse(order);
        *result = access.Execute();
        // Rows come back as a two-dimensional array indexed (row, column), with columns in the
        // order the fields were added.
        return access.DBInfo();
    }

    // Writes the rows of a VariantArray, one column per field in the order given. A nonzero result
    // is reported as a test failure with the engine's detail, but is still returned.
    int32_t Insert(std::initializer_list<const char*> fields, const QString& table,
                   const vb::VariantArray& rows) {
        AccessADOClass access;
        Prepare(access, "7");
        for (const char* field : fields) {
            access.AddField(field);
        }
        access.AddFromVerse(table);
        // The rows are handed over before Execute, which writes them into the fields added above.
        access.DBInfo(rows);
        const int32_t result = access.Execute();
        EXPECT_EQ(result, 0) << access.ErrDetail().toStdString();
        return result;
    }
};

TEST_P(AccessValueTest, ShippedRowsAndColumnNames) {
    int32_t result = 0;
    const vb::VariantArray basic =
        Select({"Trade_figure", "Unit_decimal", "Sum_decimal", "Print_type", "Picture_Flg"},
               "basic_tbl", "", "", &result);
    ASSERT_EQ(result, 1);
    for (int col = 0; col < 5; ++col) {
        // Each of the five basic_tbl columns must read as the number 0; col is streamed so that a
        // failure names the column.
        EXPECT_EQ(basic(0, col).toLong(), 0) << col;
    }
    const vb::VariantArray system =
        Select({"System_id", "Basic_flg"}, "system_type", "", "", &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(system(0, 0), vb::Variant("NEO000001"));
    EXPECT_EQ(system(0, 1).toLong(), 0);

    for (const char* table :
         {"ClassifyMast_tbl", "TradeMast_tbl", "Management_Tbl", "FixDeta_tbl"}) {
        EXPECT_EQ(count(table), 0) << table;
    }
    // The price column of FixDeta_tbl begins with a full-width letter.
    for (const auto& [field, expected] :
         {std::pair{"Ｓale_Price", 0}, std::pair{"Sale_Price", -1}}) {
        // With code 8, the full-width name must give 0 on the empty table and the plain name must
        // fail. Any negative result is folded to -1, so one expected value covers whatever error
        // code the back end gives.
        AccessADOClass access;
        Prepare(access, "8");
        access.AddField(field);
        access.AddFromVerse("FixDeta_tbl");
        const int32_t maximum = access.Execute();
        EXPECT_EQ(maximum < 0 ? -1 : maximum, expected) << access.ErrDetail().toStdString();
    }
    AccessADOClass products;
    Prepare(products, "8");
    products.AddField("basic_Quantity");
    products.AddFromVerse("TradeMast_tbl");
    // basic_Quantity must also exist in TradeMast_tbl, and the empty table gives 0.
    EXPECT_EQ(products.Execute(), 0) << products.ErrDetail().toStdString();
}

TEST_P(AccessValueTest, CodesAndAmountsComeBackUnchanged) {
    const vb::Currency price = vb::Currency::fromRaw(12345678912);  // 1234567.8912
    const vb::Currency tiny = vb::Currency::fromRaw(1);             // 0.0001
    Insert(
        {"Classify_No", "Trade_No", "Trade_Name", "Unit_Price", "Sales_Price"}, "TradeMast_tbl",
        makeRows({{Text("001"), Text("0000000000001"), Text("Pen"), Number(price), Number(tiny)}}));
    int32_t result = 0;
    const vb::VariantArray rows = Select({"Classify_No", "Trade_No", "Unit_Price", "Sales_Price"},
                                         "TradeMast_tbl", "", "", &result);
    ASSERT_EQ(result, 1);
    // Codes are compared as strings, so the leading zeros of 001 and 0000000000001 must survive
    // the round trip.
    EXPECT_EQ(rows(0, 0), vb::Variant("001"));
    EXPECT_EQ(rows(0, 1), vb::Variant("0000000000001"));
    EXPECT_EQ(rows(0, 2), vb::Variant(price));
    // The smallest step, 0.0001, must not be rounded away.
    EXPECT_EQ(rows(0, 3), vb::Variant(tiny));
}

TEST_P(AccessValueTest, SumOfManySmallAmountsIsExact) {
    // 10000 rows of 100 raw units (0.01) add up to 1000000 raw units, which is exactly 100;
    // repeated binary floating-point addition of 0.01 would not give this exactly.
    constexpr int kRows = 10000;
    vb::VariantArray rows(kRows, 4);
    for (int row = 0; row < kRows; ++row) {
        rows(row, 0) = SqlValueText::DateValue(vb::Date::fromYmd(2024, 9, 1));
        rows(row, 1) = Text("001");
        // Trade numbers 00000 to 09999 keep every row distinct.
        rows(row, 2) = Text(QString::number(row).rightJustified(5, '0'));
        rows(row, 3) = Number(vb::Currency::fromRaw(100));  // 0.01
    }
    Insert({"Input_Date", "Classify_No", "Trade_No", "Cost_Quantity"}, "Management_Tbl", rows);
    int32_t result = 0;
    const vb::VariantArray sum = Select({"Sum(Cost_Quantity)"}, "Management_Tbl", "", "", &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(sum(0, 0), vb::Variant(vb::Currency::fromInteger(100)));
}

TEST_P(AccessValueTest, DatesAcrossMonths) {
    const vb::Date days[] = {vb::Date::fromYmd(1899, 12, 29), vb::Date::fromYmd(2023, 12, 31),
                             vb::Date::fromYmd(2024, 1, 31),  vb::Date::fromYmd(2024, 2, 29),
                             vb::Date::fromYmd(2024, 3, 1),   vb::Date::fromYmd(2099, 12, 31)};
    const int n = static_cast<int>(std::size(days));
    vb::VariantArray rows(n, 3);
    for (int row = 0; row < n; ++row) {
        // The dates are written in reverse, so reading them in Input_Date order proves the sort
        // and not the insert order.
        rows(row, 0) = SqlValueText::DateValue(days[n - 1 - row]);
        rows(row, 1) = Text("001");
        rows(row, 2) = Text("0001");
    }
    Insert({"Input_Date", "Classify_No", "Trade_No"}, "Management_Tbl", rows);
    int32_t result = 0;
    const vb::VariantArray read =
        Select({"Input_Date"}, "Management_Tbl", "", "Input_Date", &result);
    // All six dates must come back in ascending order, matching days.
    ASSERT_EQ(result, n);
    for (int row = 0; row < n; ++row) {
        EXPECT_EQ(read(row, 0), vb::Variant(days[row])) << row;
    }
    // Equality with the literal from DateValue must find only 2024-02-29.
    EXPECT_EQ(count("Management_Tbl", "Input_Date = " + SqlValueText::DateValue(days[3])), 1);
    // 2024-01-31 and 2024-02-29 fall in this half-open range; the < excludes 2024-03-01.
    EXPECT_EQ(count("Management_Tbl", "Input_Date >= #2024/1/1# And Input_Date < #2024/3/1#"), 2);
    // Between includes both ends, so 2024-02-29 and 2024-03-01 both count.
    EXPECT_EQ(count("Management_Tbl", "Input_Date Between #2024/2/29# And #2024/3/1#"), 2);

    AccessADOClass latest;
    Prepare(latest, "8");
    latest.AddField("Input_Date");
    latest.AddFromVerse("Management_Tbl");
    latest.AddWhereVerse("Input_Date < #2025/1/1#");
    // The where keeps the five dates before 2025. The test expects 1 from Execute and the latest
    // of those dates, 2024-03-01 (days[4]), in InfoValue(0, 0).
    ASSERT_EQ(latest.Execute(), 1) << latest.ErrDetail().toStdString();
    EXPECT_EQ(latest.InfoValue(0, 0), vb::Variant(days[4]));
}

TEST_P(AccessValueTest, NamesWithApostrophesAndKatakana) {
    const QString names[] = {
        QStringLiteral("O'Neil's 文具 ''"), QStringLiteral("カタカナ・ボールペン"),
        QStringLiteral("ﾊﾝｶｸ ｶﾀｶﾅ ﾃﾞｰﾀ"), QStringLiteral("ＡＢＣ＆１２３ \\ %_*?")};
    // Each name is written and then found by equality. Apostrophes, full-width and half-width
    // katakana, and characters that are wildcards elsewhere must all pass through Text and back
    // unchanged.
    for (const QString& name : names) {
        Insert({"Classify_No", "Classify_Name"}, "ClassifyMast_tbl",
               makeRows({{Text("001"), Text(name)}}));
        int32_t result = 0;
        const vb::VariantArray read = Select({"Classify_Name"}, "ClassifyMast_tbl",
                                             "Classify_Name = " + Text(name), "", &result);
        ASSERT_EQ(result, 1) << name.toStdString();
        EXPECT_EQ(read(0, 0), vb::Variant(name));
    }
    // Like: * ? # and [list] are the wildcards, % _ and the backslash stand for themselves,
    // and letters match in either case.
    Insert({"Classify_No", "Classify_Name"}, "ClassifyMast_tbl",
           makeRows({{Text("001"), Text("Box \\ 5% *")}}));
    const std::pair<const char*, int32_t> patterns[] = {
        {"box \\ 5% *", 1}, {"B?x*", 1},     {"Box ? #% [*]", 1}, {"*", 1},
        {"B_x%", 0},        {"%\\ 5\\%", 0}, {"Box ? 5%", 0}};
    for (const auto& [pattern, expected] : patterns) {
        EXPECT_EQ(count("ClassifyMast_tbl", "Classify_Name Like " + Text(pattern)), expected)
            << pattern;
    }
}

TEST_P(AccessValueTest, CurrencyIsExactOverTheWholeRange) {
    // The amounts are the smallest steps either side of zero, a large value, the Currency maximum
    // and minimum, and zero; each must come back exactly.
    const vb::Currency amounts[] = {
        vb::Currency::fromRaw(1), vb::Currency::fromRaw(-1), vb::Currency::fromRaw(12345678912),
        vb::Currency::max(),      vb::Currency::min(),       vb::Currency()};
    vb::VariantArray rows(std::size(amounts), 3);
    for (int row = 0; row < rows.rows(); ++row) {
        rows(row, 0) = Text("001");
        // Trade numbers 0000 to 0005 sort as strings in row order, so reading by Trade_No lines
        // the results up with amounts.
        rows(row, 1) = Text(QString::number(row).rightJustified(4, '0'));
        rows(row, 2) = Number(amounts[row]);
    }
    Insert({"Classify_No", "Trade_No", "Unit_Price"}, "TradeMast_tbl", rows);
    int32_t result = 0;
    const vb::VariantArray read = Select({"Unit_Price"}, "TradeMast_tbl", "", "Trade_No", &result);
    ASSERT_EQ(result, static_cast<int32_t>(std::size(amounts)));
    for (int row = 0; row < result; ++row) {
        EXPECT_EQ(read(row, 0), vb::Variant(amounts[row])) << row;
    }
    // Comparisons and sums on the ends are exact too.
    EXPECT_EQ(count("TradeMast_tbl", "Unit_Price = " + Number(vb::Currency::max())), 1);
    // Rows 0003 and 0004 hold the maximum and the minimum. The minimum is one raw unit further
    // from zero, so their sum is raw -1, that is -0.0001.
    const vb::VariantArray sum = Select({"Sum(Unit_Price)"}, "TradeMast_tbl",
                                        "Trade_No >= '0003' And Trade_No <= '0004'", "", &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(sum(0, 0), vb::Variant(vb::Currency::fromRaw(-1)));
    // A step beyond either end is refused as an overflow, and nothing is written.
    for (const char* beyond : {"922337203685477.5808", "-922337203685477.5809"}) {
        AccessADOClass access;
        Prepare(access, "3");
        access.AddField("Classify_No");
        access.AddField("Trade_No");
        access.AddField("Unit_Price");
        access.AddFromVerse("TradeMast_tbl");
        // The amount is given as a literal string, since no vb::Currency value lies beyond max()
        // or min().
        access.DBInfo(makeRows({{Text("002"), Text("0001"), beyond}}));
        EXPECT_EQ(access.Execute(), -3061) << beyond;
    }
    // Class 002 appears only in the refused writes, so zero rows proves neither write was stored.
    EXPECT_EQ(count("TradeMast_tbl", "Classify_No = '002'"), 0);
}

// An amount beyond the range is an overflow on both back ends: in a select's result read
// whole or row by row, and in a write.
TEST_P(AccessValueTest, AnAmountBeyondTheRangeIsAnOverflow) {
    // Row 0001 holds 1 and row 0002 holds the maximum, so a sum or a doubling overflows once it
    // reaches the second row.
    Insert({"Classify_No", "Trade_No", "Unit_Price"}, "TradeMast_tbl",
           makeRows({{Text("001"), Text("0001"), "1"},
                     {Text("001"), Text("0002"), Number(vb::Currency::max())}}));
    // Checks both the -3061 code and the Japanese overflow word in the detail text.
    const auto expectOverflow = [](const AccessADOClass& access, int32_t result) {
        EXPECT_EQ(result, -3061);
        EXPECT_TRUE(access.ErrDetail().contains("オーバーフロー"))
            << access.ErrDetail().toStdString();
    };
    int32_t result = 0;
    {
        AccessADOClass access;
        Prepare(access, "1");
        // 1 plus the maximum exceeds the range, so the whole-result read must fail.
        access.AddField("Sum(Unit_Price)");
        access.AddFromVerse("TradeMast_tbl");
        result = access.Execute();
        expectOverflow(access, result);
    }
    {
        // in the order written: the first row comes, the second overflows
        AccessADOClass access;
        Prepare(access, "1");
        access.AddField("Unit_Price + Unit_Price");
        access.AddFromVerse("TradeMast_tbl");
        std::vector<vb::Variant> seen;
        // The callback returns true to ask for the next row. It receives 2, row 0001 doubled, and
        // then row 0002 doubled overflows, so seen holds exactly one value.
        result = access.ExecuteEach([&seen](std::vector<vb::Variant>& row) {
            seen.push_back(row[0]);
            return true;
        });
        expectOverflow(access, result);
        EXPECT_EQ(seen, std::vector<vb::Variant>{vb::Variant(vb::Currency::fromInteger(2))});
    }
    // Both updates target the maximum row: adding 1 passes the top, and 10000000000000000 is above
    // 922337203685477.5807.
    for (const char* item : {"Unit_Price = Unit_Price + 1", "Unit_Price = 10000000000000000"}) {
        AccessADOClass access;
        Prepare(access, "4");
        access.AddFromVerse("TradeMast_tbl");
        access.AddWhereVerse("Trade_No = '0002'");
        // UpdataInfo takes a one-element vector whose item is the assignment text.
        vb::VariantArray set = vb::VariantArray::vector(1);
        set[0] = item;
        access.UpdataInfo(set);
        SCOPED_TRACE(item);
        expectOverflow(access, access.Execute());
    }
    // The maximum is still stored, so neither failed update changed the row.
    EXPECT_EQ(count("TradeMast_tbl", "Unit_Price = " + Number(vb::Currency::max())), 1);
}

TEST_P(AccessValueTest, NullStaysNull) {
    Insert({"Classify_No", "Trade_No", "Trade_Name", "Unit_Price"}, "TradeMast_tbl",
           makeRows({{Text("001"), Text("0001"), "Null", "Null"}}));
    int32_t result = 0;
    const vb::VariantArray read =
        Select({"Trade_Name", "Unit_Price"}, "TradeMast_tbl", "", "", &result);
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(read(0, 0).isNull());
    EXPECT_TRUE(read(0, 1).isNull());
    AccessADOClass maximum;
    Prepare(maximum, "8");
    maximum.AddField("Unit_Price");
    maximum.AddFromVerse("TradeMast_tbl");
    // Over a column whose only value is Null, the test expects 0 from Execute and a Null, not 0,
    // in InfoValue(0, 0).
    EXPECT_EQ(maximum.Execute(), 0);
    EXPECT_TRUE(maximum.InfoValue(0, 0).isNull());
    EXPECT_EQ(count("TradeMast_tbl", "Unit_Price Is Null"), 1);
}

// Null sorts first ascending and last descending, in a derived table's ORDER BY too: a
// product without sales ranks last.
TEST_P(AccessValueTest, NullSortsFirstAscendingAndLastDescending) {
    Insert({"Classify_No", "Trade_No", "Trade_Name", "Sales_Price"}, "TradeMast_tbl",
           makeRows({{Text("001"), Text("0001"), Text("b"), "5"},
                     {Text("001"), Text("0002"), "Null", "Null"},
                     {Text("002"), Text("0001"), Text("a"), "7"}}));
    // Each case gives the field, a table or derived table, the order clause, and the expected
    // names joined by commas, with - standing for Null.
    struct Case {
        const char* field;
        const char* table;
        const char* order;
        const char* expected;
    };
    // Traced on the rows b/5, Null/Null and a/7. By name: Null, a, b. By Sales_Price descending:
    // 7, 5, Null, giving a,b,-. Grouped sums ascending: Null, 5, 7, giving -,b,a.
    const Case cases[] = {
        {"Trade_Name", "TradeMast_tbl", "Trade_Name", "-,a,b"},
        {"Trade_Name", "TradeMast_tbl", "Trade_Name ASC", "-,a,b"},
        {"Trade_Name", "TradeMast_tbl", "Sales_Price DESC", "a,b,-"},
        {"Trade_Name",
         "(SELECT Trade_Name, Sales_Price FROM TradeMast_tbl ORDER BY Sales_Price "
         "DESC, Trade_No) AS Ranked",
         "", "a,b,-"},
        {"Trade_Name",
         "(SELECT Trade_Name, Sum(Sales_Price) AS Amount FROM TradeMast_tbl GROUP BY "
         "Trade_Name) AS Sums",
         "Amount", "-,b,a"},
    };
    for (const Case& c : cases) {
        int32_t result = 0;
        const vb::VariantArray read =
            Select({c.field}, QString::fromUtf8(c.table), "", QString::fromUtf8(c.order), &result);
        ASSERT_EQ(result, 3) << c.table;
        QStringList names;
        for (int row = 0; row < 3; ++row) {
            names << (read(row, 0).isNull() ? QStringLiteral("-") : read(row, 0).toString());
        }
        EXPECT_EQ(names.join(u','), QString::fromUtf8(c.expected)) << c.table << " " << c.order;
    }
}

// A failing statement gives the same negated engine error on both back ends.
TEST_P(AccessValueTest, FailingStatements) {
    Insert({"Classify_No", "Classify_Name"}, "ClassifyMast_tbl",
           makeRows({{Text("001"), Text("Tools")}}));
    struct Case {
        const char* code;
        const char* field;
        const char* table;
        int32_t expected;
    };
    // Unknown columns, an empty field, an unknown table, a dangling operator and malformed date
    // literals must all give -3075. The last case writes class 001 again over the row written
    // above and must give -3022.
    const Case cases[] = {
        {"1", "No_Such_Column", "ClassifyMast_tbl", -3075},
        {"1", "", "ClassifyMast_tbl", -3075},
        {"2", "", "No_Such_tbl", -3075},
        {"8", "Classify_Name +", "ClassifyMast_tbl", -3075},
        {"1", "#2024/2/30#", "ClassifyMast_tbl", -3075},
        {"1", "#100/1/1#", "ClassifyMast_tbl", -3075},
        {"3", "Classify_No", "ClassifyMast_tbl", -3022},
    };
    for (const Case& c : cases) {
        AccessADOClass access;
        Prepare(access, c.code);
        access.AddField(QString::fromUtf8(c.field));
        access.AddFromVerse(QString::fromUtf8(c.table));
        // Every case gets the same one-column row, whether or not its code writes.
        access.DBInfo(makeRows({{Text("001")}}));
        EXPECT_EQ(access.Execute(), c.expected) << c.code << " " << c.field;
        EXPECT_FALSE(access.ErrDetail().isEmpty());
    }
    // Only the row written at the start remains, so no failing statement left anything behind.
    EXPECT_EQ(count("ClassifyMast_tbl"), 1);
}

// Runs every test once for each back end in BothBackEnds, named through BackEndName; the empty
// first argument gives the instantiation no prefix.
INSTANTIATE_TEST_SUITE_P(, AccessValueTest, BothBackEnds, BackEndName);

}  // namespace
