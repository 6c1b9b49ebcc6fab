/*
 * Checks that ExcelListPrintClass fills a layout workbook with a table of rows and then either
 * saves the result or prints it, going by the return codes and the files it leaves behind. The
 * fixture fixes the clock at 2005-03-05 10:00 so that date-based save names are predictable, and
 * it restores the clock and the office program after every test. Each test configures an object
 * through its setters, mostly via prepareSave, calls OutputBook once, and then inspects the saved
 * folder, the written workbook or the print destination. The failure cases expect BookNotFound,
 * CannotStart, SaveFailed, WriteFailed or PrintFailed, and they also expect that no saved or
 * printed file appears.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "OutputFolders.h"
#include "output/ExcelListPrintClass.h"
#include "platform/excel/OfficeProgram.h"
#include "platform/excel/PrintDestination.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/ZipPackage.h"
#include "platform/runtime/Clock.h"
#include "tests/platform/printer/PdfReader.h"

namespace {

using excel::SideBottom, excel::SideLeft, excel::SideRight, excel::SideTop;
// Bitmask of all four border sides. BorderSides must equal it for a cell to count as fully boxed.
constexpr int allSides = SideLeft | SideTop | SideBottom | SideRight;

// Three rows of eight cells: two items and a totals row. The totals row is empty except for its
// label at index 1 and a double at index 7 (1,800 + 1,188 = 2988), so tests can see that a number
// keeps its type.
vb::VariantArray inventoryRows() {
    vb::VariantArray rows(3, 8);
    const QStringList first{"001000012", "ボールペン（黒）", "10", "5", "3", "12", "150", "1,800"};
    const QStringList second{"002000007", "ノート　Ａ４", "0", "20", "8", "12", "99", "1,188"};
    for (int c = 0; c < 8; ++c) {
        rows(0, c) = first[c];
        rows(1, c) = second[c];
        rows(2, c) = QString();
    }
    rows(2, 1) = "　合　計　";
    rows(2, 7) = 2988.0;
    return rows;
}

// The error is checked with EXPECT rather than ASSERT, so a failed open is reported with its path
// and the test goes on.
std::unique_ptr<excel::Workbook> openBook(const QString& path) {
    int32_t error = 0;
    std::unique_ptr<excel::Workbook> book = excel::Workbook::Open(path, error);
    EXPECT_EQ(error, 0) << path.toStdString();
    return book;
}

class ExcelListPrintClassTest : public ::testing::Test {
  protected:
    // Rule 1 save names take their date from this clock, giving the suffix _20050305.
    void SetUp() override { vb::setClock(vb::Date::fromYmdHms(2005, 3, 5, 10, 0, 0)); }
    void TearDown() override {
        // Resets the clock and the program name here rather than in the tests, so that a test
        // stopped early by an ASSERT cannot leave a fake clock or a bogus program for later tests.
        vb::setClock(std::nullopt);
        excel::office::setProgram("soffice");
    }

    // A save of the inventory table with the given name rule.
    void prepareSave(ExcelListPrintClass& book, const QString& name, uint8_t rule = 0) {
        // OutputType 1 saves. Any other value prints, as the printing tests show with 0 and 7.
        book.OutputType(1);
        book.SeveFileType(rule);
        book.AppointFileName("zaiko.xlsx");
        book.FilePath(folders_.layouts());
        // Row index 0 of Info lands on sheet row 5, and column index c lands on column c + 1.
        book.DataStartCell(5);
        book.Info(inventoryRows());
        book.SaveFileName(name);
        book.SaveFilePath(folders_.saved());
    }

    QStringList savedFiles() const {
        // Hidden files are listed too, so a stray temporary file would break the exact one-file
        // comparisons.
        return QDir(folders_.saved()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    OutputFolders folders_;
};

TEST_F(ExcelListPrintClassTest, SaveNamesFollowTheRuleOfSeveFileType) {
    struct Case {
        uint8_t rule;
        QString name;
        QString saved;
    };
    // Rule 0 appends .xlsx unless the name already ends in it, ignoring case: ".XLSX" is kept,
    // "report.xls" gains ".xlsx", and ".xlsx" alone gains a second one. Rule 1 appends _20050305.
    // Rule 2 appends even to "x.xlsx".
    const std::vector<Case> cases{
        {0, "在庫管理表.XLSX", "在庫管理表.XLSX"},
        {0, "list", "list.xlsx"},
        {0, ".xlsx", ".xlsx.xlsx"},
        {0, "a.xlsx", "a.xlsx"},
        {0, "report.xls", "report.xls.xlsx"},
        {1, "在庫管理表", "在庫管理表_20050305.xlsx"},
        {2, "x.xlsx", "x.xlsx.xlsx"},
    };
    for (const Case& c : cases) {
        // Empties the folder for each case so the listing holds only this case's file.
        QDir(folders_.saved()).removeRecursively();
        QDir().mkpath(folders_.saved());
        ExcelListPrintClass book;
        prepareSave(book, c.name, c.rule);
        EXPECT_EQ(book.OutputBook(), 0) << c.name.toStdString();
        EXPECT_EQ(savedFiles(), QStringList{c.saved}) << c.name.toStdString();
    }
}

TEST_F(ExcelListPrintClassTest, TheSavedWorkbookHoldsTheListAsWritten) {
    const QByteArray layout = OutputFolders::bytes(folders_.layouts() + "/zaiko.xlsx");
    ExcelListPrintClass book;
    prepareSave(book, "在庫管理表_20050305.xlsx");
    // The surrounding ASCII spaces are trimmed when the title is written, while the full-width
    // spaces inside stay, as the check below shows.
    book.OutputTitle("  在　庫　管　理　表（2005年3月度）  ");
    book.DataDay(" 2005年 3月 5日 ");
    ASSERT_EQ(book.OutputBook(), 0);

    std::unique_ptr<excel::Workbook> saved =
        openBook(folders_.saved() + "/在庫管理表_20050305.xlsx");
    const excel::Worksheet& sheet = saved->FirstSheet();
    EXPECT_EQ(sheet.Value(1, 1), vb::Variant("在　庫　管　理　表（2005年3月度）"));
    EXPECT_EQ(sheet.Value(2, 1), vb::Variant("2005年 3月 5日"));
    // Row 3 is not written by the list, so the layout's own heading survives.
    EXPECT_EQ(sheet.Value(3, 1), vb::Variant("番 号"));  // the layout's headings stay
    EXPECT_EQ(sheet.Value(5, 1), vb::Variant("001000012"));
    EXPECT_EQ(sheet.Value(6, 2), vb::Variant("ノート　Ａ４"));
    // Totals row index 2, column index 7, lands on row 5 + 2 = 7, column 8.
    EXPECT_EQ(sheet.Value(7, 8), vb::Variant(2988.0));
    // The row after the last data row stays empty.
    EXPECT_TRUE(sheet.Value(8, 1).isEmpty());
    EXPECT_EQ(sheet.FontName(5, 3), "ＭＳ ゴシック");
    EXPECT_EQ(sheet.FontName(1, 1), "ＭＳ ゴシック");
    EXPECT_FALSE(sheet.FontBold(1, 1));
    // All 3 × 8 written cells are boxed. The row below and the column to the right stay without
    // borders.
    for (int row = 5; row <= 7; ++row) {
        for (int col = 1; col <= 8; ++col) {
            EXPECT_EQ(sheet.BorderSides(row, col), allSides) << row << "," << col;
        }
    }
    EXPECT_EQ(sheet.BorderSides(8, 1), 0);
    EXPECT_EQ(sheet.BorderSides(5, 9), 0);
    // The layout is compared byte for byte, so the fill works on a copy and never writes back to
    // the source.
    EXPECT_EQ(OutputFolders::bytes(folders_.layouts() + "/zaiko.xlsx"), layout);
}

TEST_F(ExcelListPrintClassTest, OneRowGetsItsEdgesAndInsideVerticalLines) {
    ExcelListPrintClass book;
    prepareSave(book, "一行");
    vb::VariantArray row(1, 3);
    row(0, 0) = "001";
    row(0, 1) = "名前";
    row(0, 2) = 5.0;
    // This later Info call replaces the table that prepareSave set.
    book.Info(row);
    ASSERT_EQ(book.OutputBook(), 0);
    std::unique_ptr<excel::Workbook> saved = openBook(folders_.saved() + "/一行.xlsx");
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(saved->FirstSheet().BorderSides(5, col), allSides);
    }
    EXPECT_EQ(saved->FirstSheet().Value(5, 1), vb::Variant("001"));
    EXPECT_EQ(saved->FirstSheet().Value(5, 3), vb::Variant(5.0));
}

TEST_F(ExcelListPrintClassTest, OpeningFailuresStopEverything) {
    ExcelListPrintClass missing;
    prepareSave(missing, "list");
    missing.AppointFileName("none.xlsx");
    // ExcelOpenIndication reports the same code as OutputBook for the same folder and file.
    EXPECT_EQ(missing.OutputBook(), ExcelListPrintClass::BookNotFound);
    EXPECT_EQ(missing.ExcelOpenIndication(folders_.layouts(), "none.xlsx"),
              ExcelListPrintClass::BookNotFound);

    ExcelListPrintClass cleared;
    prepareSave(cleared, "list");
    // After CreateClear, the settings made by prepareSave no longer lead to a layout, which gives
    // BookNotFound.
    cleared.CreateClear();
    EXPECT_EQ(cleared.OutputBook(), ExcelListPrintClass::BookNotFound);

    excel::office::setProgram("no-such-office-program");
    ExcelListPrintClass noProgram;
    prepareSave(noProgram, "list");
    // Print mode needs the program, so a missing program gives CannotStart.
    noProgram.OutputType(0);
    EXPECT_EQ(noProgram.OutputBook(), ExcelListPrintClass::CannotStart);
    EXPECT_EQ(noProgram.ExcelOpenIndication(folders_.layouts(), "zaiko.xlsx"),
              ExcelListPrintClass::CannotStart);

    QFile broken(folders_.layouts() + "/broken.xlsx");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no zip");
    broken.close();
    // Restores the real program so that damaged's CannotStart comes from the unreadable zip alone,
    // even in save mode.
    excel::office::setProgram("soffice");
    ExcelListPrintClass damaged;
    prepareSave(damaged, "list");
    damaged.AppointFileName("broken.xlsx");
    EXPECT_EQ(damaged.OutputBook(), ExcelListPrintClass::CannotStart);
    EXPECT_TRUE(savedFiles().isEmpty());
}

// Saving writes the workbook itself: it needs no spreadsheet program on the path.
TEST_F(ExcelListPrintClassTest, SavingNeedsNoSpreadsheetProgram) {
    const QByteArray path = qgetenv("PATH");
    // PATH is pointed at the saved folder, which holds no program, so found must be false.
    qputenv("PATH", folders_.saved().toUtf8());
    const bool found = !excel::office::programPath().isEmpty();
    ExcelListPrintClass book;
    prepareSave(book, "list");
    const int32_t saved = book.OutputBook();
    // PATH is restored before any ASSERT so that a failure cannot leave it broken for later tests.
    qputenv("PATH", path);
    ASSERT_FALSE(found);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(openBook(folders_.saved() + "/list.xlsx")->FirstSheet().Value(5, 1),
              vb::Variant("001000012"));
}

TEST_F(ExcelListPrintClassTest, AMissingSaveFolderIsMadeOnlyWhenAskedFor) {
    const QString folder = folders_.saved() + "/new";
    ExcelListPrintClass refused;
    prepareSave(refused, "list");
    refused.SaveFilePath(folder);
    // MakeDirectory(0) refuses to create the folder, so the save fails and no folder appears.
    // MakeDirectory(1) creates it.
    refused.MakeDirectory(0);
    EXPECT_EQ(refused.OutputBook(), ExcelListPrintClass::SaveFailed);
    EXPECT_FALSE(QFileInfo::exists(folder));

    ExcelListPrintClass made;
    prepareSave(made, "list");
    made.SaveFilePath(folder);
    made.MakeDirectory(1);
    EXPECT_EQ(made.OutputBook(), 0);
    EXPECT_TRUE(QFileInfo::exists(folder + "/list.xlsx"));
}

TEST_F(ExcelListPrintClassTest, SavingReplacesAFileButNeverLosesOneOrALayout) {
    const QString existing = folders_.saved() + "/list.xlsx";
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    ExcelListPrintClass book;
    prepareSave(book, "list.xlsx");
    ASSERT_EQ(book.OutputBook(), 0);
    // The earlier non-workbook file has been replaced by a real workbook.
    EXPECT_EQ(openBook(existing)->FirstSheet().Value(5, 1), vb::Variant("001000012"));

    // No file can be written beside this name: the save fails, the old file stays.
    const QString longName = QString(250, 'a') + ".xlsx";
    QFile kept(folders_.saved() + "/" + longName);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("earlier");
    kept.close();
    ExcelListPrintClass failing;
    prepareSave(failing, longName);
    EXPECT_EQ(failing.OutputBook(), ExcelListPrintClass::SaveFailed);
    EXPECT_EQ(OutputFolders::bytes(kept.fileName()), "earlier");

    const QByteArray zaiko = OutputFolders::bytes(folders_.layouts() + "/zaiko.xlsx");
    const QByteArray bunrui = OutputFolders::bytes(folders_.layouts() + "/bunrui.xlsx");
    // Saving into the layouts folder under a layout's name must be refused. This holds with the
    // extension written out ("zaiko.xlsx") and with it added by rule 0 ("bunrui" becomes
    // bunrui.xlsx), and the trailing slash on the path is part of the case.
    for (const QString name : {"zaiko.xlsx", "bunrui"}) {
        ExcelListPrintClass overLayout;
        prepareSave(overLayout, name);
        overLayout.SaveFilePath(folders_.layouts() + "/");
        EXPECT_EQ(overLayout.OutputBook(), ExcelListPrintClass::SaveFailed) << name.toStdString();
    }
    EXPECT_EQ(OutputFolders::bytes(folders_.layouts() + "/zaiko.xlsx"), zaiko);
    EXPECT_EQ(OutputFolders::bytes(folders_.layouts() + "/bunrui.xlsx"), bunrui);
}

TEST_F(ExcelListPrintClassTest, AFailedWriteIsNeitherSavedNorPrinted) {
    ExcelListPrintClass save;
    prepareSave(save, "list");
    // Start row 0 cannot be written, so the result is WriteFailed before any save.
    save.DataStartCell(0);
    EXPECT_EQ(save.OutputBook(), ExcelListPrintClass::WriteFailed);
    EXPECT_TRUE(savedFiles().isEmpty());

    const QString printed = folders_.path("printed.xlsx");
    excel::setPrintDestination({excel::PrintTo::WorkbookFile, printed});
    ExcelListPrintClass print;
    prepareSave(print, "list");
    print.OutputType(0);
    // An empty table in print mode fails at writing, so nothing reaches the print destination.
    print.Info(vb::VariantArray());
    EXPECT_EQ(print.OutputBook(), ExcelListPrintClass::WriteFailed);
    EXPECT_FALSE(QFileInfo::exists(printed));

    // a layout with an array formula that the list's rows 5 to 7 would cut
    const QString layout = folders_.layouts() + "/zaiko.xlsx";
    // Rewrites the layout in place with an array formula over H7:H8. The list fills rows 5 to 7,
    // covering H7 but not H8, so the array would be split and the write fails.
    excel::ZipPackage package = *excel::ZipPackage::read(layout);
    QByteArray sheet = package.part("xl/worksheets/sheet1.xml");
    sheet.replace("</sheetData>",
                  R"(<row r="7"><c r="H7"><f t="array" ref="H7:H8">1</f></c></row></sheetData>)");
    package.setPart("xl/worksheets/sheet1.xml", sheet);
    QFile file(layout);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*package.archive());
    file.close();
    ExcelListPrintClass cut;
    prepareSave(cut, "list");
    EXPECT_EQ(cut.OutputBook(), ExcelListPrintClass::WriteFailed);
    EXPECT_TRUE(savedFiles().isEmpty());
}

TEST_F(ExcelListPrintClassTest, PrintingSendsTheFilledSheet) {
    const QString printed = folders_.path("printed.xlsx");
    // A WorkbookFile destination receives the filled workbook as a file, which lets the test read
    // the printed cells back.
    excel::setPrintDestination({excel::PrintTo::WorkbookFile, printed});
    ExcelListPrintClass book;
    prepareSave(book, "unused");
    book.OutputType(7);  // anything but 1 prints
    ASSERT_EQ(book.OutputBook(), 0);
    EXPECT_EQ(openBook(printed)->FirstSheet().Value(6, 1), vb::Variant("002000007"));
    EXPECT_TRUE(savedFiles().isEmpty());

    // The destination's folder does not exist, so the print step itself fails.
    excel::setPrintDestination({excel::PrintTo::WorkbookFile, folders_.path("none/printed.xlsx")});
    ExcelListPrintClass failing;
    prepareSave(failing, "unused");
    failing.OutputType(0);
    EXPECT_EQ(failing.OutputBook(), ExcelListPrintClass::PrintFailed);
}

// The one run of the spreadsheet program in these tests: the filled workbook opens and
// prints as a PDF with its texts in place.
TEST_F(ExcelListPrintClassTest, TheSpreadsheetProgramPrintsTheFilledSheet) {
    const QString pdf = folders_.path("printed.pdf");
    // Only the PdfFile destination runs the program, which renders the sheet into this PDF.
    excel::setPrintDestination({excel::PrintTo::PdfFile, pdf});
    ExcelListPrintClass book;
    prepareSave(book, "unused");
    book.OutputType(0);
    book.OutputTitle("在　庫　管　理　表（2005年3月度）");
    ASSERT_EQ(book.OutputBook(), 0);
    const std::vector<PdfPage> pages = readPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages[0].text();
    // The total was written as the double 2988, so it is searched for without the separator that
    // the text cell "1,800" carries.
    EXPECT_GT(pages[0].width, pages[0].height);  // the layout's landscape page
    for (const QString expected : {"001000012", "002000007", "ボールペン（黒）", "1,800", "2988",
                                   "前月末残", "2005年3月度）"}) {
        EXPECT_TRUE(text.contains(expected))
            << expected.toStdString() << " in " << text.toStdString();
    }
    // The cells' "ＭＳ ゴシック" prints in the installed Japanese Gothic, digits too.
    EXPECT_TRUE(isInOneJapaneseGothic(pdf)) << pdfFontNames(pdf).join(", ").toStdString();
}

}  // namespace
