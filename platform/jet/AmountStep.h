#pragma once

#include <cstddef>

namespace jet {

// A place where the file's rewriting computes an amount that it checks for the currency
// range or rounds, or gives a value as the original engine does, so that another engine
// does the same there.
struct AmountStep {
    enum Kind {
        Checked,   // a sum, difference, negation, Sum or Abs of amounts: beyond the range
                   // it is the overflow
        Rounded,   // a product of amounts: rounded half to even to four decimals, checked
        Averaged,  // the argument of an Avg of amounts: averaged exactly, rounded once
        Read,      // a whole item of the outer select's columns, groups or order: a step
                   // there is checked as the value is read, row by row
        Truth,     // a condition read as a value: -1 when it holds, 0 when not
        Text,      // an amount read as its own text, as "12.5"
        Joined,    // texts joined by "&": a Null side gives the other side's text
        JoinMark,  // the "&" of a join, between its two sides
        Chosen,    // an IIf that gives an amount
        Kept,      // a Round of an amount, which gives an amount
        Shown,     // a number or a date that is no amount read as text, as "2" for 2.0
        Matched,   // the value a LIKE tests, as text in lower case
        Pattern,   // the pattern of a LIKE, with the original's wildcards
        Real,      // an amount or a written decimal met as a real number, as 1 - 0.7
    } kind;
    // The step's first position and the one after its last: tokens of the walk, or
    // characters of the statement once it is given out.
    size_t begin;
    size_t end;
};

}  // namespace jet
