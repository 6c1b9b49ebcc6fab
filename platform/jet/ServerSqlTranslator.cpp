#include "ServerSqlTranslator.h"

#include <QStringList>
#include <set>

#include "JetSqlTranslator.h"
#include "SqlLexer.h"

namespace jet {

namespace {

QString quotedName(const QString& name) {
    QString folded = asciiLower(name);
    folded.replace(u'"', QStringLiteral("\"\""));
    return u'"' + folded + u'"';
}

QString translateBracketed(const SqlToken& token) {
    if (!token.text.endsWith(u']')) {
        return token.text;  // left open: the server rejects it
    }
    QStringList parts = identifierName(token).split(u'.');
    for (QString& part : parts) {
        part = quotedName(part);
    }
    return parts.join(u'.');
}

// A literal that is no valid date becomes a name that no table has, so that the server
// refuses the statement as a faulty one, as the file does; a text would be read by the
// server's own, looser date rules.
QString translateDate(const SqlToken& token) {
    const QStringView inside = QStringView(token.text).mid(1, token.text.size() - 2);
    const std::optional<JetMoment> moment = jetDateTime(inside);
    if (!moment) {
        return u' ' + QString(token.text).replace(u'"', QStringLiteral("\"\"")).prepend(u'"') +
               QStringLiteral("\" ");
    }
    return QStringLiteral(" TIMESTAMP '") + moment->date.toString(QStringLiteral("yyyy-MM-dd")) +
           u' ' + moment->time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("' ");
}

// Where Null goes in a sort item, as Jet and the file sort it: first ascending, last
// descending (the server's own default is the other way round).
QString nullPlacement(const SqlToken* lastOfItem) {
    return lastOfItem && lastOfItem->isWord(u"DESC") ? QStringLiteral(" NULLS LAST")
                                                     : QStringLiteral(" NULLS FIRST");
}

}  // namespace

QString translateJetSqlForServer(QStringView jetSql) {
    const std::vector<SqlToken> tokens = tokenizeSql(jetSql);
    std::set<size_t> lastNames;
    std::set<size_t> lastEnds;
    std::set<size_t> roundEnds;
    for (const LastCall& call : lastCalls(tokens)) {
        lastNames.insert(call.name);
        lastEnds.insert(call.close);
    }
    // Round(x, n) as the original's: see jet_round in resources/schema-postgresql.sql.
    std::set<size_t> roundNames;
    std::set<size_t> roundCommas;
    std::set<size_t> roundSingles;
    for (const FunctionCall& call : functionCalls(tokens, u"Round")) {
        roundNames.insert(call.name);
        (call.comma == call.close ? roundSingles : roundCommas).insert(call.comma);
        if (call.comma != call.close) {
            roundEnds.insert(call.close);
        }
    }
    // The original's IIf and InStr, which the server has not: those of the connection.
    std::set<size_t> ownNames;
    for (const QStringView name : {u"IIf", u"InStr"}) {
        for (const FunctionCall& call : functionCalls(tokens, name)) {
            ownNames.insert(call.name);
        }
    }
    QString out;
    out.reserve(jetSql.size() + 16);
    // The bracket depths of the ORDER BY lists open at this point, and the last token of
    // the current sort item.
    std::vector<int> orderDepths;
    int depth = 0;
    const SqlToken* lastWord = nullptr;
    const SqlToken* lastOfItem = nullptr;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        const SqlToken* previous = i > 0 ? &tokens[i - 1] : nullptr;
        const bool inOrder = !orderDepths.empty() && orderDepths.back() == depth;
        if (token.isSymbol(u"(")) {
            ++depth;
        } else if (token.isSymbol(u")") || token.isSymbol(u",")) {
            if (inOrder) {
                out += nullPlacement(lastOfItem);
                lastOfItem = nullptr;
                if (token.isSymbol(u")")) {
                    orderDepths.pop_back();
                }
            }
            if (token.isSymbol(u")")) {
                --depth;
            }
        } else if (token.kind != SqlToken::Space) {
            if (token.isWord(u"BY") && lastWord && lastWord->isWord(u"ORDER")) {
                orderDepths.push_back(depth);
                lastOfItem = nullptr;
            } else if (inOrder) {
                lastOfItem = &token;
            }
        }
        if (token.kind == SqlToken::Word) {
            lastWord = &token;
        } else if (token.kind != SqlToken::Space) {
            lastWord = nullptr;
        }
        if (roundNames.count(i) != 0) {
            out += QStringLiteral("jet_functions.jet_round");
            continue;
        }
        if (roundSingles.count(i) != 0) {
            out += QStringLiteral(", 0)");
            continue;
        }
        if (roundCommas.count(i) != 0) {
            // the places are a whole number, halves to even as the runtime reads them
            out += QStringLiteral(", jet_functions.jet_round((");
            continue;
        }
        if (roundEnds.count(i) != 0) {
            out += QStringLiteral(")::numeric, 0)::int4)");
            continue;
        }
        switch (token.kind) {
            case SqlToken::Bracketed:
                out += translateBracketed(token);
                break;
            case SqlToken::Quoted:
                out += quotedName(identifierName(token));
                break;
            case SqlToken::DateLiteral:
                out += translateDate(token);
                break;
            case SqlToken::Symbol:
                if (lastEnds.count(i) != 0) {
                    out += QStringLiteral(" ORDER BY Input_Date DESC NULLS LAST))[1]");
                } else if (token.text == u"&") {
                    appendOperator(out, u"||");
                } else if (token.text == u"/") {
                    appendOperator(out, u"* 1::float8 /");
                } else {
                    appendOperator(out, token.text);
                }
                break;
            case SqlToken::Word:
                if (lastNames.count(i) != 0) {
                    out += QStringLiteral("(array_agg");
                } else if (ownNames.count(i) != 0) {
                    out += QStringLiteral("jet_functions.") + token.text;
                } else if (previous && previous->isSymbol(u".")) {
                    out += token.text;
                } else if (token.isWord(u"Like")) {
                    // Its sides come as lower-case texts, the pattern written for SIMILAR
                    // TO by the amount steps.
                    out += QStringLiteral("SIMILAR TO");
                } else if (token.isWord(u"True")) {
                    out += QStringLiteral("-1");
                } else if (token.isWord(u"False")) {
                    out += QStringLiteral("0");
                } else {
                    out += token.text;
                }
                break;
            default:
                out += token.text;
        }
    }
    if (!orderDepths.empty()) {
        out += nullPlacement(lastOfItem);
    }
    return out;
}

}  // namespace jet
