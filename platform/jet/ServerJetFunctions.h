#pragma once

namespace jet {

// The statements that make the functions by which the server computes the original
// engine's Round, its text of a number or a date joined by "&", and its LIKE patterns, as
// the file does:
//   pg_temp.jet_round(x, n): halves to the even neighbour (a real number on its fifteen
//       significant digits), a whole number left whole, fewer than no places refused.
//   pg_temp.jet_text(x): a number as "2", "0.3" or "1E+20", a date as "2024/09/06".
//   pg_temp.jet_like_pattern(p): a LIKE pattern with the original's wildcards (* ? #
//       [list] [!list]) as a SIMILAR TO pattern of lower-case letters; pg_temp.jet_listed(c)
//       is one character of it, escaped where SIMILAR TO would read it as a sign.
const char* serverJetFunctions();

}  // namespace jet
