#include "frame/engine/input_checks.h"

#include "frame/engine/status.h"
#include "frame/printer.h"
#include "frame/vocabulary/names.h"
#include "zebexp/container.h"
#include "zebexp/variables.h"

#include <cmath>
#include <cstdio>

namespace tolvane::engine {

namespace {

// Within this of one a sum of fractions is one, and within this relative difference a sum agrees
// with a solved value: rounding of values typed with six digits.
constexpr double kSumTolerance = 1e-6;
// Fractions summing to less are refused even where the rows normalise them: the stream's rows
// divide them by their sum or by this, whichever is larger, and would not take them divided by
// their sum; elsewhere so small a sum is a slip of the decimal point.
constexpr double kNormalisationFloor = 0.01;

std::string Number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", x);
    return text;
}

// The values the user gives: all of them but, for a check of the solved state, the last.
size_t GivenCount(const InputCheck& c) {
    return c.kind == InputCheck::Kind::SumAgrees ? c.values.size() - 1 : c.values.size();
}

bool AllGiven(const InputCheck& c) {
    for (size_t k = 0; k < GivenCount(c); ++k)
        if (!Given(*c.values[k])) return false;
    return true;
}

// "Z(A) = 0.6, Z(B) = 0.6".
std::string Listed(const InputCheck& c) {
    std::string out;
    for (size_t k = 0; k < GivenCount(c); ++k)
        out += (k ? ", " : "") + c.names[k] + " = " + Number(c.values[k]->fv());
    return out;
}

void Print(int severity, const RK_ModelType& model, const std::string& text) {
    TxPrint(severity, "%s: %s", ObjectName(model).c_str(), text.c_str());
}

int Refuse(const RK_ModelType& model, const std::string& text) {
    Print(-1, model, text);
    return kEngineInputRefused;
}

// The first negative value, or 0 when none is.
int Negative(const RK_ModelType& model, const InputCheck& c) {
    for (size_t k = 0; k < c.values.size(); ++k)
        if (c.values[k]->fv() < 0)
            return Refuse(model, "the fixed " + c.names[k] + " = " + Number(c.values[k]->fv()) +
                                     " is negative" + (c.why.empty() ? "" : " (" + c.why + ")"));
    return 0;
}

// 0, or kEngineInputRefused once the refusal is printed.
int Fractions(const RK_ModelType& model, InputCheck& c, bool flows) {
    double sum = 0;
    bool allZero = true;
    for (const RK_VarParam* v : c.values) {
        sum += v->fv();
        allZero = allZero && v->fv() == 0;
    }
    if (allZero) {
        return Refuse(model, std::string("the fixed ") + (flows ? "flows " : "fractions ") +
                                 Listed(c) + " are all zero: they give no composition");
    }
    if (flows) return c.why.empty() ? 0 : Negative(model, c);
    if (std::fabs(sum - 1) <= kSumTolerance) return 0;
    const std::string what = "the fixed fractions " + Listed(c) + " sum to " + Number(sum) +
                             ", not to one (within " + Number(kSumTolerance) + ")";
    if (c.rule == kRefused) return Refuse(model, what);
    if (sum < kNormalisationFloor)
        return Refuse(model, "the fixed fractions " + Listed(c) + " sum to " + Number(sum) +
                                 ", below " + Number(kNormalisationFloor) +
                                 ", the least sum taken to normalise them");
    if (sum != c.warned) Print(1, model, what + "; each is taken divided by their sum");
    c.warned = sum;
    return 0;
}

// The given values' sum against the solved value: a warning naming both where they differ.
void SumAgrees(const RK_ModelType& model, const InputCheck& c) {
    double sum = 0;
    for (size_t k = 0; k < GivenCount(c); ++k) sum += c.values[k]->fv();
    const double state = c.values.back()->fv();
    if (std::fabs(sum - state) <= kSumTolerance * std::fabs(state)) return;
    Print(1, model,
          "the fixed " + Listed(c) + " sum to " + Number(sum) + ", not to " + c.names.back() +
              " = " + Number(state) + " (" + c.why + ") within a relative " +
              Number(kSumTolerance));
}

// The weights of a row's mixture as the start put them: refused where they sum to no more than
// the floor, within which the row holds whatever the mixture.
int Weights(const RK_ModelType& model, const InputCheck& c) {
    double sum = 0;
    std::string listed;
    for (size_t k = 0; k < c.values.size(); ++k) {
        sum += c.values[k]->fv();
        listed += (k ? " + " : "") + c.names[k];
    }
    if (sum > c.bound) return 0;
    return Refuse(model, "at the start " + listed + " = " + Number(sum) + ", not above " +
                             Number(c.bound) + ": " + c.why);
}

// When a check of its kind is made: the weights once the start has put them, the sums of the
// solved state after a solve, every other before a solve or a run.
zeb::CheckTime TimeOf(const InputCheck& c) {
    if (c.kind == InputCheck::Kind::Weights) return zeb::CheckTime::kAfterStart;
    if (c.kind == InputCheck::Kind::SumAgrees) return zeb::CheckTime::kAfterSolve;
    return zeb::CheckTime::kBeforeSolve;
}

} // namespace

bool Given(const RK_VarParam& value) {
    const auto* variable = dynamic_cast<const RK_Variable*>(&value);
    return !variable || variable->CurrSpec() == RK_FIXED;
}

std::string ObjectName(const RK_ModelType& model) {
    const std::string type = TypeNameOf(model.RK_DefaultDESCRIPTION());
    std::string path;
    for (const RK_Containable* at = &model; at && *at->Name(); at = at->Owner())
        path = at->Name() + (path.empty() ? "" : "." + path);
    return path.empty() ? type : type + " " + path;
}

int InputChecks::Run(const RK_ModelType& model, zeb::CheckTime time) {
    const bool run = time == zeb::CheckTime::kBeforeRun;
    for (InputCheck& c : m_checks) {
        if (TimeOf(c) != (run ? zeb::CheckTime::kBeforeSolve : time)) continue;
        // The weights are the start's unknowns; every other check reads given values only.
        const bool weights = c.kind == InputCheck::Kind::Weights;
        if (!weights && (GivenCount(c) == 0 || !AllGiven(c))) continue;
        if (c.runsOnly && !run) continue;
        if (c.applies && !c.applies()) continue;
        int status = 0;
        switch (c.kind) {
        case InputCheck::Kind::Fractions:
        case InputCheck::Kind::Flows:
            status = Fractions(model, c, c.kind == InputCheck::Kind::Flows);
            break;
        case InputCheck::Kind::NotNegative:
            status = Negative(model, c);
            break;
        case InputCheck::Kind::NotBelow: {
            const double bound = c.values.size() > 1 ? c.values[1]->fv() : c.bound;
            if (c.values[0]->fv() < bound)
                status = Refuse(model, "the fixed " + c.names[0] + " = " +
                                           Number(c.values[0]->fv()) + " is below " +
                                           (c.values.size() > 1 ? c.names[1] + " = " : "") +
                                           Number(bound));
            break;
        }
        case InputCheck::Kind::Above:
            if (!(c.values[0]->fv() > c.values[1]->fv()))
                status = Refuse(model, "the fixed " + c.names[0] + " = " +
                                           Number(c.values[0]->fv()) + " is not above " +
                                           c.names[1] + " = " + Number(c.values[1]->fv()));
            break;
        case InputCheck::Kind::PositiveSum: {
            double sum = 0;
            for (const RK_VarParam* v : c.values) sum += v->fv();
            if (!(sum > 0))
                status = Refuse(model,
                                "the fixed " + Listed(c) +
                                    (c.values.size() > 1 ? " sum to " + Number(sum) + "," : " is") +
                                    " not above zero (" + c.why + ")");
            break;
        }
        case InputCheck::Kind::SumAgrees:
            SumAgrees(model, c);
            break;
        case InputCheck::Kind::Refused:
            status = Refuse(model, c.why + " (with the fixed " + Listed(c) + ")");
            break;
        case InputCheck::Kind::Weights:
            status = Weights(model, c);
            break;
        }
        if (status < 0) return status;
    }
    return 0;
}

} // namespace tolvane::engine
