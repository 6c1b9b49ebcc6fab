#include "ServerAmountSteps.h"

#include <map>

namespace jet {

namespace {

// Whether the step is a whole item that the outer select reads.
bool isRead(const AmountStep& step, const std::vector<AmountStep>& steps) {
    for (const AmountStep& read : steps) {
        if (read.kind == AmountStep::Read && read.begin == step.begin && read.end == step.end) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString withServerAmountSteps(QStringView jetSql, const std::vector<AmountStep>& steps) {
    if (steps.empty()) {
        return jetSql.toString();
    }
    // At one place a step that ends there closes before one that starts there opens; of
    // steps that start at one place the outer one (given later) opens first.
    std::map<size_t, QString> opens;
    std::map<size_t, QString> closes;
    std::map<size_t, size_t> skips;
    // A whole item that is read is left to the reading's check, so that the rows before
    // one beyond the range come first, as on the file; the groups and the order are
    // written as the items are, so that the server matches them.
    for (const AmountStep& step : steps) {
        switch (step.kind) {
            case AmountStep::Checked:
                if (!isRead(step, steps)) {
                    opens[step.begin].prepend(QStringLiteral("jet_functions.amount_checked("));
                    closes[step.end] += u')';
                }
                break;
            case AmountStep::Rounded:
                if (isRead(step, steps)) {
                    opens[step.begin].prepend(QStringLiteral("jet_functions.amount_half_even("));
                    closes[step.end] += u')';
                } else {
                    opens[step.begin].prepend(QStringLiteral(
                        "jet_functions.amount_checked(jet_functions.amount_half_even("));
                    closes[step.end] += QStringLiteral("))");
                }
                break;
            case AmountStep::Averaged:
                opens[step.begin].prepend(u'(');
                closes[step.end] += QStringLiteral(")::numeric(38,20)");
                break;
            case AmountStep::Truth:
                opens[step.begin].prepend(QStringLiteral("jet_functions.jet_truth("));
                closes[step.end] += u')';
                break;
            case AmountStep::Text:
                opens[step.begin].prepend(QStringLiteral("jet_functions.amount_text("));
                closes[step.end] += u')';
                break;
            case AmountStep::Joined:
                opens[step.begin].prepend(QStringLiteral("jet_functions.jet_concat(("));
                closes[step.end] += QStringLiteral(")::text)");
                break;
            case AmountStep::JoinMark:
                // the "&" itself is left out
                closes[step.begin] += QStringLiteral(")::text, (");
                skips[step.begin] = step.end;
                break;
            case AmountStep::Chosen:
                // of the type of an amount column, so that it is read as an amount; an
                // average in it is rounded half to even first
                opens[step.begin].prepend(
                    QStringLiteral("jet_functions.amount_half_even(jet_functions."));
                closes[step.end] += QStringLiteral(")::numeric(19,4)");
                break;
            case AmountStep::Kept:
                // of the type of an amount column, so that it is read as an amount
                opens[step.begin].prepend(u'(');
                closes[step.end] += QStringLiteral(")::numeric(19,4)");
                break;
            case AmountStep::Shown:
                opens[step.begin].prepend(QStringLiteral("jet_functions.jet_text("));
                closes[step.end] += u')';
                break;
            case AmountStep::Matched:
                opens[step.begin].prepend(QStringLiteral("lower(("));
                closes[step.end] += QStringLiteral(")::text)");
                break;
            case AmountStep::Pattern:
                opens[step.begin].prepend(QStringLiteral("jet_functions.jet_like_pattern(("));
                closes[step.end] += QStringLiteral(")::text)");
                break;
            case AmountStep::Real:
                opens[step.begin].prepend(QStringLiteral("(("));
                closes[step.end] += QStringLiteral(")::float8)");
                break;
            case AmountStep::Read:
                break;
        }
    }
    QString out;
    out.reserve(jetSql.size() + static_cast<qsizetype>(steps.size()) * 24);
    size_t done = 0;
    auto open = opens.begin();
    auto close = closes.begin();
    while (open != opens.end() || close != closes.end()) {
        const size_t at =
            close != closes.end() && (open == opens.end() || close->first <= open->first)
                ? close->first
                : open->first;
        out += jetSql.mid(static_cast<qsizetype>(done), static_cast<qsizetype>(at - done));
        done = at;
        if (close != closes.end() && close->first == at) {
            out += (close++)->second;
        }
        if (const auto skip = skips.find(at); skip != skips.end()) {
            done = skip->second;
        }
        if (open != opens.end() && open->first == at) {
            out += (open++)->second;
        }
    }
    out += jetSql.mid(static_cast<qsizetype>(done));
    return out;
}

}  // namespace jet
