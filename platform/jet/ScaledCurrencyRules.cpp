/*
 * Turns typed pieces of a rewritten Jet statement into SQL text for a file that keeps currency as
 * whole ten-thousandths. kindOf and fieldTypeOf map between field types and the kinds an
 * expression is tracked by, and literalOf makes an expression from a single token. An expression's
 * text is then given in the form its neighbour needs: scaled in ten-thousandths, plain as a real
 * value, textual as a text, or numeric as a number. comparable picks one of these forms for a
 * whole group of compared values.
 */
#include "ScaledCurrencyRules.h"

#include <algorithm>
#include <cmath>

#include "JetSqlTranslator.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/RuntimeError.h"

namespace jet {

namespace {

// The ten-thousandths of a literal's text, or nothing when it is no amount in range.
std::optional<QString> scaledLiteral(QStringView number) {
    try {
        // A RuntimeError thrown by Currency::parse is taken, like an empty result, as no amount.
        const std::optional<vb::Currency> value = vb::Currency::parse(number.trimmed());
        if (value) {
            return QString::number(value->raw());
        }
    } catch (const vb::RuntimeError&) {
    }
    return std::nullopt;
}

// The literal's number text: a text literal without its quotes.
QStringView literalNumber(const ScaledExpr& e) {
    // Example: the text literal '2.5' gives 2.5; other literals are used whole.
    return e.literal == ScaledExpr::String ? QStringView(e.text).mid(1, e.text.size() - 2)
                                           : QStringView(e.text);
}

}  // namespace

Kind ScaledExpr::kindOf(FieldType type) {
    switch (type) {
        case adCurrency:
            return Kind::Currency;
        case adDate:
            return Kind::Date;
        case adSmallInt:
        case adInteger:
        // All three integer widths count as Integer, and fieldTypeOf gives adInteger back for
        // each.
        case adBigInt:
            return Kind::Integer;
        case adDouble:
            return Kind::Double;
        case adVarWChar:
            return Kind::Text;
        case adBoolean:
            return Kind::Bool;
        default:
            return Kind::Unknown;
    }
}

FieldType ScaledExpr::fieldTypeOf(Kind kind) {
    switch (kind) {
        case Kind::Currency:
            return adCurrency;
        case Kind::Date:
            return adDate;
        case Kind::Integer:
            return adInteger;
        case Kind::Double:
            return adDouble;
        case Kind::Text:
            return adVarWChar;
        // Kinds not listed, Null and Unknown among them, give adEmpty.
        default:
            return adEmpty;
    }
}

bool ScaledExpr::isNumeric(Kind kind) {
    return kind == Kind::Integer || kind == Kind::Double;
}

Kind ScaledExpr::arithmeticKind(Kind left, Kind right) {
    if (left == Kind::Integer && right == Kind::Integer) {
        return Kind::Integer;
    }
    // Currency, text and the other kinds give Unknown, for the caller to settle.
    return isNumeric(left) && isNumeric(right) ? Kind::Double : Kind::Unknown;
}

std::optional<ScaledExpr> ScaledExpr::literalOf(const SqlToken& token) {
    switch (token.kind) {
        case SqlToken::Number: {
            const bool whole = !token.text.contains(u'.') && !token.text.contains(u'e') &&
                               !token.text.contains(u'E');
            // Example: 12 is Integer, while 1.5 and 1e3 are Double.
            return ScaledExpr{token.text, whole ? Kind::Integer : Kind::Double, Number};
        }
        case SqlToken::String:
            return ScaledExpr{token.text, Kind::Text, String};
        case SqlToken::DateLiteral: {
            // written as the engine's serial here, so that a row to insert usually leaves
            // the translation nothing to do
            const std::optional<QString> serial = engineDateText(token.text);
            // The serial is padded with spaces; a date that engineDateText cannot read keeps its
            // own text.
            return ScaledExpr{serial ? u' ' + *serial + u' ' : token.text, Kind::Date};
        }
        default:
            if (token.isWord(u"null")) {
                return ScaledExpr{token.text, Kind::Null};
            }
            return std::nullopt;
    }
}

ScaledExpr ScaledExpr::asValue() const {
    // A condition the engine gives as 1 is negated, so it gives Jet's -1 as a value.
    return condition
               ? ScaledExpr{QStringLiteral("(-(") + text + QStringLiteral("))"), Kind::Integer}
               : *this;
}

QString ScaledExpr::checked() const {
    return unchecked ? QStringLiteral("CurCheck(") + text + u')' : text;
}

QString ScaledExpr::scaled() const {
    switch (kind) {
        case Kind::Currency:
            return checked();
        case Kind::Null:
            return text;
        case Kind::Integer:
            if (literal == None) {
                // Example: a whole-number column q gives (q) * 10000.
                return QStringLiteral("(") + text + QStringLiteral(") * 10000");
            }
            break;
        default:
            break;
    }
    if (literal != None) {
        const QStringView inner = literalNumber(*this);
        // A literal with a quote inside, or one that scaledLiteral refuses, falls to CurScale; the
        // literal 2.5 gives 25000.
        if (!inner.contains(u'\'')) {
            if (std::optional<QString> raw = scaledLiteral(inner)) {
                return *raw;
            }
        }
    }
    return QStringLiteral("CurScale(") + text + u')';
}

QString ScaledExpr::plain() const {
    // Dividing by 10000.0 makes the result real: a stored 25000 gives 2.5.
    return kind == Kind::Currency
               ? QStringLiteral("((") + checked() + QStringLiteral(") / 10000.0)")
               : text;
}

QString ScaledExpr::textual() const {
    switch (kind) {
        case Kind::Currency:
            return QStringLiteral("CurText(") + checked() + u')';
        case Kind::Date:
            return QStringLiteral("JetDateText(") + text + u')';
        case Kind::Double:
        case Kind::Unknown:
            return QStringLiteral("JetText(") + text + u')';
        default:
            return text;
    }
}

bool ScaledExpr::shownAsText() const {
    // These are the kinds that textual wraps in JetText or JetDateText.
    return kind == Kind::Date || kind == Kind::Double || kind == Kind::Unknown;
}

bool ScaledExpr::isExactAmount() const {
    QStringView number = literalNumber(*this).trimmed();
    if (number.contains(u'\'') || !scaledLiteral(number)) {
        return false;
    }
    qsizetype exponent = 0;
    const qsizetype mark = std::max(number.indexOf(u'e'), number.indexOf(u'E'));
    if (mark >= 0) {
        bool ok = false;
        exponent = number.mid(mark + 1).toInt(&ok);
        if (!ok) {
            return false;
        }
        number = number.left(mark);
    }
    const qsizetype point = number.indexOf(u'.');
    QStringView decimals = point < 0 ? QStringView() : number.mid(point + 1);
    while (decimals.endsWith(u'0')) {
        decimals.chop(1);
    }
    // Examples: 1.23450 keeps four decimals and passes; 1.23456 has five and fails; 1.5e-4 counts
    // 1 + 4 = 5 and fails; 123.45678e2 counts 5 - 2 = 3 and passes.
    return decimals.size() - exponent <= 4;
}

// A literal with more decimals than an amount holds is met as a plain number, as the
// engine compares and computes with a Double.
bool ScaledExpr::exactWithCurrency() const {
    // Amounts and Null always are exact; a non-literal is exact only when it is a whole number.
    return kind == Kind::Currency || kind == Kind::Null ||
           (literal == None ? kind == Kind::Integer : isExactAmount());
}

// Any other text is refused as CurScale refuses it.
QString ScaledExpr::numeric() const {
    if (literal == String) {
        const QStringView inner = literalNumber(*this).trimmed();
        bool number = false;
        const double value = inner.toDouble(&number);
        // Example: ' 2.5 ' gives 2.5 bare, while 'abc' goes to scaled and so to CurScale.
        return number && std::isfinite(value) ? inner.toString() : scaled();
    }
    return plain();
}

QStringList ScaledExpr::comparable(const std::vector<ScaledExpr>& group) {
    bool currency = false;
    bool exact = true;
    for (const ScaledExpr& e : group) {
        currency = currency || e.kind == Kind::Currency;
        exact = exact && e.exactWithCurrency();
    }
    QStringList texts;
    for (const ScaledExpr& e : group) {
        // With no amount in the group the texts stay as they are. When all are exact, each is
        // scaled, so price = 2.5 becomes price and 25000. Otherwise each is numeric, so price
        // becomes ((price) / 10000.0) beside 2.12345.
        texts << (!currency ? e.text : exact ? e.scaled() : e.numeric());
    }
    return texts;
}

}  // namespace jet
