/*
 * Exercises DetaCheck_Set::ConvertImportedData on imported tables in the fixture's database:
 * product and class numbers take new widths across TradeMast_tbl, Management_Tbl and FixDeta_tbl,
 * purchase amounts and monthly prices are recomputed from daily rows, and the monthly rank columns
 * are refilled. Each test inserts rows through the runTarget helpers, sets
 * DetaCheck_Set::TradeFigure where the width matters, calls convert() and reads results back with
 * targetRows as "|"-joined text. The gauge callback appends every progress value to gauge_, which
 * tests check for order and for ending at 10. A negative result means the write failed, and the
 * tables must then stay as imported.
 */
#include <algorithm>

#include "MigrationFixture.h"
#include "migrate/DetaCheckSet.h"
#include "platform/runtime/Date.h"

namespace {

class ConversionTest : public MigrationFixture {
  protected:
    // The callback appends each gauge value, which is why gauge_ is mutable in a const method.
    int32_t convert() const {
        return DetaCheck_Set::ConvertImportedData(
            TestDatabase::fileName(), database.folder(),
            [this](int16_t value) { gauge_.push_back(value); });
    }
    // Names are "C" plus the number as given, so a test can tell which row survived renumbering,
    // e.g. "C1" under 001.
    void addClass(const QString& no) const {
        runTarget({"INSERT INTO ClassifyMast_tbl (Classify_No , Classify_Name) VALUES ('" + no +
                   "' , 'C" + no + "')"});
    }
    void addProduct(const QString& classNo, const QString& tradeNo) const {
        runTarget(
            {"INSERT INTO TradeMast_tbl (Classify_No , Trade_No , Trade_Name , "
             "Unit_Price , Sales_Price , basic_Quantity) VALUES ('" +
             classNo + "' , '" + tradeNo + "' , 'P" + tradeNo + "' , 10 , 20 , 0)"});
    }
    // A daily row: purchase quantity and price, sales amount.
    void addMovement(const QString& day, const QString& classNo, const QString& tradeNo,
                     const QString& costQuantity, const QString& price,
                     const QString& salesMoney) const {
        // Dates go between # marks as date literals; Cost_Money is stored as 0 and Sales_Quantity
        // as 1, so any purchase amount read later was computed by the conversion.
        runTarget(
            {"INSERT INTO Management_Tbl (Input_Date , Classify_No , Trade_No , "
             "Cost_Quantity , Unit_Price , Cost_Money , Sales_Quantity , Sales_Money) "
             "VALUES (#" +
             day + "# , '" + classNo + "' , '" + tradeNo + "' , " + costQuantity + " , " + price +
             " , 0 , 1 , " + salesMoney + ")"});
    }
    void addMonthRow(const QString& month, const QString& classNo, const QString& tradeNo,
                     const QString& salesQuantity, const QString& salesMoney) const {
        // Unit_Price and Cost_Money are stored as 7 and both ClasRankRi and TradeRankRi as 99, so
        // a 7 read back means a kept price and a 99 a kept imported rank.
        runTarget(
            {"INSERT INTO FixDeta_tbl (FixDate , Classify_No , Trade_No , Classify_Name , "
             "Trade_Name , Unit_Price , Cost_Money , Sales_Quantity , Sales_Money , "
             "ClasRankRi , TradeRankRi) VALUES (#" +
             month + "# , '" + classNo + "' , '" + tradeNo + "' , 'C' , 'P' , 7 , 7 , " +
             salesQuantity + " , " + salesMoney + " , 99 , 99)"});
    }
    // Ordered by month, class and product so the expected lists are stable.
    QStringList monthRows(const QString& columns) const {
        return targetRows("SELECT " + columns +
                          " FROM FixDeta_tbl ORDER BY FixDate , Classify_No , Trade_No");
    }

    mutable std::vector<int16_t> gauge_;
};

TEST_F(ConversionTest, ProductNumbersTakeTheNewWidthInAllThreeTables) {
    // TradeFigure 3 gives seven-digit product numbers: "00012" becomes "0000012", and class "1"
    // becomes "001".
    DetaCheck_Set::TradeFigure = 3;
    addClass("1");
    addProduct("1", "00012");
    addMovement("2024/9/2", "1", "00012", "3", "120.5", "500");
    addMonthRow("2024/9/1", "1", "00012", "31", "500");
    EXPECT_GE(convert(), 0);
    EXPECT_EQ(targetRows("SELECT Classify_No , Trade_No FROM TradeMast_tbl"),
              QStringList({"001|0000012"}));
    // the purchase amount is recomputed exactly, decimals kept
    EXPECT_EQ(targetRows("SELECT Classify_No , Trade_No , Cost_Money FROM Management_Tbl"),
              QStringList({"001|0000012|361.5"}));
    // The month row's price and purchase amount now come from the September daily row: 120.5 and 3
    // × 120.5 = 361.5, replacing the stored 7s.
    EXPECT_EQ(monthRows("Trade_No , Unit_Price , Cost_Money , Aver_Quantity"),
              QStringList({"0000012|120.5|361.5|1.03"}));
    // The gauge ends at 10 when the conversion finishes.
    EXPECT_EQ(gauge_.back(), 10);
}

// The movements are rewritten a month at a time: days at both ends of a month, and months
// with a gap of a year between them, all take the new width.
TEST_F(ConversionTest, MovementsOfEveryMonthAreRewritten) {
    // TradeFigure 1 gives five digits: "12" becomes "00012".
    DetaCheck_Set::TradeFigure = 1;
    addClass("1");
    addProduct("1", "12");
    for (const char* day : {"2023/1/1", "2023/1/31", "2023/2/1", "2024/2/29"}) {
        addMovement(day, "1", "12", "2", "3.5", "9");
    }
    EXPECT_GE(convert(), 0);
    // Each day's Cost_Money is recomputed as 2 × 3.5 = 7.
    const QString row = QStringLiteral("|001|00012|7");
    EXPECT_EQ(targetRows("SELECT Input_Date , Classify_No , Trade_No , Cost_Money FROM "
                         "Management_Tbl ORDER BY Input_Date"),
              QStringList({vb::Date::fromYmd(2023, 1, 1).toString() + row,
                           vb::Date::fromYmd(2023, 1, 31).toString() + row,
                           vb::Date::fromYmd(2023, 2, 1).toString() + row,
                           vb::Date::fromYmd(2024, 2, 29).toString() + row}));
}

// Product numbers get 4 + figure digits, leading zeros added or dropped ("00012" at 0 becomes
// "0012"); numbers already longer or not all digits stay as they are, and class numbers get three
// digits.
TEST_F(ConversionTest, WidthRules) {
    EXPECT_EQ(DetaCheck_Set::TradeNoText("00012", 0), "0012");
    EXPECT_EQ(DetaCheck_Set::TradeNoText("12", 3), "0000012");
    EXPECT_EQ(DetaCheck_Set::TradeNoText("123456", 1), "123456");
    EXPECT_EQ(DetaCheck_Set::TradeNoText("A-12", 2), "A-12");
    EXPECT_EQ(DetaCheck_Set::ClassifyNoText("7"), "007");
}

// Profit is sales minus cost quantity × price: 360 − 1 × 60 = 300 ties with 500's neighbour 300,
// and 0 − 1 × 40 = −40; ClasRankRi gives 1, 2, 2, the zero profit 3 and the loss 4.
TEST_F(ConversionTest, ProfitRanksPutNegativesLastAndSumRanksHaveNoGaps) {
    for (const char* no : {"001", "002", "003", "004", "005"}) {
        addClass(no);
        addProduct(no, "0001");
    }
    // profits 500, 300, 300, 0 and -40; class 005 has no movement (profit 0)
    addMovement("2024/10/3", "001", "0001", "0", "0", "500");
    addMovement("2024/10/3", "002", "0001", "0", "0", "300");
    addMovement("2024/10/4", "003", "0001", "1", "60", "360");
    addMovement("2024/10/5", "004", "0001", "1", "40", "0");
    // sales amounts 90, 90, 40, 40, 10
    addMonthRow("2024/10/1", "001", "0001", "1", "90");
    addMonthRow("2024/10/1", "002", "0001", "1", "90");
    addMonthRow("2024/10/1", "003", "0001", "1", "40");
    addMonthRow("2024/10/1", "004", "0001", "1", "40");
    addMonthRow("2024/10/1", "005", "0001", "1", "10");
    // a product whose class left the masters keeps its imported profit rank
    addMonthRow("2024/10/1", "009", "0001", "1", "5");
    ASSERT_GE(convert(), 0);
    // Money ranks for sales 90, 90, 40, 40, 10, 5 are 1, 1, 2, 2, 3, 4 with no gap; every quantity
    // is 1, so all ClasRankQu are 1; with one product per class, trade ranks equal class ranks.
    EXPECT_EQ(monthRows("Classify_No , ClasRankRi , ClasRankMo , TradeRankRi , TradeRankMo , "
                        "ClasRankQu"),
              QStringList({"001|1|1|1|1|1", "002|2|1|2|1|1", "003|2|2|2|2|1", "004|4|2|4|2|1",
                           "005|3|3|3|3|1", "009|99|4|99|4|1"}));
}

// Classes "1" and "2" become 001 and 002 to match their products before ranking, so profits 100
// and 300 rank 002 first.
TEST_F(ConversionTest, AClassMasterOfAnotherWidthIsRenumberedBeforeTheRanks) {
    addClass("1");
    addClass("2");
    addProduct("001", "0001");
    addProduct("002", "0001");
    addMovement("2024/10/3", "001", "0001", "0", "0", "100");
    addMovement("2024/10/3", "002", "0001", "0", "0", "300");
    addMonthRow("2024/10/1", "001", "0001", "1", "100");
    addMonthRow("2024/10/1", "002", "0001", "1", "300");
    ASSERT_GE(convert(), 0);
    EXPECT_EQ(targetRows("SELECT Classify_No FROM ClassifyMast_tbl ORDER BY Classify_No"),
              QStringList({"001", "002"}));
    EXPECT_EQ(monthRows("Classify_No , ClasRankRi , TradeRankRi"),
              QStringList({"001|2|2", "002|1|1"}));
}

// Only December has a daily row: its price becomes 5 and its purchase amount 2 × 5 = 10, while
// October and March keep the stored 7s.
TEST_F(ConversionTest, MonthsAcrossAYearEndAndMonthsWithoutDailyRowsKeepTheirPrices) {
    addClass("001");
    addProduct("001", "0001");
    addMonthRow("2024/10/1", "001", "0001", "1", "10");
    addMonthRow("2025/3/1", "001", "0001", "1", "10");
    addMovement("2024/12/31", "001", "0001", "2", "5", "30");
    addMonthRow("2024/12/1", "001", "0001", "1", "10");
    ASSERT_GE(convert(), 0);
    // October (the first month) and March have no daily rows: their stored price and
    // purchase amount stay
    EXPECT_EQ(monthRows("Unit_Price , Cost_Money , ClasRankRi , TradeRankRi"),
              QStringList({"7|7|1|1", "5|10|1|1", "7|7|1|1"}));
    // six months: the gauge moves from 5 on towards 8, never past it, then 9 and 10
    EXPECT_NE(std::find(gauge_.begin(), gauge_.end(), 7), gauge_.end());
    EXPECT_TRUE(std::is_sorted(gauge_.begin(), gauge_.end()));
    EXPECT_EQ(std::vector<int16_t>(gauge_.end() - 3, gauge_.end()),
              std::vector<int16_t>({8, 9, 10}));
}

// The only movement belongs to class 009, which is no master, so both masters fall into the
// zero-profit group with rank 0.
TEST_F(ConversionTest, ProfitRowsOnlyOutsideTheMastersLeaveEveryMasterInTheZeroGroup) {
    addClass("001");
    addClass("002");
    addProduct("001", "0001");
    addProduct("002", "0001");
    addMovement("2024/10/3", "009", "0001", "0", "0", "100");
    addMonthRow("2024/10/1", "001", "0001", "1", "10");
    addMonthRow("2024/10/1", "002", "0001", "1", "10");
    ASSERT_GE(convert(), 0);
    EXPECT_EQ(monthRows("ClasRankRi , TradeRankRi"), QStringList({"0|0", "0|0"}));
}

// The zero-profit class ranks 0 and the loss of 0 − 1 × 40 ranks 1 after it.
TEST_F(ConversionTest, AllProfitsZeroAndOneNegative) {
    addClass("001");
    addClass("002");
    addMovement("2024/10/3", "001", "0001", "0", "0", "0");
    addMovement("2024/10/3", "002", "0001", "1", "40", "0");
    addMonthRow("2024/10/1", "001", "0001", "1", "10");
    addMonthRow("2024/10/1", "002", "0001", "1", "10");
    ASSERT_GE(convert(), 0);
    EXPECT_EQ(monthRows("ClasRankRi"), QStringList({"0", "1"}));
}

// On empty tables the result is exactly 0 and the gauge still reaches 10; then a single product is
// widened to class 001 and number 00012.
TEST_F(ConversionTest, WhatIsWrittenDependsOnWhatWasImported) {
    EXPECT_EQ(convert(), 0);
    EXPECT_EQ(gauge_.back(), 10);

    DetaCheck_Set::TradeFigure = 1;
    addProduct("1", "0012");
    EXPECT_GE(convert(), 0);
    EXPECT_EQ(targetRows("SELECT Classify_No , Trade_No FROM TradeMast_tbl"),
              QStringList({"001|00012"}));

    // daily rows without monthly rows are renumbered with their products
    addMovement("2024/9/2", "1", "0012", "2", "3", "0");
    // Cost_Money 6 is 2 × 3, recomputed on the third run.
    EXPECT_GE(convert(), 0);
    EXPECT_EQ(targetRows("SELECT Trade_No , Cost_Money FROM Management_Tbl"),
              QStringList({"00012|6"}));
}

// Sums rank highest first without gaps: 100 is 1, 0 is 2, −50 is 3, and the Null row ranks 2 with
// the zero.
TEST_F(ConversionTest, ANullSumRanksAsZeroWithTheZeros) {
    // sales amount and quantity: 100 and 5, 0 and 0, a loss, Null and Null
    addMonthRow("2024/9/1", "001", "0001", "5", "100");
    addMonthRow("2024/9/1", "002", "0002", "0", "0");
    addMonthRow("2024/9/1", "003", "0003", "-2", "-50");
    addMonthRow("2024/9/1", "004", "0004", "Null", "Null");
    ASSERT_GE(convert(), 0);
    EXPECT_EQ(monthRows("Classify_No , ClasRankMo , ClasRankQu , TradeRankMo , TradeRankQu"),
              QStringList({"001|1|1|1|1", "002|2|2|2|2", "003|3|3|3|3", "004|2|2|2|2"}));
}

// Each class master takes the width its products use: "1" becomes 001 and "020" stays; the names
// show rows were renumbered, not recreated.
TEST_F(ConversionTest, TheClassMasterTakesTheClassWidthOfItsProducts) {
    addClass("1");
    addClass("020");
    addProduct("1", "0012");
    addProduct("020", "0013");
    ASSERT_GE(convert(), 0);
    EXPECT_EQ(targetRows("SELECT ClassifyMast_tbl.Classify_No , Classify_Name , Trade_No FROM "
                         "ClassifyMast_tbl , TradeMast_tbl WHERE ClassifyMast_tbl.Classify_No = "
                         "TradeMast_tbl.Classify_No ORDER BY Trade_No"),
              QStringList({"001|C1|0012", "020|C020|0013"}));
    EXPECT_EQ(gauge_.back(), 10);

    // classes alone are renumbered too
    runTarget({"DELETE FROM TradeMast_tbl", "DELETE FROM ClassifyMast_tbl"});
    // With no products at all, class "7" is still widened to 007.
    addClass("7");
    ASSERT_GE(convert(), 0);
    EXPECT_EQ(targetRows("SELECT Classify_No , Classify_Name FROM ClassifyMast_tbl"),
              QStringList({"007|C7"}));
}

// At width 5 both "0012" and "00012" become 00012, so the rewrite breaks the product key;
// convert() returns negative and every table keeps its imported values, the daily Cost_Money 0 and
// the month Unit_Price 7 included.
TEST_F(ConversionTest, AFailedWriteLeavesTheTablesAsImported) {
    DetaCheck_Set::TradeFigure = 1;
    addProduct("001", "0012");
    addProduct("001", "00012");  // both become 00012: the key is duplicated
    addMovement("2024/9/2", "001", "0012", "2", "3", "0");
    addMonthRow("2024/9/1", "001", "0012", "1", "10");
    EXPECT_LT(convert(), 0);
    EXPECT_EQ(targetRows("SELECT Trade_No FROM TradeMast_tbl ORDER BY Trade_No"),
              QStringList({"00012", "0012"}));
    EXPECT_EQ(targetRows("SELECT Trade_No , Cost_Money FROM Management_Tbl"),
              QStringList({"0012|0"}));
    EXPECT_EQ(monthRows("Trade_No , Unit_Price"), QStringList({"0012|7"}));
}

}  // namespace
