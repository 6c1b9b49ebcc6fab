#pragma once

#include <sqlcipher/sqlite3.h>

#include <QString>

#include "platform/runtime/RuntimeError.h"

// What the functions the engine calls read from their values and give back.
namespace jet {

// The text of a value, as UTF-8 the engine holds it.
QString textOf(sqlite3_value* value);

// Gives the text as the function's result.
void resultText(sqlite3_context* context, const QString& text);

// Fails the statement with the run-time error's text.
void resultRuntimeError(sqlite3_context* context, vb::ErrorNumber number);

}  // namespace jet
