#pragma once
// The small parameter structures of the reaction configuration: the equilibrium parameters of a
// reaction and of a class, one adsorption term, and the stoichiometry of one component in one
// phase.
#include "frame/container.h"
#include "kinetics/structures/global_structure_ref.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"

// Marks a reaction of the equilibrium class; it has nothing of its own.
class TOLVANE_EXPORT RK_EQUILRXNPARAM : public RK_GENERICSTRUCTURE {
public:
    TOLVANE_TYPE(RK_EQUILRXNPARAM, RK_GENERICSTRUCTURE, "Structure EQUILRXNPARAM\t2006.5");
};
TOLVANE_EXTERN_WRAPPERS(RK_EQUILRXNPARAM)
TOLVANE_EXTERN_STRUCTURE_REF(RK_EQUILRXNPARAM)

class TOLVANE_EXPORT RK_EQUILCLSPARAM : public RK_GENERICSTRUCTURE {
public:
    RK_YESNO USEDISTINCTSSRATEEQN;
    RK_REALVARIABLE K;

    TOLVANE_TYPE(RK_EQUILCLSPARAM, RK_GENERICSTRUCTURE, "Structure EQUILCLSPARAM\t2006.5", Members,
                 Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_EQUILCLSPARAM)
TOLVANE_EXTERN_STRUCTURE_REF(RK_EQUILCLSPARAM)

class TOLVANE_EXPORT RK_ADSPARAM : public RK_GENERICSTRUCTURE {
public:
    RK_STRINGSET ACTIVECOMPS;
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> EXPONENT;

    TOLVANE_TYPE(RK_ADSPARAM, RK_GENERICSTRUCTURE, "Structure ADSPARAM\t2006.5", Members, Dims,
                 Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_ADSPARAM)
TOLVANE_EXTERN_STRUCTURE_REF(RK_ADSPARAM)

class TOLVANE_EXPORT RK_CSTOICHPARAM : public RK_GENERICSTRUCTURE {
public:
    RK_STRINGSET ACTIVERXN;
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> COEF;

    TOLVANE_TYPE(RK_CSTOICHPARAM, RK_GENERICSTRUCTURE, "Structure CSTOICHPARAM\t2006.5", Members,
                 Dims, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_CSTOICHPARAM)
TOLVANE_EXTERN_STRUCTURE_REF(RK_CSTOICHPARAM)
