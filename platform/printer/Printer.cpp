/*
 * Collects text and line drawing calls into pages held in memory, then draws them all into one PDF
 * when the document ends. Positions come in the current scale mode and are stored in millimetres.
 * Text is measured on a PDF writer that writes to an in-memory buffer, at the same 1200 dpi the
 * pages are drawn at, so measured widths match the printed ones. Print and Line open a page on
 * first use, NewPage closes it, and KillDoc drops everything. EndDoc either sends the PDF to the
 * default printer through a work folder or writes it to the file set by setOutputFileName.
 */
#include "Printer.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <optional>

#include "PdfJob.h"
#include "WorkFolder.h"
#include "platform/forms/App.h"
#include "platform/forms/Fonts.h"

namespace printer {

namespace {

// A function-local static shared by every Printer; while it is empty, EndDoc prints instead of
// writing a file.
QString& outputFile() {
    static QString path;
    return path;
}

// Millimetres in one unit of a scale mode.
std::optional<double> unitMillimetres(int mode) {
    switch (mode) {
        case vbTwips:
            return 25.4 / 1440.0;
        case vbPoints:
            return 25.4 / 72.0;
        case vbInches:
            return 25.4;
        case vbMillimeters:
            return 1.0;
        case vbCentimeters:
            return 10.0;
        default:
            return std::nullopt;
    }
}

// Any value other than landscape gives portrait; SetOrientation only stores the two accepted
// values.
QPageLayout::Orientation pageOrientation(int orientation) {
    return orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Lines one printer dot wide, as at 600 dots per inch.
constexpr double dotsPerInch = 600.0;

// The resolution the pages are drawn and texts measured at.
constexpr int pdfResolution = 1200;

// Zero margins, so stored coordinates count from the paper's top-left corner.
QPageLayout pageLayout(int orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), pageOrientation(orientation),
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void setOutputFileName(const QString& path) {
    outputFile() = path;
}

QString outputFileName() {
    return outputFile();
}

Printer::Printer()
    : measureBuffer_(std::make_unique<QBuffer>()),
      measure_(std::make_unique<QPdfWriter>(measureBuffer_.get())) {
    // Texts are measured at the drawing resolution so that TextWidth and TextHeight agree with
    // writePdf.
    measure_->setResolution(pdfResolution);
    SetFontName(QStringLiteral("ＭＳ ゴシック"));
    SetFontSize(10);
}

Printer::~Printer() = default;

bool Printer::SetScaleMode(int mode) {
    if (!unitMillimetres(mode)) {
        return false;
    }
    scaleMode_ = mode;
    return true;
}

// Only A4 is accepted and nothing is stored, because every page is laid out as A4.
bool Printer::SetPaperSize(int size) {
    return size == vbPRPSA4;
}

bool Printer::SetOrientation(int orientation) {
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) {
        return false;
    }
    // Applies only to pages opened after this call, because page() copies the orientation when it
    // opens a page.
    orientation_ = orientation;
    return true;
}

void Printer::SetFontName(const QString& name) {
    font_.setFamily(forms::resolveFontFamily(name));
    font_.setHintingPreference(QFont::PreferNoHinting);
}

void Printer::SetFontSize(double points) {
    font_.setPointSizeF(points);
}

// Converts a value in the current units to millimetres; in points mode, 72 becomes 25.4 mm. The
// dereference relies on SetScaleMode only storing modes that unitMillimetres knows.
double Printer::millimetres(double value) const {
    return value * *unitMillimetres(scaleMode_);
}

double Printer::units(double value) const {
    return value / *unitMillimetres(scaleMode_);
}

double Printer::CurrentX() const {
    return units(x_);
}

void Printer::SetCurrentX(double x) {
    x_ = millimetres(x);
}

double Printer::CurrentY() const {
    return units(y_);
}

void Printer::SetCurrentY(double y) {
    y_ = millimetres(y);
}

// Opens a page on first use after NewPage or KillDoc, so a document gets no empty trailing page
// unless NewPage asks for one.
Printer::Page& Printer::page() {
    if (!pageOpen_) {
        pages_.push_back(Page{orientation_, {}, {}});
        pageOpen_ = true;
    }
    return pages_.back();
}

void Printer::Print(const QString& text, bool stayOnLine) {
    // The text is stored at the position held before the move, with a copy of the current font.
    page().texts.push_back(Text{x_, y_, text, font_});
    if (stayOnLine) {
        x_ += millimetres(TextWidth(text));
    } else {
        // A new line returns to the left edge and moves down by the text's height, counting every
        // line of a text that contains line breaks.
        x_ = 0;
        y_ += millimetres(TextHeight(text));
    }
}

void Printer::Line(double x1, double y1, double x2, double y2) {
    page().rules.push_back(
        Rule{millimetres(x1), millimetres(y1), millimetres(x2), millimetres(y2)});
    // The current position becomes the line's end point, so later Print calls continue from there.
    x_ = millimetres(x2);
    y_ = millimetres(y2);
}

double Printer::TextWidth(const QString& text) const {
    const QFontMetricsF metrics(font_, measure_.get());
    // The advance comes in 1200-dpi device units, so 1200 units make 25.4 mm before conversion to
    // the current scale mode.
    return units(metrics.horizontalAdvance(text) * 25.4 / measure_->resolution());
}

double Printer::TextHeight(const QString& text) const {
    const QFontMetricsF metrics(font_, measure_.get());
    // One line plus one per line break: "a\nb" counts 2 lines.
    const qsizetype lines = std::max<qsizetype>(1, text.count('\n') + 1);
    return units(metrics.height() * lines * 25.4 / measure_->resolution());
}

void Printer::NewPage() {
    // Opening the page first makes a NewPage with nothing drawn still produce a blank page; two
    // NewPage calls in a row give two blank pages.
    page();
    pageOpen_ = false;
}

void Printer::KillDoc() {
    pages_.clear();
    pageOpen_ = false;
}

bool Printer::EndDoc() {
    // The pages are taken out and the state is reset before any output, so the next document
    // starts empty whether this one succeeds or fails.
    const std::vector<Page> pages = std::move(pages_);
    KillDoc();
    if (pages.empty()) {
        return true;
    }
    const QString file = outputFileName();
    if (file.isEmpty()) {
        // The document goes to the default printer as a PDF job named after the
        // program; the print server's answer says whether the job was taken.
        const WorkFolder folder;
        const QString pdf = folder.filePath(QStringLiteral("print.pdf"));
        const PrintDeadline deadline;
        // Short-circuits, so an unusable work folder fails before anything is written, and nothing
        // is sent when writing fails.
        return folder.isValid() && writePdf(pages, pdf) &&
               printPdfFile(pdf, forms::App::Title(), deadline);
    }
    // Written beside the file and put in its place when complete.
    const QString part = file + ".part";
    if (!writePdf(pages, part)) {
        QFile::remove(part);
        return false;
    }
    QFile::remove(file);
    // The old file is removed before the rename, and EndDoc's result is the rename's result.
    return QFile::rename(part, file);
}

bool Printer::writePdf(const std::vector<Page>& pages, const QString& path) {
    QPdfWriter target(path);
    target.setTitle(forms::App::Title());
    target.setResolution(pdfResolution);
    // The first page's layout must be set before the painter begins; later pages set theirs just
    // before newPage.
    target.setPageLayout(pageLayout(pages.front().orientation));
    QPainter painter;
    if (!painter.begin(&target)) {
        return false;
    }
    // Device units per millimetre: 1200 / 25.4 is about 47.2.
    const double dots = target.resolution() / 25.4;
    // At 1200 dpi the pen is 2 device units wide, which is one dot at 600 dpi.
    painter.setPen(QPen(Qt::black, std::max(1.0, target.resolution() / dotsPerInch)));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        if (i > 0) {
            target.setPageLayout(pageLayout(page.orientation));
            if (!target.newPage()) {
                painter.end();
                return false;
            }
        }
        // Lines are drawn before texts, so text lies over any rule it crosses.
        for (const Rule& rule : page.rules) {
            painter.drawLine(QPointF(rule.x1 * dots, rule.y1 * dots),
                             QPointF(rule.x2 * dots, rule.y2 * dots));
        }
        for (const Text& text : page.texts) {
            painter.setFont(text.font);
            // A stored y is the top of the text, but drawText takes a baseline, so the font's
            // ascent on the target is added.
            const double baseline = text.y * dots + QFontMetricsF(text.font, &target).ascent();
            painter.drawText(QPointF(text.x * dots, baseline), text.text);
        }
    }
    return painter.end();
}

}  // namespace printer
