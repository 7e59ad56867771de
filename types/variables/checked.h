#pragma once
// Checked failures of the variable-type subsystem.
//
// The wrappers' operator* and the arrays' operator() hand out references, so they have no status
// to return. Instead of dereferencing null, they check: an external that is not bound, a
// virtual without a current object, or an element looked up at an index outside the array's
// bound sets stops the process with a message on standard error (std::abort). Callers that want
// to ask first use the pointer forms (`Link()`, `Lookup(...)`), which answer null.
//
// While a FailureSink is in scope, a missing array element is reported to the sink instead, and
// the look-up answers a stand-in element of the right type, so that the pass running (an
// equation declaration, an assignment pass) goes on to its end. The pass then asks the sink and
// fails with a negative status and the sink's message:
//
//   tolvane::FailureSink sink(T::RK_ContainerId());   // names the type in every message
//   ... the pass: look-ups, assignments ...
//   if (sink.Failed()) { TxPrint(-1, "%s", sink.Message().c_str()); return negative; }
//
// Anything else that goes wrong in the pass (an assignment the host refuses, a declaration the
// engine cannot take) is reported the same way with `FailureSink::Report`. Sinks nest; the
// innermost one takes the reports. A stand-in lives until its sink ends and is never part of a
// result: the sink has failed when one was handed out (except in a tolerant stretch, below).
//
// A tolerant stretch (`FailureSink::Tolerance`) walks statements only to count them (the branch
// that a condition on parameters leaves out, the body of a loop over an empty set): missing
// elements are expected there and are not failures.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tolvane {

[[noreturn]] inline void CheckedFailure(const std::string& message) {
    std::fprintf(stderr, "Tolvane: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

class FailureSink {
public:
    // `context` leads every message: the type whose pass is running.
    explicit FailureSink(std::string context) : m_context(std::move(context)), m_outer(Top()) {
        Top() = this;
    }
    ~FailureSink() {
        Top() = m_outer;
        for (auto& s : m_standIns) s.destroy(s.object);
    }
    FailureSink(const FailureSink&) = delete;
    FailureSink& operator=(const FailureSink&) = delete;

    // The innermost sink in scope, or null.
    static FailureSink* Active() { return Top(); }

    // Hands the failure to the innermost sink; false when none is in scope.
    static bool Report(const std::string& message) {
        FailureSink* sink = Top();
        if (!sink) return false;
        sink->Take(message);
        return true;
    }
    // Whether the innermost sink is in a tolerant stretch, where a missing element needs no
    // message at all.
    static bool Tolerating() {
        const FailureSink* sink = Top();
        return sink && sink->m_tolerance > 0;
    }
    // A failure that only counts outside a tolerant stretch (a missing element).
    static bool ReportMissing(const std::string& message) {
        FailureSink* sink = Top();
        if (!sink) return false;
        if (sink->m_tolerance == 0) sink->Take(message);
        return true;
    }

    bool Failed() const { return m_count > 0; }
    int Count() const { return m_count; }
    // The first failure, after the context: "Model PROBE: array 'ARR' has no element at (3)".
    const std::string& Message() const { return m_first; }

    // The stand-in of one element type, made once per sink by `make` and given back by
    // `destroy` when the sink ends.
    void* StandIn(const void* key, void* (*make)(), void (*destroy)(void*)) {
        for (const auto& s : m_standIns)
            if (s.key == key) return s.object;
        void* object = make();
        if (!object) CheckedFailure("no memory for a stand-in element");
        m_standIns.push_back({key, object, destroy});
        return object;
    }

    // Missing elements are not failures while one is alive.
    class Tolerance {
    public:
        Tolerance() : m_sink(Top()) {
            if (m_sink) ++m_sink->m_tolerance;
        }
        ~Tolerance() {
            if (m_sink) --m_sink->m_tolerance;
        }
        Tolerance(const Tolerance&) = delete;
        Tolerance& operator=(const Tolerance&) = delete;

    private:
        FailureSink* m_sink;
    };

private:
    static FailureSink*& Top() {
        static thread_local FailureSink* top = nullptr;
        return top;
    }
    void Take(const std::string& message) {
        if (m_count++ == 0) m_first = m_context.empty() ? message : m_context + ": " + message;
    }

    struct StandInRecord {
        const void* key;
        void* object;
        void (*destroy)(void*);
    };
    std::string m_context;
    std::string m_first;
    int m_count = 0;
    int m_tolerance = 0;
    FailureSink* m_outer;
    std::vector<StandInRecord> m_standIns;
};

// An external or virtual link without an object: "external 'T' of type RealVariable is not
// bound".
[[noreturn]] inline void LinkFailure(const char* kind, const char* name, const char* type,
                                     const char* problem) {
    CheckedFailure(std::string(kind) + " '" + name + "' of type " + type + " " + problem);
}

// The text of an index tuple for a failure message: (2, "WATER").
inline std::string IndexText(int index) {
    return std::to_string(index);
}
inline std::string IndexText(const char* index) {
    if (!index) return "null";
    std::string text(1, '"');
    text += index;
    text += '"';
    return text;
}
template <class... I> std::string IndexTuple(I... index) {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + IndexText(index)), ...);
    return "(" + text + ")";
}

} // namespace tolvane
