#pragma once
// The assay and blend models: a named mixture of the enclosing stream's components, given by its
// mole fractions ZN, for which the model computes the mass fractions ZMN and, while the stream
// works on a standard-liquid-volume basis, the standard-liquid-volume fractions ZVLSTDN, from the
// stream's component molar weights MWC and standard liquid molar volumes VLSTDC. The stream holds
// one element per assay name in ASSAYS and one per blend name in BLENDS; the elements' externals
// stand for the stream's members of the same names.
//
// One class template beneath two classes of their own names; the two types differ only in their
// names, container ids and the numbers of their sum members, each member existing in its own
// type only.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "types/variables/wrappers.h"
#include "zebexp/parameters.h"

#include <type_traits>

// The two kinds. Exported like the classes: a template's instance is no more visible than its
// arguments.
struct TOLVANE_EXPORT RK_AssayKind {
    static constexpr const char* kContainerId = "Model ASSAY\t2006.5";
};
struct TOLVANE_EXPORT RK_BlendKind {
    static constexpr const char* kContainerId = "Model BLEND\t2006.5";
};

template <class Mixture> class TOLVANE_EXPORT RK_ASSAYBLEND : public RK_GENERICMODEL {
    static constexpr bool kAssay = std::is_same_v<Mixture, RK_AssayKind>;

public:
    RK_External<RK_STRINGPARAMETER> COMPBASIS;
    RK_External<RK_STRINGPARAMETER> FLOWBASIS;
    RK_External<RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT>> MWC;
    RK_External<RK_ARRAY_S<RK_VOL_MOL_LIQ, RK_VOL_MOL_LIQ>> VLSTDC;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> ZN;
    RK_ARRAY_S<RK_MASSFRACTION, RK_MASSFRACTION> ZMN;
    RK_ARRAY_S<RK_FRACTION, RK_FRACTION> ZVLSTDN;

    // The sums of the mass and standard-liquid-volume fractions' equations, over the components:
    // MWC * ZN, ZN, ZN * VLSTDC, ZN again. Each takes the iterator of the equation's loop over
    // the components, which it leaves alone.
    double Sigma180508776(RK_StringSetIter& c) requires kAssay;
    double Sigma180509576(RK_StringSetIter& c) requires kAssay;
    double Sigma180511024(RK_StringSetIter& c) requires kAssay;
    double Sigma180511824(RK_StringSetIter& c) requires kAssay;
    double Sigma180524616(RK_StringSetIter& c) requires(!kAssay);
    double Sigma180525416(RK_StringSetIter& c) requires(!kAssay);
    double Sigma180526856(RK_StringSetIter& c) requires(!kAssay);
    double Sigma180527656(RK_StringSetIter& c) requires(!kAssay);

    TOLVANE_TYPE(RK_ASSAYBLEND, RK_GENERICMODEL, Mixture::kContainerId, Members, Dims, Assignments,
                 Equations);
};

extern template class RK_ASSAYBLEND<RK_AssayKind>;
extern template class RK_ASSAYBLEND<RK_BlendKind>;

// Each a class of its own name over the shared template, so that its exported symbols carry it.
class TOLVANE_EXPORT RK_ASSAY final : public RK_ASSAYBLEND<RK_AssayKind> {
public:
    explicit RK_ASSAY(bool initialise = true) : RK_ASSAYBLEND(initialise) {}
};
class TOLVANE_EXPORT RK_BLEND final : public RK_ASSAYBLEND<RK_BlendKind> {
public:
    explicit RK_BLEND(bool initialise = true) : RK_ASSAYBLEND(initialise) {}
};
TOLVANE_EXTERN_WRAPPERS(RK_ASSAY)
TOLVANE_EXTERN_WRAPPERS(RK_BLEND)

// The stream's arrays of assays and blends, over its assay and blend names.
extern template class RK_ARRAY_S<RK_ASSAY, RK_ASSAY>;
extern template class RK_ARRAY_S<RK_BLEND, RK_BLEND>;
TOLVANE_EXTERN_WRAPPERS(RK_ARRAY_S<RK_ASSAY, RK_ASSAY>)
TOLVANE_EXTERN_WRAPPERS(RK_ARRAY_S<RK_BLEND, RK_BLEND>)
