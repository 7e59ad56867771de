/*
 * Declares two model classes with the same member names, so that one set of templates can serve
 * both. The members they share come from two macro lists, expanded with one macro to declare them
 * and with another to register them. The phase state is written out by hand, since one class
 * stores it and the other reaches it through RK_External. A start writes the flash routine's split
 * into these members, the equations then tie them together, and the check compares the values they
 * hold with a fresh answer from the routine.
 */
#pragma once
// The liquid-liquid model: a liquid mixture at T, P, composition Z and enthalpy H split into two
// liquids in equilibrium (fractions LF1 and LF2, compositions X1 and X2, their enthalpies,
// densities and molecular weights), with K-values from a temperature correlation or from the
// property method; and its variant with external state, whose HL1, HL2, LF1, LF2, P, T, X1 and
// X2 are the enclosing model's members of those names. Both state their equations once
// (lle_model.h).
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/numeric_types.h"
#include "types/parameters/option_types.h"
#include "types/parameters/parameter_arrays.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "zebexp/equilibrium.h"

using RK_LLE_FRACTIONS = RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>;
using RK_LLE_KEYNAMES = RK_ARRAY_S<RK_STRINGPARAMETER, RK_STRINGPARAMETER>;
using RK_LLE_EFFICIENCIES = RK_ARRAY_S<RK_POS_SMALL, RK_POS_SMALL>;
using RK_LLE_COEFFICIENTS = RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE>;
using RK_LLE_KVALUES = RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE>;
using RK_LLE_WEIGHTS = RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT>;
using RK_LLE_VOLUMES = RK_ARRAY_S<RK_VOL_MOL_LIQ, RK_VOL_MOL_LIQ>;
using RK_LLE_SEGMENTFLOWS = RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS>;

// The members both forms have, as (type, name, description): the options, in registration order
// (the key-component index set before the array it indexes), and the members after the phase
// state.
#define TOLVANE_LLE_OPTIONS(X)                                                                     \
    X(RK_PROPERTYMODE, PROPMODE, "Physical property calculation method")                           \
    X(RK_FLASHMODE, FLASHBASIS, "Basis for solving flash")                                         \
    X(RK_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")                     \
    X(RK_ONOFF, LLSTABILITYCHECK, "Check for liquid-liquid stability")                             \
    X(RK_KLLSPECTYPE, KLLSPEC, "KLL calculation option")                                           \
    X(RK_KLLBASISTYPE, KLLBASIS, "KLL basis")                                                      \
    X(RK_STRINGSET, KEYCOMPS, "Key components")                                                    \
    X(RK_STRINGSET, RK_KEYCOMPSA_SET1, nullptr)                                                    \
    X(RK_LLE_KEYNAMES, KEYCOMPSA, nullptr)                                                         \
    X(RK_LIQIDMETHODPARAM, LIQIDMETHOD, "Liquid phase identification method")
// K relates the second liquid to the first: on the mole basis, with EFF 1 and both locks 0, a K of
// 4 and an X1 of 0.1 give an X2 of 0.4. The mass and standard-volume bases weight the fractions by
// MWC and VLSTDC instead. For each liquid RHOML / MWL equals RHOL, so 900 / 18 gives 50. The
// rigorous equations hold LOCK1 and LOCK2 at zero unless the stability check is on and no polymer
// is present. DSID is shared by the parameter call and the local property calls.
#define TOLVANE_LLE_PROPERTIES(X)                                                                  \
    X(RK_DENS_MOL_LIQ, RHOL1, nullptr)                                                             \
    X(RK_DENS_MOL_LIQ, RHOL2, nullptr)                                                             \
    X(RK_MOLWEIGHT, MWL1, nullptr)                                                                 \
    X(RK_MOLWEIGHT, MWL2, nullptr)                                                                 \
    X(RK_LLE_EFFICIENCIES, EFF, "Component equilibrium efficiency")                                \
    X(RK_LLE_COEFFICIENTS, KLL_A, "First polynominal coefficient")                                 \
    X(RK_LLE_COEFFICIENTS, KLL_B, "Second polynominal coefficient")                                \
    X(RK_LLE_COEFFICIENTS, KLL_C, "Third polynominal coefficient")                                 \
    X(RK_LLE_COEFFICIENTS, KLL_D, "Fourth polynominal coefficient")                                \
    X(RK_LLE_KVALUES, K, nullptr)                                                                  \
    X(RK_DENS_MASS_LIQ, RHOML1, nullptr)                                                           \
    X(RK_DENS_MASS_LIQ, RHOML2, nullptr)                                                           \
    X(RK_NOTYPE, LOCK1, nullptr)                                                                   \
    X(RK_NOTYPE, LOCK2, nullptr)                                                                   \
    X(RK_PHASEFACTOR, L1FACTOR, nullptr)                                                           \
    X(RK_PHASEFACTOR, L2FACTOR, nullptr)                                                           \
    X(RK_NOTYPE, ZFACTOR, nullptr)                                                                 \
    X(RK_NOTYPE, DSID, nullptr)                                                                    \
    X(RK_LLE_WEIGHTS, MWC, "Component molar weight")                                               \
    X(RK_LLE_VOLUMES, VLSTDC, "Component std. liq. volume")                                        \
    X(RK_YESNO, POLYMERPROP, nullptr)                                                              \
    X(RK_STRINGSET, SEGMENTS, nullptr)                                                             \
    X(RK_ZMOM_MASS, ZMOMC, nullptr)                                                                \
    X(RK_LLE_SEGMENTFLOWS, SFLOWC, nullptr)                                                        \
    X(RK_SMOM_MASS, SMOMC, nullptr)
// A type with a comma between template arguments would be split into two macro arguments here, so
// the array types need their one-word aliases.
#define TOLVANE_LLE_MEMBER(TYPE, NAME, DESCRIPTION) TYPE NAME;
// Expands only where a registrar named m is in scope. The registered name is the member's own
// identifier, so renaming a member also changes the name it is registered under.
#define TOLVANE_LLE_REGISTER(TYPE, NAME, DESCRIPTION) m.add(NAME, #NAME, DESCRIPTION);

class TOLVANE_EXPORT RK_PROPS_LLE : public RK_GENERICMODEL, public RK_EquilibriumModel {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPS_LLE_LINKS)
public:
    // Equations tests KLLSPEC and KLLBASIS before it adds a row, so a value outside their lists
    // leaves the model with no equations.
    TOLVANE_LLE_OPTIONS(TOLVANE_LLE_MEMBER)
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_LLE_FRACTIONS X1;
    // An absent liquid keeps a composition, which need not sum to one. With LF2 at 0, X1 summing
    // to 1 and X2 to 0.8, L1FACTOR is 0 and L2FACTOR takes the missing 0.2.
    RK_LLE_FRACTIONS X2;
    // Z balances the two liquids: fractions of 0.25 and 0.75 with X1 at 0.1 and X2 at 0.5 give
    // 0.025 + 0.375 = 0.4.
    RK_LLE_FRACTIONS Z;
    RK_FRACTION LF1;
    RK_FRACTION LF2;
    RK_ENTH_MOL H;
    RK_ENTH_MOL_LIQ HL1;
    RK_ENTH_MOL_LIQ HL2;
    TOLVANE_LLE_PROPERTIES(TOLVANE_LLE_MEMBER)

    int StartFromRoutine() override;
    // To be asked after a solve, as it reads the current values. The comparison is skipped where
    // the equations differ from the routine's, for example with an efficiency of 0.9 or K-values
    // from the correlation.
    std::string DisagreementWithRoutine() override;

    TOLVANE_TYPE(RK_PROPS_LLE, RK_GENERICMODEL, "Model PROPS_LLE\t2006.5", Members, Dims, IndexSets,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_LLE)

class TOLVANE_EXPORT RK_PROPS_LLE_EXT : public RK_GENERICMODEL, public RK_EquilibriumModel {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPS_LLE_LINKS)
public:
    // Writing through these members changes the enclosing model: a start by StartTwoLiquids moves
    // its fractions, compositions and liquid enthalpies.
    RK_External<RK_ENTH_MOL_LIQ> HL1;
    RK_External<RK_ENTH_MOL_LIQ> HL2;
    RK_External<RK_FRACTION> LF1;
    RK_External<RK_FRACTION> LF2;
    RK_External<RK_PRESSURE> P;
    RK_External<RK_TEMPERATURE> T;
    // BindArrays does not bind X1 and X2, so their dimensions have to come from the enclosing
    // model.
    RK_External<RK_LLE_FRACTIONS> X1;
    RK_External<RK_LLE_FRACTIONS> X2;
    TOLVANE_LLE_OPTIONS(TOLVANE_LLE_MEMBER)
    RK_LLE_FRACTIONS Z;
    // The templates use H and Z directly, not through Own, so both stay members of this form too.
    RK_ENTH_MOL H;
    TOLVANE_LLE_PROPERTIES(TOLVANE_LLE_MEMBER)

    int StartFromRoutine() override;
    std::string DisagreementWithRoutine() override;

    TOLVANE_TYPE(RK_PROPS_LLE_EXT, RK_GENERICMODEL, "Model PROPS_LLE_EXT\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_LLE_EXT)
