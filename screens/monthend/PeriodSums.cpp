/*
 * Reads the daily management rows of a date range once and sums them per product, in 128-bit
 * ten-thousandths. It then hands those sums out as key-sorted rows for the close and as
 * per-product and per-class sales sums. Read rebuilds products_, keySpans_, keyChars_ and index_
 * together, and Met keeps them aligned by one index. Sorted splits each stored key at its tab into
 * class and product number. An error in a value waits inside its Sum and comes out as a negative
 * result from Read or Sales, or as a vb::RuntimeError thrown by value() or average(). Read must
 * come before Find, CloseRows and Sales, and a failed Read leaves all four containers empty.
 */
#include "PeriodSums.h"

#include <algorithm>
#include <utility>

#include "MonthReads.h"
#include "core/AccessSelect.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// Null and Empty add nothing and do not raise the count, so a sum made only of them keeps count 0
// and reads as Null.
bool HasValue(const vb::Variant& value) {
    return !value.isNull() && !value.isEmpty();
}

// Adds the profit of a row, its amount sold less its cost, when both are given.
void AddProfit(PeriodSums::Sum& profit, const vb::Variant& sold, const vb::Variant& cost) {
    if (!HasValue(sold) || !HasValue(cost)) {
        return;
    }
    // The difference is taken in 128 bits, so two extreme amounts cannot overflow the subtraction.
    // A run-time error from converting either value, or from fromWideRaw, becomes the profit's
    // kept error instead of leaving the function.
    try {
        const __int128 raw =
            static_cast<__int128>(sold.toCurrency().raw()) - cost.toCurrency().raw();
        profit.add(vb::Currency::fromWideRaw(raw).raw());
    } catch (const vb::RuntimeError& failed) {
        profit.fail(failed.number());
    }
}

}  // namespace

void PeriodSums::Sum::add(const vb::Variant& value) {
    if (!HasValue(value)) {
        return;
    }
    // toCurrency may raise for a value that is no amount; only its error number is kept.
    try {
        add(value.toCurrency().raw());
    } catch (const vb::RuntimeError& failed) {
        fail(failed.number());
    }
}

void PeriodSums::Sum::fail(int32_t number) {
    // A later error never replaces the first one, and fail(0) changes nothing, so adding a sum
    // that has no error leaves this one as it was.
    error = error != 0 ? error : number;
}

void PeriodSums::Sum::add(__int128 tenThousandths) {
    // Nothing is checked here. Only the final total is tested against the Currency range in
    // failure(), so a running total that passes the maximum and comes back within range still
    // reads as a valid value.
    raw += tenThousandths;
    ++count;
}

void PeriodSums::Sum::add(const Sum& other) {
    raw += other.raw;
    count += other.count;
    fail(other.error);
}

int32_t PeriodSums::Sum::failure() const {
    if (error != 0) {
        return error;
    }
    const bool inRange = raw >= vb::Currency::min().raw() && raw <= vb::Currency::max().raw();
    // A sum with no values never fails.
    return count == 0 || inRange ? 0 : vb::errOverflow;
}

vb::Variant PeriodSums::Sum::value() const {
    if (const int32_t number = failure(); number != 0) {
        throw vb::RuntimeError(static_cast<vb::ErrorNumber>(number));
    }
    return count > 0 ? vb::Variant(vb::Currency::fromWideRaw(raw)) : vb::Variant(vb::Null);
}

vb::Variant PeriodSums::Sum::average() const {
    if (error != 0) {
        throw vb::RuntimeError(static_cast<vb::ErrorNumber>(error));
    }
    if (count == 0) {
        return vb::Null;
    }
    // The result is rounded half to even in ten-thousandths. For raw 35 and count 2, the quotient
    // 17 is odd and the remainder is half, so the result is 18; raw 25 stays at 12. For raw -35,
    // truncation gives -17, the remainder -1 makes twice equal to 2, and the result is -18.
    __int128 quotient = raw / count;
    const __int128 remainder = raw % count;
    const __int128 twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > count || (twice == count && quotient % 2 != 0)) {
        quotient += raw < 0 ? -1 : 1;
    }
    return vb::Currency::fromWideRaw(quotient);
}

int32_t PeriodSums::Read(AccessADOClass& access, const vb::Date& from, const vb::Date& to,
                         Columns columns) {
    products_.clear();
    keyChars_.clear();
    keySpans_.clear();
    index_.clear();
    // The product's key as MonthReads::Key writes it, then the columns needed; -1 for one
    // not read.
    QStringList fields = {"Classify_No & '\t' & Trade_No"};
    // Appends the column to the select list and returns its position in each row. A column that is
    // not needed gets -1 and is skipped by add.
    const auto field = [&fields](bool needed, const char* name) {
        if (!needed) {
            return -1;
        }
        fields << QString::fromLatin1(name);
        return static_cast<int>(fields.size()) - 1;
    };
    const bool stock = columns != Columns::Sales;
    const bool sales = columns != Columns::Stock;
    const int bought = field(stock, "Cost_Quantity");
    const int boughtAmount = field(sales, "Cost_Money");
    // The quantity sold is read under every choice of columns.
    const int sold = field(true, "Sales_Quantity");
    const int soldAmount = field(sales, "Sales_Money");
    const int price = field(stock, "Unit_Price");
    const auto add = [](Sum& sum, const std::vector<vb::Variant>& row, int column) {
        if (column >= 0) {
            sum.add(row[static_cast<size_t>(column)]);
        }
    };
    // The index just after the previous row's product, passed to Met as its first guess.
    size_t next = 0;
    const int32_t count = AccessSelectEach(
        access, fields, {"Management_Tbl"},
        {"Input_Date Between " + MonthReads::DateText(from) + " And " + MonthReads::DateText(to)},
        {"Input_Date"}, [&](std::vector<vb::Variant>& row) {
            const size_t index = Met(MonthReads::Text(row[0]), next);
            Product& product = products_[index];
            next = index + 1;
            add(product.bought, row, bought);
            add(product.boughtAmount, row, boughtAmount);
            add(product.sold, row, sold);
            add(product.soldAmount, row, soldAmount);
            // Under Sales and All both amounts are read, so their positions are valid here. Under
            // Stock the profit is never touched.
            if (sales) {
                AddProfit(product.profit, row[static_cast<size_t>(soldAmount)],
                          row[static_cast<size_t>(boughtAmount)]);
            }
            if (price >= 0) {
                // Rows arrive ordered by Input_Date, so the last assignment leaves the latest
                // row's price, Null included. The row is not used again, so its value is moved.
                product.lastPrice = std::move(row[static_cast<size_t>(price)]);
            }
            return true;
        });
    // Only the sums the reader gets fail the read: the amount bought is read for the
    // profit alone where the sales are asked for.
    std::vector<Sum Product::*> given = {&Product::sold};
    if (stock) {
        given.push_back(&Product::bought);
    }
    if (sales) {
        given.insert(given.end(), {&Product::soldAmount, &Product::profit});
    }
    if (columns == Columns::All) {
        given.push_back(&Product::boughtAmount);
    }
    int32_t result = count;
    // Stops at the first failing sum, taken in product order and then in the order of given, so
    // the result is that sum's error number negated. A negative count from the wrapper skips this
    // check.
    for (auto product = products_.begin(); result >= 0 && product != products_.end(); ++product) {
        for (const auto sum : given) {
            if (const int32_t number = ((*product).*sum).failure(); number != 0 && result >= 0) {
                result = -number;
            }
        }
    }
    if (result < 0) {
        products_.clear();
        keyChars_.clear();
        keySpans_.clear();
        index_.clear();
    }
    return result;
}

size_t PeriodSums::Met(const QString& key, size_t expected) {
    const QStringView text(key);
    // The fast path compares characters directly against the stored key block, with no hashing.
    if (expected < keySpans_.size()) {
        const auto [start, length] = keySpans_[expected];
        if (length == static_cast<size_t>(text.size()) &&
            std::char_traits<char16_t>::compare(keyChars_.data() + start, text.utf16(), length) ==
                0) {
            return expected;
        }
    }
    // A new key gets products_.size() as its index before the product is appended, which keeps
    // products_, keySpans_ and the map in step.
    const auto [found, added] = index_.try_emplace(key, products_.size());
    if (added) {
        products_.emplace_back();
        keySpans_.emplace_back(keyChars_.size(), static_cast<size_t>(text.size()));
        keyChars_.append(text.utf16(), static_cast<size_t>(text.size()));
    }
    return found->second;
}

const PeriodSums::Product* PeriodSums::Find(const QString& key) const {
    const auto found = index_.find(key);
    // Null for a key that never appeared in the rows read.
    return found != index_.end() ? &products_[found->second] : nullptr;
}

std::vector<PeriodSums::Numbered> PeriodSums::Sorted() const {
    std::vector<Numbered> sorted;
    sorted.reserve(keySpans_.size());
    for (size_t index = 0; index < keySpans_.size(); ++index) {
        const auto [start, length] = keySpans_[index];
        const QStringView key(keyChars_.data() + start, static_cast<qsizetype>(length));
        // Splits at the first tab; the text before it is the class number and the rest is the
        // product number.
        const qsizetype tab = key.indexOf(QLatin1Char('\t'));
        sorted.push_back({&products_[index], key.left(tab), key.mid(tab + 1)});
    }
    // Compares the UTF-16 texts, class number first, then product number.
    std::sort(sorted.begin(), sorted.end(), [](const Numbered& a, const Numbered& b) {
        return std::pair(a.classNo, a.tradeNo) < std::pair(b.classNo, b.tradeNo);
    });
    return sorted;
}

vb::VariantArray PeriodSums::CloseRows(int32_t& count) const {
    // The values come from value() and average(), which can throw vb::RuntimeError. That error
    // leaves this method unchanged.
    const std::vector<Numbered> sorted = Sorted();
    count = static_cast<int32_t>(sorted.size());
    if (count == 0) {
        return vb::VariantArray();
    }
    vb::VariantArray rows(count, 9);
    for (int row = 0; row < count; ++row) {
        const Numbered& entry = sorted[static_cast<size_t>(row)];
        const Product& product = *entry.product;
        const vb::Variant values[9] = {
            entry.classNo.toString(),     entry.tradeNo.toString(), product.bought.value(),
            product.boughtAmount.value(), product.sold.value(),     product.soldAmount.value(),
            product.sold.average(),       product.lastPrice,        product.profit.value()};
        for (int col = 0; col < 9; ++col) {
            rows(row, col) = values[col];
        }
    }
    return rows;
}

int32_t PeriodSums::Sales(SalesSums& sales) const {
    sales = SalesSums();
    std::vector<Sum> classSums;
    std::vector<QStringView> classes;
    const std::vector<Numbered> sorted = Sorted();
    sales.productCount = static_cast<int32_t>(sorted.size());
    if (!sorted.empty()) {
        sales.products = vb::VariantArray(sales.productCount, 5);
    }
    for (int row = 0; row < sales.productCount; ++row) {
        const Numbered& entry = sorted[static_cast<size_t>(row)];
        const Sum* const sums[3] = {&entry.product->sold, &entry.product->soldAmount,
                                    &entry.product->profit};
        sales.products(row, 0) = entry.classNo.toString();
        sales.products(row, 1) = entry.tradeNo.toString();
        // The products of a class lie together in key order.
        if (classes.empty() || classes.back() != entry.classNo) {
            classes.push_back(entry.classNo);
            classSums.resize(classSums.size() + 3);
        }
        for (int kind = 0; kind < 3; ++kind) {
            sales.products(row, 2 + kind) = sums[kind]->value();
            // A class sum adds raw totals and counts exactly and carries along the first error of
            // its products.
            classSums[classSums.size() - 3 + static_cast<size_t>(kind)].add(*sums[kind]);
        }
    }
    // Any failing class sum empties sales and returns its error negated: error 6 gives -6.
    for (const Sum& sum : classSums) {
        if (const int32_t number = sum.failure(); number != 0) {
            sales = SalesSums();
            return -number;
        }
    }
    sales.classCount = static_cast<int32_t>(classes.size());
    if (sales.classCount > 0) {
        sales.classes = vb::VariantArray(sales.classCount, 4);
    }
    for (int row = 0; row < sales.classCount; ++row) {
        sales.classes(row, 0) = classes[static_cast<size_t>(row)].toString();
        for (int kind = 0; kind < 3; ++kind) {
            // Class row r's three sums sit at r*3 to r*3+2, in the same order as the product
            // columns.
            sales.classes(row, 1 + kind) = classSums[static_cast<size_t>(row) * 3 + kind].value();
        }
    }
    return 0;
}
