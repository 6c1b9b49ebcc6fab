/*
 * Turns an inventory table into the text grid that its print and save take, and supplies that
 * list's title, number formats and output settings. Build returns nothing for a table without
 * rows, and Texts fills one text row per table row plus a last totals row. The quantity, price and
 * product-number formats read MainModule's SumDecimal, UnitDecimal and TradeFigure on every call,
 * so a change to those settings shows in the next list built. Output fills a ListOutputSettings
 * from ForTitle with this list's messages, layout book, columns and two heading rows.
 */
#include "InventoryList.h"

#include "InventoryTable.h"
#include "core/MainModule.h"
#include "output/LayoutBooks.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

namespace InventoryList {

namespace {

// Only flags 1 and 3 give two decimal places. Every other value, 0 and 2 included, gives whole
// numbers.
QString Pattern(uint8_t flags) {
    return flags == 1 || flags == 3 ? QStringLiteral("###,###,##0.00")
                                    : QStringLiteral("###,###,##0");
}

}  // namespace

QString Title(const vb::Date& month) {
    return "在　庫　管　理　表（" + QString::number(month.year()) + "年" +
           QString::number(month.month()) + "月度" + "）";
}

QString QuantityFormat() {
    return Pattern(MainModule::SumDecimal);
}

QString PriceFormat() {
    return Pattern(MainModule::UnitDecimal);
}

// Gives TradeFigure plus 4 zeros: TradeFigure 2 gives "000000". Above 9 it gives an empty text,
// and Texts then leaves the product number out of the number column.
QString TradeNumberFormat() {
    return MainModule::TradeFigure <= 9 ? QString(MainModule::TradeFigure + 4, QLatin1Char('0'))
                                        : QString();
}

namespace {

vb::VariantArray Texts(const InventoryTable& table, Values values) {
    const int32_t count = table.RowCount();
    const QString quantity = QuantityFormat();
    const QString price = PriceFormat();
    const QString tradeZeros = TradeNumberFormat();
    const vb::VariantArray& rows = table.Rows();
    // The extra last row is the totals row.
    vb::VariantArray list(count + 1, 8);
    vb::Currency total;
    for (int row = 0; row < count; ++row) {
        // A class number of 7 becomes "007", followed by the product number padded to the width of
        // tradeZeros.
        list(row, 0) =
            vb::Format(rows(row, InventoryTable::ClassifyNo), "000") +
            (tradeZeros.isEmpty() ? QString()
                                  : vb::Format(rows(row, InventoryTable::TradeNo), tradeZeros));
        list(row, 1) = rows(row, InventoryTable::TradeName);
        // Each quantity lands one column to the left of its table column.
        for (int col = InventoryTable::Opening; col <= InventoryTable::Closing; ++col) {
            list(row, col - 1) = vb::Format(rows(row, col), quantity);
        }
        list(row, 6) = vb::Format(rows(row, InventoryTable::UnitPrice), price);
        // Recomputes from the closing stock in column 5 and the price in column 6 after they have
        // been formatted, so any rounding the display formats make carries into each value and
        // into the total.
        if (values == Values::FromShownFigures) {
            const vb::Currency value =
                InventoryTable::StockValue(list(row, 5).toCurrency(), list(row, 6).toCurrency());
            list(row, 7) = vb::Format(value, "###,###,##0");
            total += value;
        } else {
            list(row, 7) = rows(row, InventoryTable::Value);
        }
    }
    // The table's own total is used here, not a sum of the row texts.
    if (values == Values::FromTable) {
        total = table.Total();
    }
    // Every cell of the totals row is set to an empty text first, so the columns that hold neither
    // the label nor the total are blank.
    for (int col = 0; col < 8; ++col) {
        list(count, col) = QString();
    }
    list(count, 1) = QStringLiteral("　合　計　");
    list(count, 7) = vb::Format(total, "###,###,##0");
    return list;
}

}  // namespace

vb::VariantArray Build(const InventoryTable& table, Values values) {
    if (table.RowCount() < 1) {
        return {};
    }
    // A run-time error from formatting or converting any value makes the result empty, just as a
    // table without rows does.
    try {
        return Texts(table, values);
    } catch (const vb::RuntimeError&) {
        return {};
    }
}

ListOutputSettings Output(const QString& title, const QString& boxTitle) {
    const QString name = QStringLiteral("在庫管理表");
    ListOutputSettings settings = ListOutputSettings::ForTitle(name);
    settings.texts.boxTitle = boxTitle;
    settings.texts.noDocumentsFolderTitle = boxTitle;
    settings.texts.printFailed = name + "の印刷に失敗しました｡";
    settings.texts.saveFailed = name + "の保存に失敗しました｡";
    settings.layoutBook = LayoutBooks::Zaiko;
    settings.dataStartCell = 5;
    settings.outputTitle = title;
    settings.printTitle = title;
    // At the body's 10 points: the number of 3 + 13 digits, a name of 25 bytes, the
    // stocks and the stock value over the whole range of an amount, a month's purchases
    // and sales of nine places, a price of seven; the grid ends 5 mm inside the paper.
    settings.columns = {{32, 0}, {47, 0}, {44, 1}, {28, 1}, {28, 1}, {44, 1}, {25, 1}, {39, 1}};
    settings.headings = {{"番 号", "商　品　名", "前月末残", "仕　　入", "売　　上", "今月末残",
                          "単　　価", "金　　額"},
                         {" ", " ", "数　　量", "数　　量", "数　　量", "数　　量", "　", "　"}};
    settings.printOutType = 2;
    return settings;
}

}  // namespace InventoryList
