#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <map>

#include "platform/excel/Workbook.h"
#include "platform/excel/ZipPackage.h"

namespace {

// A layout as a user may have extended it: the list sheet "一覧" sums its rows in a
// heading, and a second sheet "集計" sums them too. libxlsxwriter stores 0 as the
// result of both, as a spreadsheet program stores the results of an empty list.
void writeLayout(const QString& path, const char* calcMode) {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* list = workbook_add_worksheet(book, "一覧");
    lxw_worksheet* totals = workbook_add_worksheet(book, "集計");
    worksheet_write_string(list, 0, 0, "売上一覧", nullptr);
    worksheet_write_formula(list, 2, 0, "=SUM(B5:B2000)", nullptr);
    worksheet_write_formula(totals, 0, 0, "=SUM('一覧'!B5:B2000)", nullptr);
    workbook_close(book);
    if (calcMode == nullptr) {
        return;
    }
    excel::ZipPackage package = *excel::ZipPackage::read(path);
    QByteArray workbook = package.part("xl/workbook.xml");
    workbook.replace("<calcPr ", QByteArray("<calcPr calcMode=\"") + calcMode + "\" ");
    ASSERT_TRUE(workbook.contains("calcMode"));
    package.setPart("xl/workbook.xml", workbook);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*package.archive());
}

// The sheets of a workbook as LibreOffice shows them on opening, with the settings of
// a new user (stored results trusted), one CSV text a sheet by its name.
std::map<QString, QString> shownByLibreOffice(const QString& path) {
    QTemporaryDir profile;
    QTemporaryDir output;
    QProcess office;
    office.start("soffice",
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                  "--headless", "--norestore", "--convert-to",
                  "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                  "--outdir", output.path(), path});
    std::map<QString, QString> sheets;
    if (!office.waitForFinished(120000)) {
        office.kill();
        office.waitForFinished();
        return sheets;
    }
    const QString base = QFileInfo(path).completeBaseName() + "-";
    for (const QFileInfo& file : QDir(output.path()).entryInfoList({"*.csv"}, QDir::Files)) {
        QFile csv(file.filePath());
        if (csv.open(QIODevice::ReadOnly)) {
            sheets[file.completeBaseName().mid(base.size())] = QString::fromUtf8(csv.readAll());
        }
    }
    return sheets;
}

// Every formula of a saved workbook, on any sheet, shows the figures of the written
// rows to a reader that would trust stored results, also when the layout was left in
// manual calculation.
TEST(ReaderCalculationTest, EverySheetShowsTheWrittenRowsSums) {
    for (const char* calcMode : {static_cast<const char*>(nullptr), "manual"}) {
        SCOPED_TRACE(calcMode != nullptr ? calcMode : "as written");
        QTemporaryDir folder;
        const QString layout = folder.filePath("layout.xlsx");
        writeLayout(layout, calcMode);
        int32_t error = -1;
        std::unique_ptr<excel::Workbook> book = excel::Workbook::Open(layout, error);
        ASSERT_NE(book, nullptr);
        vb::VariantArray rows(3, 2);
        const char* amounts[] = {"1000000", "600000", "40000"};
        for (int row = 0; row < 3; ++row) {
            rows(row, 0) = QString::number(row + 1);
            rows(row, 1) = QString::fromLatin1(amounts[row]);
        }
        ASSERT_EQ(book->FirstSheet().SetValues(5, 1, rows), 0);
        const QString saved = folder.filePath("saved.xlsx");
        ASSERT_EQ(book->SaveAs(saved), 0);

        const std::map<QString, QString> shown = shownByLibreOffice(saved);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown.at("一覧").startsWith("売上一覧,\n,\n1640000,\n"))
            << shown.at("一覧").toStdString();
        EXPECT_EQ(shown.at("集計").toStdString(), "1640000\n");
    }
}

// A shared formula whose first cells the written rows replace still calculates in the
// rows below them.
TEST(ReaderCalculationTest, ASharedFormulaBelowTheWrittenRowsStillCalculates) {
    QTemporaryDir folder;
    const QString layout = folder.filePath("layout.xlsx");
    lxw_workbook* layoutBook = workbook_new(QFile::encodeName(layout).constData());
    workbook_add_worksheet(layoutBook, "一覧");
    workbook_close(layoutBook);
    excel::ZipPackage package = *excel::ZipPackage::read(layout);
    QByteArray sheet = package.part("xl/worksheets/sheet1.xml");
    sheet.replace(
        "<sheetData/>",
        R"(<sheetData><row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B4" si="0">A1*10</f><v>10</v></c></row>)"
        R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>20</v></c></row>)"
        R"(<row r="3"><c r="A3"><v>3</v></c><c r="B3"><f t="shared" si="0"/><v>30</v></c></row>)"
        R"(<row r="4"><c r="A4"><v>4</v></c><c r="B4"><f t="shared" si="0"/><v>40</v></c></row></sheetData>)");
    ASSERT_TRUE(sheet.contains("si=\"0\""));
    package.setPart("xl/worksheets/sheet1.xml", sheet);
    QFile file(layout);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*package.archive());
    file.close();
    int32_t error = -1;
    std::unique_ptr<excel::Workbook> book = excel::Workbook::Open(layout, error);
    ASSERT_NE(book, nullptr);
    vb::VariantArray rows(2, 2);
    rows(0, 0) = 5.0;
    rows(0, 1) = 6.0;
    rows(1, 0) = 7.0;
    rows(1, 1) = 8.0;
    ASSERT_EQ(book->FirstSheet().SetValues(1, 1, rows), 0);
    const QString saved = folder.filePath("saved.xlsx");
    ASSERT_EQ(book->SaveAs(saved), 0);

    const std::map<QString, QString> shown = shownByLibreOffice(saved);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.begin()->second.toStdString(), "5,6\n7,8\n3,30\n4,40\n");
}

}  // namespace
