/*
 * Rewrites a formula's text as it reads when it is copied by a number of rows and columns.
 * shiftedFormula scans the text once from left to right. Quoted parts and bracketed parts are
 * copied whole, single characters that are not name characters pass through, and each run of name
 * characters is checked against anchored patterns for a cell, a whole column or a whole row. The
 * shifted helpers move the relative parts and return an empty text when the result falls off the
 * sheet, which orInvalid or the range branch turns into #REF!.
 */
#include "FormulaShift.h"

#include <QRegularExpression>

#include "CellRef.h"

namespace excel {

namespace {

// '$' counts as a name character so that "$A$1" is one run, and '.' does so that a number such as
// "1.5" stays one run and never matches a reference.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '.' || c == '$' || c == '\\';
}

// The letters are read as base 26 with A as 1, so "AB" gives 1*26+2 = 28. Anything past MaxCol
// gives 0, and the caller then leaves the run as a name.
int columnNumber(QStringView letters) {
    int col = 0;
    for (const QChar c : letters) {
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
        if (col > MaxCol) {
            return 0;
        }
    }
    return col;
}

// One end of a reference: a cell, a column or a row, each part relative unless fixed
// by "$". Empty when moved off the sheet.
QString shiftedCell(const QRegularExpressionMatch& cell, int rows, int cols) {
    // Captures 1 and 3 are the "$" markers, and a marked part ignores the shift. For example,
    // "$A1" moved 2 rows down and 3 columns right becomes "$A3".
    const bool colFixed = !cell.captured(1).isEmpty();
    const bool rowFixed = !cell.captured(3).isEmpty();
    const int col = columnNumber(cell.captured(2)) + (colFixed ? 0 : cols);
    const int row = cell.captured(4).toInt() + (rowFixed ? 0 : rows);
    if (col < 1 || col > MaxCol || row < 1 || row > MaxRow) {
        return QString();
    }
    return cell.captured(1) + columnName(col) + cell.captured(3) + QString::number(row);
}

// Used for whole-column ranges. "A" moved by 1 column gives "B", while "$A" stays "A".
QString shiftedColumn(const QRegularExpressionMatch& column, int cols) {
    const bool fixed = !column.captured(1).isEmpty();
    const int col = columnNumber(column.captured(2)) + (fixed ? 0 : cols);
    return col < 1 || col > MaxCol ? QString() : column.captured(1) + columnName(col);
}

QString shiftedRow(const QRegularExpressionMatch& rowRef, int rows) {
    const bool fixed = !rowRef.captured(1).isEmpty();
    const int row = rowRef.captured(2).toInt() + (fixed ? 0 : rows);
    return row < 1 || row > MaxRow ? QString() : rowRef.captured(1) + QString::number(row);
}

QString orInvalid(const QString& reference) {
    return reference.isEmpty() ? QStringLiteral("#REF!") : reference;
}

// Copies a quoted part ("text" or 'sheet name', the quote doubled inside) from i on.
qsizetype quotedEnd(QStringView formula, qsizetype i) {
    // i must be at the opening quote, and the return value is the index just past the closing
    // quote. A doubled quote inside, as in 'It''s', is skipped as one character of the text. An
    // unclosed quote runs to the end of the formula.
    const QChar quote = formula[i];
    for (++i; i < formula.size(); ++i) {
        if (formula[i] == quote) {
            if (i + 1 < formula.size() && formula[i + 1] == quote) {
                ++i;
            } else {
                return i + 1;
            }
        }
    }
    return formula.size();
}

// Brackets are counted so that nested parts such as "[[a]]" end at the matching bracket. An
// unbalanced bracket runs to the end.
qsizetype bracketEnd(QStringView formula, qsizetype i) {
    int depth = 0;
    for (; i < formula.size(); ++i) {
        if (formula[i] == '[') {
            ++depth;
        } else if (formula[i] == ']' && --depth == 0) {
            return i + 1;
        }
    }
    return formula.size();
}

}  // namespace

QString shiftedFormula(QStringView formula, int rows, int cols) {
    // The patterns are anchored, so the whole run must match. Rows have 1 to 7 digits with no
    // leading zero, so "A01" is left unchanged.
    static const QRegularExpression cell(
        QStringLiteral("^(\\$?)([A-Za-z]{1,3})(\\$?)([1-9][0-9]{0,6})$"));
    static const QRegularExpression column(QStringLiteral("^(\\$?)([A-Za-z]{1,3})$"));
    static const QRegularExpression row(QStringLiteral("^(\\$?)([1-9][0-9]{0,6})$"));
    QString result;
    qsizetype i = 0;
    // The run of name characters from i on.
    const auto runEnd = [&](qsizetype from) {
        while (from < formula.size() && isNameChar(formula[from])) {
            ++from;
        }
        return from;
    };
    while (i < formula.size()) {
        const QChar c = formula[i];
        // Quoted text and quoted sheet names are copied unchanged, even where they look like
        // references.
        if (c == '"' || c == '\'') {
            const qsizetype end = quotedEnd(formula, i);
            result += formula.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == '[') {
            const qsizetype end = bracketEnd(formula, i);
            result += formula.mid(i, end - i);
            i = end;
            continue;
        }
        if (!isNameChar(c)) {
            result += c;
            ++i;
            continue;
        }
        const qsizetype end = runEnd(i);
        const QString run = formula.mid(i, end - i).toString();
        const QChar next = end < formula.size() ? formula[end] : QChar();
        i = end;
        // The run is not touched here: '(' marks it as a function name such as "SUM", and '!' as a
        // sheet name. The reference after the '!' is shifted on a later pass of the loop.
        if (next == '(' || next == '!') {
            result += run;  // a function or a sheet name
            continue;
        }
        if (const QRegularExpressionMatch match = cell.match(run);
            match.hasMatch() && columnNumber(match.captured(2)) > 0) {
            result += orInvalid(shiftedCell(match, rows, cols));
            continue;
        }
        // Whole columns or rows are only ever both ends of a range.
        if (next == ':') {
            const qsizetype secondEnd = runEnd(end + 1);
            const QString second = formula.mid(end + 1, secondEnd - end - 1).toString();
            const QRegularExpressionMatch firstColumn = column.match(run);
            const QRegularExpressionMatch secondColumn = column.match(second);
            const QRegularExpressionMatch firstRow = row.match(run);
            const QRegularExpressionMatch secondRow = row.match(second);
            // Both ends must be of the same kind. "A:B" moved 1 column gives "B:C", and the whole
            // range becomes #REF! when either end leaves the sheet.
            if (firstColumn.hasMatch() && secondColumn.hasMatch()) {
                const QString from = shiftedColumn(firstColumn, cols);
                const QString to = shiftedColumn(secondColumn, cols);
                result +=
                    from.isEmpty() || to.isEmpty() ? QStringLiteral("#REF!") : from + ':' + to;
                // i skips past the second end so that it is not shifted a second time.
                i = secondEnd;
                continue;
            }
            if (firstRow.hasMatch() && secondRow.hasMatch()) {
                const QString from = shiftedRow(firstRow, rows);
                const QString to = shiftedRow(secondRow, rows);
                result +=
                    from.isEmpty() || to.isEmpty() ? QStringLiteral("#REF!") : from + ':' + to;
                i = secondEnd;
                continue;
            }
        }
        // Names, numbers and mixed ranges such as "A:1" are kept unchanged, and the ':' after them
        // is copied on the next pass.
        result += run;
    }
    return result;
}

}  // namespace excel
