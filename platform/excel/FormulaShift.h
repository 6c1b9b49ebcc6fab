#pragma once

#include <QString>
#include <QStringView>

namespace excel {

// The formula as it reads in a cell rows down and cols to the right of its own: the
// relative parts of its references move along (A1, A$1, $A1, whole columns A:B and
// rows 1:2), absolute parts stay, and a reference moved off the sheet becomes #REF!.
// Texts, quoted sheet names and bracketed parts are left as they are.
QString shiftedFormula(QStringView formula, int rows, int cols);

}  // namespace excel
