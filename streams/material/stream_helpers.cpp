#include "frame/printer.h"
#include "streams/material/stream_terms.h"

#include <string>

using namespace tolvane;
using namespace tolvane::stream;

namespace {

// The names of `names` that are feed names and have their model in `models`; each other name is
// reported to the running pass (printed outside one).
template <class A>
TXValue UsableNames(RK_MATERIALSTREAM& s, const RK_STRINGSET& names, A& models, const char* kind) {
    TXValue usable = TXValue::StringSet({});
    EachElement(names.Value(), [&](const char* name) {
        std::string problem;
        if (!set_contains(name, &s.FEEDINDEX.Value()))
            problem = " is not among the feed names (FEEDINDEX)";
        else if (!models.Lookup(name))
            problem = " has no model";
        if (problem.empty()) {
            usable += TXValue::StringSet({name});
            return;
        }
        const std::string message = std::string("the ") + kind + " '" + name + "'" + problem +
                                    "; its part of the feed is left out";
        if (!FailureSink::Report(message)) TxPrint(-1, "MATERIALSTREAM: %s", message.c_str());
    });
    return usable;
}

} // namespace

TXValue tolvane::stream::AssayNames(RK_MATERIALSTREAM& s) {
    return UsableNames(s, s.ASSAYNAMES, s.ASSAYS, "assay");
}

TXValue tolvane::stream::BlendNames(RK_MATERIALSTREAM& s) {
    return UsableNames(s, s.BLENDNAMES, s.BLENDS, "blend");
}

#define TOLVANE_MATERIALSTREAM_DEFINE(KIND, NUMBER, PARAMS, SET, TERM)                             \
    TOLVANE_STREAM_DEFINE_HELPER(RK_MATERIALSTREAM, KIND, NUMBER, PARAMS, SET, TERM)

TOLVANE_MATERIALSTREAM_HELPERS(TOLVANE_MATERIALSTREAM_DEFINE)
