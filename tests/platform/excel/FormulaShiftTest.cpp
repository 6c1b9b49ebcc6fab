/*
 * Checks excel::shiftedFormula, which moves a formula's references by a row and column offset,
 * against a table of formulas and their expected moved text.
 */
#include <gtest/gtest.h>

#include "platform/excel/FormulaShift.h"

namespace {

// A formula moved 2 rows down and 1 column right, as a shared formula's cell there reads.
TEST(FormulaShiftTest, RelativePartsOfReferencesMoveAndTheRestStays) {
    const struct {
        const char* formula;
        const char* moved;
    } cases[] = {
        {"A4*2", "B6*2"},
        {"$A$4+A$4+$A4", "$A$4+B$4+$A6"},
        {"SUM(B2:C3)", "SUM(C4:D5)"},
        {"SUM(A:A)+SUM($B:C)+SUM(3:$4)", "SUM(B:B)+SUM($B:D)+SUM(5:$4)"},
        {"IF(A1=\"A1\",'My A1'!A1,Sheet2!$B$2)", "IF(B3=\"A1\",'My A1'!B3,Sheet2!$B$2)"},
        {"LOG10(A1)*1.5E3+Table1[A1]", "LOG10(B3)*1.5E3+Table1[A1]"},
        {"ROUND(A1,2)&\"\"\"x\"", "ROUND(B3,2)&\"\"\"x\""},
        {"XFD1+A1048575", "#REF!+#REF!"},
    };
    for (const auto& c : cases) {
        // The offsets are 2 rows then 1 column: A4 becomes B6, $A4 keeps column A, and XFD1 or
        // A1048575 would leave the sheet, so each becomes #REF!.
        EXPECT_EQ(excel::shiftedFormula(QString::fromUtf8(c.formula), 2, 1),
                  QString::fromUtf8(c.moved))
            << c.formula;
    }
}

}  // namespace
