/*
 * Keeps the open workbooks as owned objects in books_ and answers the spreadsheet calls on them
 * with error numbers, 0 for success. Open adds a workbook, Workbooks and Close find one by its
 * exact name (the first that matches), and Quit drops them all. PrintOut sends a workbook's print
 * copy to the destination that printDestination() names: it writes the workbook file itself, or
 * converts it to a PDF file, or sends it to the default printer as a PDF job. Every route except
 * the workbook file needs the spreadsheet program, which CanPrint looks for.
 */
#include "Application.h"

#include <QSaveFile>
#include <algorithm>

#include "OfficeProgram.h"
#include "PrintDestination.h"
#include "platform/printer/PdfJob.h"
#include "platform/printer/WorkFolder.h"

namespace excel {

namespace {

// QSaveFile writes to a temporary file and replaces the target only on commit, so the path holds
// either its old content or all of the bytes. A short write skips the commit, and the temporary
// file is then discarded.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

Application::~Application() = default;

bool Application::CanPrint() {
    return !office::programPath().isEmpty();
}

// The workbook joins the list only when Workbook::Open returns one. The number returned is
// whatever Open put into error, which starts at 0.
int32_t Application::Open(const QString& path) {
    int32_t error = 0;
    std::unique_ptr<Workbook> book = Workbook::Open(path, error);
    if (book) {
        books_.push_back(std::move(book));
    }
    return error;
}

// The pointer stays owned by books_. It becomes invalid once Close or Quit removes that workbook.
Workbook* Application::Workbooks(const QString& name) {
    for (const std::unique_ptr<Workbook>& book : books_) {
        if (book->Name() == name) {
            return book.get();
        }
    }
    return nullptr;
}

// PrintOut checks in order from cheapest to most costly: the program, the default printer, the
// print copy, then the conversion. Each failure after the first check gives errApplicationDefined.
int32_t Application::PrintOut(Workbook& book) {
    if (!CanPrint()) {
        return errCannotCreateObject;
    }
    const PrintDestination& destination = printDestination();
    // Both requests to the print server keep one deadline. Without a default printer the
    // print fails before the long conversion.
    const printer::PrintDeadline deadline;
    if (destination.to == PrintTo::DefaultPrinter && !printer::hasDefaultPrinter(deadline)) {
        return errApplicationDefined;
    }
    const std::optional<QByteArray> copy = book.PrintCopy();
    if (!copy) {
        return errApplicationDefined;
    }
    if (destination.to == PrintTo::WorkbookFile) {
        return writeFile(destination.path, *copy) ? 0 : errApplicationDefined;
    }
    // The copy is written under the workbook's own name because the PDF that the conversion makes
    // is named after the input file.
    const printer::WorkFolder folder;
    const QString file = folder.filePath(book.Name());
    if (!folder.isValid() || !writeFile(file, *copy)) {
        return errApplicationDefined;
    }
    if (destination.to == PrintTo::PdfFile) {
        return office::convertToPdf(file, destination.path) ? 0 : errApplicationDefined;
    }
    // The spreadsheet program lays the sheet out as a PDF document, which goes to the
    // default printer as a job named after the workbook.
    const QString pdf = folder.filePath("print.pdf");
    return office::convertToPdf(file, pdf) && printer::printPdfFile(pdf, book.Name(), deadline)
               ? 0
               : errApplicationDefined;
}

// Only the first workbook with that name is removed. An unknown name gives errSubscriptOutOfRange,
// the same as an index that is out of range.
int32_t Application::Close(const QString& name) {
    const auto found = std::find_if(books_.begin(), books_.end(),
                                    [&](const auto& book) { return book->Name() == name; });
    if (found == books_.end()) {
        return errSubscriptOutOfRange;
    }
    books_.erase(found);
    return 0;
}

void Application::Quit() {
    books_.clear();
}

int32_t Application::ShowWorkbook(const QString& path) {
    if (!CanPrint()) {
        return errCannotCreateObject;
    }
    return office::openVisible(path) ? 0 : errApplicationDefined;
}

}  // namespace excel
