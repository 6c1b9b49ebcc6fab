/*
 * Converts a column of the current SQLite row into a Field. readFieldValue handles Null and
 * non-finite reals itself, then tries readTyped, which reads Date, Currency and Boolean columns
 * from numeric storage, and falls back to readAsStored, which types the value by how SQLite holds
 * it. A value the column type cannot take does not fail the read; only an infinite or NaN real
 * does.
 */
#include "FieldValue.h"

#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/runtime/RuntimeError.h"

namespace jet {

namespace {

QString textOf(sqlite3_stmt* statement, int column) {
    // The byte count keeps text with embedded zero bytes whole; it is asked after
    // sqlite3_column_text so it counts the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

void readAsStored(sqlite3_stmt* statement, int column, Field& field) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const int64_t value = sqlite3_column_int64(statement, column);
            // Integers beyond 32 bits become Double, e.g. 3000000000 reads as a Double instead of
            // wrapping as a Long.
            if (value >= std::numeric_limits<int32_t>::min() &&
                value <= std::numeric_limits<int32_t>::max()) {
                field.type = adInteger;
                field.value = static_cast<int32_t>(value);
            } else {
                field.type = adDouble;
                field.value = static_cast<double>(value);
            }
            return;
        }
        case SQLITE_FLOAT:
            field.type = adDouble;
            field.value = sqlite3_column_double(statement, column);
            return;
        default:
            // Text and blobs both become strings.
            field.type = adVarWChar;
            field.value = textOf(statement, column);
    }
}

// Reads a number in the column's own type; false when the stored value is no number
// or does not fit.
bool readTyped(sqlite3_stmt* statement, int column, FieldType columnType, bool scaledCurrency,
               Field& field) {
    const int storage = sqlite3_column_type(statement, column);
    // Text stored in a Date, Currency or Boolean column is left to readAsStored and read as a
    // string.
    if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT) {
        return false;
    }
    try {
        switch (columnType) {
            case adDate:
                field.value = vb::Date::fromSerial(sqlite3_column_double(statement, column));
                break;
            case adCurrency:
                if (scaledCurrency && storage != SQLITE_INTEGER) {
                    // Beyond the whole numbers: an overflowing sum, shown as its plain value.
                    field.type = adDouble;
                    field.value = sqlite3_column_double(statement, column) / vb::Currency::Scale;
                    return true;
                }
                // Scaled files store ten-thousandths, e.g. 125000 reads as 12.5; other files store
                // the amount itself, whole numbers exactly and reals through fromDouble.
                field.value =
                    scaledCurrency ? vb::Currency::fromRaw(sqlite3_column_int64(statement, column))
                    : storage == SQLITE_INTEGER
                        ? vb::Currency::fromInteger(sqlite3_column_int64(statement, column))
                        : vb::Currency::fromDouble(sqlite3_column_double(statement, column));
                break;
            case adBoolean:
                // Any non-zero number, 0.5 included, is True.
                field.value = sqlite3_column_double(statement, column) != 0.0;
                break;
            default:
                return false;
        }
    } catch (const vb::RuntimeError&) {
        // A value beyond the type's range throws; returning false lets the caller read it as
        // stored.
        return false;
    }
    // The field takes the column's type only after a conversion succeeds; the scaled overflow
    // above sets adDouble and returns first.
    field.type = columnType;
    return true;
}

}  // namespace

bool readFieldValue(sqlite3_stmt* statement, int column, FieldType columnType, bool scaledCurrency,
                    Field& field) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            // Null keeps the column's type, so an empty field still reports it.
            field.type = columnType;
            field.value = vb::Null;
            return true;
        case SQLITE_FLOAT:
            // isfinite rejects both infinities and NaN.
            if (!std::isfinite(sqlite3_column_double(statement, column))) {
                return false;
            }
            break;
        default:
            break;
    }
    if (!readTyped(statement, column, columnType, scaledCurrency, field)) {
        readAsStored(statement, column, field);
    }
    return true;
}

}  // namespace jet
