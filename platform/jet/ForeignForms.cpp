#include "ForeignForms.h"

#include <QSet>

#include "JetSqlTranslator.h"

namespace jet {

namespace {

const QSet<QString>& foreignSymbols() {
    static const QSet<QString> symbols = {
        QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("||"), QStringLiteral("<<"),
        QStringLiteral(">>"), QStringLiteral("%"),  QStringLiteral("~"),  QStringLiteral("|"),
        QStringLiteral("!"),  QStringLiteral("^"),  QStringLiteral("\\"), QStringLiteral(":"),
        QStringLiteral("?"),  QStringLiteral("@"),  QStringLiteral("{"),  QStringLiteral("}"),
    };
    return symbols;
}

const QSet<QString>& foreignWords() {
    static const QSet<QString> words = {
        QStringLiteral("case"),      QStringLiteral("cast"),    QStringLiteral("glob"),
        QStringLiteral("regexp"),    QStringLiteral("match"),   QStringLiteral("collate"),
        QStringLiteral("limit"),     QStringLiteral("offset"),  QStringLiteral("escape"),
        QStringLiteral("returning"), QStringLiteral("isnull"),  QStringLiteral("notnull"),
        QStringLiteral("with"),      QStringLiteral("filter"),  QStringLiteral("over"),
        QStringLiteral("window"),    QStringLiteral("ilike"),   QStringLiteral("similar"),
        QStringLiteral("nulls"),     QStringLiteral("using"),   QStringLiteral("except"),
        QStringLiteral("intersect"), QStringLiteral("indexed"),
    };
    return words;
}

// Functions of the engines that Jet has not, or has with another meaning.
const QSet<QString>& foreignFunctions() {
    static const QSet<QString> names = {
        QStringLiteral("substr"),
        QStringLiteral("substring"),
        QStringLiteral("length"),
        QStringLiteral("upper"),
        QStringLiteral("lower"),
        QStringLiteral("coalesce"),
        QStringLiteral("ifnull"),
        QStringLiteral("nullif"),
        QStringLiteral("typeof"),
        QStringLiteral("hex"),
        QStringLiteral("unhex"),
        QStringLiteral("random"),
        QStringLiteral("randomblob"),
        QStringLiteral("printf"),
        QStringLiteral("char"),
        QStringLiteral("unicode"),
        QStringLiteral("quote"),
        QStringLiteral("zeroblob"),
        QStringLiteral("glob"),
        QStringLiteral("like"),
        QStringLiteral("likelihood"),
        QStringLiteral("likely"),
        QStringLiteral("unlikely"),
        QStringLiteral("date"),
        QStringLiteral("time"),
        QStringLiteral("datetime"),
        QStringLiteral("julianday"),
        QStringLiteral("strftime"),
        QStringLiteral("unixepoch"),
        QStringLiteral("timediff"),
        QStringLiteral("total"),
        QStringLiteral("group_concat"),
        QStringLiteral("string_agg"),
        QStringLiteral("changes"),
        QStringLiteral("total_changes"),
        QStringLiteral("last_insert_rowid"),
        QStringLiteral("soundex"),
        QStringLiteral("load_extension"),
        QStringLiteral("trunc"),
        QStringLiteral("ceil"),
        QStringLiteral("ceiling"),
        QStringLiteral("floor"),
        QStringLiteral("ln"),
        QStringLiteral("log"),
        QStringLiteral("log2"),
        QStringLiteral("log10"),
        QStringLiteral("exp"),
        QStringLiteral("power"),
        QStringLiteral("pow"),
        QStringLiteral("sqrt"),
        QStringLiteral("sign"),
        QStringLiteral("pi"),
        QStringLiteral("mod"),
        QStringLiteral("octet_length"),
        QStringLiteral("concat"),
        QStringLiteral("concat_ws"),
        QStringLiteral("greatest"),
        QStringLiteral("least"),
        QStringLiteral("json"),
    };
    return names;
}

}  // namespace

bool hasForeignForm(const std::vector<SqlToken>& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        if (token.kind == SqlToken::Symbol && foreignSymbols().contains(token.text)) {
            return true;
        }
        if (token.kind != SqlToken::Word || (i > 0 && tokens[i - 1].isSymbol(u"."))) {
            continue;
        }
        const QString word = asciiLower(token.text);
        if (foreignWords().contains(word)) {
            return true;
        }
        const bool called = i + 1 < tokens.size() && tokens[i + 1].isSymbol(u"(");
        if (called && (foreignFunctions().contains(word) || word.startsWith(u"sqlite_") ||
                       word.startsWith(u"json_"))) {
            return true;
        }
    }
    // Max and Min take one value; those of the engines take several as their greatest
    for (const QStringView name : {u"Max", u"Min"}) {
        for (const FunctionCall& call : functionCalls(tokens, name)) {
            if (call.comma != call.close) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace jet
