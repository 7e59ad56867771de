// Molecular weights of a mixture and of the components.
#include "phase_adapters.h"

#include "props/routine_support/failure.h"
#include "routine_abi.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wyl {
namespace {

// A composition over the active components -> the mixture's molecular weight, of the fractions
// as given or, by the mode, normalised.
const routine::Routine kMixtureMolecularWeight{
    {{kVector}, {0}}, [](routine::Call& c) {
        const props::ComponentSet set = c.components();
        const std::vector<double> x = c.composition(0, set);
        for (const double xi : x)
            if (!std::isfinite(xi) || xi < 0.0)
                throw routine::Failure("composition has a negative or invalid fraction");
        const bool normalised = c.mode() == RK_MOLWEIGHT_NORMALISED;
        if (normalised && std::all_of(x.begin(), x.end(), [](double xi) { return xi == 0.0; }))
            throw routine::Failure("composition sums to zero");
        const props::ScalarProperty mw = normalised ? props::normalised_molecular_weight(set, x)
                                                    : props::molecular_weight(set, x);
        c.set(0, 0, mw.value);
        for (std::size_t j = 0; j < x.size(); ++j) c.derivative(0, 0, 0, j, mw.dx[j]);
    }};

// No input -> the molecular weight of each active component. With no input it is called at every
// evaluation: it writes its outputs where they lie.
const routine::Routine kComponentMolecularWeights{{{}, {1}}, [](routine::Call& c) {
                                                      const props::ComponentSet set =
                                                          c.components();
                                                      c.expect_output_count(0, set.size());
                                                      for (std::size_t i = 0; i < set.size(); ++i)
                                                          c.set(0, i, set[i].mw);
                                                  }};

// No input -> the molecular weight of each segment that the component list's "Segments" option
// names, in its order.
const routine::Routine kSegmentMolecularWeights{
    {{}, {1}}, [](routine::Call& c) {
        const int n = RK_ActiveOptionCount("Segments");
        c.expect_output_count(0, static_cast<std::size_t>(std::max(n, 0)));
        for (int k = 0; k < n; ++k) {
            const char* name = RK_ActiveOptionElement("Segments", k);
            const props::SegmentData* segment = props::find_segment(name ? name : "");
            if (!segment)
                throw routine::Failure(std::string("unknown polymer segment \"") +
                                       (name ? name : "") +
                                       "\": not in the property package's table");
            c.set(0, static_cast<std::size_t>(k), segment->mw);
        }
    }};

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpi0wx, wyl::kMixtureMolecularWeight);
RK_DEFINE_ROUTINE(TX55IF_gpizw0, wyl::kComponentMolecularWeights);
RK_DEFINE_ROUTINE(TX55IF_gpizsp, wyl::kSegmentMolecularWeights);
