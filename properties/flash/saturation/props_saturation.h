#pragma once
// The bubble-point and the dew-point models: a temperature, pressure, liquid and vapour
// composition with K-values and the properties of both phases, tied by the phase equilibrium
// Y = K X of each component, the closure of one composition (the vapour's at the bubble point,
// the liquid's at the dew point) and the property calls of the property method. One class
// template; the two types differ only in the closing composition, their ids and their call
// identifiers.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "zebexp/equilibrium.h"

template <class Point>
class TOLVANE_EXPORT RK_PROPS_SATURATION : public RK_GENERICMODEL, public RK_EquilibriumModel {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPERTY_MODEL_LINKS)
public:
    RK_PROPERTYMODE PROPMODE;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_FRACTION HALF;
    RK_ENTH_MOL_LIQ HL;
    RK_ENTH_MOL_VAP HV;
    RK_DENS_MOL_LIQ RHOL;
    RK_DENS_MOL_VAP RHOV;
    RK_MOLWEIGHT MWL;
    RK_MOLWEIGHT MWV;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> K;
    RK_DENS_MASS_LIQ RHOML;
    RK_NOTYPE DSID;

    int StartFromRoutine() override;
    // What the model is given is its point's own flash: the routine's temperature of it where
    // the model solves for its temperature, and the routine's refusal of it.
    std::optional<double> GivenTemperature() override;
    std::string DisagreementWithRoutine() override;

    TOLVANE_TYPE(RK_PROPS_SATURATION, RK_GENERICMODEL, Point::kContainerId, Members, Dims,
                 Assignments, Equations);
};

// The bubble point: the vapour composition sums to one. The kinds are exported: an instance of
// the template is no more visible than its arguments.
struct TOLVANE_EXPORT RK_BubblePoint {
    static constexpr const char* kContainerId = "Model PROPS_BUB2\t2006.5";
    static constexpr bool kVapourCloses = true;
    static constexpr int kFirstCall = 130901;
};
// The dew point: the liquid composition sums to one.
struct TOLVANE_EXPORT RK_DewPoint {
    static constexpr const char* kContainerId = "Model PROPS_DEW2\t2006.5";
    static constexpr bool kVapourCloses = false;
    static constexpr int kFirstCall = 130951;
};

extern template class RK_PROPS_SATURATION<RK_BubblePoint>;
extern template class RK_PROPS_SATURATION<RK_DewPoint>;

// Each a class of its own name over the shared template, so that its exported symbols carry it.
class TOLVANE_EXPORT RK_PROPS_BUB2 final : public RK_PROPS_SATURATION<RK_BubblePoint> {
public:
    explicit RK_PROPS_BUB2(bool initialise = true) : RK_PROPS_SATURATION(initialise) {}
};
class TOLVANE_EXPORT RK_PROPS_DEW2 final : public RK_PROPS_SATURATION<RK_DewPoint> {
public:
    explicit RK_PROPS_DEW2(bool initialise = true) : RK_PROPS_SATURATION(initialise) {}
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_BUB2)
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_DEW2)
