#include "FunctionResults.h"

#include <QByteArray>

namespace jet {

QString textOf(sqlite3_value* value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void resultRuntimeError(sqlite3_context* context, vb::ErrorNumber number) {
    const QByteArray text = vb::errorDescription(number).toUtf8();
    sqlite3_result_error(context, text.constData(), static_cast<int>(text.size()));
}

}  // namespace jet
