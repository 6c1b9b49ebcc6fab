/*
 * Computes today's stock for every product in the masters and sorts them into a low-stock list, a
 * zero-stock list and a list of all products. The stock is the quantity stored for the last closed
 * month, plus purchases minus sales from the next month's first day up to today. Read gathers the
 * masters, the period sums and the stored month. List makes two passes: the first computes stocks
 * and counts each list, and the second fills arrays of exactly those sizes with display texts.
 * Load clears the lists on any failure.
 */
#include "StockLists.h"

#include <QHash>
#include <vector>

#include "core/AccessADOClass.h"
#include "core/AccessSelect.h"
#include "core/MainModule.h"
#include "core/XXCommonFunctions.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "screens/menu/MasterDatabase.h"
#include "screens/monthend/InventoryList.h"
#include "screens/monthend/MonthReads.h"
#include "screens/monthend/PeriodSums.h"

using MonthReads::Amount;
using MonthReads::Key;

namespace {

enum class ListCode { None, Low, Zero };

struct StockRow {
    vb::Variant classifyNo;
    vb::Variant tradeNo;
    vb::Variant tradeName;
    vb::Currency stock;
    vb::Currency average;
    // None means the product appears only in the all-products list.
    ListCode code = ListCode::None;
};

// stock < 3 x average, compared exactly: three times the average is never shown, so it
// refuses nothing.
bool BelowThreeTimes(const vb::Currency& stock, const vb::Currency& average) {
    // The comparison is widened to 128 bits so that three times any 64-bit raw average cannot
    // overflow. For example, a stock of 5 against an average of 2 gives 5 < 6, so the product is
    // low.
    return static_cast<__int128>(stock.raw()) < 3 * static_cast<__int128>(average.raw());
}

void FillNames(vb::VariantArray& list, int row, const StockRow& stock, const QString& tradeZeros) {
    list(row, StockLists::ClassifyNo) = vb::Format(stock.classifyNo, "000");
    list(row, StockLists::TradeNo) =
        tradeZeros.isEmpty() ? QString() : vb::Format(stock.tradeNo, tradeZeros);
    list(row, StockLists::TradeName) = MonthReads::Text(stock.tradeName);
}

}  // namespace

void StockLists::Clear() {
    low_ = zero_ = all_ = vb::VariantArray();
    lowCount_ = zeroCount_ = allCount_ = 0;
}

bool StockLists::Load(const QString& title) {
    Clear();
    int32_t result = 0;
    try {
        result = Read();
        if (result >= 0) {
            return true;
        }
    } catch (const vb::RuntimeError&) {
        result = 0;
    }
    Clear();
    if (result < 0) {
        MasterDatabase::ShowFailure(result, XX共通関数::ReadFailed, title);
    }
    return false;
}

int32_t StockLists::Read() {
    const vb::Date closed = MainModule::LastCloseDate.firstOfMonth();
    // Sums start on the first day of the month after the last close, the day after the stored
    // month ends.
    const vb::Date start = closed.addMonths(1);

    AccessADOClass access;
    MasterDatabase::Configure(access);
    vb::VariantArray masters;
    const int32_t count = MonthReads::Masters(access, masters);
    if (count < 0) {
        return count;
    }
    PeriodSums sums;
    if (const int32_t read = sums.Read(access, start, vb::Today(), PeriodSums::Columns::Stock);
        read < 0) {
        return read;
    }
    vb::VariantArray stored;
    const int32_t storedCount = AccessSelect(
        access,
        {"FixDeta_tbl.Classify_No", "FixDeta_tbl.Trade_No", "FixDeta_tbl.Fix_Quantity",
         "FixDeta_tbl.Aver_Quantity"},
        {"FixDeta_tbl"}, {"FixDeta_tbl.FixDate = " + MonthReads::DateText(closed)}, {}, stored);
    if (storedCount < 0) {
        return storedCount;
    }
    // Too many products raise an overflow that escapes Read, so Load fails without a message.
    if (count > INT16_MAX) {
        throw vb::RuntimeError(vb::errOverflow);
    }
    // A stock or a figure out of range is told as a failed read, as a sum out of range is.
    try {
        // Run-time errors inside List become a failed read, so Load shows its message for them.
        return List(masters, count, sums, stored, storedCount);
    } catch (const vb::RuntimeError&) {
        return XX共通関数::ReadFailed;
    }
}

int32_t StockLists::List(const vb::VariantArray& masters, int32_t count, const PeriodSums& sums,
                         const vb::VariantArray& stored, int32_t storedCount) {
    // Sums and stored rows are met by product key, whatever their order and whatever
    // rows of products the masters no longer list they hold.
    const QHash<QString, int> storedRows = MonthReads::RowsByKey(stored, storedCount);
    std::vector<StockRow> rows(count);
    int lowCount = 0;
    int zeroCount = 0;
    for (int row = 0; row < count; ++row) {
        StockRow& stock = rows[row];
        stock.classifyNo = masters(row, 0);
        stock.tradeNo = masters(row, 1);
        stock.tradeName = masters(row, 3);
        const QString key = Key(stock.classifyNo, stock.tradeNo);
        vb::Currency carried, bought, sold;
        // A product with no stored row for the closed month starts from a carried stock and an
        // average of zero.
        if (const auto s = storedRows.constFind(key); s != storedRows.constEnd()) {
            carried = Amount(stored(*s, 2));
            stock.average = Amount(stored(*s, 3));
        }
        if (const PeriodSums::Product* m = sums.Find(key)) {
            bought = Amount(m->bought.value());
            sold = Amount(m->sold.value());
        }
        // The purchases are added before the sales are subtracted; an out-of-range result raises a
        // run-time error.
        stock.stock = (carried + bought) - sold;
        // Zero is checked first, so a zero stock never reaches the low list. A negative stock
        // against an average of 0 is low, because -2 < 0.
        if (stock.stock == vb::Currency()) {
            stock.code = ListCode::Zero;
            ++zeroCount;
        } else if (BelowThreeTimes(stock.stock, stock.average)) {
            stock.code = ListCode::Low;
            ++lowCount;
        }
    }

    const QString quantity = InventoryList::QuantityFormat();
    // Only this exact whole-number quantity format turns on the rounding of the low list's average
    // below.
    const bool whole = quantity == QStringLiteral("###,###,##0");
    const QString tradeZeros = InventoryList::TradeNumberFormat();
    // Sized from the first pass's counts, so the second pass fills each row exactly once. all_
    // lacks the stock column.
    low_ = vb::VariantArray(lowCount, 5);
    zero_ = vb::VariantArray(zeroCount, 5);
    all_ = vb::VariantArray(count, 4);
    int low = 0;
    int zero = 0;
    for (int row = 0; row < count; ++row) {
        const StockRow& stock = rows[row];
        FillNames(all_, row, stock, tradeZeros);
        all_(row, Average) = vb::Format(stock.average, quantity);
        if (stock.code == ListCode::Low) {
            FillNames(low_, low, stock, tradeZeros);
            // The low-stock list rounds a whole-number average up from the half.
            low_(low, Average) = vb::Format(
                whole ? stock.average + vb::Currency::fromRaw(5000) : stock.average, quantity);
            low_(low, Stock) = vb::Format(stock.stock, quantity);
            ++low;
        } else if (stock.code == ListCode::Zero) {
            FillNames(zero_, zero, stock, tradeZeros);
            zero_(zero, Average) = vb::Format(stock.average, quantity);
            zero_(zero, Stock) = vb::Format(stock.stock, quantity);
            ++zero;
        }
    }
    // These fit in 16 bits because Read refused counts above that range and each list holds at
    // most the product count.
    lowCount_ = static_cast<int16_t>(lowCount);
    zeroCount_ = static_cast<int16_t>(zeroCount);
    allCount_ = static_cast<int16_t>(count);
    return count;
}
