/*
 * Rewrites an imported database so that class and product numbers take the widths of the new
 * installation, and rebuilds its monthly rows. ConvertImportedData first reads and reformats the
 * class and product masters. It writes the class master back on its own when any class number
 * changes, then reads a date range and has RebuildMonthRows recompute the monthly rows. Last,
 * writeConverted rewrites the daily movements month by month and replaces the monthly and product
 * tables on one connection, inside one transaction. A negative result from any step ends the
 * conversion and is returned as it is; a progress callback, when given, is moved forward between
 * the steps.
 */
#include <cstdlib>
#include <optional>

#include "DetaCheckSet.h"
#include "MigrationSelect.h"
#include "core/AccessADOClass.h"
#include "core/SqlStatementText.h"
#include "core/SqlValueText.h"
#include "modConvert.h"
#include "platform/jet/Connection.h"
#include "platform/jet/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Variant.h"

namespace DetaCheck_Set {

namespace {

// Trims the number and, only when it is all digits, drops leading zeros and left-pads with zeros
// to width; a blank or non-digit value comes back untouched and untrimmed. With width 3, " 007"
// gives "007", "7" gives "007", "000" keeps one zero and gives "000", "12345" stays "12345"
// because longer numbers are never cut, and "12a" is returned as given.
QString zeroFilled(const QString& number, int width) {
    const QString text = number.trimmed();
    if (text.isEmpty()) {
        return number;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return number;
        }
    }
    qsizetype start = 0;
    while (start + 1 < text.size() && text[start] == u'0') {
        ++start;
    }
    const QString digits = text.mid(start);
    return digits.size() >= width ? digits : QString(width - digits.size(), u'0') + digits;
}

// Null keeps the SQL form of Null instead of being written as the text of an empty string.
QString textValue(const vb::Variant& value) {
    return value.isNull() ? SqlValueText::Value(value) : SqlValueText::Text(value.toString());
}

// Null and Empty both become the SQL form of Null; any other value is converted to currency before
// it is written as a number.
QString amountValue(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() ? SqlValueText::Value(vb::Variant(vb::NullValue{}))
                                             : SqlValueText::Number(value.toCurrency());
}

// Puts one table into the wrapper's first, second or third field and table slot, chosen by list
// (0, 1, anything else), and gives it the rows for that slot; writeTables passes each table's
// position in its list.
void addTable(AccessADOClass& access, int list, const QString& table, const QStringList& fields,
              const vb::VariantArray& rows) {
    for (const QString& field : fields) {
        if (list == 0) {
            access.AddField(field);
        } else if (list == 1) {
            access.AddFieldSecond(field);
        } else {
            access.AddFieldThird(field);
        }
    }
    if (list == 0) {
        access.AddFromVerse(table);
        access.DBInfo(rows);
    } else if (list == 1) {
        access.AddFromSecondVerse(table);
        access.UpdataInfo(rows);
    } else {
        access.AddFromThirdVerse(table);
        access.ThirdDBInfo(rows);
    }
}

// The rows built for each table hold their values in the same positions as these names, and
// insertRows pairs them by position.
const QStringList kProductFields{"Classify_No", "Trade_No",    "Trade_Name",
                                 "Unit_Price",  "Sales_Price", "basic_Quantity"};
const QStringList kMovementFields{"Input_Date", "Classify_No", "Trade_No",       "Cost_Quantity",
                                  "Unit_Price", "Cost_Money",  "Sales_Quantity", "Sales_Money"};
const QStringList kMonthFields{"FixDate",       "Classify_No",    "Trade_No",      "Classify_Name",
                               "Trade_Name",    "Unit_Price",     "Cost_Quantity", "Cost_Money",
                               "Ｓale_Price",   "Sales_Quantity", "Sales_Money",   "Fix_Quantity",
                               "Aver_Quantity", "ClasRankRi",     "ClasRankMo",    "ClasRankQu",
                               "TradeRankRi",   "TradeRankMo",    "TradeRankQu"};

const QStringList kClassFields{"Classify_No", "Classify_Name"};

// fields and rows are references, so the lists and arrays they name must outlive the Table.
struct Table {
    const QString name;
    const QStringList& fields;
    const vb::VariantArray& rows;
};

// Empties and refills the tables in one transaction.
int32_t writeTables(const QString& dbName, const QString& dbPath,
                    const std::vector<Table>& tables) {
    AccessADOClass access;
    access.DBName(dbName);
    access.DBPath(dbPath);
    access.Password(DBPassword);
    // The flag depends only on how many tables are given (three, two, or any other count); this
    // file calls writeTables with one table.
    access.AccessFlag(tables.size() == 3 ? "12" : tables.size() == 2 ? "11" : "7");
    for (size_t i = 0; i < tables.size(); ++i) {
        addTable(access, static_cast<int>(i), tables[i].name, tables[i].fields, tables[i].rows);
    }
    return access.Execute();
}

// The largest and smallest date of the table's column; a date is set only when rows exist.
int32_t readDateRange(const QString& dbName, const QString& dbPath, const QString& table,
                      const QString& field, vb::Date& latestDate, vb::Date& earliestDate) {
    AccessADOClass access;
    // Runs the same one-column select twice on the wrapper, with flag "8" and then "9". A result
    // of 1 stores the first value of the first pass in latestDate and of the second in
    // earliestDate; any other non-negative result leaves that date as it was.
    for (const char* code : {"8", "9"}) {
        access.ExecuteClear();
        access.DBName(dbName);
        access.DBPath(dbPath);
        access.Password(DBPassword);
        access.AccessFlag(code);
        access.AddField(field);
        access.AddFromVerse(table);
        const int32_t result = access.Execute();
        if (result < 0) {
            return result;
        }
        if (result == 1) {
            (code[0] == '8' ? latestDate : earliestDate) = access.InfoValue(0, 0).toDate();
        }
    }
    return 0;
}

// The movements read (kMovementFields) in the new width, the purchase amount recomputed.
vb::VariantArray movementRows(const vb::VariantArray& read, int count) {
    vb::VariantArray out(count, 8);
    for (int r = 0; r < count; ++r) {
        out(r, 0) = SqlValueText::DateValue(read(r, 0).toDate());
        out(r, 1) = SqlValueText::Text(ClassifyNoText(read(r, 1).toString()));
        out(r, 2) = SqlValueText::Text(TradeNoText(read(r, 2).toString(), TradeFigure));
        out(r, 3) = amountValue(read(r, 3));
        out(r, 4) = amountValue(read(r, 4));
        // Cost_Money is not copied but recomputed as quantity times unit price, a non-numeric
        // quantity or price counting as zero: 3 at 120.5 gives 361.5.
        const vb::Currency quantity =
            read(r, 3).isNumeric() ? read(r, 3).toCurrency() : vb::Currency();
        const vb::Currency price =
            read(r, 4).isNumeric() ? read(r, 4).toCurrency() : vb::Currency();
        out(r, 5) = SqlValueText::Number(quantity * price);
        out(r, 6) = amountValue(read(r, 6));
        out(r, 7) = amountValue(read(r, 7));
    }
    return out;
}

// A failure of the engine as the wrapper's result code.
int32_t resultOf(const jet::Error& error) {
    // FileNotFound and CannotOpen become the wrapper's own codes; any other engine number n
    // becomes -|n|, so 5 and -5 both give -5 and callers testing for a negative result see a
    // failure.
    if (error.number == jet::errFileNotFound) {
        return AccessADOClass::FileNotFound;
    }
    return error.number == jet::errCannotOpen ? AccessADOClass::CannotOpen
                                              : -std::abs(static_cast<int32_t>(error.number));
}

// The rows of a select on the connection, as the wrapper gives them.
jet::Error readRows(jet::Connection& connection, const QString& sql, vb::VariantArray& rows) {
    jet::Recordset records;
    if (jet::Error error = records.open(sql, connection)) {
        return error;
    }
    std::vector<vb::Variant> values;
    int count = 0;
    // Values are gathered row after row, so the array is row-major with fieldCount columns; an
    // error while opening or moving returns early and leaves rows as it was.
    for (; !records.eof(); ++count) {
        for (int c = 0; c < records.fieldCount(); ++c) {
            values.push_back(records.value(c));
        }
        if (jet::Error error = records.moveNext()) {
            return error;
        }
    }
    rows = vb::VariantArray(count, records.fieldCount(), std::move(values));
    return {};
}

jet::Error insertRows(jet::Connection& connection, const QString& table, const QStringList& fields,
                      const vb::VariantArray& rows) {
    // Each row gets its own INSERT, built from the row's position r; the rows given here already
    // hold SQL text from SqlValueText. The first failing insert stops the loop and is returned,
    // and earlier inserts stay in the caller's transaction.
    VerseList columns;
    for (const QString& field : fields) {
        columns.Add(field);
    }
    for (int r = 0; r < rows.rows(); ++r) {
        if (jet::Error error =
                connection.execute(SqlStatementText::Insert(table, columns, rows, r))) {
            return error;
        }
    }
    return {};
}

// The first day of movement on or after the day (of all, without one); none when there is
// no such day.
jet::Error firstMovementDay(jet::Connection& connection, const std::optional<vb::Date>& from,
                            std::optional<vb::Date>& day) {
    vb::VariantArray found;
    const QString where =
        from ? " WHERE Input_Date >= " + SqlValueText::DateValue(*from) : QString();
    if (jet::Error error =
            readRows(connection, "SELECT Min(Input_Date) FROM Management_Tbl" + where, found)) {
        return error;
    }
    day.reset();
    // Min over no rows still returns one row holding Null, so day stays reset unless a date came
    // back; the month loop of writeConverted ends on that reset.
    if (found.rows() > 0 && !found(0, 0).isNull()) {
        day = found(0, 0).toDate();
    }
    return {};
}

// Replaces the movements with their rewritten rows a month at a time, so that no more than
// a month of them is held, then the rows of the tables, on one connection in one
// transaction: a failure leaves every table as it was.
int32_t writeConverted(const QString& dbName, const QString& dbPath,
                       const std::vector<Table>& tables) {
    jet::Connection connection;
    if (jet::Error error = connection.open(
            modConvert::DatabaseConnection(dbPath + "/" + dbName, DBPassword, false))) {
        return resultOf(error);
    }
    // Each later step runs only while error is still empty, so the first failure skips the rest
    // and falls through to the rollback.
    jet::Error error = connection.beginTrans();
    std::optional<vb::Date> day;
    if (!error) {
        error = firstMovementDay(connection, std::nullopt, day);
    }
    while (!error && day) {
        // The window is the whole calendar month of day: a day on the 17th gives from the 1st of
        // its month up to, but not including, the 1st of the next.
        const vb::Date next = day->firstOfMonth().addMonths(1);
        const QString where =
            " WHERE Input_Date >= " + SqlValueText::DateValue(day->firstOfMonth()) +
            " AND Input_Date < " + SqlValueText::DateValue(next);
        vb::VariantArray read;
        if (!(error =
                  readRows(connection,
                           "SELECT " + kMovementFields.join(" , ") + " FROM Management_Tbl" + where,
                           read)) &&
            !(error = connection.execute("DELETE FROM Management_Tbl" + where)) &&
            !(error = insertRows(connection, "Management_Tbl", kMovementFields,
                                 movementRows(read, read.rows())))) {
            // The next search starts at the following month. Months without movements are skipped,
            // and the rewritten rows, whose dates stay in their month, are never read again.
            error = firstMovementDay(connection, next, day);
        }
    }
    // Each listed table is emptied and refilled after the movements, in list order, unless an
    // earlier step failed.
    for (const Table& table : tables) {
        if (!error && !(error = connection.execute("DELETE FROM " + table.name))) {
            error = insertRows(connection, table.name, table.fields, table.rows);
        }
    }
    if (!error && !(error = connection.commitTrans())) {
        return 0;
    }
    // Any failure after the connection opened, a failed commit included, rolls the whole
    // transaction back before the code is returned.
    connection.rollbackTrans();
    return resultOf(error);
}

}  // namespace

// Product numbers are widened to figureCode + 4 digits: figure code 2 gives six, so "45" becomes
// "000045".
QString TradeNoText(const QString& tradeNo, uint8_t figureCode) {
    return zeroFilled(tradeNo, figureCode + 4);
}

// Class numbers are always widened to three digits.
QString ClassifyNoText(const QString& classifyNo) {
    return zeroFilled(classifyNo, 3);
}

// Returns the select's result unchanged when it is zero or negative, and 0 when no class number
// changes, so nothing is written. Otherwise it returns the row count with rows set to the
// rewritten class rows.
int32_t PrepareClassRows(const QString& dbName, const QString& dbPath, vb::VariantArray& rows) {
    vb::VariantArray read;
    const int32_t count = MigrationSelect{kClassFields, {"ClassifyMast_tbl"}, {}, {}}.Run(
        dbName, dbPath, DBPassword, read);
    if (count <= 0) {
        return count;
    }
    vb::VariantArray out(count, 2);
    bool renumbered = false;
    for (int r = 0; r < count; ++r) {
        const QString number = read(r, 0).toString();
        renumbered = renumbered || ClassifyNoText(number) != number;
        out(r, 0) = SqlValueText::Text(ClassifyNoText(number));
        out(r, 1) = textValue(read(r, 1));
    }
    if (!renumbered) {
        return 0;
    }
    rows = out;
    return count;
}

// Every product row is rewritten whenever any exist: numbers in the new widths, the name as text
// or Null, and columns 3 to 5 (prices and basic quantity) as amounts.
int32_t PrepareProductRows(const QString& dbName, const QString& dbPath, vb::VariantArray& rows) {
    vb::VariantArray read;
    const int32_t count = MigrationSelect{kProductFields, {"TradeMast_tbl"}, {}, {}}.Run(
        dbName, dbPath, DBPassword, read);
    if (count <= 0) {
        return count;
    }
    vb::VariantArray out(count, 6);
    for (int r = 0; r < count; ++r) {
        out(r, 0) = SqlValueText::Text(ClassifyNoText(read(r, 0).toString()));
        out(r, 1) = SqlValueText::Text(TradeNoText(read(r, 1).toString(), TradeFigure));
        out(r, 2) = textValue(read(r, 2));
        for (int c = 3; c < 6; ++c) {
            out(r, c) = amountValue(read(r, c));
        }
    }
    rows = out;
    return count;
}

// The date range of the monthly table's FixDate column, as readDateRange reads it.
int32_t ReadFixDateRange(const QString& dbName, const QString& dbPath, vb::Date& latestDate,
                         vb::Date& earliestDate) {
    return readDateRange(dbName, dbPath, "FixDeta_tbl", "FixDate", latestDate, earliestDate);
}

// The rebuild reads the daily movements before writeConverted rewrites them and writes nothing
// itself; its rows reach the database only through writeConverted.
static int32_t convertImportedData(const QString& dbName, const QString& dbPath,
                                   const Progress& progress) {
    // gauge drops progress calls when no callback is set. The callback is also passed to
    // RebuildMonthRows, which checks it the same way.
    const auto gauge = [&progress](int16_t value) {
        if (progress) {
            progress(value);
        }
    };
    vb::VariantArray classes;
    const int32_t classCount = PrepareClassRows(dbName, dbPath, classes);
    if (classCount < 0) {
        return classCount;
    }
    vb::VariantArray products;
    const int32_t productCount = PrepareProductRows(dbName, dbPath, products);
    if (productCount < 0) {
        return productCount;
    }
    // The class master takes the width of the class numbers of its products before the
    // ranks are rebuilt, so that the two still join and every class is ranked.
    int32_t classWritten = 0;
    // A class count of 0 means no class number changed, so the class master is not rewritten.
    if (classCount > 0) {
        classWritten = writeTables(dbName, dbPath, {{"ClassifyMast_tbl", kClassFields, classes}});
        if (classWritten < 0) {
            return classWritten;
        }
    }
    gauge(4);
    vb::Date latest;
    vb::Date earliest;
    if (const int32_t result = ReadFixDateRange(dbName, dbPath, latest, earliest); result < 0) {
        return result;
    }
    gauge(5);
    vb::VariantArray months;
    const int32_t monthCount = RebuildMonthRows(dbName, dbPath, latest, earliest, months, progress);
    if (monthCount < 0) {
        return monthCount;
    }
    gauge(9);

    // Movements, months and products are written together so that their product numbers
    // always agree; a table without rows is emptied like the others.
    std::vector<Table> tables;
    // months is filled only when monthCount is positive, and that decides whether FixDeta_tbl is
    // in the list written below.
    if (monthCount > 0) {
        tables.push_back({"FixDeta_tbl", kMonthFields, months});
    }
    if (productCount > 0) {
        tables.push_back({"TradeMast_tbl", kProductFields, products});
    }
    // writeConverted returns 0 on success, so a finished conversion returns 0 after the gauge
    // reaches 10.
    const int32_t result = writeConverted(dbName, dbPath, tables);
    if (result < 0) {
        return result;
    }
    gauge(10);
    return result;
}

// Runtime errors thrown by any step become the negative of their number, so callers only ever get
// a result code.
int32_t ConvertImportedData(const QString& dbName, const QString& dbPath,
                            const Progress& progress) {
    try {
        return convertImportedData(dbName, dbPath, progress);
    } catch (const vb::RuntimeError& error) {
        return -error.number();
    }
}

}  // namespace DetaCheck_Set
