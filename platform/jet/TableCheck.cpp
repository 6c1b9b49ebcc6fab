#include "TableCheck.h"

#include <sqlcipher/sqlite3.h>

#include <QHash>

#include "EngineError.h"
#include "SchemaTypes.h"
#include "SqlLexer.h"

namespace jet {

namespace {

QString text(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// Runs a statement with one text parameter and hands each row to eachRow; the engine's
// result code.
template <typename EachRow>
int readRows(sqlite3* db, const char* sql, const QString& parameter, EachRow eachRow) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const QByteArray bound = parameter.toUtf8();
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_text(statement, 1, bound.constData(), static_cast<int>(bound.size()),
                               SQLITE_STATIC);
    }
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        eachRow(statement);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the engine keeps the column's values as numbers: a numeric type that is neither a
// date nor a truth value (DECIMAL(19,4) and NUMERIC among them).
bool numberDeclared(const QString& declared) {
    switch (SchemaTypes::fromDeclaredType(declared)) {
        case adCurrency:
        case adInteger:
        case adDouble:
            return true;
        case adEmpty:
            return !declared.trimmed().isEmpty() &&
                   !declared.contains(QLatin1String("BLOB"), Qt::CaseInsensitive);
        default:
            return false;
    }
}

// A number column of a file of scaled currency holds whole ten-thousandths only where it is
// declared as currency; of any other number type it may hold either, so it is refused.
bool ofKind(const QString& declared, FieldType wanted, bool scaledCurrency) {
    if (wanted == adCurrency) {
        return scaledCurrency ? SchemaTypes::fromDeclaredType(declared) == adCurrency
                              : numberDeclared(declared);
    }
    return SchemaTypes::fromDeclaredType(declared) == wanted;
}

Error checkTable(sqlite3* db, const TableShape& shape, bool scaledCurrency) {
    QString type;
    QString sql;
    // Triggers and indexes have names of their own, which may be a table's.
    int rc = readRows(db,
                      "SELECT type, sql FROM sqlite_master WHERE type IN ('table', 'view') AND "
                      "name = ?1 COLLATE NOCASE",
                      shape.name, [&](sqlite3_stmt* row) {
                          type = text(row, 0);
                          sql = text(row, 1);
                      });
    if (rc != SQLITE_OK) {
        return engineError(db, rc, errCannotOpen);
    }
    if (type.isEmpty()) {
        return makeError(errTableNotFound, shape.name);
    }
    // A view or a virtual table computes what it gives; only stored rows are read.
    if (type != QLatin1String("table") ||
        sql.simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
        return makeError(errCannotOpen, shape.name + QStringLiteral(" is no table"));
    }
    QHash<QString, QString> declared;  // by the name in small ASCII letters
    bool generated = false;
    rc = readRows(db, "SELECT name, type, hidden FROM pragma_table_xinfo(?1)", shape.name,
                  [&](sqlite3_stmt* row) {
                      generated = generated || sqlite3_column_int(row, 2) != 0;
                      declared.insert(asciiLower(text(row, 0)), text(row, 1));
                  });
    if (rc != SQLITE_OK) {
        return engineError(db, rc, errCannotOpen);
    }
    if (generated) {
        return makeError(errCannotOpen, shape.name + QStringLiteral(" has a generated column"));
    }
    for (const auto& [column, kind] : shape.columns) {
        const auto found = declared.constFind(asciiLower(column));
        if (found == declared.constEnd() || !ofKind(*found, kind, scaledCurrency)) {
            return makeError(errCannotOpen, shape.name + u'.' + column +
                                                QStringLiteral(" is missing or of another kind"));
        }
    }
    for (const QString& column : shape.amounts) {
        const auto found = declared.constFind(asciiLower(column));
        if (found != declared.constEnd() && !ofKind(*found, adCurrency, scaledCurrency)) {
            return makeError(errCannotOpen,
                             shape.name + u'.' + column + QStringLiteral(" is of another kind"));
        }
    }
    QStringList indexes;
    bool partial = false;
    rc = readRows(db, "SELECT name, partial FROM pragma_index_list(?1)", shape.name,
                  [&](sqlite3_stmt* row) {
                      indexes << text(row, 0);
                      partial = partial || sqlite3_column_int(row, 1) != 0;
                  });
    bool expression = false;
    for (const QString& index : indexes) {
        if (rc != SQLITE_OK) {
            break;
        }
        rc = readRows(db, "SELECT cid FROM pragma_index_xinfo(?1) WHERE key", index,
                      [&](sqlite3_stmt* row) {
                          expression = expression || sqlite3_column_int(row, 0) == -2;
                      });
    }
    if (rc != SQLITE_OK) {
        return engineError(db, rc, errCannotOpen);
    }
    if (partial || expression) {
        return makeError(
            errCannotOpen,
            shape.name + QStringLiteral(" has an index on an expression or a condition"));
    }
    return {};
}

}  // namespace

Error checkTables(sqlite3* db, const std::vector<TableShape>& tables, bool scaledCurrency) {
    for (const TableShape& shape : tables) {
        if (Error error = checkTable(db, shape, scaledCurrency)) {
            return error;
        }
    }
    return {};
}

}  // namespace jet
