/*
 * Sends index sets to the host and words the failures of a level's assignments. A refusal or a
 * mismatched loop is passed to FailureSink::Report and execution goes on, so Status must be called
 * after the last assignment to cover them all.
 */
#include "frame/assignments.h"

#include "frame/printer.h"
#include "zebexp/assignment_passes.h"
#include "zebexp/recorder.h"

namespace tolvane {
namespace {

std::string ValueText(const RK_Value& value) {
    switch (value.kind()) {
    case RK_Value::Kind::Text: {
        const TXValue& text = value.Text();
        // Plain text is quoted; a set of 1 and 2 gives {1, 2}, an empty set {}.
        if (!text.IsSet()) return '"' + std::string(text.c_str()) + '"';
        std::string elements;
        for (const std::string& s : text.Strings()) elements += (elements.empty() ? "" : ", ") + s;
        for (int i : text.Integers())
            elements += (elements.empty() ? "" : ", ") + std::to_string(i);
        return "{" + elements + "}";
    }
    case RK_Value::Kind::Integer:
    case RK_Value::Kind::Logical:
    case RK_Value::Kind::Spec:
        return std::to_string(value.Integer());
    case RK_Value::Kind::Real:
        break;
    }
    // 17 significant digits identify a double exactly; the longest result, 24 characters, fits.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value.Real());
    return text;
}

} // namespace

void Assignments::indexSet(RK_SetBase& set, const RK_SetValue& value) {
    // Take uses up a number in each pass; the caller rewinds with number(first), so a set keeps
    // its number in both.
    RK_Value v(value, static_cast<unsigned>(m_flags), m_context, Take());
    if (m_container.InitialiseInternalIndexSet(set, &v, m_pass) < 0) Refused(set, v);
}

// An attribute (a variable's specification or bounds) has no property name of its own.
void Assignments::Refused(const RK_VarParamProp& target, const RK_Value& value) {
    const std::string path = target.Owner() ? zeb::PathOf(&target) : "an attribute";
    FailureSink::Report("the host refused the value " + ValueText(value) + " for " + path);
}

void Assignments::WrongElementKind(const TXValue& set) {
    FailureSink::Report(std::string("a loop over a set of ") +
                        (set.kind() == TXValue::Kind::IntegerSet ? "integers" : "names") +
                        " has a body that does not take them");
}

long Assignments::Status() const {
    if (!m_sink.Failed()) return 0;
    // Printed here only if HoldAssignmentFailure returns false; the failure code is returned
    // either way.
    if (!zeb::HoldAssignmentFailure(m_sink.Message())) TxPrint(-1, "%s", m_sink.Message().c_str());
    return kAssignmentFailed;
}

} // namespace tolvane
