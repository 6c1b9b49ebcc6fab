#include "ScaledCurrency.h"

#include "ForeignForms.h"
#include "ScaledCurrencyRows.h"
#include "ScaledCurrencyWalk.h"
#include "SchemaTypes.h"
#include "SqlLexer.h"

namespace jet {

namespace {

bool isComparison(const SqlToken& token) {
    for (const char16_t* symbol : {u"=", u"<", u">", u"<>", u"<=", u">="}) {
        if (token.isSymbol(symbol)) {
            return true;
        }
    }
    for (const char16_t* word : {u"and", u"or", u"not", u"in", u"between", u"like", u"is"}) {
        if (token.isWord(word)) {
            return true;
        }
    }
    return false;
}

// Format and the functions that read their values as texts, which the engine would
// write in its own way: a real number as "2.0", a date as its serial.
bool isTextFunction(const SqlToken& token) {
    for (const char16_t* word : {u"format", u"trim", u"ltrim", u"rtrim", u"replace", u"instr"}) {
        if (token.isWord(word)) {
            return true;
        }
    }
    return false;
}

// Whether the statement may need rewriting: it names a currency column, joins selects
// whose values a "*" may bring, joins texts with "&", whose Null sides and numbers the
// engine would not take as Jet does, tests a LIKE, whose sides the other engine reads as
// texts, writes a decimal, reads a value as text, selects a comparison as a value,
// which the engine gives as 1 where Jet gives -1, or chooses a value by IIf, whose values
// must be of kinds both back ends give alike.
bool mayNeedRewriting(const std::vector<SqlToken>& tokens, const SchemaTypes& schema) {
    const QStringList none;
    bool inSelectList = !tokens.empty() && tokens.front().isWord(u"select");
    for (const SqlToken& token : tokens) {
        if (token.isWord(u"from")) {
            inSelectList = false;
        }
        // a written decimal is a real number, which the server would take as exact
        const bool decimal =
            token.kind == SqlToken::Number &&
            (token.text.contains(u'.') || token.text.contains(u'e') || token.text.contains(u'E'));
        if (decimal || token.isWord(u"union") || token.isWord(u"iif") || token.isSymbol(u"&") ||
            token.isWord(u"like") || isTextFunction(token) ||
            (inSelectList && isComparison(token))) {
            return true;
        }
        if (token.isName() &&
            schema.find(identifierName(token).section(u'.', -1), none) == adCurrency) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<ScaledStatement> scaleCurrency(QStringView jetSql, const SchemaTypes& schema) {
    if (std::optional<QString> row = ScaledCurrencyRows::fromKnownPlan(jetSql, schema)) {
        return ScaledStatement{std::move(*row), {}, {}, true, {}};
    }
    std::vector<SqlToken> tokens;
    std::vector<qsizetype> starts;
    qsizetype start = 0;
    for (SqlToken& token : tokenizeSql(jetSql)) {
        const qsizetype length = token.text.size();
        if (token.kind != SqlToken::Space) {
            tokens.push_back(std::move(token));
            starts.push_back(start);
        }
        start += length;
    }
    if (hasForeignForm(tokens)) {
        return std::nullopt;
    }
    ScaledStatement result{jetSql.toString(), {}, {}, false, {}};
    // An INSERT without a column list writes the table's columns without naming them.
    if ((tokens.empty() || !tokens.front().isWord(u"insert")) &&
        !mayNeedRewriting(tokens, schema)) {
        return result;
    }
    if (std::optional<QString> row =
            ScaledCurrencyRows::fromTokens(jetSql, tokens, starts, schema)) {
        result.jetSql = std::move(*row);
        result.typed = true;
        return result;
    }
    ScaledCurrencyWalk walk(tokens, schema);
    switch (walk.rewrite()) {
        case ScaledCurrencyWalk::Outcome::NotUnderstood:
            return std::nullopt;
        case ScaledCurrencyWalk::Outcome::LeftAlone:
            return result;
        case ScaledCurrencyWalk::Outcome::Rewritten:
            break;
    }
    result.jetSql = std::move(walk.text);
    result.columns = std::move(walk.columns);
    result.aliases = std::move(walk.names);
    result.typed = true;
    for (AmountStep step : walk.steps) {
        const SqlToken& last = tokens[step.end - 1];
        step.end = static_cast<size_t>(starts[step.end - 1] + last.text.size());
        step.begin = static_cast<size_t>(starts[step.begin]);
        result.steps.push_back(step);
    }
    return result;
}

}  // namespace jet
