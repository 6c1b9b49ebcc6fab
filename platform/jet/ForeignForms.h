#pragma once

#include <vector>

#include "SqlLexer.h"

namespace jet {

// Whether a statement (its tokens without blanks) uses a form of the engines' own SQL that
// Jet SQL has not: an operator such as "==", "||" or "%", a word such as CASE, CAST or
// LIMIT, a function of the engines' own such as substr or coalesce, or Max and Min of more
// than one value. Such a statement is refused on both back ends, never run with another
// engine's meaning.
bool hasForeignForm(const std::vector<SqlToken>& tokens);

}  // namespace jet
