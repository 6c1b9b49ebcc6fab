/*
 * Tests the profit table screen frmRieki against a fixture database that holds one class and one
 * product. The tests cover what the screen shows on opening, printing and saving the day's table,
 * keeping the widest figures inside their printed columns, and the message when a print fails.
 * Each test seeds movements and MainModule settings before calling open(), because the screen
 * reads its data when it is shown. Results are checked on the grids, on the printed PDF read back
 * from disk, on the saved workbook and on the texts of the message boxes.
 */
#include <QPushButton>
#include <memory>

#include "AnalysisFixture.h"
#include "core/MainModule.h"
#include "platform/excel/Workbook.h"
#include "platform/forms/TestHook.h"
#include "screens/analysis/frmRieki.h"
#include "tests/platform/printer/PdfReader.h"
#include "tests/screens/monthend/PrintedColumns.h"

namespace {

class frmRiekiTest : public AnalysisFixture {
  protected:
    // The class 001 gets a stored row for month 4 with zero figures, and no movement is added
    // here, so the first test sees the class with nothing happening on the day.
    void SetUp() override {
        AnalysisFixture::SetUp();
        classify("001", "文具");
        product("001", "0001", "ノート", "100", "120");
        storedRow(4, "001", "文具", "0001", "ノート", "0", "0", "0");
    }
    // The form is destroyed before the base fixture tears down what it set up.
    void TearDown() override {
        screen_.reset();
        AnalysisFixture::TearDown();
    }
    // The form is not deleted on unload, so tests can still read Loaded() and the grids after
    // btnEND_Click. ReturnToMenu only counts its calls instead of opening the menu.
    frmRieki& open() {
        screen_ = std::make_unique<frmRieki>();
        screen_->SetDeleteOnUnload(false);
        screen_->ReturnToMenu = [this] { ++menuReturns_; };
        screen_->Show();
        return *screen_;
    }

    std::unique_ptr<frmRieki> screen_;
    int menuReturns_ = 0;
};

// Without movement the class still gets a row showing 0. The grid keeps its 15 rows, with blanks
// below the row, and both output buttons stay hidden.
TEST_F(frmRiekiTest, TodayWithoutMovementShowsZerosAndNoOutput) {
    frmRieki& screen = open();
    EXPECT_EQ(screen.lblYear->text(), "2024");
    EXPECT_EQ(screen.lblMonth->text(), "5");
    EXPECT_EQ(screen.lblDay->text(), "15");
    EXPECT_EQ(screen.HeadGrid.Value(1, 1), "商品分類名");
    EXPECT_EQ(screen.BodyGrid.Rows(), 15);
    EXPECT_EQ(screen.BodyGrid.Value(0, 1), "文具");
    EXPECT_EQ(screen.BodyGrid.Value(0, 6), "0");
    EXPECT_EQ(screen.BodyGrid.Value(1, 1), "");
    EXPECT_EQ(screen.TotalGrid.Value(0, 0), "合　計");
    EXPECT_FALSE(screen.btnPrint->isVisible());
    EXPECT_FALSE(screen.btnSave->isVisible());
    screen.btnEND_Click();
    EXPECT_EQ(menuReturns_, 1);
    EXPECT_FALSE(screen.Loaded());
}

TEST_F(frmRiekiTest, PrintsAndSavesTheDaysTable) {
    movement(5, 15, "001", "0001", "2", "100", "3", "360");
    // The test expects the save button to be visible under PrintType 2.
    MainModule::PrintType = 2;
    frmRieki& screen = open();
    EXPECT_EQ(screen.BodyGrid.Value(0, 6), "160");
    ASSERT_TRUE(screen.btnSave->isVisible());
    screen.btnPrint_Click();
    const std::vector<PdfPage> pages = readPdf(path("printed.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    for (const QString& part : {QString("売上利益表"), QString("文具"), QString("160")}) {
        EXPECT_TRUE(pages[0].text().contains(part)) << pages[0].text().toStdString();
    }
    const QString saved = path("rieki.xlsx");
    forms::TestHook::queueDialogAnswer(saved);
    screen.btnSave_Click();
    // The suggested file name is the table's title followed by the screen's day. The path queued
    // above is the one actually written.
    EXPECT_EQ(forms::TestHook::dialogs().at(0).fileName, "売上利益表_20240515.xlsx");
    EXPECT_EQ(boxTexts(), (std::vector<QString>{"売上利益表の印刷が完了しました。",
                                                "売上利益表の保存が完了しました。"}));
    int32_t error = 0;
    std::unique_ptr<excel::Workbook> book = excel::Workbook::Open(saved, error);
    ASSERT_NE(book, nullptr);
    // Row 2 holds the date as text, row 5 holds the only class row and row 6 holds the total label
    // directly below it.
    EXPECT_EQ(book->FirstSheet().Value(2, 1), vb::Variant("2024年 5月 15日"));
    EXPECT_EQ(book->FirstSheet().Value(5, 1), vb::Variant("001"));
    EXPECT_EQ(book->FirstSheet().Value(5, 7), vb::Variant(160.0));  // a number cell
    EXPECT_EQ(book->FirstSheet().Value(6, 2), vb::Variant("合　計"));
}

// A class's sums of a day, and the totals, reach the ends of the range of an amount; a
// class name has 25 bytes. Each is printed inside its column.
TEST_F(frmRiekiTest, TheWidestFiguresArePrintedInsideTheirColumns) {
    // With SumDecimal 3 the expected texts show the amounts with two decimals. The movements use
    // -922337203685477.5807 and the lowest amount, -922337203685477.5808, so the day's sums reach
    // both ends of the range.
    MainModule::SumDecimal = 3;
    MainModule::PrintType = 1;
    const QString name = "二十五バイトの名前の分類A";
    const QString lowest = "-922337203685477.5808";
    classify("998", name);
    classify("999", name);
    product("998", "0001", "品", "1", "1");
    product("999", "0001", "品", "1", "1");
    movement(5, 15, "998", "0001", "1", "-922337203685477.5807", "0", "0");
    movement(5, 15, "999", "0001", lowest, "0", lowest, lowest);
    frmRieki& screen = open();
    ASSERT_TRUE(screen.btnPrint->isVisible());
    screen.btnPrint_Click();
    ASSERT_EQ(boxTexts(), std::vector<QString>{"売上利益表の印刷が完了しました。"});
    const std::vector<PdfPage> pages = readPdf(path("printed.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    for (const QString& text :
         {name, QString("922,337,203,685,477.58"), QString("-922,337,203,685,476.58")}) {
        EXPECT_FALSE(pages[0].find(text).empty()) << text.toStdString() << "\n"
                                                  << pages[0].text().toStdString();
    }
    // The lowest amount is expected in eight places on the page.
    EXPECT_EQ(pages[0].find("-922,337,203,685,477.58").size(), 8u);
    // The columns start 20 mm from the left edge and the grid ends at 190 mm.
    ExpectInsideColumns(pages[0], 20, screen.Output().columns, 190);
}

TEST_F(frmRiekiTest, AFailedPrintEndsWithTheHalfWidthStop) {
    movement(5, 15, "001", "0001", "2", "100", "3", "360");
    // Pointing the layout folder at a path that doesn't exist makes the print fail. The failure
    // message ends with a half-width stop, unlike the full-width stop of the success messages.
    MainModule::LayoutFolder = path("missing");
    frmRieki& screen = open();
    screen.btnPrint_Click();
    EXPECT_EQ(boxTexts(), std::vector<QString>{"売上利益表の印刷に失敗しました｡"});
}

}  // namespace
