#include "PrintedColumns.h"

#include <gtest/gtest.h>

namespace {

constexpr double gridTop = 35;
// The least room between a text and a rule.
constexpr double clearance = 0.3;

}  // namespace

void ExpectInsideColumns(const PdfPage& page, double left, const std::vector<ListColumn>& columns,
                         double gridBottom) {
    std::vector<double> edges = {left};
    for (const ListColumn& column : columns) {
        edges.push_back(edges.back() + column.width);
    }
    // The grid keeps a margin as wide as the left one's narrowest on the paper.
    EXPECT_LE(edges.back(), page.width - 5);
    for (const PdfWord& word : page.words) {
        if (word.yMin < gridTop || word.yMax > gridBottom) {
            continue;
        }
        size_t col = 0;
        while (col + 1 < edges.size() && edges[col + 1] <= word.xMin) {
            ++col;
        }
        ASSERT_LT(col + 1, edges.size()) << word.text.toStdString() << " right of the grid";
        EXPECT_GE(word.xMin, edges[col] + clearance) << word.text.toStdString();
        EXPECT_LE(word.xMax, edges[col + 1] - clearance)
            << word.text.toStdString() << " runs from column " << col << " into the next";
    }
}
