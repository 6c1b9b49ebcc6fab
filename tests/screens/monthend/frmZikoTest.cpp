/*
 * Tests frmZiko, the inventory table. The screen opens on the month after the last close, and a
 * month picker lets the user choose another month. The fixture closes March by stored data and
 * April through MonthClose, so May is open with one purchase. Each test then reads the grids,
 * prints or saves. Month choice goes through chooseMonth, which scripts the picker before clicking
 * the select button. Outputs are read back as a PDF or as a workbook, and the widest test writes
 * FixDeta_tbl rows directly to reach the extremes of each column.
 */
#include <QPushButton>
#include <memory>

#include "CloseFixture.h"
#include "PrintedColumns.h"
#include "core/MainModule.h"
#include "core/SqlValueText.h"
#include "platform/excel/Workbook.h"
#include "platform/forms/MsgBox.h"
#include "screens/monthend/InventoryList.h"
#include "screens/monthend/MonthClose.h"
#include "screens/monthend/frmZiko.h"
#include "tests/controls/PickerFixture.h"
#include "tests/platform/printer/PdfReader.h"
#include "tests/support/TestRows.h"

namespace {

using vb::Date;

// Makes PickerTest's helpers callable from this fixture, which doesn't derive from PickerTest.
struct PickerSteps : PickerTest {
    using PickerTest::chooseMonth;
    using PickerTest::whenShown;
};

// The name is longer than the 18 characters the grid shows and the 20 the print shows.
const QString LongName = "とても長い名前のノートブック二十文字を超える商品";

class frmZikoTest : public CloseFixture {
  protected:
    // March closes with 7 of product 0001. April adds 10 and removes 4 for 0001, giving 13, and
    // takes 3 from 0002, giving -3. April is then closed through MonthClose, leaving May open with
    // one purchase of 0001 at 101.
    void SetUp() override {
        CloseFixture::SetUp();
        classify("001", "文具");
        product("001", "0001", LongName, "100", "120");
        product("001", "0002", "ペン", "10.5", "20");
        closeMonth(2024, 3, "001", "0001", 7);
        movement(4, 3, "001", "0001", "10", "100", "4", "480");
        movement(4, 9, "001", "0002", "0", "10.5", "3", "60");
        movement(5, 2, "001", "0001", "1", "101", "0", "0");
        MonthClose close(Date::fromYmd(2024, 4, 1));
        ASSERT_EQ(close.Calculate(), MonthClose::Ready);
        ASSERT_GE(close.Save(), 0);
        MainModule::LastCloseDate = Date::fromYmd(2024, 4, 1);
    }
    void TearDown() override {
        screen_.reset();
        CloseFixture::TearDown();
    }
    frmZiko& open() {
        screen_ = std::make_unique<frmZiko>();
        screen_->SetDeleteOnUnload(false);
        screen_->ReturnToMenu = [this] { ++menuReturns_; };
        screen_->Show();
        return *screen_;
    }
    // The picker's steps are registered before the click that shows the picker, then confirmed
    // with its OK button.
    static void chooseMonth(frmZiko& screen, int month) {
        PickerSteps::whenShown([month](PickerForm& picker) {
            PickerSteps::chooseMonth(picker, month);
            picker.OKButton_Click();
        });
        screen.btnSelect_Click();
    }

    std::unique_ptr<frmZiko> screen_;
    int menuReturns_ = 0;
};

// In May, 0001 opens at 13, buys 1, sells 0 and closes at 14, and 14 × 101 = 1,414. 0002's -3 is
// shown as -32. The total is 1,414 - 32 = 1,382.
TEST_F(frmZikoTest, ShowsTheCurrentOpenMonthInTheGrids) {
    frmZiko& screen = open();
    EXPECT_EQ(screen.lblYear->text(), "2024");
    EXPECT_EQ(screen.lblMonth->text(), "5");
    EXPECT_EQ(screen.BodyGrid.Rows(), 15);
    EXPECT_EQ(screen.BodyGrid.Value(0, 2), LongName.left(18));
    EXPECT_EQ(screen.BodyGrid.Value(0, 3), "13");
    EXPECT_EQ(screen.BodyGrid.Value(0, 6), "14");
    EXPECT_EQ(screen.BodyGrid.Value(0, 8), "1,414");
    EXPECT_EQ(screen.BodyGrid.Value(1, 8), "-32");
    EXPECT_EQ(screen.BodyGrid.Value(2, 2), "");
    EXPECT_EQ(screen.TotalGrid.Value(0, 0), "　合　計　");
    EXPECT_EQ(screen.TotalGrid.Value(0, 1), "1382");  // formatted when drawn
    EXPECT_TRUE(screen.btnPrint->isVisible());
    EXPECT_TRUE(screen.btnSave->isVisible());
    screen.btnEND_Click();
    EXPECT_EQ(menuReturns_, 1);
    EXPECT_FALSE(screen.Loaded());
}

// January lies before the data, so a message is shown, the grid stays blank without totals and
// both output buttons are hidden.
TEST_F(frmZikoTest, AMonthBeforeTheDataShowsAnEmptyTableWithoutOutput) {
    frmZiko& screen = open();
    chooseMonth(screen, 1);
    EXPECT_EQ(screen.FromDate(), Date::fromYmd(2024, 1, 1));
    EXPECT_EQ(boxTexts(), std::vector<QString>{"指定された日付は初期Data前の日付です。"});
    EXPECT_EQ(screen.BodyGrid.Rows(), 15);
    EXPECT_EQ(screen.BodyGrid.Value(0, 2), "");
    EXPECT_EQ(screen.TotalGrid.Value(0, 0), "");
    EXPECT_FALSE(screen.btnPrint->isVisible());
    EXPECT_FALSE(screen.btnSave->isVisible());
}

// For April, 13 × 100 = 1,300, and the total is 1,300 - 32 = 1,268. Under PrintType 1 the save
// button stays hidden.
TEST_F(frmZikoTest, TheScreenAndThePrintAfterACloseShowTheSameAmounts) {
    MainModule::PrintType = 1;
    frmZiko& screen = open();
    EXPECT_FALSE(screen.btnSave->isVisible());
    chooseMonth(screen, 4);
    EXPECT_EQ(screen.BodyGrid.Value(0, 8), "1,300");
    EXPECT_EQ(screen.TotalGrid.Value(0, 1), "1268");
    screen.btnPrint_Click();
    EXPECT_EQ(boxTexts(), std::vector<QString>{"在庫管理表の印刷が完了しました。"});
    const std::vector<PdfPage> pages = readPdf(path("printed.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages[0].text();
    for (const QString& part :
         {QString("表（2024年4月度）"), QString("1,268"), QString("-32"), LongName.left(20)}) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(frmZikoTest, SavesTheTableAsAWorkbook) {
    frmZiko& screen = open();
    const QString saved = path("在庫.xlsx");
    forms::TestHook::queueDialogAnswer(saved);
    screen.btnSave_Click();
    EXPECT_EQ(boxTexts(), std::vector<QString>{"在庫管理表の保存が完了しました。"});
    int32_t error = 0;
    std::unique_ptr<excel::Workbook> book = excel::Workbook::Open(saved, error);
    ASSERT_NE(book, nullptr);
    const auto cell = [&book](int row, int col) { return book->FirstSheet().Value(row, col); };
    EXPECT_EQ(cell(1, 1), vb::Variant("在　庫　管　理　表（2024年5月度）"));
    // Codes and names stay texts, figures are number cells.
    const std::vector<vb::Variant> first = {"0010001", LongName, 13.0,  1.0,
                                            0.0,       14.0,     101.0, 1414.0};
    for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(cell(5, col + 1), first[static_cast<size_t>(col)]) << col;
    }
    EXPECT_EQ(cell(7, 2), vb::Variant("　合　計　"));
    EXPECT_EQ(cell(7, 8), vb::Variant(1382.0));
}

// The widest figures the entry and the settings allow, each printed inside its column:
// class and product number of 3 + 13 digits, a name of 25 bytes, stocks at the ends of
// the range of an amount, a month's purchases and sales of nine places (the monthly
// data's), a price of seven places and a stock value at the end of the range.
TEST_F(frmZikoTest, TheWidestFiguresArePrintedInsideTheirColumns) {
    MainModule::TradeFigure = 9;
    MainModule::SumDecimal = 3;
    MainModule::UnitDecimal = 3;
    MainModule::PrintType = 1;
    const QString name = "二十五バイトの名前の商品A";
    // Writes a FixDeta_tbl row in class 999 directly. The date and the texts are quoted through
    // SqlValueText, while the figures go in as written.
    const auto stored = [this, &name](int month, const char* tradeNo, const char* cost,
                                      const char* sales, const char* fix, const char* price) {
        insert("FixDeta_tbl",
               {"FixDate", "Classify_No", "Trade_No", "Trade_Name", "Cost_Quantity",
                "Sales_Quantity", "Fix_Quantity", "Unit_Price"},
               makeRows({{SqlValueText::DateValue(Date::fromYmd(2024, month, 1)), "'999'",
                          SqlValueText::Text(tradeNo), SqlValueText::Text(name), cost, sales, fix,
                          price}}));
    };
    // The lowest amount as opening stock; a closing stock is valued by its size.
    stored(1, "9999999999997", "0", "0", "-922337203685477.5808", "0");
    // Month 2's purchases and sales are at ±999999999.99 and ±99999999.99, and its stocks are near
    // the lowest amount. One piece of product 9999999999999 is priced at 9999999.99.
    stored(2, "9999999999997", "999999999.99", "-99999999.99", "-922337203685477.5807", "0");
    stored(2, "9999999999998", "-99999999.99", "999999999.99", "-922337203685477", "1");
    stored(2, "9999999999999", "0", "0", "1", "9999999.99");
    frmZiko& screen = open();
    chooseMonth(screen, 2);
    screen.btnPrint_Click();
    ASSERT_EQ(boxTexts(), std::vector<QString>{"在庫管理表の印刷が完了しました。"});

    const std::vector<PdfPage> pages = readPdf(path("printed.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    // The last text, -922,337,193,685,477, is -922,337,203,685,477 plus 9,999,999.99, shown
    // without decimals.
    for (const QString& widest :
         {QString("9999999999999999"), name, QString("-922,337,203,685,477.58"),
          QString("999,999,999.99"), QString("-99,999,999.99"), QString("9,999,999.99"),
          QString("-922,337,203,685,477"), QString("-922,337,193,685,477")}) {
        EXPECT_FALSE(pages[0].find(widest).empty()) << widest.toStdString() << "\n"
                                                    << pages[0].text().toStdString();
    }
    // This grid starts at the 5 mm margin, and its columns come from InventoryList::Output called
    // with empty texts.
    ExpectInsideColumns(pages[0], 5, InventoryList::Output(QString(), QString()).columns, 190);
}

TEST_F(frmZikoTest, AFailedPrintEndsWithTheHalfWidthStop) {
    // Pointing the layout folder at a path that doesn't exist makes the print fail. The failure
    // message ends with a half-width stop.
    MainModule::LayoutFolder = path("missing");
    frmZiko& screen = open();
    screen.btnPrint_Click();
    EXPECT_EQ(boxTexts(), std::vector<QString>{"在庫管理表の印刷に失敗しました｡"});
}

}  // namespace
