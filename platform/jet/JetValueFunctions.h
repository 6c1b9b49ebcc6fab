#pragma once

struct sqlite3;

namespace jet {

// Registers the functions that give values as the original engine does, whether or not a
// statement names an amount:
//   round(x), round(x, n): halves to the even neighbour on x's fifteen significant
//   digits; a whole number stays a whole number; fewer than no places are refused.
//   like(pattern, x), the engine's LIKE: the original's wildcards (* ? # [list] [!list]),
//   letters of any case alike; % and _ are plain characters.
//   JetText(x): x as the original writes a number joined to a text ("2", "0.1", "1E+20").
//   JetDateText(x): a day serial as the original writes a date ("2024/09/06").
//   format(x, pattern): the runtime's Format of a number or a text.
//   JetDateFormat(x, pattern): the runtime's Format of a date given as its day serial.
// Returns an engine result code (SQLITE_OK when all are registered).
int registerJetValueFunctions(sqlite3* db);

}  // namespace jet
