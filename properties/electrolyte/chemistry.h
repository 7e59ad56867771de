#pragma once
// The electrolyte chemistry: a global structure the user fills in once (its reactions with their
// types, status, stoichiometry and species, each component's type and salt reaction) and the
// electrolyte flash models reach by name. Its assignments derive the smoothing tolerances, the
// species of each reaction grouped by coefficient magnitude, the reaction-membership table and
// each component's set of reactions. It has no equations.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/global_structure_ref.h"
#include "types/parameters/numeric_types.h"
#include "types/parameters/option_types.h"
#include "types/parameters/parameter_arrays.h"

class TOLVANE_EXPORT RK_CHEMISTRY : public RK_GENERICSTRUCTURE {
public:
    RK_INTEGERSET NRXN;
    RK_INTEGERSET NSRXN;
    RK_COMPONENTS METHOD;
    RK_STATUSTYPE STATUS;
    RK_ARRAY_S<RK_CTYPETYPE, RK_CTYPETYPE> CTYPE;
    RK_ARRAY_S<RK_INTEGERPARAMETER, RK_INTEGERPARAMETER> CSALT;
    RK_ARRAY_I<RK_STATUSTYPE, RK_STATUSTYPE> RXN_STATUS;
    RK_ARRAY_I<RK_RXN_TYPETYPE, RK_RXN_TYPETYPE> RXN_TYPE;
    RK_ARRAY_I<RK_RXN_FORMTYPE, RK_RXN_FORMTYPE> RXN_FORM;
    RK_ARRAY_IS<RK_REALPARAMETER, RK_REALPARAMETER> STOIC;
    RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET> REAC;
    RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET> PROD;
    RK_REALPARAMETER ESCALE;
    RK_REALPARAMETER XTOL;
    RK_REALPARAMETER XTOL2;
    RK_REALPARAMETER STOL;
    RK_REALPARAMETER ALOG;
    RK_REALPARAMETER DLOG;
    RK_ARRAY_IS<RK_STRINGPARAMETER, RK_STRINGPARAMETER> R1ARRAY;
    RK_ARRAY_IS<RK_STRINGPARAMETER, RK_STRINGPARAMETER> R2ARRAY;
    RK_ARRAY_IS<RK_STRINGPARAMETER, RK_STRINGPARAMETER> P1ARRAY;
    RK_ARRAY_IS<RK_STRINGPARAMETER, RK_STRINGPARAMETER> P2ARRAY;
    RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET> R1;
    RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET> R2;
    RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET> P1;
    RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET> P2;
    RK_ARRAY_IS<RK_INTEGERPARAMETER, RK_INTEGERPARAMETER> GENARRAY;
    RK_ARRAY_S<RK_INTEGERSET, RK_INTEGERSET> RXNSET;

    TOLVANE_TYPE(RK_CHEMISTRY, RK_GENERICSTRUCTURE, "Structure CHEMISTRY\t2006.5", Members, Dims,
                 Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_CHEMISTRY)
TOLVANE_EXTERN_STRUCTURE_REF(RK_CHEMISTRY)
