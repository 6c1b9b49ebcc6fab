/*
 * Copies one table of a password-protected Jet database to a CSV file and back. Export writes a
 * header line of column names and then one comma-joined UTF-8 line per row. Import reads the CSV
 * through the text driver, matches its columns to the target's by name, and replaces the table's
 * rows in one transaction. csvField writes the value format and sqlValue reads it back as a SQL
 * literal for the target column's type.
 */
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

#include "core/SqlValueText.h"
#include "modConvert.h"
#include "platform/jet/Connection.h"
#include "platform/jet/ConnectionText.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/SqlLexer.h"
#include "platform/runtime/RuntimeError.h"

namespace modConvert {

namespace {

// Text and date columns are written in quotes; every other type is written bare.
bool quotedType(jet::FieldType type) {
    return type == jet::adVarWChar || type == jet::adDate;
}

// An empty or null text or date becomes two quote characters, so it still reads back as a quoted
// field. An empty or null value of any other type becomes an empty field, which sqlValue reads as
// Null.
QString csvField(const jet::Field& field) {
    if (quotedType(field.type)) {
        if (field.value.isNull() || field.value.isEmpty()) {
            return QStringLiteral("''");
        }
        return SqlValueText::Text(field.value.toString());
    }
    if (field.value.isNull() || field.value.isEmpty()) {
        return QString();
    }
    return SqlValueText::Value(field.value);
}

// The SQL value of one CSV field for a column of the type, or nothing when the field
// cannot be a value of that column. A number column takes a number also from a text.
std::optional<QString> sqlValue(const vb::Variant& field, jet::FieldType type) {
    if (field.isNull() || field.isEmpty()) {
        return QStringLiteral("Null");
    }
    QString text = field.toString();
    // Only a field that both starts and ends with a single quote is unquoted, and doubled quotes
    // inside become one: 'it''s' becomes it's.
    const bool quoted = text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\'');
    if (quoted) {
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    // Only non-text columns are trimmed, so an empty quoted text '' stays an empty text rather
    // than Null.
    if (type == jet::adVarWChar) {
        return SqlValueText::Text(text);
    }
    text = text.trimmed();
    if (text.isEmpty()) {
        return QStringLiteral("Null");
    }
    if (type == jet::adDate) {
        const std::optional<vb::Date> date = vb::Date::parse(text);
        return date ? std::optional<QString>(SqlValueText::DateValue(*date)) : std::nullopt;
    }
    if (const std::optional<vb::Currency> amount = vb::Currency::parse(text);
        amount && type == jet::adCurrency) {
        return SqlValueText::Number(*amount);
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    // A text that is no number, such as abc for a currency column, rejects the field and with it
    // the whole import.
    if (!ok) {
        return std::nullopt;
    }
    try {
        return SqlValueText::Number(number);
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

// Sends one INSERT per remaining row, converting column i of sourceColumns with types[i]. The
// first rejected field, or a nonzero result from execute or moveNext, returns false and leaves
// undoing earlier inserts to the caller's transaction.
bool insertRows(jet::Connection& database, jet::Recordset& source, const QString& table,
                const std::vector<int>& sourceColumns, const std::vector<jet::FieldType>& types,
                const QString& columns) {
    for (; !source.eof();) {
        QStringList values;
        for (size_t i = 0; i < sourceColumns.size(); ++i) {
            const std::optional<QString> value = sqlValue(source.value(sourceColumns[i]), types[i]);
            if (!value) {
                return false;
            }
            values << *value;
        }
        if (database.execute("INSERT INTO " + table + " (" + columns + ") VALUES (" +
                             values.join(u',') + ")")) {
            return false;
        }
        if (source.moveNext()) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A read-only connection adds Mode=Read; path and password pass through ConnectionText::quote.
QString DatabaseConnection(const QString& path, const QString& password, bool readOnly) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + jet::ConnectionText::quote(path) +
           ";Jet OLEDB:Database Password=" + jet::ConnectionText::quote(password) + ";" +
           (readOnly ? QStringLiteral("Mode=Read;") : QString());
}

// A column name as the header line holds it: bare, or in double quotes (a double quote
// doubled) when the text driver would otherwise split, trim or unquote it.
static QString csvName(const QString& name) {
    // abc stays bare. " abc" differs from its trim and a"b holds a double quote, so they are
    // written quoted, the second as "a""b".
    const bool plain = !name.isEmpty() && name.trimmed() == name &&
                       !name.contains(QRegularExpression(QStringLiteral("[,\"'\r\n]")));
    if (plain) {
        return name;
    }
    QString quoted = name;
    return u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Replaces any earlier content of csvPath. A failure after the file is opened returns false and
// leaves the lines written so far.
static bool exportTable(const QString& databasePath, const QString& password, const QString& table,
                        const QString& csvPath) {
    jet::Connection connection;
    if (connection.open(DatabaseConnection(databasePath, password, true))) {
        return false;
    }
    // The earlier table is read once from start to end: pages kept for a later read would
    // only take memory.
    sqlite3_exec(connection.handle(), "PRAGMA cache_size = -2048", nullptr, nullptr, nullptr);
    jet::Recordset rows;
    if (rows.open("SELECT * FROM " + table, connection)) {
        return false;
    }
    QFile file(csvPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QStringList names;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        names << csvName(rows.field(i).name);
    }
    // Written a line at a time: the file's buffer holds what is not yet on the disk.
    const auto writeLine = [&file](const QStringList& fields) {
        const QByteArray line = fields.join(u',').toUtf8() + "\r\n";
        return file.write(line) == line.size();
    };
    if (!writeLine(names)) {
        return false;
    }
    QStringList line;
    while (!rows.eof()) {
        line.clear();
        for (int i = 0; i < rows.fieldCount(); ++i) {
            line << csvField(rows.field(i));
        }
        // moveNext runs only after a successful write; a nonzero result from it is a failure.
        if (!writeLine(line) || rows.moveNext()) {
            return false;
        }
    }
    return file.flush();
}

// The text driver is opened on the file's folder and reads the file as a table named by its file
// name. CSV columns with no same-named target column are skipped, and target columns absent from
// the CSV are left out of the INSERT.
static bool importTable(const QString& databasePath, const QString& password, const QString& table,
                        const QString& csvPath) {
    const QFileInfo csv(csvPath);
    jet::Connection text;
    if (text.open("Driver={Microsoft Text Driver (*.txt; *.csv)};DBQ=" +
                  jet::ConnectionText::quote(csv.absolutePath()) + ";")) {
        return false;
    }
    jet::Connection database;
    if (database.open(DatabaseConnection(databasePath, password, false))) {
        return false;
    }
    // The migration's work copy is written by the migration alone: pages enough for the
    // inserts and for its conversion's reads of a month, and no more.
    sqlite3_exec(database.handle(), "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    jet::Recordset source;
    if (source.open("SELECT * FROM " + csv.fileName(), text)) {
        return false;
    }
    std::vector<jet::Field> targetFields;
    {
        jet::Recordset target;
        if (target.open("SELECT * FROM " + table, database)) {
            return false;
        }
        // Only the field list is kept; the target recordset closes at the block's end, before the
        // transaction begins.
        for (int i = 0; i < target.fieldCount(); ++i) {
            targetFields.push_back(target.field(i));
        }
    }
    std::vector<int> sourceColumns;
    std::vector<jet::FieldType> types;
    QStringList names;
    // Columns keep the CSV's order, and entry i of sourceColumns, types and names describes the
    // same column.
    for (int i = 0; i < source.fieldCount(); ++i) {
        for (const jet::Field& field : targetFields) {
            // The engine takes names in any case of ASCII letters; the target's is written.
            if (jet::asciiLower(field.name) == jet::asciiLower(source.field(i).name)) {
                sourceColumns.push_back(i);
                types.push_back(field.type);
                names << field.name;
                break;
            }
        }
    }
    if (database.beginTrans()) {
        return false;
    }
    // A failed DELETE, rejected field or failed insert rolls back to the earlier rows. With no
    // matching column, the import succeeds only for a CSV with no rows.
    const bool stored = !database.execute("DELETE FROM " + table) &&
                        (names.isEmpty() ? source.eof()
                                         : insertRows(database, source, table, sourceColumns, types,
                                                      names.join(u',')));
    if (!stored) {
        database.rollbackTrans();
        return false;
    }
    // A nonzero commit result counts as failure.
    return !database.commitTrans();
}

// A RuntimeError thrown anywhere in the export becomes a false result, as in ImportTable.
bool ExportTable(const QString& databasePath, const QString& password, const QString& table,
                 const QString& csvPath) {
    try {
        return exportTable(databasePath, password, table, csvPath);
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

bool ImportTable(const QString& databasePath, const QString& password, const QString& table,
                 const QString& csvPath) {
    try {
        return importTable(databasePath, password, table, csvPath);
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

}  // namespace modConvert
