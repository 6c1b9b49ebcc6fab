/*
 * Builds one day's profit table per product class, with cost and sales quantities and amounts and
 * the profit. Read takes the class list from the masters when the day is on or after the month end
 * of the last close. For earlier days it takes the classes stored for that day's month. It then
 * fills the values, the display texts (with a totals row) and the totals from the day's sums per
 * class. Load wraps Read: it shows a message for a negative result, and it turns a run-time error
 * into a quiet failure.
 */
#include "ProfitTable.h"

#include <QHash>
#include <array>
#include <vector>

#include "core/AccessADOClass.h"
#include "core/AccessSelect.h"
#include "core/MainModule.h"
#include "core/XXCommonFunctions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "screens/menu/MasterDatabase.h"
#include "screens/monthend/MonthReads.h"
#include "screens/monthend/PeriodSums.h"
#include "screens/records/RecordFormats.h"

namespace {

// The five summed columns: cost quantity, cost amount, sales quantity, sales amount and profit.
constexpr int Sums = 5;

QString FormatSum(const vb::Currency& value, int col) {
    const QString pattern = ProfitTable::ColumnFormat(col);
    // An empty pattern gives an empty text, so with more than 3 sum decimals the sum cells stay
    // blank.
    return pattern.isEmpty() ? QString() : vb::Format(value, pattern);
}

}  // namespace

QString ProfitTable::ColumnFormat(int col) {
    if (MainModule::SumDecimal > 3) {
        return QString();
    }
    // Table columns 2 and 4 hold quantities; columns 3, 5 and 6 hold amounts.
    return col == 2 || col == 4 ? RecordFormats::Quantity() : RecordFormats::Amount();
}

bool ProfitTable::Load(const vb::Date& day, const QString& title) {
    // Reset first, so a failure after this point never leaves the previous day's table in place.
    values_ = totals_ = texts_ = vb::VariantArray();
    classCount_ = 0;
    daySumRows_ = 0;
    int32_t result = 0;
    try {
        result = Read(day.dateOnly());
        if (result >= 0) {
            // Zero classes also count as success: the table is empty but the load succeeded.
            return true;
        }
    } catch (const vb::RuntimeError&) {
        // A run-time error becomes 0, so the failure below shows no message.
        result = 0;
    }
    classCount_ = 0;
    // A DaySumRows of -1 keeps the screen's print and save buttons hidden after any failure.
    daySumRows_ = -1;
    if (result < 0) {
        MasterDatabase::ShowFailure(result, XX共通関数::ReadFailed, title);
    }
    return false;
}

int32_t ProfitTable::Read(const vb::Date& day) {
    // On or after the closed month's end the current masters apply; before it, the classes stored
    // for that month, so renamed or removed classes show as they were then.
    const vb::Date closedEnd = XX共通関数::GetMonthEndDate(MainModule::LastCloseDate).dateOnly();
    const QString classes =
        closedEnd <= day
            ? QStringLiteral(
                  "(SELECT ClassifyMast_tbl.Classify_No As CNo, ClassifyMast_tbl.Classify_Name "
                  "As CName FROM ClassifyMast_tbl,TradeMast_tbl"
                  " WHERE ClassifyMast_tbl.Classify_No = TradeMast_tbl.Classify_No"
                  " GROUP BY ClassifyMast_tbl.Classify_No,ClassifyMast_tbl.Classify_Name)"
                  " AS ClassList")
            : "(SELECT Classify_No As CNo, Classify_Name As CName FROM FixDeta_tbl WHERE FixDate "
              "= " +
                  MonthReads::DateText(day.firstOfMonth()) +
                  " GROUP BY Classify_No, Classify_Name) AS ClassList";

    AccessADOClass access;
    MasterDatabase::Configure(access);
    vb::VariantArray list;
    const int32_t count =
        AccessSelect(access, {"CNo", "CName"}, {classes}, {}, {"CNo", "CName"}, list);
    if (count < 0) {
        return count;
    }
    classCount_ = count;
    vb::VariantArray sums;
    const int32_t sumCount = AccessSelect(
        access, {"Classify_No", "CostQu", "CostMo", "SalesQu", "SalesMo", "rieki"},
        {"(SELECT Classify_No, Sum(Cost_Quantity) AS CostQu, Sum(Cost_Money) AS CostMo,"
         " Sum(Sales_Quantity) AS SalesQu, Sum(Sales_Money) AS SalesMo,"
         " Sum([Sales_Money] - [Cost_Money]) AS rieki FROM Management_Tbl WHERE Input_Date = " +
         MonthReads::DateText(day) + " GROUP BY Classify_No) AS UQuery"},
        {}, {"Classify_No"}, sums);
    if (sumCount < 0) {
        return sumCount;
    }
    // Counts above the 16-bit range raise an overflow, which Load catches and turns into a failure
    // without a message.
    if (sumCount > INT16_MAX || count > INT16_MAX) {
        throw vb::RuntimeError(vb::errOverflow);
    }
    // Stored before the zero-class return, so DaySumRows still reports the day's sum rows when no
    // class is listed.
    daySumRows_ = static_cast<int16_t>(sumCount);
    if (count == 0) {
        return 0;
    }

    // The day's sums are met by class number, each by the first row of its class: a
    // class the stored month lists under two names counts once. Sums of a class the list
    // lacks stay out of the table and its totals.
    QHash<QString, int> sumRows;
    for (int row = 0; row < sumCount; ++row) {
        // The sum query groups by class number, so each key maps to one sum row.
        sumRows.insert(MonthReads::Text(sums(row, 0)), row);
    }
    // Marks sum rows already used, so a second list row of the same class gets zeros instead of
    // the same sums again.
    std::vector<bool> taken(static_cast<size_t>(sumCount), false);
    // Seven columns (number, name, five sums); texts_ has one extra row for the totals.
    values_ = vb::VariantArray(count, 2 + Sums);
    texts_ = vb::VariantArray(count + 1, 2 + Sums);
    totals_ = vb::VariantArray(1, 1 + Sums);
    totals_(0, 0) = QStringLiteral("合　計");
    // The totals are added exactly: only a total out of range fails the day, as a sum out
    // of range fails its read.
    std::array<PeriodSums::Sum, Sums> totals{};
    for (int row = 0; row < count; ++row) {
        // The class number is shown with three digits, for example 7 becomes "007".
        const QString number = vb::Format(list(row, 0), "000");
        const int sumRow = sumRows.value(MonthReads::Text(list(row, 0)), -1);
        const bool moved = sumRow >= 0 && !taken[static_cast<size_t>(sumRow)];
        if (moved) {
            taken[static_cast<size_t>(sumRow)] = true;
        }
        values_(row, 0) = texts_(row, 0) = number;
        values_(row, 1) = texts_(row, 1) = MonthReads::Text(list(row, 1));
        for (int k = 0; k < Sums; ++k) {
            const vb::Currency sum =
                moved ? MonthReads::Amount(sums(sumRow, k + 1)) : vb::Currency();
            values_(row, k + 2) = sum;
            texts_(row, k + 2) = FormatSum(sum, k + 2);
            // Totals are added as raw values, and any overflow is only checked once every row is
            // done.
            totals[k].add(sum.raw());
        }
    }
    for (const PeriodSums::Sum& total : totals) {
        if (const int32_t number = total.failure(); number != 0) {
            // A failed total makes the day fail as a read error, with the negated failure number
            // as the result.
            return -number;
        }
    }
    // The totals row of the texts has a blank number cell and the totals label in the name column.
    texts_(count, 0) = QStringLiteral(" ");
    texts_(count, 1) = totals_(0, 0);
    for (int k = 0; k < Sums; ++k) {
        const vb::Currency total = MonthReads::Amount(totals[k].value());
        totals_(0, k + 1) = total;
        texts_(count, k + 2) = FormatSum(total, k + 2);
    }
    return count;
}
