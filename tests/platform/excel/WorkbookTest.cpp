/*
 * Exercises excel::Workbook and its first Worksheet by opening a layout written by writeTestBook,
 * changing cells, saving, and checking the result both through the reopened workbook and in the
 * raw sheet and workbook XML read from the zip package. The fixture gives every test its own
 * temporary folder, a fresh layout.xlsx, and helpers to open with an error code, save and reopen,
 * and parse the first sheet's XML. The later tests rewrite the layout's sheetData with shared and
 * array formulas through replaceCells and fill blocks from block() to check how a written block
 * meets those formulas.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "TestBook.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/ZipPackage.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"

namespace {

using excel::Workbook;

// Every test starts from the same unmodified layout, since SetUp writes layout.xlsx into a folder
// that belongs to that test's fixture.
class WorkbookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        source_ = folder_.filePath("layout.xlsx");
        writeTestBook(source_);
    }

    // The error is preset to -1 so that the check proves Open itself reported 0.
    std::unique_ptr<Workbook> open(const QString& path) {
        int32_t error = -1;
        std::unique_ptr<Workbook> book = Workbook::Open(path, error);
        EXPECT_EQ(error, 0);
        return book;
    }

    // Saves and opens the saved file again.
    std::unique_ptr<Workbook> reopened(Workbook& book) {
        // Every call saves to the same saved.xlsx, so a later call replaces the earlier file.
        const QString saved = folder_.filePath("saved.xlsx");
        EXPECT_EQ(book.SaveAs(saved), 0);
        return open(saved);
    }

    // Reads the first worksheet's part straight from the package, without Workbook, so tests see
    // exactly what the save wrote.
    pugi::xml_document sheetXml(const QString& path) {
        pugi::xml_document document;
        const QByteArray part = excel::ZipPackage::read(path)->part("xl/worksheets/sheet1.xml");
        document.load_buffer(part.constData(), part.size());
        return document;
    }

    QTemporaryDir folder_;
    QString source_;
};

// Each kind of value is written in row 3 or 4 and read back after a save and reopen; integers and
// currency come back as doubles.
TEST_F(WorkbookTest, ValuesKeepTheirKindThroughASave) {
    std::unique_ptr<Workbook> book = open(source_);
    excel::Worksheet& sheet = book->FirstSheet();
    ASSERT_EQ(sheet.SetValue(3, 1, "001"), 0);
    ASSERT_EQ(sheet.SetValue(3, 2, 12.5), 0);
    // A raw currency of 12345678 reads back as 1234.5678, so the raw count is in ten-thousandths.
    ASSERT_EQ(sheet.SetValue(3, 3, vb::Currency::fromRaw(12345678)), 0);
    // 5 March 2005 reads back as the day serial 38416.
    ASSERT_EQ(sheet.SetValue(3, 4, vb::Date::fromYmd(2005, 3, 5)), 0);
    ASSERT_EQ(sheet.SetValue(3, 5, true), 0);
    ASSERT_EQ(sheet.SetValue(3, 6, int32_t{-42}), 0);
    ASSERT_EQ(sheet.SetValue(4, 1, "  両端に空白 "), 0);
    // A control character and text shaped like the file format's _xHHHH_ escape must both come
    // back unchanged.
    ASSERT_EQ(sheet.SetValue(4, 2,
                             QString("a\x01"
                                     "b_x0041_c")),
              0);
    // Writing an empty Variant leaves the cell empty, like the never-written cell 99,9 checked
    // below.
    ASSERT_EQ(sheet.SetValue(10, 1, vb::Variant()), 0);

    std::unique_ptr<Workbook> saved = reopened(*book);
    const excel::Worksheet& again = saved->FirstSheet();
    EXPECT_EQ(again.Value(1, 1), vb::Variant("タイトル"));  // the source's shared string
    EXPECT_EQ(again.Value(3, 1), vb::Variant("001"));
    EXPECT_EQ(again.Value(3, 2), vb::Variant(12.5));
    EXPECT_EQ(again.Value(3, 3), vb::Variant(1234.5678));
    EXPECT_EQ(again.Value(3, 4), vb::Variant(38416.0));
    EXPECT_EQ(again.Value(3, 5), vb::Variant(true));
    EXPECT_EQ(again.Value(3, 6), vb::Variant(-42.0));
    EXPECT_EQ(again.Value(4, 1), vb::Variant("  両端に空白 "));
    EXPECT_EQ(again.Value(4, 2), vb::Variant(QString("a\x01"
                                                     "b_x0041_c")));
    EXPECT_TRUE(again.Value(10, 1).isEmpty());
    EXPECT_TRUE(again.Value(99, 9).isEmpty());
}

// A text is taken as a typed entry: one that reads as a number becomes a number cell
// shown as written, unless its column is formatted as text or it is a code.
TEST_F(WorkbookTest, TextsThatReadAsNumbersBecomeNumbers) {
    // Each case writes text into a column and states the value and number format the cell holds
    // after a reopen.
    struct Case {
        int col;
        QString text;
        vb::Variant value;
        QString format;
    };
    // A text becomes a number only when it has an optional sign, digits without a leading zero
    // before more digits, commas that split groups of exactly three, decimals after a dot and at
    // most surrounding spaces; the format follows its shape, so 1,234 gets #,##0 and 100.00 gets
    // 0.00. Leading zeros, bad groups, a trailing dot, exponents, full-width digits and 16 digits
    // stay text. Column 3 is formatted @ and keeps 100 as text; column 4 keeps its own yen format
    // for 1,234.50.
    const std::vector<Case> cases{
        {1, "100", 100.0, "General"},
        {1, "100.00", 100.0, "0.00"},
        {1, "1,234", 1234.0, "#,##0"},
        {1, "-1,234,567.50", -1234567.5, "#,##0.00"},
        {1, " 0.5 ", 0.5, "0.0"},
        {1, "0", 0.0, "General"},
        {1, "+12", 12.0, "General"},
        {1, "001", "001", "General"},
        {1, "0001.5", "0001.5", "General"},
        {1, "12,34", "12,34", "General"},
        {1, "1,2345", "1,2345", "General"},
        {1, "1.", "1.", "General"},
        {1, "1e5", "1e5", "General"},
        {1, "１２", "１２", "General"},
        {1, "123456789012345", 123456789012345.0, "General"},
        {1, "1234567890123456", "1234567890123456", "General"},
        {1, "在庫 12", "在庫 12", "General"},
        {1, "", vb::Variant(), "General"},
        {3, "", vb::Variant(), "@"},
        {3, "100", "100", "@"},
        {4, "1,234.50", 1234.5, "#,##0\"円\""},
    };
    std::unique_ptr<Workbook> book = open(source_);
    excel::Worksheet& sheet = book->FirstSheet();
    // Case i goes to row i + 20, so the 21 cases fill rows 20 to 40 with no row shared.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(sheet.SetValue(static_cast<int>(i) + 20, cases[i].col, cases[i].text), 0);
    }
    std::unique_ptr<Workbook> saved = reopened(*book);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int row = static_cast<int>(i) + 20;
        EXPECT_EQ(saved->FirstSheet().Value(row, c.col), c.value) << c.text.toStdString();
        EXPECT_EQ(saved->FirstSheet().NumberFormat(row, c.col), c.format) << c.text.toStdString();
    }
}

// Round numbers are written in plain decimals, which every reader of the file takes.
TEST_F(WorkbookTest, NumbersAreWrittenInPlainDecimals) {
    // Pairs a value written to column A with the exact text of its stored v element: 1e20 is
    // spelled out in 21 digits, the text 100,000 is stored as 100000, currency raw 1000000000
    // gives 100000 and the date gives 38416.
    const std::vector<std::pair<vb::Variant, std::string>> cases{
        {100000.0, "100000"},
        {"100,000", "100000"},
        {-2.5e7, "-25000000"},
        {1e20, "100000000000000000000"},
        {0.0001, "0.0001"},
        {vb::Currency::fromRaw(1000000000), "100000"},
        {vb::Date::fromYmd(2005, 3, 5), "38416"},
    };
    std::unique_ptr<Workbook> book = open(source_);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(book->FirstSheet().SetValue(static_cast<int>(i) + 20, 1, cases[i].first), 0);
    }
    std::unique_ptr<Workbook> saved = reopened(*book);
    const pugi::xml_document sheet = sheetXml(saved->FullName());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string ref = "A" + std::to_string(i + 20);
        // A missing cell yields an empty node whose text is empty, so it fails the comparison
        // instead of crashing.
        const pugi::xml_node cell = sheet.select_node(("//c[@r='" + ref + "']/v").c_str()).node();
        EXPECT_EQ(std::string(cell.text().get()), cases[i].second) << ref;
    }
}

// The layout has only rows 1 and 10; the block B4:D5 and the cell H12 must be placed around them
// with rows ascending in sheetData, and the dimension must grow to A1:H12.
TEST_F(WorkbookTest, ABlockGoesInBetweenRowsInSheetOrder) {
    std::unique_ptr<Workbook> book = open(source_);
    vb::VariantArray block(2, 3);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            block(r, c) = QString("%1-%2").arg(r).arg(c);
        }
    }
    ASSERT_EQ(book->FirstSheet().SetValues(4, 2, block), 0);
    ASSERT_EQ(book->FirstSheet().SetValue(12, 8, "右下"), 0);
    std::unique_ptr<Workbook> saved = reopened(*book);
    EXPECT_EQ(saved->FirstSheet().Value(4, 2), vb::Variant("0-0"));
    EXPECT_EQ(saved->FirstSheet().Value(5, 4), vb::Variant("1-2"));
    EXPECT_EQ(saved->FirstSheet().Value(10, 1), vb::Variant(7.0));

    const pugi::xml_document xml = sheetXml(saved->FullName());
    const pugi::xml_node worksheet = xml.document_element();
    EXPECT_STREQ(worksheet.child("dimension").attribute("ref").value(), "A1:H12");
    std::vector<int> rows;
    for (pugi::xml_node row : worksheet.child("sheetData").children("row")) {
        rows.push_back(row.attribute("r").as_int());
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 4, 5, 10, 12}));
}

// Before SetFont a new cell in column B takes Arial from its column and A1 is bold; afterwards
// every cell, including ones first written or only read after the save and the last column 16384,
// must report the sheet font and no bold.
TEST_F(WorkbookTest, TheSheetFontReachesEveryCellAndIsRegular) {
    std::unique_ptr<Workbook> book = open(source_);
    excel::Worksheet& sheet = book->FirstSheet();
    EXPECT_EQ(sheet.FontName(3, 2), "Arial");  // a new cell looks like its column
    EXPECT_TRUE(sheet.FontBold(1, 1));
    sheet.SetFont("ＭＳ ゴシック");
    ASSERT_EQ(sheet.SetValue(3, 2, "列の書式"), 0);
    ASSERT_EQ(sheet.SetValue(3, 5, "書式なし"), 0);

    std::unique_ptr<Workbook> saved = reopened(*book);
    const excel::Worksheet& again = saved->FirstSheet();
    // also cells typed later, in columns with and without a look of their own
    for (const auto& [row, col] :
         {std::pair{1, 1}, {3, 2}, {3, 5}, {10, 1}, {20, 2}, {20, 5}, {1, 16384}}) {
        EXPECT_EQ(again.FontName(row, col), "ＭＳ ゴシック") << row << "," << col;
        EXPECT_FALSE(again.FontBold(row, col)) << row << "," << col;
    }
}

TEST_F(WorkbookTest, BorderIndicesDrawTheEdgesAndInsideLinesOfARange) {
    using excel::SideBottom, excel::SideLeft, excel::SideRight, excel::SideTop;
    std::unique_ptr<Workbook> book = open(source_);
    excel::Worksheet& sheet = book->FirstSheet();
    // Every index from xlEdgeLeft to xlInsideHorizontal on A4:B6 draws the outer edges and the
    // lines between cells, so each cell of the range has all four sides.
    for (int index = excel::xlEdgeLeft; index <= excel::xlInsideHorizontal; ++index) {
        ASSERT_EQ(sheet.SetBorder(4, 1, 6, 2, index, excel::xlContinuous), 0);
    }
    // One row without the inside horizontal lines.
    for (int index = excel::xlEdgeLeft; index <= excel::xlInsideVertical; ++index) {
        // A single row has no inside horizontal line, so the edges and inside verticals alone give
        // each of A8:C8 all four sides.
        ASSERT_EQ(sheet.SetBorder(8, 1, 8, 3, index, excel::xlContinuous), 0);
    }
    std::unique_ptr<Workbook> saved = reopened(*book);
    const excel::Worksheet& again = saved->FirstSheet();
    const int all = SideLeft | SideTop | SideBottom | SideRight;
    EXPECT_EQ(again.BorderSides(4, 1), all);
    EXPECT_EQ(again.BorderSides(5, 2), all);
    EXPECT_EQ(again.BorderSides(8, 1), all);
    EXPECT_EQ(again.BorderSides(8, 3), all);
    // Rows 3 and 7 touch the range's top and bottom edges yet report no sides, so a line counts
    // only for the cells inside the range.
    EXPECT_EQ(again.BorderSides(3, 1), 0);
    EXPECT_EQ(again.BorderSides(7, 1), 0);

    // Checked on the open book without a save: on A4:C6 the top edge marks only row 4, and the
    // inside verticals give the first column a right side, the middle one both sides and the last
    // column only a left, its right edge being undrawn.
    std::unique_ptr<Workbook> edges = open(source_);
    ASSERT_EQ(edges->FirstSheet().SetBorder(4, 1, 6, 3, excel::xlEdgeTop, excel::xlContinuous), 0);
    ASSERT_EQ(
        edges->FirstSheet().SetBorder(4, 1, 6, 3, excel::xlInsideVertical, excel::xlContinuous), 0);
    EXPECT_EQ(edges->FirstSheet().BorderSides(4, 1), SideTop | SideRight);
    EXPECT_EQ(edges->FirstSheet().BorderSides(5, 2), SideLeft | SideRight);
    EXPECT_EQ(edges->FirstSheet().BorderSides(6, 3), SideLeft);
}

TEST_F(WorkbookTest, RefusesWhatNoCellCanTake) {
    std::unique_ptr<Workbook> book = open(source_);
    excel::Worksheet& sheet = book->FirstSheet();
    // Each refusal returns a code: 1004 for row 0, a two-column block starting in the last column
    // 16384, a border index of 5 or a line style of 3; 13 for a one-dimensional array as a block
    // or any array as one value.
    EXPECT_EQ(sheet.SetValue(0, 1, "x"), 1004);
    EXPECT_EQ(sheet.SetValues(1, 16384, vb::VariantArray(1, 2)), 1004);
    EXPECT_EQ(sheet.SetValues(1, 1, vb::VariantArray::vector(3)), 13);
    EXPECT_EQ(sheet.SetValue(1, 1, vb::VariantArray(1, 1)), 13);
    EXPECT_EQ(sheet.SetBorder(1, 1, 2, 2, 5, excel::xlContinuous), 1004);
    EXPECT_EQ(sheet.SetBorder(1, 1, 2, 2, excel::xlEdgeTop, 3), 1004);

    // error starts at 0 so each expected code proves Open set it: 53 for a missing file, 1004 for
    // a file holding plain text.
    int32_t error = 0;
    EXPECT_EQ(Workbook::Open(folder_.filePath("none.xlsx"), error), nullptr);
    EXPECT_EQ(error, 53);
    QFile text(folder_.filePath("text.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a workbook");
    text.close();
    EXPECT_EQ(Workbook::Open(text.fileName(), error), nullptr);
    EXPECT_EQ(error, 1004);
}

TEST_F(WorkbookTest, SaveAsReplacesAFileOnlyWhenTheNewOneIsComplete) {
    // The source bytes are kept to prove at the end that saving elsewhere never touched the
    // layout.
    QFile source(source_);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray layout = source.readAll();
    source.close();

    // A name so long that no file can be written beside it: the save fails and the
    // existing file stays as it was.
    const QString longName = folder_.filePath(QString(250, 'a') + ".xlsx");
    // The 255-character file name can itself be created, as this write shows, yet the save is
    // refused and leaves both the earlier text and the book's Name as they were.
    QFile existing(longName);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier");
    existing.close();
    std::unique_ptr<Workbook> book = open(source_);
    ASSERT_EQ(book->FirstSheet().SetValue(2, 1, "新"), 0);
    EXPECT_EQ(book->SaveAs(longName), 1004);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "earlier");
    existing.close();
    EXPECT_EQ(book->Name(), "layout.xlsx");

    const QString replaced = folder_.filePath("replaced.xlsx");
    // Over an existing file the save succeeds, the book takes the new name, and the new content
    // replaces the old.
    QFile old(replaced);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    ASSERT_EQ(book->SaveAs(replaced), 0);
    EXPECT_EQ(book->Name(), "replaced.xlsx");
    EXPECT_EQ(open(replaced)->FirstSheet().Value(2, 1), vb::Variant("新"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), layout);
}

// A written value that replaces a formula takes the formula out of the calculation
// chain too, which the application would otherwise have to repair.
TEST_F(WorkbookTest, ReplacingAFormulaDropsTheCalculationChain) {
    // The chain lists B10 and is wired in through a relationship and a content type override, all
    // three of which the save must drop when B10's formula is overwritten.
    excel::ZipPackage package = *excel::ZipPackage::read(source_);
    package.setPart(
        "xl/calcChain.xml",
        R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<c r="B10" i="1"/></calcChain>)");
    QByteArray rels = package.part("xl/_rels/workbook.xml.rels");
    rels.replace(
        "</Relationships>",
        R"(<Relationship Id="rId99" Type="http://schemas.openxmlformats.org/officeDocument/)"
        R"(2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>)");
    package.setPart("xl/_rels/workbook.xml.rels", rels);
    QByteArray types = package.part("[Content_Types].xml");
    types.replace("</Types>",
                  R"(<Override PartName="/xl/calcChain.xml" ContentType="application/)"
                  R"(vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>)");
    package.setPart("[Content_Types].xml", types);
    const QString withChain = folder_.filePath("chain.xlsx");
    QFile file(withChain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*package.archive());
    file.close();

    std::unique_ptr<Workbook> book = open(withChain);
    ASSERT_EQ(book->FirstSheet().SetValue(10, 2, 14.0), 0);
    std::unique_ptr<Workbook> saved = reopened(*book);
    EXPECT_EQ(saved->FirstSheet().Value(10, 2), vb::Variant(14.0));
    const excel::ZipPackage result = *excel::ZipPackage::read(saved->FullName());
    EXPECT_FALSE(result.contains("xl/calcChain.xml"));
    EXPECT_FALSE(result.part("xl/_rels/workbook.xml.rels").contains("calcChain"));
    EXPECT_FALSE(result.part("[Content_Types].xml").contains("calcChain"));
    // The styles relationship remains, so only the chain's entry was taken out of the
    // relationships.
    EXPECT_TRUE(result.part("xl/_rels/workbook.xml.rels").contains("styles.xml"));
}

// A saved workbook asks its reader to calculate its formulas anew: their stored
// results predate the written values.
TEST_F(WorkbookTest, ASavedWorkbookHasItsFormulasCalculatedOnOpening) {
    // a layout without calculation settings
    excel::ZipPackage package = *excel::ZipPackage::read(source_);
    // The layout's calcPr is removed first, so the saved one must come from the save, not from the
    // source.
    pugi::xml_document layout;
    const QByteArray layoutPart = package.part("xl/workbook.xml");
    ASSERT_TRUE(layout.load_buffer(layoutPart.constData(), layoutPart.size()));
    layout.document_element().remove_child("calcPr");
    std::ostringstream text;
    layout.save(text);
    package.setPart("xl/workbook.xml", QByteArray::fromStdString(text.str()));
    QFile file(source_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*package.archive());
    file.close();

    std::unique_ptr<Workbook> book = open(source_);
    // Writing A10 makes the stored result of B10's formula stale, which is why its v element must
    // be gone and a full calculation asked for.
    ASSERT_EQ(book->FirstSheet().SetValue(10, 1, 8.0), 0);
    ASSERT_EQ(book->SaveAs(folder_.filePath("saved.xlsx")), 0);
    const excel::ZipPackage saved = *excel::ZipPackage::read(folder_.filePath("saved.xlsx"));
    pugi::xml_document workbook;
    const QByteArray part = saved.part("xl/workbook.xml");
    ASSERT_TRUE(workbook.load_buffer(part.constData(), part.size()));
    const pugi::xml_node root = workbook.document_element();
    EXPECT_STREQ(root.child("calcPr").attribute("fullCalcOnLoad").value(), "1");
    // in its place: after the sheets, before anything that follows them
    EXPECT_STREQ(root.child("calcPr").previous_sibling().name(), "sheets");
    const auto sheet = sheetXml(folder_.filePath("saved.xlsx"));
    const pugi::xml_node formula = sheet.select_node("//c[@r='B10']").node();
    EXPECT_STREQ(formula.child("f").text().get(), "A10*2");
    EXPECT_FALSE(formula.child("v"));
}

}  // namespace

namespace {

// The layout with its first sheet's cells replaced by these rows (sheetData's content).
void replaceCells(const QString& path, const char* rows) {
    // Replaces everything from the sheetData start tag through its end tag; sizeof minus 1 is the
    // end tag's length without the terminating null, so end lands just after it.
    excel::ZipPackage package = *excel::ZipPackage::read(path);
    QByteArray sheet = package.part("xl/worksheets/sheet1.xml");
    const qsizetype begin = sheet.indexOf("<sheetData");
    const qsizetype end = sheet.indexOf("</sheetData>") + qsizetype(sizeof("</sheetData>") - 1);
    // indexOf gives -1 when the tag is missing, and the assertion then stops the helper before the
    // replace.
    ASSERT_GT(begin, 0);
    sheet.replace(begin, end - begin, QByteArray("<sheetData>") + rows + "</sheetData>");
    package.setPart("xl/worksheets/sheet1.xml", sheet);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*package.archive());
}

// Fills each cell with 10 × row + column, counting from 0, so block(2, 3) holds 0, 1, 2 and 10,
// 11, 12 and every cell is told apart by its value.
vb::VariantArray block(int rows, int cols) {
    vb::VariantArray values(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            values(r, c) = double(10 * r + c);
        }
    }
    return values;
}

// C4:C7 share the formula A4*10 from C4; the block A4:C5 overwrites its first two cells.
const char* const sharedFormulaRows =
    R"(<row r="4"><c r="A4"><v>1</v></c><c r="C4"><f t="shared" ref="C4:C7" si="0">A4*10</f><v>10</v></c></row>)"
    R"(<row r="5"><c r="A5"><v>2</v></c><c r="C5"><f t="shared" si="0"/><v>20</v></c></row>)"
    R"(<row r="6"><c r="A6"><v>3</v></c><c r="C6"><f t="shared" si="0"/><v>30</v></c></row>)"
    R"(<row r="7"><c r="A7"><v>4</v></c><c r="C7"><f t="shared" si="0"/><v>40</v></c><c r="D7"><f t="shared" ref="D7:D8" si="1">$A$4+C7</f></c></row>)"
    R"(<row r="8"><c r="D8"><f t="shared" si="1"/></c></row>)";

}  // namespace

// The cells of a shared formula that lie outside the written block keep their formula,
// each moved along from the first cell the block overwrote; other shared formulas stay
// shared.
TEST_F(WorkbookTest, ASharedFormulaKeepsItsCellsOutsideTheBlock) {
    // The block A4:C5 overwrites C4, the shared formula's first cell, and C5; C6 and C7 keep plain
    // formulas moved from A4*10, while the second shared formula in D7:D8 keeps its si and text.
    replaceCells(source_, sharedFormulaRows);
    std::unique_ptr<Workbook> book = open(source_);
    ASSERT_EQ(book->FirstSheet().SetValues(4, 1, block(2, 3)), 0);
    ASSERT_EQ(book->SaveAs(folder_.filePath("saved.xlsx")), 0);
    const auto sheet = sheetXml(folder_.filePath("saved.xlsx"));
    const auto formula = [&](const char* cell) {
        return sheet.select_node((std::string("//c[@r='") + cell + "']/f").c_str()).node();
    };
    EXPECT_FALSE(formula("C4"));
    EXPECT_FALSE(formula("C5"));
    EXPECT_STREQ(formula("C6").text().get(), "A6*10");
    EXPECT_STREQ(formula("C7").text().get(), "A7*10");
    EXPECT_FALSE(formula("C6").attribute("si"));
    EXPECT_STREQ(formula("D8").attribute("si").value(), "1");
    EXPECT_STREQ(formula("D7").text().get(), "$A$4+C7");
}

// An array formula that the block would cut refuses the write, and nothing is written;
// one that lies wholly inside the block is replaced with it.
TEST_F(WorkbookTest, AnArrayFormulaIsReplacedWholeOrNotAtAll) {
    // C5:C6 hold one array formula; A4 and C4 hold the values 1 and 7 that a refused write must
    // leave in place.
    replaceCells(source_,
                 R"(<row r="4"><c r="A4"><v>1</v></c><c r="C4"><v>7</v></c></row>)"
                 R"(<row r="5"><c r="C5"><f t="array" ref="C5:C6">A4:A5*2</f><v>2</v></c></row>)"
                 R"(<row r="6"><c r="C6"><v>0</v></c></row>)");
    std::unique_ptr<Workbook> book = open(source_);
    excel::Worksheet& sheet = book->FirstSheet();
    EXPECT_EQ(sheet.SetValues(4, 1, block(2, 3)), 1004);  // cuts C5:C6
    // Had the block been partly written, A4 and C4 would read 0 and 2.
    EXPECT_EQ(sheet.Value(4, 1), vb::Variant(1.0));
    EXPECT_EQ(sheet.Value(4, 3), vb::Variant(7.0));
    // A single value into C6 cuts the array just the same.
    EXPECT_EQ(sheet.SetValue(6, 3, 5.0), 1004);
    EXPECT_EQ(sheet.SetValues(1, 1, block(3, 2)), 0);  // beside it

    ASSERT_EQ(sheet.SetValues(4, 1, block(3, 3)), 0);  // the whole of it
    // Row 6 column 3 is block cell (2, 2), so 10 × 2 + 2 = 22.
    EXPECT_EQ(sheet.Value(6, 3), vb::Variant(22.0));
    ASSERT_EQ(book->SaveAs(folder_.filePath("saved.xlsx")), 0);
    const auto saved = sheetXml(folder_.filePath("saved.xlsx"));
    // No f element is left anywhere: the array formula went with its cells and the layout had no
    // other formula.
    EXPECT_FALSE(saved.select_node("//f"));
}
