/*
 * Turns the text a server sends for one result value into a typed Field, using the column's server
 * type and the type the caller wants. serverFieldType maps a type number and modifier to a
 * FieldType, and gives adEmpty where it sets no fixed type. readServerValue stores Null under the
 * column type for a null value. Otherwise it tries readTyped for the column type first and falls
 * back to readAsSent, which types the text by its server type number alone. It returns
 * overflowError when an amount or a real number is out of range.
 */
#include "ServerFieldValue.h"

#include <cmath>
#include <limits>

#include "ServerError.h"
#include "platform/runtime/RuntimeError.h"

namespace jet {

namespace {

// Type numbers of the server's built-in types (pg_type.oid).
enum ServerType : unsigned int {
    boolType = 16,
    int8Type = 20,
    int2Type = 21,
    int4Type = 23,
    textType = 25,
    float4Type = 700,
    float8Type = 701,
    bpcharType = 1042,
    varcharType = 1043,
    dateType = 1082,
    timestampType = 1114,
    timestamptzType = 1184,
    numericType = 1700,
};

// A numeric's type modifier holds (precision << 16 | scale) + 4.
int numericScale(int typeModifier) {
    // A modifier below 4 means no declared scale and gives -1. Worked example: numeric(19,4) has
    // modifier (19 << 16 | 4) + 4 = 1245192, and (1245192 - 4) & 0xffff gives scale 4.
    return typeModifier < 4 ? -1 : (typeModifier - 4) & 0xffff;
}

std::optional<vb::Date> dateOf(const QString& text) {
    // "2024-09-01 13:05:00.25": whole seconds are what a Date holds.
    const qsizetype fraction = text.indexOf(u'.');
    return vb::Date::parse(fraction < 0 ? QStringView(text) : QStringView(text).left(fraction));
}

void readAsSent(const QString& text, unsigned int typeOid, Field& field) {
    bool whole = false;
    // The text is parsed once for every numeric case; whole is false for text such as "1.5" or a
    // value past the qlonglong range.
    const qlonglong integer = text.toLongLong(&whole);
    switch (typeOid) {
        case int2Type:
        case int4Type:
        case int8Type:
        case numericType:
        case float4Type:
        case float8Type:
            // A whole number that fits 32 bits becomes an Integer whatever the numeric server
            // type: "42" from a float8 gives Integer 42. Text such as "3000000000" or "1.5" gives
            // a Double.
            if (whole && integer >= std::numeric_limits<int32_t>::min() &&
                integer <= std::numeric_limits<int32_t>::max()) {
                field.type = adInteger;
                field.value = static_cast<int32_t>(integer);
            } else {
                field.type = adDouble;
                field.value = text.toDouble();
            }
            return;
        case boolType:
            field.type = adBoolean;
            // The server writes booleans as "t" or "f"; any other text here reads as false.
            field.value = text == u"t";
            return;
        case dateType:
        case timestampType:
        case timestamptzType:
            // A date text that Date::parse refuses falls through and is kept as text.
            if (const std::optional<vb::Date> date = dateOf(text)) {
                field.type = adDate;
                field.value = *date;
                return;
            }
            break;
        default:
            break;
    }
    // Text types, unknown types and unreadable dates all keep the text as sent.
    field.type = adVarWChar;
    field.value = text;
}

// How a value was read as its column's type asks.
enum class Reading { Typed, AsSent, Overflow };

// Sets field.type only on Typed; on AsSent the caller's fallback sets both type and value.
Reading readTyped(const QString& text, FieldType columnType, Field& field) {
    try {
        switch (columnType) {
            case adCurrency: {
                // A plain decimal beyond the range throws the overflow.
                const std::optional<vb::Currency> amount = vb::Currency::parse(text);
                if (!amount) {
                    return Reading::AsSent;
                }
                field.value = *amount;
                break;
            }
            case adDate: {
                const std::optional<vb::Date> date = dateOf(text);
                if (!date) {
                    return Reading::AsSent;
                }
                field.value = *date;
                break;
            }
            case adBoolean:
                // A computed column may send a number instead of "t" or "f": "2" gives true, "0"
                // gives false, and text that is not a number reads as 0 and so false.
                if (text == u"t" || text == u"f") {
                    field.value = text == u"t";
                    break;
                }
                field.value = text.toDouble() != 0.0;
                break;
            default:
                return Reading::AsSent;
        }
    } catch (const vb::RuntimeError& error) {
        // Only an overflow stops the read; any other runtime error falls back to the value as
        // sent.
        return error.number() == vb::errOverflow ? Reading::Overflow : Reading::AsSent;
    }
    field.type = columnType;
    return Reading::Typed;
}

}  // namespace

FieldType serverFieldType(unsigned int typeOid, int typeModifier) {
    switch (typeOid) {
        case boolType:
            return adBoolean;
        case int2Type:
            return adSmallInt;
        case int4Type:
            return adInteger;
        case int8Type:
            return adBigInt;
        case float4Type:
        case float8Type:
            return adDouble;
        case textType:
        case bpcharType:
        case varcharType:
            return adVarWChar;
        case dateType:
        case timestampType:
        case timestamptzType:
            return adDate;
        case numericType:
            // Only a numeric with scale 4 counts as currency; any other numeric gives adEmpty,
            // which leaves the type for the caller to find elsewhere.
            return numericScale(typeModifier) == 4 ? adCurrency : adEmpty;
        default:
            return adEmpty;
    }
}

Error readServerValue(const char* text, bool isNull, unsigned int typeOid, FieldType columnType,
                      Field& field) {
    if (isNull) {
        field.type = columnType;
        // A null keeps the column's type, so the field still reports what the column holds.
        field.value = vb::Null;
        return {};
    }
    const QString value = QString::fromUtf8(text);
    switch (readTyped(value, columnType, field)) {
        case Reading::Typed:
            break;
        case Reading::AsSent:
            readAsSent(value, typeOid, field);
            // a number beyond the range of a Double, as the file refuses it
            if (field.type == adDouble && !std::isfinite(field.value.toDouble())) {
                return overflowError();
            }
            break;
        case Reading::Overflow:
            return overflowError();
    }
    return {};
}

}  // namespace jet
