/*
 * Rewrites one SQL statement, given as lexer tokens, so that amounts kept in whole ten-thousandths
 * behave as the engine's Currency does: sums, products, comparisons, rounding, formatting and text
 * conversions are rebuilt around the kind of each value. A recursive descent reads SELECT, INSERT,
 * UPDATE and DELETE, with expressions ranked from OR down to primary, and each step returns a
 * ScaledExpr carrying rewritten text and a Kind. Column kinds come from Scope objects built from
 * the schema; scope_ points at the innermost one and is swapped and restored around nested
 * selects. Spans of tokens that carry an amount step are appended to steps as they are read. Any
 * form outside the known ones throws NotUnderstood, which rewrite() turns into an Outcome.
 */
#include "ScaledCurrencyWalk.h"

#include <QStringList>
#include <algorithm>

#include "SchemaTypes.h"

namespace jet {

namespace {

// Thrown inside the walk when the statement leaves the forms it knows.
struct NotUnderstood {};

// Words that end a list item or a table, so that they are never taken for an alias or
// a column.
bool isClauseWord(const SqlToken& token) {
    static const QStringView words[] = {
        u"select", u"from",   u"where",   u"group", u"order", u"having", u"union", u"intersect",
        u"except", u"limit",  u"inner",   u"left",  u"right", u"full",   u"cross", u"join",
        u"on",     u"as",     u"and",     u"or",    u"not",   u"asc",    u"desc",  u"values",
        u"set",    u"exists", u"between", u"like",  u"in",    u"is"};
    // Only Word tokens can match, so a bracketed token such as [from] is never taken for a clause
    // word and can stand as an alias or a column.
    if (token.kind != SqlToken::Word) {
        return false;
    }
    for (QStringView word : words) {
        if (token.isWord(word)) {
            return true;
        }
    }
    return false;
}

// The type of a value that may be either of two: an amount when both meet one exactly.
Kind commonKind(Kind a, Kind b) {
    // Examples: Integer with Integer stays Integer, Null with Date gives Date, and Integer with
    // Currency gives Double as long as isNumeric accepts both; a text beside a number gives
    // Unknown.
    if (a == b || b == Kind::Null) {
        return a;
    }
    if (a == Kind::Null) {
        return b;
    }
    return ScaledExpr::isNumeric(a) && ScaledExpr::isNumeric(b) ? Kind::Double : Kind::Unknown;
}

// The family of a value's kind for an IIf: numbers and conditions, texts, dates; Null and
// a value of no known kind go with any.
enum class Family { Any, Number, Text, Date };

// Bool sits with the numbers because the engine gives a condition as a number.
Family familyOf(Kind kind) {
    switch (kind) {
        case Kind::Currency:
        case Kind::Integer:
        case Kind::Double:
        case Kind::Bool:
            return Family::Number;
        case Kind::Text:
            return Family::Text;
        case Kind::Date:
            return Family::Date;
        case Kind::Unknown:
        case Kind::Null:
            break;
    }
    return Family::Any;
}

// Whether an IIf's values can be given as one type on both back ends: of one family, one
// of them Null, or an amount beside a text (given as its own text). A number beside a text
// or a date, or a date beside a text, would be one type on one row and another on the
// next, which the server cannot give.
bool choosable(Kind a, Kind b) {
    // Examples: Currency and Text give true even though their families differ; Integer and Text
    // give false; Null or Unknown beside anything give true.
    const Family first = familyOf(a);
    const Family second = familyOf(b);
    return first == Family::Any || second == Family::Any || first == second ||
           (a == Kind::Currency && b == Kind::Text) || (a == Kind::Text && b == Kind::Currency);
}

}  // namespace

ScaledCurrencyWalk::ScaledCurrencyWalk(const std::vector<SqlToken>& tokens,
                                       const SchemaTypes& schema)
    : tokens_(tokens), schema_(schema) {}

// The first word picks the statement form. Only a SELECT fills columns and names, with one field
// type for each output column, so a star item adds as many entries as it expands to. CREATE, ALTER
// and DROP are passed back untouched rather than parsed.
ScaledCurrencyWalk::Outcome ScaledCurrencyWalk::rewrite() {
    try {
        if (atWord(u"select")) {
            const Query outer = query(nullptr);
            text = outer.text;
            for (const Column& column : outer.columns) {
                const FieldType type = ScaledExpr::fieldTypeOf(column.kind);
                columns.push_back(type);
                // An unnamed column still takes a place in columns; when two columns share a name,
                // names keeps the type of the first.
                if (!column.name.isEmpty() && !names.contains(column.name)) {
                    names.insert(column.name, type);
                }
            }
        } else if (atWord(u"insert")) {
            text = insert();
        } else if (atWord(u"update")) {
            text = update();
        } else if (atWord(u"delete")) {
            text = remove();
        } else if (atWord(u"create") || atWord(u"alter") || atWord(u"drop")) {
            return Outcome::LeftAlone;
        } else {
            return Outcome::NotUnderstood;
        }
        // Trailing semicolons are skipped; any other token left over means the statement was only
        // partly read.
        while (atSymbol(u";")) {
            ++pos_;
        }
        return pos_ == tokens_.size() ? Outcome::Rewritten : Outcome::NotUnderstood;
    } catch (const NotUnderstood&) {
        return Outcome::NotUnderstood;
    }
}

QString ScaledCurrencyWalk::Item::text() const {
    // A star item is written as it was read because its columns come from the schema; any other
    // value goes through checked() so that a sum from + or - gets its overflow check before it
    // leaves the select.
    return (star ? value.text : value.checked()) + alias;
}

const SqlToken* ScaledCurrencyWalk::peek(size_t ahead) const {
    // Returns null past the end, so every at... test is simply false there instead of reading
    // beyond the tokens.
    return pos_ + ahead < tokens_.size() ? &tokens_[pos_ + ahead] : nullptr;
}

bool ScaledCurrencyWalk::atWord(QStringView word, size_t ahead) const {
    const SqlToken* token = peek(ahead);
    return token && token->isWord(word);
}

bool ScaledCurrencyWalk::atSymbol(QStringView symbol, size_t ahead) const {
    const SqlToken* token = peek(ahead);
    return token && token->isSymbol(symbol);
}

bool ScaledCurrencyWalk::atName(size_t ahead) const {
    const SqlToken* token = peek(ahead);
    // Clause words are excluded so that, for example, FROM after an item is never read as that
    // item's alias.
    return token && token->isName() && !isClauseWord(*token);
}

QString ScaledCurrencyWalk::take() {
    // Running out of tokens in the middle of a form ends the walk as not understood.
    if (pos_ >= tokens_.size()) {
        throw NotUnderstood();
    }
    return tokens_[pos_++].text;
}

void ScaledCurrencyWalk::expectWord(QStringView word) {
    if (!atWord(word)) {
        throw NotUnderstood();
    }
    ++pos_;
}

void ScaledCurrencyWalk::expectSymbol(QStringView symbol) {
    if (!atSymbol(symbol)) {
        throw NotUnderstood();
    }
    ++pos_;
}

// A plain or dotted name such as Management_Tbl.Cost_Money or [T.Cost_Money]; the
// qualifier and the last part go to the arguments when asked for.
QString ScaledCurrencyWalk::dottedName(QString* qualifier, QString* last) {
    // Examples: Management_Tbl.Cost_Money gives qualifier Management_Tbl and last Cost_Money,
    // a.b.c gives qualifier b and last c, and the single bracketed token [T.Cost_Money] is split
    // at its dots into T and Cost_Money. The returned text keeps each token as it was written.
    if (!atName()) {
        throw NotUnderstood();
    }
    const SqlToken& first = tokens_[pos_++];
    QString written = first.text;
    QString lastName = identifierName(first);
    QString qualifierName;
    if (first.kind == SqlToken::Bracketed && lastName.contains(u'.')) {
        qualifierName = lastName.section(u'.', -2, -2);
        lastName = lastName.section(u'.', -1);
    }
    // A dot is taken only when a name follows it, so a trailing ".*" is left for the caller.
    while (atSymbol(u".") && atName(1)) {
        ++pos_;
        const SqlToken& part = tokens_[pos_++];
        written += u'.' + part.text;
        qualifierName = lastName;
        lastName = identifierName(part);
    }
    if (qualifier) {
        *qualifier = qualifierName;
    }
    if (last) {
        *last = lastName;
    }
    return written;
}

// An alias after an item or a table, "AS name" or a bare name, as written; its name goes
// to the argument.
QString ScaledCurrencyWalk::aliasAfter(QString* name) {
    // With no alias the function returns an empty text and leaves *name unchanged, so a caller
    // that filled it beforehand keeps its own name.
    QString written;
    if (atWord(u"as")) {
        ++pos_;
        written = QStringLiteral(" AS ");
    } else if (atName()) {
        written = QStringLiteral(" ");
    } else {
        return QString();
    }
    // AS must be followed by a name; AS before a clause word or the end throws.
    if (!atName()) {
        throw NotUnderstood();
    }
    const SqlToken& token = tokens_[pos_++];
    *name = asciiLower(identifierName(token));
    return written + token.text;
}

// A select with the branches joined to it by UNION and the ORDER BY of them all.
ScaledCurrencyWalk::Query ScaledCurrencyWalk::query(const Scope* outer) {
    // depth_ is 1 for the outermost select only; items and sort keys record their Read steps at
    // that depth alone.
    ++depth_;
    std::vector<Core> cores;
    QStringList joins;
    cores.push_back(core(outer));
    while (atWord(u"union")) {
        // UNION or UNION ALL is kept as written and placed between the branches when the text is
        // built.
        QString join = take();
        if (atWord(u"all")) {
            join += u' ' + take();
        }
        joins << join;
        cores.push_back(core(outer));
    }
    Query result;
    // combined() runs before any item text is built, because it can rewrite a branch's item into
    // ten-thousandths.
    result.columns = combined(cores);
    for (size_t i = 0; i < cores.size(); ++i) {
        QStringList items;
        for (const Item& item : cores[i].items) {
            items << item.text();
        }
        // Each branch becomes head, items joined by commas, then tail; for two branches the result
        // reads "SELECT ... FROM ... UNION ALL SELECT ... FROM ...".
        result.text += (i == 0 ? QString() : u' ' + joins[static_cast<qsizetype>(i - 1)] + u' ') +
                       cores[i].head + u' ' + items.join(QStringLiteral(", ")) + cores[i].tail;
    }
    // ORDER BY follows all the branches and sorts the whole result, so it is read here rather than
    // in core().
    if (atWord(u"order") && atWord(u"by", 1)) {
        pos_ += 2;
        // One select sorts by its own names, a compound one by the names of its columns.
        Scope scope(schema_, nullptr);
        if (cores.size() == 1) {
            scope = cores.front().scope;
        } else {
            scope.addItems(result.columns);
        }
        scope.setItemsFirst();
        // scope_ is swapped only while the sort list is read and then restored, so that later
        // reading resolves names as before.
        const Scope* enclosing = scope_;
        scope_ = &scope;
        result.text += QStringLiteral(" ORDER BY ") + orderList(true);
        scope_ = enclosing;
    }
    --depth_;
    return result;
}

// The column types of the branches of a compound select: a number beside an amount is
// brought to ten-thousandths; an amount beside any other value is not understood.
std::vector<ScaledCurrencyWalk::Column> ScaledCurrencyWalk::combined(
    std::vector<Core>& cores) const {
    // Each branch is flattened to (item, column index) pairs, so a star item counts once for each
    // column it expands to; branches with different column counts throw.
    std::vector<std::vector<std::pair<Item*, size_t>>> places(cores.size());
    for (size_t c = 0; c < cores.size(); ++c) {
        for (Item& item : cores[c].items) {
            for (size_t i = 0; i < item.columns.size(); ++i) {
                places[c].emplace_back(&item, i);
            }
        }
        if (places[c].size() != places[0].size()) {
            throw NotUnderstood();
        }
    }
    std::vector<Column> columns;
    for (const auto& [item, index] : places[0]) {
        columns.push_back(item->columns[index]);
    }
    // For each column position: when any branch gives an amount, every other branch must be a
    // non-star value that meets an amount exactly and is rewritten in ten-thousandths; otherwise
    // the kinds of all branches are merged with commonKind.
    for (size_t i = 0; i < columns.size(); ++i) {
        bool currency = false;
        for (const auto& branch : places) {
            currency =
                currency || branch[i].first->columns[branch[i].second].kind == Kind::Currency;
        }
        for (size_t c = 1; !currency && c < places.size(); ++c) {
            const auto& [item, index] = places[c][i];
            columns[i].kind = commonKind(columns[i].kind, item->columns[index].kind);
        }
        if (!currency) {
            continue;
        }
        for (const auto& branch : places) {
            Item& item = *branch[i].first;
            if (item.columns[branch[i].second].kind == Kind::Currency) {
                continue;
            }
            // A star item cannot be rewritten, since its text is the star and not a value.
            if (item.star || !item.value.exactWithCurrency()) {
                throw NotUnderstood();
            }
            item.value = {item.value.scaled(), Kind::Currency};
            // A non-star item always has exactly one column, so index 0 is the one being changed.
            item.columns[0].kind = Kind::Currency;
        }
        columns[i].kind = Kind::Currency;
    }
    return columns;
}

// One SELECT: its FROM is read first, so that its items know the tables.
ScaledCurrencyWalk::Core ScaledCurrencyWalk::core(const Scope* outer) {
    // The FROM is read before the items: pos_ jumps to the FROM, reads its tables into the scope,
    // returns to the items, and after them jumps past the FROM. Example: in "SELECT a, b FROM t
    // WHERE x", FROM is token 4; the items are read from token 1 up to 4, and reading goes on at
    // WHERE.
    Core result(schema_, outer);
    result.head = take();
    if (atWord(u"distinct") || atWord(u"all")) {
        result.head += u' ' + take();
    }
    const Scope* enclosing = scope_;
    const size_t itemsAt = pos_;
    const size_t from = fromPosition();
    size_t after = pos_;
    if (from < tokens_.size()) {
        pos_ = from + 1;
        result.tail = QStringLiteral(" FROM ") + fromList(result.scope);
        after = pos_;
        pos_ = itemsAt;
    }
    scope_ = &result.scope;
    itemList(result);
    if (from < tokens_.size()) {
        // The items must stop exactly at the FROM that was found; any other stop means the two
        // readings disagree.
        if (pos_ != from) {
            throw NotUnderstood();
        }
        pos_ = after;
    }
    if (atWord(u"where")) {
        ++pos_;
        result.tail += QStringLiteral(" WHERE ") + expression().text;
    }
    if (atWord(u"group") && atWord(u"by", 1)) {
        pos_ += 2;
        result.tail += QStringLiteral(" GROUP BY ") + orderList(false);
    }
    if (atWord(u"having")) {
        ++pos_;
        result.tail += QStringLiteral(" HAVING ") + expression().text;
    }
    // scope_ is restored so the enclosing query resolves its names in its own scope again.
    scope_ = enclosing;
    return result;
}

// Where the FROM of the select whose items start here is; past the end when it has none.
size_t ScaledCurrencyWalk::fromPosition() const {
    // Scans ahead without moving pos_, counting parentheses so that a FROM inside a subquery or a
    // call is skipped. A ")" below the starting depth ends the select that is itself inside
    // parentheses, and endsSelectList stops the scan at depth 0.
    int depth = 0;
    for (size_t i = pos_; i < tokens_.size(); ++i) {
        const SqlToken& token = tokens_[i];
        if (token.isSymbol(u"(")) {
            ++depth;
        } else if (token.isSymbol(u")")) {
            if (--depth < 0) {
                break;
            }
        } else if (depth == 0 && token.isWord(u"from")) {
            return i;
        } else if (depth == 0 && token.endsSelectList()) {
            break;
        }
    }
    return tokens_.size();
}

void ScaledCurrencyWalk::itemList(Core& core) {
    do {
        Item item;
        // Accepts "*" or "name.*"; the qualifier, lowercased, picks which table's columns the
        // scope gives, and an empty qualifier asks for all of them.
        if (atSymbol(u"*") || (atName() && atSymbol(u".", 1) && atSymbol(u"*", 2))) {
            QString qualifier;
            if (!atSymbol(u"*")) {
                qualifier = asciiLower(identifierName(tokens_[pos_]));
                item.value.text = tokens_[pos_].text + u'.';
                pos_ += 2;
            }
            item.value.text += take();
            item.star = true;
            std::optional<std::vector<Column>> columns = core.scope.star(qualifier);
            if (!columns) {
                throw NotUnderstood();
            }
            item.columns = std::move(*columns);
        } else {
            const size_t start = pos_;
            item.value = value(expression());
            QString name;
            // A value is bare when it is one name token, or three tokens with a dot in the middle.
            // Example: t.Cost gives the column name "cost"; a bracketed [T.Cost] gives the part
            // after its last dot.
            const bool bare = (pos_ == start + 1 && tokens_[start].isName()) ||
                              (pos_ == start + 3 && tokens_[start + 1].isSymbol(u"."));
            if (bare) {
                name = asciiLower(identifierName(tokens_[pos_ - 1]).section(u'.', -1));
            }
            if (depth_ == 1) {
                steps.push_back({AmountStep::Read, start, pos_});
            }
            // An alias replaces the bare name; without one, the bare name or an empty name stays.
            item.alias = aliasAfter(&name);
            item.columns.push_back({name, item.value.kind});
        }
        // Each item's columns are added to the scope as soon as the item is read.
        core.scope.addItems(item.columns);
        core.items.push_back(std::move(item));
    } while (atSymbol(u",") && ++pos_);
}

// Serves ORDER BY, where ASC or DESC may follow each key, and GROUP BY, where directions is false
// and they are never taken.
QString ScaledCurrencyWalk::orderList(bool directions) {
    QString out;
    do {
        if (!out.isEmpty()) {
            out += QStringLiteral(", ");
        }
        const size_t start = pos_;
        out += expression().text;
        if (depth_ == 1) {
            steps.push_back({AmountStep::Read, start, pos_});
        }
        if (directions && (atWord(u"asc") || atWord(u"desc"))) {
            out += u' ' + take();
        }
    } while (atSymbol(u",") && ++pos_);
    return out;
}

// The tables of a FROM, added to the scope; the conditions of its joins see them.
QString ScaledCurrencyWalk::fromList(Scope& scope) {
    // scope_ points at the scope being filled, so an ON condition can resolve the tables added
    // before it.
    const Scope* enclosing = scope_;
    scope_ = &scope;
    QString out = fromItem(scope);
    while (true) {
        if (atSymbol(u",")) {
            ++pos_;
            out += QStringLiteral(", ") + fromItem(scope);
            continue;
        }
        QString join;
        // Join words such as LEFT OUTER are gathered first; if they are not followed by JOIN the
        // statement throws. ON is optional, as for a CROSS JOIN.
        while (atWord(u"inner") || atWord(u"left") || atWord(u"right") || atWord(u"full") ||
               atWord(u"outer") || atWord(u"cross")) {
            join += u' ' + take();
        }
        if (!atWord(u"join")) {
            if (!join.isEmpty()) {
                throw NotUnderstood();
            }
            break;
        }
        out += join + u' ' + take() + u' ';
        out += fromItem(scope);
        if (atWord(u"on")) {
            ++pos_;
            out += QStringLiteral(" ON ") + expression().text;
        }
    }
    scope_ = enclosing;
    return out;
}

QString ScaledCurrencyWalk::fromItem(Scope& scope) {
    QString alias;
    // A parenthesis opens either a nested join list, read into the same scope, or a derived table,
    // which must have an alias so that its columns can be found.
    if (atSymbol(u"(")) {
        ++pos_;
        if (!atWord(u"select")) {
            const QString joined = u'(' + fromList(scope) + u')';
            expectSymbol(u")");
            return joined;
        }
        // a derived table sees the scopes around its select, not the tables beside it
        Query derived = query(scope.outer());
        expectSymbol(u")");
        const QString out = u'(' + derived.text + u')' + aliasAfter(&alias);
        if (alias.isEmpty()) {
            throw NotUnderstood();
        }
        scope.addDerived(alias, std::move(derived.columns));
        return out;
    }
    QString table;
    QString out = dottedName(nullptr, &table);
    out += aliasAfter(&alias);
    // A table that addTable refuses ends the walk as not understood.
    if (!scope.addTable(table, alias)) {
        throw NotUnderstood();
    }
    return out;
}

// A column named in the statement, resolved from the innermost scope out.
ScaledExpr ScaledCurrencyWalk::column(const QString& qualifier, const QString& name,
                                      const QString& text) const {
    // Without a scope, or when no scope resolves the name, the column is not understood.
    const std::optional<Kind> kind = scope_ ? scope_->find(qualifier, name) : std::nullopt;
    if (!kind) {
        throw NotUnderstood();
    }
    return {text, *kind};
}

// The result of a comparison or of AND, OR and NOT, from the token at the start up to here.
ScaledExpr ScaledCurrencyWalk::condition(size_t start, const QString& text) const {
    // The fields follow ScaledExpr's order: text, kind Bool, no literal, not unchecked, a
    // condition. The span runs from the first token of the condition up to the current position.
    ScaledExpr result{text, Kind::Bool, ScaledExpr::None, false, true};
    result.begin = start;
    result.end = pos_;
    return result;
}

// The value as the original engine gives it: a condition that holds is -1.
ScaledExpr ScaledCurrencyWalk::value(const ScaledExpr& expr) {
    // A condition used as a value records a Truth step over its tokens before asValue() turns it
    // into the engine's value.
    if (expr.condition) {
        steps.push_back({AmountStep::Truth, expr.begin, expr.end});
    }
    return expr.asValue();
}

// A value written into a column of the table; a computed amount is checked for an
// overflow first, which the engine would otherwise store as a real number.
QString ScaledCurrencyWalk::valueFor(const QString& table, const QString& column,
                                     const ScaledExpr& value) const {
    // The target column's schema type decides: any column that is not Currency takes the plain
    // value; a Currency column takes a computed amount wrapped in CurCheck, and any other value
    // written in ten-thousandths.
    if (schema_.find(table, column) != adCurrency) {
        return value.plain();
    }
    return value.kind == Kind::Currency ? QStringLiteral("CurCheck(") + value.text + u')'
                                        : value.scaled();
}

ScaledCurrencyWalk::Scope ScaledCurrencyWalk::tableScope(const QString& table) const {
    // A scope holding just one table, for the column names of INSERT and UPDATE; an unknown table
    // throws.
    Scope scope(schema_, nullptr);
    if (!scope.addTable(table, QString())) {
        throw NotUnderstood();
    }
    return scope;
}

QString ScaledCurrencyWalk::insert() {
    // Without a column list the values meet the schema's columns in their order; a list replaces
    // them, and values are then matched by position. More values than columns throws.
    QString out = take();
    expectWord(u"into");
    QString table;
    out += QStringLiteral(" INTO ") + dottedName(nullptr, &table);
    const Scope scope = tableScope(table);
    // scope_ points at a local scope only while this statement is read and is cleared before
    // returning.
    scope_ = &scope;
    QStringList columns = schema_.columns(table);
    if (atSymbol(u"(")) {
        ++pos_;
        columns.clear();
        QStringList names;
        do {
            QString name;
            names << dottedName(nullptr, &name);
            columns << name;
        } while (atSymbol(u",") && ++pos_);
        expectSymbol(u")");
        out += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + u')';
    }
    expectWord(u"values");
    expectSymbol(u"(");
    out += QStringLiteral(" VALUES (");
    int index = 0;
    do {
        // Each value is converted for its target column by valueFor, so an amount sent to a number
        // column is written plainly and a number sent to an amount column is scaled.
        const ScaledExpr written = value(expression());
        if (index >= columns.size()) {
            throw NotUnderstood();
        }
        out += (index == 0 ? QString() : QStringLiteral(", ")) +
               valueFor(table, columns[index], written);
        ++index;
    } while (atSymbol(u",") && ++pos_);
    expectSymbol(u")");
    scope_ = nullptr;
    return out + u')';
}

QString ScaledCurrencyWalk::update() {
    // Each SET pair writes its value through valueFor using the target column's schema type; the
    // WHERE condition is read against the same table scope.
    QString out = take();
    QString table;
    out += u' ' + dottedName(nullptr, &table);
    const Scope scope = tableScope(table);
    scope_ = &scope;
    expectWord(u"set");
    out += QStringLiteral(" SET ");
    QString separator;
    do {
        QString column;
        out += separator + dottedName(nullptr, &column);
        separator = QStringLiteral(", ");
        expectSymbol(u"=");
        out += QStringLiteral(" = ") + valueFor(table, column, value(expression()));
    } while (atSymbol(u",") && ++pos_);
    if (atWord(u"where")) {
        ++pos_;
        out += QStringLiteral(" WHERE ") + expression().text;
    }
    scope_ = nullptr;
    return out;
}

QString ScaledCurrencyWalk::remove() {
    // Takes DELETE with an optional "*"; the FROM list builds its own scope, which scope_ then
    // points at for the WHERE.
    QString out = take();
    if (atSymbol(u"*")) {
        out += u' ' + take();
    }
    expectWord(u"from");
    Scope scope(schema_, nullptr);
    out += QStringLiteral(" FROM ") + fromList(scope);
    scope_ = &scope;
    if (atWord(u"where")) {
        ++pos_;
        out += QStringLiteral(" WHERE ") + expression().text;
    }
    scope_ = nullptr;
    return out;
}

// The lowest rank of the expression chain: OR, then AND, NOT, comparison, & , + and -, then * and
// /, sign, primary. Each rank calls the next for its operands.
ScaledExpr ScaledCurrencyWalk::expression() {
    const size_t start = pos_;
    ScaledExpr left = conjunction();
    while (atWord(u"or")) {
        ++pos_;
        // Each OR rebuilds the whole condition with its span starting at the first operand.
        left = condition(start, left.text + QStringLiteral(" OR ") + conjunction().text);
    }
    return left;
}

ScaledExpr ScaledCurrencyWalk::conjunction() {
    const size_t start = pos_;
    ScaledExpr left = negation();
    while (atWord(u"and")) {
        ++pos_;
        left = condition(start, left.text + QStringLiteral(" AND ") + negation().text);
    }
    return left;
}

ScaledExpr ScaledCurrencyWalk::negation() {
    const size_t start = pos_;
    if (atWord(u"not")) {
        ++pos_;
        // NOT recurses into itself, so NOT NOT a is read as two negations.
        return condition(start, QStringLiteral("NOT ") + negation().text);
    }
    return comparison();
}

// Loops so that comparisons can follow one another; each result becomes the left side of the next.
ScaledExpr ScaledCurrencyWalk::comparison() {
    const size_t start = pos_;
    ScaledExpr left = concatenation();
    while (true) {
        static const QStringView operators[] = {u"=",  u"==", u"<",  u">",
                                                u"<=", u">=", u"<>", u"!="};
        bool compared = false;
        for (QStringView op : operators) {
            if (atSymbol(op)) {
                ++pos_;
                // Both sides pass through value(), so a condition is met as the engine's number,
                // and comparable() writes them both in ten-thousandths or both plainly.
                const QStringList texts =
                    ScaledExpr::comparable({value(left), value(concatenation())});
                left = condition(start, texts[0] + u' ' + op.toString() + u' ' + texts[1]);
                compared = true;
                break;
            }
        }
        if (compared) {
            continue;
        }
        if (atWord(u"is")) {
            ++pos_;
            // checked() is applied first, so a sum that may have overflowed is checked before it
            // is tested for Null.
            QString text = left.checked() + QStringLiteral(" IS ");
            if (atWord(u"not")) {
                ++pos_;
                text += QStringLiteral("NOT ");
            }
            expectWord(u"null");
            left = condition(start, text + QStringLiteral("NULL"));
            continue;
        }
        // NOT is consumed here only when BETWEEN, LIKE or IN follows it; otherwise it is left
        // alone.
        const bool negated =
            atWord(u"not") && (atWord(u"between", 1) || atWord(u"like", 1) || atWord(u"in", 1));
        const QString no = negated ? QStringLiteral(" NOT") : QString();
        pos_ += negated ? 1 : 0;
        if (atWord(u"between")) {
            ++pos_;
            // The bounds are read at the concatenation rank, so the AND between them is not taken
            // for a conjunction.
            const ScaledExpr low = value(concatenation());
            expectWord(u"and");
            const QStringList texts =
                ScaledExpr::comparable({value(left), low, value(concatenation())});
            left = condition(start, texts[0] + no + QStringLiteral(" BETWEEN ") + texts[1] +
                                        QStringLiteral(" AND ") + texts[2]);
        } else if (atWord(u"like")) {
            left = value(left);
            // The spans stop before a NOT, so Matched and the text step cover only the tested
            // value; Pattern covers the tokens after LIKE.
            noteText(left, start, pos_ - (negated ? 1 : 0));
            steps.push_back({AmountStep::Matched, start, pos_ - (negated ? 1 : 0)});
            const size_t patternStart = ++pos_;
            const ScaledExpr pattern = value(concatenation());
            noteText(pattern, patternStart, pos_);
            steps.push_back({AmountStep::Pattern, patternStart, pos_});
            left = condition(start,
                             left.textual() + no + QStringLiteral(" LIKE ") + pattern.textual());
        } else if (atWord(u"in")) {
            // As for LIKE, the left span stops before a NOT.
            const size_t leftEnd = pos_ - (negated ? 1 : 0);
            ++pos_;
            const QString list = inList(left, {start, leftEnd});
            left = condition(start, left.text + no + QStringLiteral(" IN ") + list);
        } else if (negated) {
            throw NotUnderstood();
        } else {
            return left;
        }
    }
}

// The "(...)" after IN, its values compared with the left side.
QString ScaledCurrencyWalk::inList(ScaledExpr& left, std::pair<size_t, size_t> leftSpan) {
    // A subquery's first column and the left side must be both amounts or both not, else the walk
    // throws; a literal list is compared like a comparison, with each value's span recorded.
    expectSymbol(u"(");
    if (atWord(u"select")) {
        const Query query = this->query(scope_);
        expectSymbol(u")");
        const bool currencyRight =
            !query.columns.empty() && query.columns[0].kind == Kind::Currency;
        if ((left.kind == Kind::Currency) != currencyRight) {
            throw NotUnderstood();
        }
        left.text = left.checked();
        return u'(' + query.text + u')';
    }
    std::vector<ScaledExpr> group{left};
    std::vector<std::pair<size_t, size_t>> spans{leftSpan};
    do {
        const size_t at = pos_;
        group.push_back(expression());
        spans.emplace_back(at, pos_);
    } while (atSymbol(u",") && ++pos_);
    expectSymbol(u")");
    // values that do not all meet an amount exactly are compared as real numbers
    const bool real = std::any_of(group.begin(), group.end(),
                                  [](const ScaledExpr& e) { return e.kind == Kind::Currency; }) &&
                      !std::all_of(group.begin(), group.end(),
                                   [](const ScaledExpr& e) { return e.exactWithCurrency(); });
    for (size_t i = 0; real && i < group.size(); ++i) {
        noteReal(group[i], spans[i].first, spans[i].second);
    }
    QStringList texts = ScaledExpr::comparable(group);
    // comparable() returns the texts in the group's order, so the first belongs to the left side
    // and the rest form the list.
    left.text = texts.takeFirst();
    return u'(' + texts.join(QStringLiteral(", ")) + u')';
}

// Texts joined by "&", which binds more loosely than + and -: a Null side gives the other
// side's text.
ScaledExpr ScaledCurrencyWalk::concatenation() {
    const size_t start = pos_;
    ScaledExpr left = sum();
    while (atSymbol(u"&")) {
        left = value(left);
        noteText(left, start, pos_);
        // mark is the position of the "&" token, recorded as the JoinMark step.
        const size_t mark = pos_++;
        const ScaledExpr right = value(sum());
        noteText(right, mark + 1, pos_);
        steps.push_back({AmountStep::JoinMark, mark, mark + 1});
        steps.push_back({AmountStep::Joined, start, pos_});
        // A side that is never Null lets the engine join them itself, the other side's Null
        // taken as an empty text: the keys of every row of the month's sums are joined so.
        const auto neverNull = [](const ScaledExpr& side) {
            return side.literal != ScaledExpr::None || side.joinedWithValue;
        };
        const auto orEmpty = [&neverNull](const ScaledExpr& side) {
            return neverNull(side)
                       ? side.textual()
                       : QStringLiteral("coalesce(") + side.textual() + QStringLiteral(", '')");
        };
        // Example: Name & ' x' has a literal side, so it becomes (coalesce(Name, '') || ' x') and
        // is marked joinedWithValue, which lets a further & also use ||. Two sides that may both
        // be Null go through JetConcat.
        if (neverNull(left) || neverNull(right)) {
            left = {u'(' + orEmpty(left) + QStringLiteral(" || ") + orEmpty(right) + u')',
                    Kind::Text};
            left.joinedWithValue = true;
        } else {
            left = {QStringLiteral("JetConcat(") + left.textual() + QStringLiteral(", ") +
                        right.textual() + u')',
                    Kind::Text};
        }
    }
    return left;
}

// A value between those tokens read as text: an amount as its own text, a number or a
// date as the original engine writes it.
void ScaledCurrencyWalk::noteText(const ScaledExpr& value, size_t begin, size_t end) {
    // An amount records a Text step; another value records Shown only when shownAsText() says it
    // is written as the engine writes it.
    if (value.kind == Kind::Currency) {
        steps.push_back({AmountStep::Text, begin, end});
    } else if (value.shownAsText()) {
        steps.push_back({AmountStep::Shown, begin, end});
    }
}

// A value between those tokens met as a real number: an amount, or a written decimal,
// which the original reads as a Double.
void ScaledCurrencyWalk::noteReal(const ScaledExpr& value, size_t begin, size_t end) {
    // A whole-number literal records nothing, since only an amount or a written decimal is flagged
    // here.
    if (value.kind == Kind::Currency ||
        (value.literal == ScaledExpr::Number && value.kind == Kind::Double)) {
        steps.push_back({AmountStep::Real, begin, end});
    }
}

// Handles + and - and the || join. A || join is built directly from both sides' textual(), with no
// Null handling.
ScaledExpr ScaledCurrencyWalk::sum() {
    const size_t start = pos_;
    ScaledExpr left = product();
    while (atSymbol(u"+") || atSymbol(u"-") || atSymbol(u"||")) {
        left = value(left);
        const size_t mark = pos_;
        const QString op = take();
        const ScaledExpr right = value(product());
        if (op == u"||") {
            left = {left.textual() + u' ' + op + u' ' + right.textual(), Kind::Text};
            continue;
        }
        const bool currency = left.kind == Kind::Currency || right.kind == Kind::Currency;
        // Example: Cost + 1, where 1 meets an amount exactly, gives Cost's text plus 1 in
        // ten-thousandths, an unchecked amount with a Checked step; Cost + x where x does not meet
        // it exactly gives both as numbers and a Double, or a Date when a side is a date.
        if (currency && left.exactWithCurrency() && right.exactWithCurrency()) {
            // a sum beyond the whole numbers stays a real number up to its check
            const auto operand = [](const ScaledExpr& e) {
                return e.kind == Kind::Currency ? e.text : e.scaled();
            };
            left = {operand(left) + u' ' + op + u' ' + operand(right), Kind::Currency,
                    ScaledExpr::None, true};
            steps.push_back({AmountStep::Checked, start, pos_});
        } else if (currency) {
            const bool date = left.kind == Kind::Date || right.kind == Kind::Date;
            left = {left.numeric() + u' ' + op + u' ' + right.numeric(),
                    date ? Kind::Date : Kind::Double};
        } else {
            noteReal(left, start, mark);
            noteReal(right, mark + 1, pos_);
            Kind kind = ScaledExpr::arithmeticKind(left.kind, right.kind);
            // Without amounts, a date minus a date gives a Double and a date plus or minus a
            // number stays a Date; a number plus a date takes arithmeticKind.
            if (left.kind == Kind::Date) {
                kind = right.kind == Kind::Date ? Kind::Double : Kind::Date;
            }
            left = {left.text + u' ' + op + u' ' + right.text, kind};
        }
    }
    return left;
}

ScaledExpr ScaledCurrencyWalk::product() {
    const size_t start = pos_;
    ScaledExpr left = unary();
    while (atSymbol(u"*") || atSymbol(u"/") || atSymbol(u"%") || atSymbol(u"\\") ||
           atWord(u"mod")) {
        left = value(left);
        const size_t mark = pos_;
        const QString op = take();
        const ScaledExpr right = value(unary());
        const bool leftCurrency = left.kind == Kind::Currency;
        const bool rightCurrency = right.kind == Kind::Currency;
        if (op == u"*" && (leftCurrency || rightCurrency)) {
            const ScaledExpr& amount = leftCurrency ? left : right;
            const ScaledExpr& other = leftCurrency ? right : left;
            // A second amount, a Null or a whole-number literal that is an exact amount goes
            // through CurMul with a Rounded step; a whole-number column multiplies the
            // ten-thousandths directly, so the result stays an amount but needs a Checked step;
            // anything else is a real product.
            if (other.kind == Kind::Currency || other.kind == Kind::Null ||
                (other.literal == ScaledExpr::Number && other.kind == Kind::Integer &&
                 other.isExactAmount())) {
                // CurMul refuses a factor that left the whole numbers
                const QString factor = other.kind == Kind::Currency ? other.text : other.scaled();
                left = {
                    QStringLiteral("CurMul(") + amount.text + QStringLiteral(", ") + factor + u')',
                    Kind::Currency};
                steps.push_back({AmountStep::Rounded, start, pos_});
            } else if (other.kind == Kind::Integer && other.literal == ScaledExpr::None) {
                left = {amount.text + QStringLiteral(" * ") + other.text, Kind::Currency,
                        ScaledExpr::None, true};
                steps.push_back({AmountStep::Checked, start, pos_});
            } else {
                noteReal(left, start, mark);
                noteReal(right, mark + 1, pos_);
                left = {left.plain() + QStringLiteral(" * ") + right.plain(), Kind::Double};
            }
        } else if (op == u"/" && leftCurrency && rightCurrency) {
            // The scales cancel in a quotient of two amounts: 2.5 divided by 2 is 25000 / 20000,
            // which gives 1.25 either way.
            left = {left.checked() + QStringLiteral(" / ") + right.checked(), Kind::Double};
        } else if (op == u"/") {
            left = {left.plain() + QStringLiteral(" / ") + right.plain(), Kind::Double};
        } else if (op == u"*") {
            noteReal(left, start, mark);
            noteReal(right, mark + 1, pos_);
            left = {left.text + QStringLiteral(" * ") + right.text,
                    ScaledExpr::arithmeticKind(left.kind, right.kind)};
        } else {
            left = {left.plain() + u' ' + op + u' ' + right.plain(), Kind::Unknown};
        }
    }
    return left;
}

ScaledExpr ScaledCurrencyWalk::unary() {
    if (atSymbol(u"-") || atSymbol(u"+")) {
        const size_t start = pos_;
        const QString op = take();
        ScaledExpr operand = value(unary());
        // A sign before an unsigned number literal is folded into the literal, so -5 stays a
        // literal for later tests such as isExactAmount; a number already written with "-" is not
        // folded again.
        if (operand.literal == ScaledExpr::Number && !operand.text.startsWith(u'-')) {
            operand.text = op == u"-" ? u'-' + operand.text : operand.text;
            return operand;
        }
        // the negative of the least amount is beyond the range
        const bool negated = op == u"-" && operand.kind == Kind::Currency;
        if (negated) {
            steps.push_back({AmountStep::Checked, start, pos_});
        }
        // The flag is carried over from the operand, so -(a + b) still needs its check.
        return {op + u' ' + operand.text, operand.kind, ScaledExpr::None,
                operand.unchecked || negated};
    }
    return primary();
}

ScaledExpr ScaledCurrencyWalk::primary() {
    const SqlToken* token = peek();
    if (!token) {
        throw NotUnderstood();
    }
    // A literal consumes exactly its one token.
    if (std::optional<ScaledExpr> literal = ScaledExpr::literalOf(*token)) {
        ++pos_;
        return *literal;
    }
    if (token->isSymbol(u"(")) {
        ++pos_;
        ScaledExpr inner;
        if (atWord(u"select")) {
            const Query query = this->query(scope_);
            // A subquery used as a value must give exactly one column, whose kind becomes the
            // value's.
            if (query.columns.size() != 1) {
                throw NotUnderstood();
            }
            inner = {query.text, query.columns[0].kind};
        } else {
            inner = expression();
        }
        expectSymbol(u")");
        inner.text = u'(' + inner.text + u')';
        // The literal mark is cleared, so a parenthesized number is not folded by a sign or taken
        // as a literal factor.
        inner.literal = ScaledExpr::None;
        return inner;
    }
    if (token->isWord(u"true") || token->isWord(u"false")) {
        ++pos_;
        return {token->text, Kind::Bool};
    }
    if (token->isWord(u"exists") && atSymbol(u"(", 1) && atWord(u"select", 2)) {
        const size_t start = pos_;
        pos_ += 2;
        const Query query = this->query(scope_);
        expectSymbol(u")");
        // EXISTS is a condition whose span runs from the EXISTS token through the closing
        // parenthesis.
        return condition(start, token->text + QStringLiteral(" (") + query.text + u')');
    }
    if (!atName()) {
        throw NotUnderstood();
    }
    // A name directly followed by "(" is a function call; otherwise it is a column.
    if (atSymbol(u"(", 1)) {
        return call();
    }
    QString qualifier;
    QString name;
    const QString text = dottedName(&qualifier, &name);
    return column(qualifier, name, text);
}

ScaledExpr ScaledCurrencyWalk::call() {
    const size_t start = pos_;
    const QString name = take();
    // primary() has already seen "(" after the name, so it is skipped without a check.
    ++pos_;  // "("
    const QString lower = asciiLower(name);
    // COUNT gives a whole number whatever it counts; its argument is checked so an overflowed sum
    // is not counted as a value.
    if (lower == u"count") {
        QString inner;
        if (atSymbol(u"*")) {
            inner = take();
        } else {
            if (atWord(u"distinct")) {
                inner = take() + u' ';
            }
            inner += expression().checked();
        }
        expectSymbol(u")");
        return {name + u'(' + inner + u')', Kind::Integer};
    }
    std::vector<ScaledExpr> args;
    // the first token of each argument and the one after its last
    std::vector<std::pair<size_t, size_t>> spans;
    if (!atSymbol(u")")) {
        do {
            const size_t at = pos_;
            args.push_back(expression());
            spans.emplace_back(at, pos_);
        } while (atSymbol(u",") && ++pos_);
    }
    expectSymbol(u")");
    bool anyCurrency = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // IIf's first argument stays a condition rather than becoming -1, since its truth is read
        // directly; every other argument passes through value().
        if (lower != u"iif" || i != 0) {
            args[i] = value(args[i]);
        }
        anyCurrency = anyCurrency || args[i].kind == Kind::Currency;
    }
    // Round, Format and the text functions are tried first; the aggregates and IIf are handled
    // only when amountCall gives nothing.
    if (std::optional<ScaledExpr> known = amountCall(name, lower, args, spans)) {
        return *known;
    }
    if (args.size() == 1) {
        const ScaledExpr& arg = args[0];
        const bool currency = arg.kind == Kind::Currency;
        if (lower == u"sum") {
            // a sum beyond the range comes back as a real number, checked where it is read
            const Kind kind = currency || arg.kind == Kind::Integer ? arg.kind
                              : ScaledExpr::isNumeric(arg.kind)     ? Kind::Double
                                                                    : Kind::Unknown;
            if (currency) {
                steps.push_back({AmountStep::Checked, start, pos_});
            }
            return {name + u'(' + arg.text + u')', kind, ScaledExpr::None, currency};
        }
        if (lower == u"avg") {
            if (currency) {
                // The span start + 2 to pos_ - 1 covers just the argument: the name is at start,
                // "(" at start + 1 and ")" at pos_ - 1.
                steps.push_back({AmountStep::Averaged, start + 2, pos_ - 1});
            }
            return currency ? ScaledExpr{QStringLiteral("CurAvg(") + arg.checked() + u')',
                                         Kind::Currency}
                            : ScaledExpr{name + u'(' + arg.text + u')', Kind::Double};
        }
        if (lower == u"max" || lower == u"min" || lower == u"first" || lower == u"last") {
            // These pick one of the values as it stands, so the kind of the argument is kept.
            return {name + u'(' + arg.checked() + u')', arg.kind};
        }
        if (lower == u"abs") {
            // the engine's own refuses the least amount with a message of its own
            if (currency) {
                steps.push_back({AmountStep::Checked, start, pos_});
            }
            return currency ? ScaledExpr{QStringLiteral("CurAbs(") + arg.text + u')', arg.kind}
                            : ScaledExpr{name + u'(' + arg.text + u')',
                                         ScaledExpr::isNumeric(arg.kind) ? arg.kind : Kind::Double};
        }
    }
    if (lower == u"iif") {
        // a condition that is a plain value is read as a truth by the file, never by the
        // server; IIf takes three values
        if (args.size() != 3 ||
            (familyOf(args[0].kind) != Family::Any && args[0].kind != Kind::Bool) ||
            !choosable(args[1].kind, args[2].kind)) {
            throw NotUnderstood();
        }
        const ScaledExpr result =
            choice(name + u'(' + args[0].text + QStringLiteral(", "), {args[1], args[2]});
        noteChoice(start, result, args, spans);
        return result;
    }
    // a function not known here would meet the amount as a real number
    if (anyCurrency) {
        // Any other call is written with its arguments plain and gives a value of unknown kind.
        throw NotUnderstood();
    }
    QStringList texts;
    for (const ScaledExpr& arg : args) {
        texts << arg.plain();
    }
    return {name + u'(' + texts.join(QStringLiteral(", ")) + u')', Kind::Unknown};
}

// Round, Format and the text functions with the original engine's meaning for an amount:
// rounded exactly, or read as the amount's own text. Nothing for any other call. The
// spans are the tokens of the arguments; the call's name is two tokens before the first.
std::optional<ScaledExpr> ScaledCurrencyWalk::amountCall(
    const QString& name, const QString& lower, const std::vector<ScaledExpr>& args,
    const std::vector<std::pair<size_t, size_t>>& spans) {
    if (args.empty()) {
        return std::nullopt;
    }
    const ScaledExpr& first = args[0];
    if (lower == u"round" && args.size() <= 2) {
        // Without a second argument the rounding is to zero places.
        const QString places = args.size() == 2 ? args[1].plain() : QStringLiteral("0");
        if (first.kind == Kind::Currency) {
            // The Kept span runs from the name token, two before the first argument, through the
            // closing parenthesis.
            steps.push_back({AmountStep::Kept, spans.front().first - 2, pos_});
            return ScaledExpr{QStringLiteral("CurRound(") + first.checked() + QStringLiteral(", ") +
                                  places + u')',
                              Kind::Currency};
        }
        // Example: Round(2.345, 2) with 2.345 an exact amount becomes CurRound of 2.345 in
        // ten-thousandths, divided back by 10000.0, so the result remains a real number.
        if (first.literal == ScaledExpr::Number && first.kind == Kind::Double &&
            first.isExactAmount()) {
            // a real number written with few decimals is rounded on its written value; a
            // whole number stays whole
            return ScaledExpr{QStringLiteral("(CurRound(") + first.scaled() + QStringLiteral(", ") +
                                  places + QStringLiteral(") / 10000.0)"),
                              first.kind};
        }
        return std::nullopt;
    }
    // Format is taken here only for a date or an amount as its first argument; any other first
    // argument falls through to the plain call.
    if (lower == u"format" && args.size() == 2 && first.kind == Kind::Date) {
        return ScaledExpr{QStringLiteral("JetDateFormat(") + first.text + QStringLiteral(", ") +
                              args[1].textual() + u')',
                          Kind::Text};
    }
    if (lower == u"format" && args.size() == 2 && first.kind == Kind::Currency) {
        return ScaledExpr{QStringLiteral("CurFormat(") + first.checked() + QStringLiteral(", ") +
                              args[1].textual() + u')',
                          Kind::Text};
    }
    // Every argument of these is read as text and records a Text or Shown step; InStr gives a
    // position as a whole number, the others a text.
    static const QStringView textFunctions[] = {u"trim", u"ltrim", u"rtrim", u"replace", u"instr"};
    for (QStringView function : textFunctions) {
        if (lower == function) {
            QStringList texts;
            for (size_t i = 0; i < args.size(); ++i) {
                texts << args[i].textual();
                noteText(args[i], spans[i].first, spans[i].second);
            }
            return ScaledExpr{name + u'(' + texts.join(QStringLiteral(", ")) + u')',
                              lower == u"instr" ? Kind::Integer : Kind::Text};
        }
    }
    return std::nullopt;
}

// A call that gives one of its values as it is: an amount when one is and the others
// meet it exactly, else a plain number.
ScaledExpr ScaledCurrencyWalk::choice(const QString& head, const std::vector<ScaledExpr>& args) {
    // The kind is merged from Null, so Null values do not change it. Examples: an amount and an
    // exact literal give both in ten-thousandths and an amount; an amount and a text give both as
    // text; an amount and an inexact value give both plainly and a Double.
    bool currency = false;
    bool exact = true;
    Kind kind = Kind::Null;
    for (const ScaledExpr& arg : args) {
        currency = currency || arg.kind == Kind::Currency;
        exact = exact && arg.exactWithCurrency();
        kind = commonKind(kind, arg.kind);
    }
    // beside a text an amount is given as its own text
    const bool text = currency && std::any_of(args.begin(), args.end(), [](const ScaledExpr& e) {
                          return e.kind == Kind::Text;
                      });
    QStringList texts;
    for (const ScaledExpr& arg : args) {
        texts << (!currency ? arg.text : text ? arg.textual() : exact ? arg.scaled() : arg.plain());
    }
    if (currency) {
        kind = text ? Kind::Text : exact ? Kind::Currency : Kind::Double;
    }
    return {head + texts.join(QStringLiteral(", ")) + u')', kind};
}

// An IIf that gives an amount, or an amount's text beside a text: the amount it gives, or
// its amounts' texts, as the file gives them.
void ScaledCurrencyWalk::noteChoice(size_t name, const ScaledExpr& result,
                                    const std::vector<ScaledExpr>& args,
                                    const std::vector<std::pair<size_t, size_t>>& spans) {
    // The values start at index 1, since index 0 is the condition. A text result records a Text
    // step for each amount value; an amount result records one Chosen step from the name through
    // the ")"; a Double result records nothing.
    const bool currency = std::any_of(args.begin() + 1, args.end(),
                                      [](const ScaledExpr& e) { return e.kind == Kind::Currency; });
    const bool text = result.kind == Kind::Text;
    if (!currency || (!text && result.kind != Kind::Currency)) {
        return;
    }
    for (size_t i = 1; text && i < args.size(); ++i) {
        if (args[i].kind == Kind::Currency) {
            steps.push_back({AmountStep::Text, spans[i].first, spans[i].second});
        }
    }
    if (!text) {
        steps.push_back({AmountStep::Chosen, name, pos_});
    }
}

}  // namespace jet
