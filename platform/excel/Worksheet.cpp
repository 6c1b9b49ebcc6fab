/*
 * Edits one worksheet part in place as a pugixml document. load parses the part and normalize
 * gives every row and cell an explicit reference, indexes the rows by number in rows_, and reads
 * the column styles into columns_. The Set methods reach cells through cellNode, which creates
 * rows and cells in sheet order. Styles are changed only by asking the shared Styles object for
 * the index of a derived style, and the shared strings are only read. save drops the stored
 * formula results and rewrites the dimension before the part is serialized, so it comes after
 * every edit.
 */
#include "Worksheet.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "CellNumber.h"
#include "CellRef.h"
#include "ExcelError.h"
#include "FormulaShift.h"
#include "XmlPart.h"
#include "platform/runtime/RuntimeError.h"

namespace excel {

namespace {

// The built-in number format of a short date.
constexpr int shortDateFormat = 14;
// The General and "@" codes are compared with Styles::numberFormatCode when a text is written: a
// "@" cell keeps every text as text.
const QString generalFormat = QStringLiteral("General");
const QString textFormat = QStringLiteral("@");

// The shortest text that reads back as the same number, in plain decimals ("100000",
// not "1e+05"), as a reader of the file expects.
std::string numberText(double value) {
    // Fixed notation with the shortest round-trip digits: 1e5 gives "100000" and 0.1 gives "0.1".
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// 0 when the cell has no "r" attribute or it is not a cell name.
int columnOf(pugi::xml_node cell) {
    const std::optional<CellRef> ref =
        parseCellName(QString::fromUtf8(cell.attribute("r").value()));
    return ref ? ref->col : 0;
}

bool insideSheet(int row, int col) {
    return row >= 1 && row <= MaxRow && col >= 1 && col <= MaxCol;
}

struct CellRange {
    CellRef first;
    CellRef last;
};

// "A1" or "A1:C3"; nothing when it is neither.
std::optional<CellRange> parseRange(const QString& text) {
    // A single cell gives a range with equal ends: "B2" gives B2:B2.
    const qsizetype colon = text.indexOf(':');
    const std::optional<CellRef> first =
        parseCellName(colon < 0 ? QStringView(text) : QStringView(text).left(colon));
    const std::optional<CellRef> last =
        colon < 0 ? first : parseCellName(QStringView(text).mid(colon + 1));
    if (!first || !last) {
        return std::nullopt;
    }
    return CellRange{*first, *last};
}

// The sheet's default column width in characters, as a column without a width of its
// own shows it: the sheet's own default, else the base width with the cell margins,
// rounded up to whole 8 pixels of a 7-pixel digit.
double defaultColumnWidth(pugi::xml_node sheetFormat) {
    // Without defaultColWidth and with the base width of 8: pixels = 8*7+5 = 61, (61+7)/8*8 = 64
    // with integer division, 64*256/7 = 2340.57, floored to 2340, and 2340/256 = 9.140625
    // characters.
    if (const pugi::xml_attribute width = sheetFormat.attribute("defaultColWidth")) {
        return width.as_double();
    }
    constexpr int digitPixels = 7;
    const int pixels = sheetFormat.attribute("baseColWidth").as_int(8) * digitPixels + 5;
    return std::floor((pixels + 7) / 8 * 8 * 256.0 / digitPixels) / 256.0;
}

// The sides of one cell of the range that a border index draws.
int sidesFor(int index, int row, int col, int row1, int col1, int row2, int col2) {
    // The outer edges are drawn only on the cells of that edge. An inside line is given to both
    // neighbours: in B2:C3, xlInsideVertical gives the B cells SideRight and the C cells SideLeft.
    switch (index) {
        case xlEdgeLeft:
            return col == col1 ? SideLeft : 0;
        case xlEdgeTop:
            return row == row1 ? SideTop : 0;
        case xlEdgeBottom:
            return row == row2 ? SideBottom : 0;
        case xlEdgeRight:
            return col == col2 ? SideRight : 0;
        case xlInsideVertical:
            return (col > col1 ? SideLeft : 0) | (col < col2 ? SideRight : 0);
        case xlInsideHorizontal:
            return (row > row1 ? SideTop : 0) | (row < row2 ? SideBottom : 0);
        default:
            return 0;
    }
}

}  // namespace

// Only references are kept, so styles and sharedStrings must outlive the worksheet.
Worksheet::Worksheet(Styles& styles, const std::vector<QString>& sharedStrings)
    : styles_(styles), sharedStrings_(sharedStrings) {}

bool Worksheet::load(const QByteArray& part) {
    if (!xmlpart::load(document_, part) ||
        !xmlpart::isNamed(document_.document_element(), "worksheet")) {
        return false;
    }
    sheetData_ = xmlpart::child(document_.document_element(), "sheetData");
    if (!sheetData_) {
        return false;
    }
    // prefix_ is whatever comes before "sheetData" in the element's name, for example "x:" for
    // "x:sheetData", and it is empty when there is no prefix.
    const std::string name = sheetData_.name();
    prefix_ = name.substr(0, name.size() - std::strlen("sheetData"));
    normalize();
    return true;
}

// Every row and cell gets its reference (they may be left out when they follow on),
// row spans are dropped since written cells may lie outside them, and the column
// styles are read.
void Worksheet::normalize() {
    int lastRow = 0;
    for (pugi::xml_node row : sheetData_.children()) {
        if (!xmlpart::isNamed(row, "row")) {
            continue;
        }
        // A row without "r" follows the row before it, so rows without "r" after row 5 become 6
        // and 7. The attribute is recreated so that "r" comes first.
        const int number = row.attribute("r").as_int(lastRow + 1);
        row.remove_attribute("r");
        row.prepend_attribute("r").set_value(number);
        row.remove_attribute("spans");
        rows_[number] = row;
        lastRow = number;
        int lastCol = 0;
        for (pugi::xml_node cell : row.children()) {
            if (!xmlpart::isNamed(cell, "c")) {
                continue;
            }
            // A cell without "r" takes the column after the previous cell, with the first such
            // cell in a row taking column 1.
            const int col = cell.attribute("r") ? columnOf(cell) : lastCol + 1;
            cell.remove_attribute("r");
            cell.prepend_attribute("r").set_value(cellName(number, col).toUtf8().constData());
            lastCol = col;
        }
    }
    const pugi::xml_node cols = xmlpart::child(document_.document_element(), "cols");
    for (pugi::xml_node col : cols.children()) {
        // Only columns that have a style are recorded, with min and max inclusive.
        if (xmlpart::isNamed(col, "col") && col.attribute("style")) {
            columns_.push_back(ColumnStyle{col.attribute("min").as_int(),
                                           col.attribute("max").as_int(),
                                           col.attribute("style").as_int()});
        }
    }
}

QByteArray Worksheet::save() {
    // Results are dropped before the dimension is computed and the part is serialized.
    dropFormulaResults();
    updateDimension();
    return xmlpart::save(document_);
}

void Worksheet::dropFormulaResults() {
    for (const auto& [number, row] : rows_) {
        for (pugi::xml_node cell : row.children()) {
            xmlpart::dropFormulaResult(cell);
        }
    }
}

// The dimension is the bounding box of all cells: cells at B2 and D5 give "B2:D5", a single cell
// C3 gives "C3", and no cells give "A1". Rows without cells add nothing.
void Worksheet::updateDimension() {
    int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
    for (const auto& [number, row] : rows_) {
        for (pugi::xml_node cell : row.children()) {
            if (xmlpart::isNamed(cell, "c")) {
                const int col = columnOf(cell);
                top = std::min(top, number);
                bottom = std::max(bottom, number);
                left = std::min(left, col);
                right = std::max(right, col);
            }
        }
    }
    const QString ref = bottom == 0 ? QStringLiteral("A1")
                        : top == bottom && left == right
                            ? cellName(top, left)
                            : cellName(top, left) + ":" + cellName(bottom, right);
    pugi::xml_node worksheet = document_.document_element();
    pugi::xml_node dimension = xmlpart::child(worksheet, "dimension");
    if (!dimension) {
        const pugi::xml_node sheetPr = xmlpart::child(worksheet, "sheetPr");
        dimension = sheetPr ? worksheet.insert_child_after(qualified("dimension").c_str(), sheetPr)
                            : worksheet.prepend_child(qualified("dimension").c_str());
    }
    // Every old attribute is cleared, so only the new ref remains.
    dimension.remove_attributes();
    dimension.append_attribute("ref").set_value(ref.toUtf8().constData());
}

// A null node is returned when the cell is absent. Reading its attributes then gives empty values,
// which Value and cellStyle rely on.
pugi::xml_node Worksheet::findCell(int row, int col) const {
    const auto found = rows_.find(row);
    if (found == rows_.end()) {
        return pugi::xml_node();
    }
    for (pugi::xml_node cell : found->second.children()) {
        if (xmlpart::isNamed(cell, "c") && columnOf(cell) == col) {
            return cell;
        }
    }
    return pugi::xml_node();
}

// A new row goes before the next higher row, so the document stays in row order. With rows 2 and
// 7, row 5 is inserted before 7.
pugi::xml_node Worksheet::rowNode(int row) {
    if (const auto found = rows_.find(row); found != rows_.end()) {
        return found->second;
    }
    const auto next = rows_.upper_bound(row);
    pugi::xml_node node = next == rows_.end() ? sheetData_.append_child(qualified("row").c_str())
                                              : sheetData_.insert_child_before(
                                                    qualified("row").c_str(), next->second);
    node.append_attribute("r").set_value(row);
    rows_[row] = node;
    return node;
}

// The cell, made when it does not exist yet.
pugi::xml_node Worksheet::cellNode(int row, int col) {
    // The scan stops at the first cell with a higher column, and the new cell is inserted before
    // it. A new cell takes the style that newCellStyle gives.
    pugi::xml_node rowElement = rowNode(row);
    pugi::xml_node before;
    for (pugi::xml_node cell : rowElement.children()) {
        if (!xmlpart::isNamed(cell, "c")) {
            continue;
        }
        const int c = columnOf(cell);
        if (c == col) {
            return cell;
        }
        if (c > col) {
            before = cell;
            break;
        }
    }
    pugi::xml_node cell = before ? rowElement.insert_child_before(qualified("c").c_str(), before)
                                 : rowElement.append_child(qualified("c").c_str());
    cell.append_attribute("r").set_value(cellName(row, col).toUtf8().constData());
    setStyle(cell, newCellStyle(row, col));
    return cell;
}

// An existing cell reports its "s" value, 0 when it has none. A missing cell reports the style it
// would get when created.
int Worksheet::cellStyle(int row, int col) const {
    const pugi::xml_node cell = findCell(row, col);
    return cell ? cell.attribute("s").as_int(0) : newCellStyle(row, col);
}

// A new cell looks like its row when the row has a look of its own, else like its
// column; under a sheet font it takes that font.
int Worksheet::newCellStyle(int row, int col) const {
    // Where column entries overlap, the last matching entry in columns_ wins.
    int style = 0;
    const auto found = rows_.find(row);
    if (found != rows_.end() && found->second.attribute("customFormat").as_bool()) {
        style = found->second.attribute("s").as_int(0);
    } else {
        for (const ColumnStyle& column : columns_) {
            if (col >= column.min && col <= column.max) {
                style = column.style;
            }
        }
    }
    return font_ ? styles_.withFont(style, *font_) : style;
}

// Style 0 is the default, so the attribute is removed for it. Otherwise "s" is placed right after
// "r".
void Worksheet::setStyle(pugi::xml_node cell, int style) {
    pugi::xml_attribute attribute = cell.attribute("s");
    if (style == 0) {
        cell.remove_attribute("s");
        return;
    }
    if (!attribute) {
        attribute = cell.insert_attribute_after("s", cell.attribute("r"));
    }
    attribute.set_value(style);
}

// The formula of each other cell of the shared formula that the cell heads, written
// into that cell, moved along as the spreadsheet application moves it.
void Worksheet::unshareFormula(pugi::xml_node head) {
    // Only the head of a shared formula, the cell whose "f" carries "ref", is handled. For a head
    // at B2 with "A1*2", a member at C4 is moved 2 rows and 1 column and gets "B3*2".
    const pugi::xml_node formula = xmlpart::child(head, "f");
    if (std::strcmp(formula.attribute("t").value(), "shared") != 0 || !formula.attribute("ref")) {
        return;
    }
    const std::optional<CellRef> origin =
        parseCellName(QString::fromUtf8(head.attribute("r").value()));
    const std::string group = formula.attribute("si").value();
    const QString text = QString::fromUtf8(formula.text().get());
    for (const auto& [number, row] : rows_) {
        for (pugi::xml_node cell : row.children()) {
            pugi::xml_node member = xmlpart::child(cell, "f");
            // Skipped are the head itself, cells without a formula, other heads, formulas that are
            // not shared, and other groups.
            if (cell == head || !member || member.attribute("ref") ||
                std::strcmp(member.attribute("t").value(), "shared") != 0 ||
                group != member.attribute("si").value() || !origin) {
                continue;
            }
            member.remove_attribute("t");
            member.remove_attribute("si");
            member.text().set(
                shiftedFormula(text, number - origin->row, columnOf(cell) - origin->col)
                    .toUtf8()
                    .constData());
        }
    }
}

// True when an array formula lies partly inside the range: no part of an array can be
// changed on its own.
bool Worksheet::cutsArray(int row1, int col1, int row2, int col2) const {
    // meets is true when the array overlaps the range and inside when it lies wholly in it. For an
    // array at B2:C3, the range C3:C3 meets without being inside, so the result is true, while
    // A1:D4 gives false.
    for (const auto& [number, row] : rows_) {
        for (pugi::xml_node cell : row.children()) {
            const pugi::xml_node formula = xmlpart::child(cell, "f");
            if (!formula || std::strcmp(formula.attribute("t").value(), "array") != 0) {
                continue;
            }
            const std::optional<CellRange> array =
                parseRange(QString::fromUtf8(formula.attribute("ref").value()));
            if (!array) {
                continue;
            }
            const bool meets = array->first.row <= row2 && array->last.row >= row1 &&
                               array->first.col <= col2 && array->last.col >= col1;
            const bool inside = array->first.row >= row1 && array->last.row <= row2 &&
                                array->first.col >= col1 && array->last.col <= col2;
            if (meets && !inside) {
                return true;
            }
        }
    }
    return false;
}

// The shared formula is unshared first, so its members keep their own formulas once the head's "f"
// goes. formulasReplaced_ becomes true when any formula is removed and is never reset here.
void Worksheet::clearValue(pugi::xml_node cell) {
    unshareFormula(cell);
    for (const char* part : {"f", "v", "is"}) {
        while (pugi::xml_node node = xmlpart::child(cell, part)) {
            formulasReplaced_ = formulasReplaced_ || std::strcmp(part, "f") == 0;
            cell.remove_child(node);
        }
    }
    cell.remove_attribute("t");
}

// Arrays are refused before the cell is touched. Any other value first clears the cell's formula
// and value.
int32_t Worksheet::writeValue(pugi::xml_node cell, const vb::Variant& value) {
    if (value.isArray()) {
        return errTypeMismatch;
    }
    clearValue(cell);
    const auto appendValue = [&](const std::string& text) {
        cell.append_child(qualified("v").c_str()).text().set(text.c_str());
    };
    try {
        switch (value.type()) {
            case vb::VarType::Empty:
            case vb::VarType::Null:
                break;
            case vb::VarType::String: {
                // An empty text leaves the cell empty, as a typed entry of nothing does.
                if (value.toString().isEmpty()) {
                    break;
                }
                const int style = cell.attribute("s").as_int(0);
                const QString format = styles_.numberFormatCode(style);
                const std::optional<CellNumber> number =
                    format == textFormat ? std::nullopt : readCellNumber(value.toString());
                if (number) {
                    // A cell of its own number format keeps it; a general one shows the
                    // number as the text wrote it.
                    if (format == generalFormat && !number->format.isEmpty()) {
                        setStyle(cell, styles_.withNumberFormat(style, number->format));
                    }
                    appendValue(numberText(number->value));
                    break;
                }
                // Text is stored inline, with xml:space preserve so that leading and trailing
                // spaces stay.
                cell.append_attribute("t").set_value("inlineStr");
                pugi::xml_node text =
                    cell.append_child(qualified("is").c_str()).append_child(qualified("t").c_str());
                text.append_attribute("xml:space").set_value("preserve");
                text.text().set(xmlpart::encodeText(value.toString()).c_str());
                break;
            }
            case vb::VarType::Boolean:
                cell.append_attribute("t").set_value("b");
                appendValue(value.toBool() ? "1" : "0");
                break;
            case vb::VarType::Currency:
                appendValue(value.toCurrency().toString().toStdString());
                break;
            case vb::VarType::Date:
                // A date is stored as its serial number under the built-in short date format.
                setStyle(cell,
                         styles_.withNumberFormat(cell.attribute("s").as_int(0), shortDateFormat));
                appendValue(numberText(value.toDate().serial()));
                break;
            default: {
                const double number = value.toDouble();
                if (!std::isfinite(number)) {
                    return errApplicationDefined;
                }
                appendValue(numberText(number));
                break;
            }
        }
    } catch (const vb::RuntimeError& error) {
        return error.number();
    }
    return 0;
}

int32_t Worksheet::SetValue(int row, int col, const vb::Variant& value) {
    if (!insideSheet(row, col) || cutsArray(row, col, row, col)) {
        return errApplicationDefined;
    }
    return writeValue(cellNode(row, col), value);
}

int32_t Worksheet::SetValues(int row, int col, const vb::VariantArray& values) {
    // The last row is row + rows - 1: 3 rows from row 2 end at row 4. Writing stops at the first
    // failing value, and the cells written before it stay written.
    if (values.dimensions() != 2) {
        return errTypeMismatch;
    }
    const int lastRow = row + values.rows() - 1;
    const int lastCol = col + values.cols() - 1;
    if (!insideSheet(row, col) || !insideSheet(lastRow, lastCol) ||
        cutsArray(row, col, lastRow, lastCol)) {
        return errApplicationDefined;
    }
    for (int r = 0; r < values.rows(); ++r) {
        for (int c = 0; c < values.cols(); ++c) {
            if (const int32_t error = writeValue(cellNode(row + r, col + c), values(r, c))) {
                return error;
            }
        }
    }
    return 0;
}

// font_ is kept so that newCellStyle gives the font to cells created later as well.
void Worksheet::SetFont(const QString& fontName) {
    font_ = fontName;
    for (auto& [number, row] : rows_) {
        if (pugi::xml_attribute style = row.attribute("s")) {
            style.set_value(styles_.withFont(style.as_int(), fontName));
        }
        for (pugi::xml_node cell : row.children()) {
            if (xmlpart::isNamed(cell, "c")) {
                setStyle(cell, styles_.withFont(cell.attribute("s").as_int(0), fontName));
            }
        }
    }
    for (ColumnStyle& column : columns_) {
        column.style = styles_.withFont(column.style, fontName);
    }
    styleEveryColumn(fontName);
}

// Every column gets a style of its own, the look for cells typed into it later: a column
// without one gets the plain style, and columns the sheet does not list are listed with
// it at the width they show.
void Worksheet::styleEveryColumn(const QString& fontName) {
    // For example, when only columns 3 to 5 are listed, columns 1 to 2 are added before them and
    // columns 6 to MaxCol after them, each at the width that defaultColumnWidth computes.
    const int plainStyle = styles_.withFont(0, fontName);
    pugi::xml_node worksheet = document_.document_element();
    pugi::xml_node cols = xmlpart::child(worksheet, "cols");
    if (!cols) {
        cols = worksheet.insert_child_before(qualified("cols").c_str(), sheetData_);
    }
    const double width = defaultColumnWidth(xmlpart::child(worksheet, "sheetFormatPr"));
    const auto addColumns = [&](pugi::xml_node before, int min, int max) {
        pugi::xml_node col = before ? cols.insert_child_before(qualified("col").c_str(), before)
                                    : cols.append_child(qualified("col").c_str());
        col.append_attribute("min").set_value(min);
        col.append_attribute("max").set_value(max);
        col.append_attribute("width").set_value(width);
        col.append_attribute("style").set_value(plainStyle);
        columns_.push_back(ColumnStyle{min, max, plainStyle});
    };
    int next = 1;  // the first column not listed yet
    for (pugi::xml_node col = cols.first_child(); col; col = col.next_sibling()) {
        if (!xmlpart::isNamed(col, "col")) {
            continue;
        }
        const int min = col.attribute("min").as_int();
        const int max = col.attribute("max").as_int();
        // A gap before this entry is filled with a new entry placed in front of it.
        if (min > next) {
            addColumns(col, next, min - 1);
        }
        if (pugi::xml_attribute style = col.attribute("style")) {
            style.set_value(styles_.withFont(style.as_int(), fontName));
        } else {
            col.append_attribute("style").set_value(plainStyle);
            columns_.push_back(ColumnStyle{min, max, plainStyle});
        }
        // std::max keeps next from moving back when entries overlap or are listed out of order.
        next = std::max(next, max + 1);
    }
    if (next <= MaxCol) {
        addColumns(pugi::xml_node(), next, MaxCol);
    }
}

// Only xlContinuous, which draws the line, and xlLineStyleNone, which removes it, are accepted.
// Cells are created only where sidesFor gives a side.
int32_t Worksheet::SetBorder(int row1, int col1, int row2, int col2, int index, int lineStyle) {
    if (!insideSheet(row1, col1) || !insideSheet(row2, col2) || row1 > row2 || col1 > col2 ||
        index < xlEdgeLeft || index > xlInsideHorizontal ||
        (lineStyle != xlContinuous && lineStyle != xlLineStyleNone)) {
        return errApplicationDefined;
    }
    for (int row = row1; row <= row2; ++row) {
        for (int col = col1; col <= col2; ++col) {
            const int sides = sidesFor(index, row, col, row1, col1, row2, col2);
            if (sides != 0) {
                pugi::xml_node cell = cellNode(row, col);
                setStyle(cell, styles_.withBorder(cell.attribute("s").as_int(0), sides,
                                                  lineStyle == xlContinuous));
            }
        }
    }
    return 0;
}

// Inline strings are checked before "v" because they have none. A shared string index out of range
// gives an empty text. Any other value, dates included, is read as a double.
vb::Variant Worksheet::Value(int row, int col) const {
    const pugi::xml_node cell = findCell(row, col);
    const std::string type = cell.attribute("t").value();
    const pugi::xml_node v = xmlpart::child(cell, "v");
    if (type == "inlineStr") {
        return xmlpart::stringItemText(xmlpart::child(cell, "is"));
    }
    if (!v) {
        return vb::Variant();
    }
    if (type == "s") {
        const int index = v.text().as_int(-1);
        return index >= 0 && index < static_cast<int>(sharedStrings_.size()) ? sharedStrings_[index]
                                                                             : QString();
    }
    if (type == "str" || type == "e") {
        return xmlpart::decodeText(v.child_value());
    }
    if (type == "b") {
        return v.text().as_bool();
    }
    return v.text().as_double();
}

// The style getters go through cellStyle, so an empty cell reports the look it would get.
QString Worksheet::FontName(int row, int col) const {
    return styles_.fontName(cellStyle(row, col));
}

QString Worksheet::NumberFormat(int row, int col) const {
    return styles_.numberFormatCode(cellStyle(row, col));
}

bool Worksheet::FontBold(int row, int col) const {
    return styles_.fontBold(cellStyle(row, col));
}

int Worksheet::BorderSides(int row, int col) const {
    return styles_.borderSides(cellStyle(row, col));
}

}  // namespace excel
