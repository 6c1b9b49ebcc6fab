/*
 * Scalar functions that the engine calls in place of its own round, like and format, plus JetText,
 * JetDateText and JetDateFormat, so that values come out as the original engine gives them. Each
 * one reads its engine arguments, turns them into the runtime's Variant, Date or Decimal, and
 * writes back a result. A RuntimeError thrown by the runtime is passed on as an engine error with
 * the same number. registerJetValueFunctions walks the kFunctions table and registers every entry
 * on one connection.
 */
#include "JetValueFunctions.h"

#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <limits>

#include <QString>

#include "FunctionResults.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/Variant.h"

namespace jet {

namespace {

// The text of a value as the original engine gives it: a real number in its shortest
// general form, anything else as the engine writes it.
QString originalText(sqlite3_value* value) {
    // Only reals go through Variant, which gives their shortest general form. Integers, text and
    // blobs are written by textOf.
    if (sqlite3_value_type(value) == SQLITE_FLOAT) {
        return vb::Variant(sqlite3_value_double(value)).toString();
    }
    return textOf(value);
}

bool isNull(sqlite3_value* value) {
    return sqlite3_value_type(value) == SQLITE_NULL;
}

void jetText(sqlite3_context* context, int, sqlite3_value** args) {
    if (isNull(args[0])) {
        sqlite3_result_null(context);
    } else if (sqlite3_value_type(args[0]) == SQLITE_TEXT) {
        // Text is handed back as the same value, untouched.
        sqlite3_result_value(context, args[0]);
    } else if (sqlite3_value_type(args[0]) == SQLITE_FLOAT &&
               !std::isfinite(sqlite3_value_double(args[0]))) {
        resultRuntimeError(context, vb::errOverflow);
    } else {
        resultText(context, originalText(args[0]));
    }
}

void jetDateText(sqlite3_context* context, int, sqlite3_value** args) {
    // The numeric type also counts text that reads as a number. Anything else, such as null or
    // plain text, is handled as JetText handles it.
    const int type = sqlite3_value_numeric_type(args[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        jetText(context, 1, args);
        return;
    }
    try {
        resultText(context, vb::Date::fromSerial(sqlite3_value_double(args[0])).toString());
    } catch (const vb::RuntimeError& error) {
        resultRuntimeError(context, static_cast<vb::ErrorNumber>(error.number()));
    }
}

// Round of a number that is no amount: the runtime's Round on the number's fifteen
// significant digits, so that 2.675 rounds as written and 0.125 to 0.12.
void jetRound(sqlite3_context* context, int count, sqlite3_value** args) {
    if (isNull(args[0]) || (count == 2 && isNull(args[1]))) {
        sqlite3_result_null(context);
        return;
    }
    // Places are read as a real. A negative count, or one beyond int's range, is refused: round(x,
    // -1) gives an invalid procedure call.
    const double places = count == 2 ? sqlite3_value_double(args[1]) : 0;
    if (places < 0 || places > std::numeric_limits<int>::max()) {
        resultRuntimeError(context, vb::errInvalidProcedureCall);
        return;
    }
    const int type = sqlite3_value_numeric_type(args[0]);
    // A whole number is returned unchanged, whatever the places.
    if (type == SQLITE_INTEGER) {
        sqlite3_result_int64(context, sqlite3_value_int64(args[0]));
        return;
    }
    // Text that does not read as a number, and blobs, are a type mismatch.
    if (type != SQLITE_FLOAT) {
        resultRuntimeError(context, vb::errTypeMismatch);
        return;
    }
    const double value = sqlite3_value_double(args[0]);
    if (!std::isfinite(value)) {
        resultRuntimeError(context, vb::errOverflow);
        return;
    }
    // A fractional place count is taken to its nearest whole number, so 1.6 gives 2.
    const int decimals = static_cast<int>(std::nearbyint(places));
    sqlite3_result_double(context, vb::Decimal::fromDouble(value, 15)
                                       .rounded(decimals, vb::Decimal::Rounding::HalfEven)
                                       .toDouble());
}

// like(pattern, x), which the engine calls for "x LIKE pattern".
void jetLike(sqlite3_context* context, int, sqlite3_value** args) {
    // The first argument is the pattern and the second the subject. Null on either side gives
    // null.
    if (isNull(args[0]) || isNull(args[1])) {
        sqlite3_result_null(context);
        return;
    }
    try {
        // Both sides are case folded so that letters of any case match. The subject goes first to
        // vb::Like.
        sqlite3_result_int(context, vb::Like(originalText(args[1]).toCaseFolded(),
                                             originalText(args[0]).toCaseFolded())
                                        ? 1
                                        : 0);
    } catch (const vb::RuntimeError& error) {
        resultRuntimeError(context, static_cast<vb::ErrorNumber>(error.number()));
    }
}

// format(x, pattern), Jet's Format of a number or a text (the engine's own would take the
// pattern as printf's).
void jetFormat(sqlite3_context* context, int, sqlite3_value** args) {
    vb::Variant value;
    // This switch uses the storage type, not the numeric type, so text made of digits is formatted
    // as text. Integers are widened to real.
    switch (sqlite3_value_type(args[0])) {
        case SQLITE_NULL:
            value = vb::Null;
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            value = vb::Variant(sqlite3_value_double(args[0]));
            break;
        default:
            value = vb::Variant(textOf(args[0]));
    }
    try {
        // A null pattern is formatted as an empty pattern.
        resultText(context, vb::Format(value, isNull(args[1]) ? QString() : textOf(args[1])));
    } catch (const vb::RuntimeError& error) {
        resultRuntimeError(context, static_cast<vb::ErrorNumber>(error.number()));
    }
}

// JetDateFormat(serial, pattern): Format of a date, which the file keeps as its serial.
void jetDateFormat(sqlite3_context* context, int, sqlite3_value** args) {
    const int type = sqlite3_value_numeric_type(args[0]);
    // A value that is not numeric is formatted as a number or a text would be, with the same
    // arguments.
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        jetFormat(context, 2, args);
        return;
    }
    try {
        resultText(context,
                   vb::Format(vb::Variant(vb::Date::fromSerial(sqlite3_value_double(args[0]))),
                              isNull(args[1]) ? QString() : textOf(args[1])));
    } catch (const vb::RuntimeError& error) {
        resultRuntimeError(context, static_cast<vb::ErrorNumber>(error.number()));
    }
}

struct ValueFunction {
    const char* name;
    int argumentCount;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
};

// round appears once for each argument count, because the engine tells functions apart by name and
// count.
const ValueFunction kFunctions[] = {
    {"round", 1, jetRound},
    {"round", 2, jetRound},
    {"like", 2, jetLike},
    {"JetText", 1, jetText},
    {"JetDateText", 1, jetDateText},
    {"format", 2, jetFormat},
    {"JetDateFormat", 2, jetDateFormat},
};

}  // namespace

int registerJetValueFunctions(sqlite3* db) {
    for (const ValueFunction& f : kFunctions) {
        // Marked deterministic, so the engine may treat equal inputs as giving equal results. No
        // user data or destructor is passed.
        const int rc = sqlite3_create_function_v2(db, f.name, f.argumentCount,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                  f.function, nullptr, nullptr, nullptr);
        // Registration stops at the first failure and returns its code; entries registered before
        // it stay in place.
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

}  // namespace jet
