/*
 * Tests frmSyosuList, whose tabs list the products that have low stock, no stock, or a third list
 * without output. Command1, Command2 and Command3 switch between the tabs. Each switch refills
 * HeadGrid and BodyGrid and shows or hides the print and save buttons depending on whether the
 * list has output and rows. The fixture stores month-4 rows for two of its three products, so the
 * product without a row is the one the zero-stock tab lists. Printing and saving act on whichever
 * tab was chosen last, which the tests check through the PDF read back from disk, the dialog
 * records and the saved workbook.
 */
#include <QPushButton>
#include <memory>

#include "AnalysisFixture.h"
#include "core/MainModule.h"
#include "platform/excel/Workbook.h"
#include "platform/forms/TestHook.h"
#include "platform/runtime/Clock.h"
#include "screens/analysis/frmSyosuList.h"
#include "tests/platform/printer/PdfReader.h"
#include "tests/screens/monthend/PrintedColumns.h"

namespace {

class frmSyosuListTest : public AnalysisFixture {
  protected:
    // Product 0003 has no stored row. Products 0001 and 0002 carry 3/2 and 9/1 in the last two
    // columns.
    void SetUp() override {
        AnalysisFixture::SetUp();
        classify("001", "文具");
        product("001", "0001", "ノート", "100", "120");
        product("001", "0002", "ペン", "10", "20");
        product("001", "0003", "定規", "10", "20");
        storedRow(4, "001", "文具", "0001", "ノート", "0", "0", "0", "3", "2");
        storedRow(4, "001", "文具", "0002", "ペン", "0", "0", "0", "9", "1");
    }
    void TearDown() override {
        screen_.reset();
        AnalysisFixture::TearDown();
    }
    frmSyosuList& open() {
        screen_ = std::make_unique<frmSyosuList>();
        screen_->SetDeleteOnUnload(false);
        screen_->ReturnToMenu = [this] { ++menuReturns_; };
        screen_->Show();
        return *screen_;
    }

    std::unique_ptr<frmSyosuList> screen_;
    int menuReturns_ = 0;
};

// Of the two stored rows, only ノート is on the first tab. Under PrintType 1 that tab shows print but
// not save.
TEST_F(frmSyosuListTest, TabsShowTheListsAndOnlyTheFirstTwoHaveOutput) {
    MainModule::PrintType = 1;
    frmSyosuList& screen = open();
    EXPECT_EQ(screen.HeadGrid.Value(0, 3), "在庫数");
    EXPECT_EQ(screen.BodyGrid.Rows(), 15);
    EXPECT_EQ(screen.BodyGrid.Value(0, 2), "ノート");
    EXPECT_EQ(screen.BodyGrid.Value(0, 4), "3");
    EXPECT_EQ(screen.BodyGrid.Value(1, 2), "");
    EXPECT_TRUE(screen.btnPrint->isVisible());
    EXPECT_FALSE(screen.btnSave->isVisible());
    // The third tab has three heading columns, lists 定規 on its third row and never shows the print
    // button.
    screen.Command3_Click();
    EXPECT_EQ(screen.HeadGrid.Cols(), 3);
    EXPECT_EQ(screen.BodyGrid.Value(2, 2), "定規");
    EXPECT_FALSE(screen.btnPrint->isVisible());
    screen.Command2_Click();
    EXPECT_EQ(screen.BodyGrid.Value(0, 2), "定規");
    EXPECT_TRUE(screen.btnPrint->isVisible());
    // The first cell of the output joins the class and product numbers: 001 + 0003.
    EXPECT_EQ(screen.BuildOutputArray()(0, 0).toString(), "0010003");
    screen.btnPrint_Click();
    EXPECT_EQ(boxTexts(), std::vector<QString>{"在庫数「0」リストの印刷が完了しました。"});
    const std::vector<PdfPage> pages = readPdf(path("printed.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].text().contains("0010003")) << pages[0].text().toStdString();
    screen.btnEND_Click();
    EXPECT_EQ(menuReturns_, 1);
    EXPECT_FALSE(screen.Loaded());
}

// The widest texts the entry and the settings allow, each printed inside its column:
// class and product number of 3 + 13 digits, a name of 25 bytes, averages and stocks at
// the ends of the range of an amount.
TEST_F(frmSyosuListTest, TheWidestFiguresArePrintedInsideTheirColumns) {
    // TradeFigure 9 allows the 13-digit product numbers used below.
    MainModule::TradeFigure = 9;
    MainModule::SumDecimal = 3;
    MainModule::PrintType = 1;
    const QString name = "二十五バイトの名前の商品A";
    classify("999", "分類");
    product("999", "9999999999998", name, "1", "1");
    product("999", "9999999999999", name, "1", "1");
    storedRow(4, "999", "分類", "9999999999998", name, "0", "0", "0", "-922337203685477.5808",
              "922337203685477.5807");
    storedRow(4, "999", "分類", "9999999999999", name, "0", "0", "0", "0", "-922337203685477.5808");
    frmSyosuList& screen = open();
    // Both extreme products are on the low-stock list, so list 0 prints two rows.
    ASSERT_EQ(screen.Lists().LowStockCount(), 2);
    for (const int list : {0, 1}) {
        SCOPED_TRACE(list);
        list == 0 ? screen.Command1_Click() : screen.Command2_Click();
        screen.btnPrint_Click();
        const std::vector<PdfPage> pages = readPdf(path("printed.pdf"));
        ASSERT_EQ(pages.size(), 1u);
        // For each list these are the two extreme figures expected on the page: on list 0 both
        // ends of the range, on list 1 the lowest amount and 0.00.
        const QString widest[2][2] = {{"922,337,203,685,477.58", "-922,337,203,685,477.58"},
                                      {"-922,337,203,685,477.58", "0.00"}};
        // The code is "999" followed by the 13-digit product number. The 16-digit result ends in 8
        // on list 0 and in 9 on list 1.
        for (const QString& text : {QString("999999999999999" + QString::number(8 + list)), name,
                                    widest[list][0], widest[list][1]}) {
            EXPECT_FALSE(pages[0].find(text).empty()) << text.toStdString() << "\n"
                                                      << pages[0].text().toStdString();
        }
        // This list's grid also starts at 20 mm, but it runs down to 270 mm.
        ExpectInsideColumns(pages[0], 20, screen.Output().columns, 270);
    }
}

TEST_F(frmSyosuListTest, SavesTheZeroStockListUnderItsName) {
    frmSyosuList& screen = open();
    screen.Command2_Click();
    const QString saved = path("zero.xlsx");
    forms::TestHook::queueDialogAnswer(saved);
    screen.btnSave_Click();
    ASSERT_EQ(forms::TestHook::dialogs().size(), 1u);
    // The dialog title and the message box title name the screen, while the file name and the
    // message text name the zero-stock list.
    EXPECT_EQ(forms::TestHook::dialogs()[0].title, "在庫少数リストの保存");
    EXPECT_EQ(forms::TestHook::dialogs()[0].fileName, "在庫数「0」リスト_20240515.xlsx");
    EXPECT_EQ(boxTexts(), std::vector<QString>{"在庫数「0」リストの保存が完了しました。"});
    EXPECT_EQ(forms::TestHook::msgBoxes()[0].title, "在庫少数リスト");
    int32_t error = 0;
    std::unique_ptr<excel::Workbook> book = excel::Workbook::Open(saved, error);
    ASSERT_NE(book, nullptr);
    // Row 1 holds the list's title and row 4 holds its first data row, product 0003.
    EXPECT_EQ(book->FirstSheet().Value(1, 1), vb::Variant("在庫数「0」リスト"));
    EXPECT_EQ(book->FirstSheet().Value(4, 1), vb::Variant("0010003"));
    EXPECT_EQ(book->FirstSheet().Value(4, 2), vb::Variant("定規"));
}

// Stored rows with stock 1 for 0003 and 0004 leave the zero-stock list empty, which hides both
// buttons and blanks the grid. Going back to the first tab shows the buttons again.
TEST_F(frmSyosuListTest, AnEmptyListHidesTheOutputButtons) {
    product("001", "0004", "消しゴム", "10", "20");
    storedRow(4, "001", "文具", "0003", "定規", "0", "0", "0", "1", "0");
    storedRow(4, "001", "文具", "0004", "消しゴム", "0", "0", "0", "1", "0");
    frmSyosuList& screen = open();
    screen.Command2_Click();
    EXPECT_EQ(screen.Lists().ZeroStockCount(), 0);
    EXPECT_FALSE(screen.btnPrint->isVisible());
    EXPECT_FALSE(screen.btnSave->isVisible());
    EXPECT_EQ(screen.BodyGrid.Value(0, 2), "");
    screen.Command1_Click();
    EXPECT_TRUE(screen.btnPrint->isVisible());
    EXPECT_TRUE(screen.btnSave->isVisible());
}

}  // namespace
