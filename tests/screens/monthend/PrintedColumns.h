#pragma once

#include <vector>

#include "output/ListOutput.h"
#include "tests/platform/printer/PdfReader.h"

// Every word printed in the grid of a list (headings and rows, from the rule above the
// headings down to the grid's bottom) lies inside one column of the layout, clear of the
// rules on both sides, so that no text runs into a neighbouring column. left is the
// first column's left edge, gridBottom the grid's last rule, in millimetres.
void ExpectInsideColumns(const PdfPage& page, double left, const std::vector<ListColumn>& columns,
                         double gridBottom);
