#pragma once
// The global links of every holder type, and the one line with which a holder declares them.
//
// A holder writes TOLVANE_GLOBAL_LINKS(list) first in its class body, before any other member,
// with one of the lists below. That declares (publicly) one member RK_Global<T> per global, named
// as the global, in list order, which is ascending order of the names compared without regard to
// case (checked at compile time). The container protocol (frame/container.h) does the rest:
//   Construct           registers every link right after the base's Construct, before the
//                       holder's own members: the holder as owner, the global's name and
//                       description, direction 0 and false;
//   ExecuteAssignments  right after the base's assignments, gives every global its library
//                       default as RK_Value(default, flags, context, k) with k = 1, 2, ... (a
//                       variable global takes two numbers: its value, then its specification);
//                       the holder's index sets and assignments number on from there.
// A holder derived from another holder has its base's links, registered and assigned by the base
// level; it declares none of its own.
#include "frame/assignments.h"
#include "frame/export.h"
#include "frame/members.h"
#include "types/parameters/simulation_globals.h"

#include <initializer_list>

namespace tolvane {
// Whether `names` stand in strictly ascending order, compared letter by letter as lower case.
constexpr bool AscendingCI(std::initializer_list<const char*> names) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const char* previous = nullptr;
    for (const char* name : names) {
        if (previous) {
            const char* a = previous;
            const char* b = name;
            for (; *a && lower(*a) == lower(*b); ++a, ++b) {
            }
            if (!(lower(*a) < lower(*b))) return false;
        }
        previous = name;
    }
    return true;
}
} // namespace tolvane

#define TOLVANE_GLOBAL_LINK_MEMBER(NAME) RK_Global<::tolvane::global::NAME::Type> NAME;
#define TOLVANE_GLOBAL_LINK_NAME(NAME) ::tolvane::global::NAME::kName,
#define TOLVANE_GLOBAL_LINK_REGISTER(NAME)                                                         \
    m.add(NAME, ::tolvane::global::NAME::kName, ::tolvane::global::NAME::kDescription);
#define TOLVANE_GLOBAL_LINK_ASSIGN(NAME)                                                           \
    a.number(::tolvane::AssignLibraryDefault<::tolvane::global::NAME>(NAME, a.Context(),           \
                                                                      a.Flags(), a.Next() - 1) +   \
             1);

// The hooks are hidden even where the holder is a template instance, which an explicit
// instantiation would otherwise export whole. (clang-format cannot lay out this macro.)
// clang-format off
#define TOLVANE_GLOBAL_LINKS(LIST)                                                                 \
public:                                                                                            \
    LIST(TOLVANE_GLOBAL_LINK_MEMBER)                                                               \
    static_assert(::tolvane::AscendingCI({LIST(TOLVANE_GLOBAL_LINK_NAME)}),                        \
                  "global links stand in ascending order of their names, without regard to case"); \
    TOLVANE_HIDDEN_BEGIN                                                                           \
    TOLVANE_HIDDEN void RK_RegisterLinks(::tolvane::Members& m) {                                  \
        LIST(TOLVANE_GLOBAL_LINK_REGISTER)                                                         \
    }                                                                                              \
    TOLVANE_HIDDEN void RK_AssignLinks(::tolvane::Assignments& a) {                                \
        LIST(TOLVANE_GLOBAL_LINK_ASSIGN)                                                           \
    }                                                                                              \
    TOLVANE_HIDDEN_END
// clang-format on

// The lists, each with the holders that use it.

// RK_PROPS_VAPOR, RK_PROPS_LIQUID, RK_PROPS_LIQUID_EXT, RK_PROPS_LIQ_ENTR, RK_PROPS_ENTR,
// RK_PROPS_BUB2, RK_PROPS_DEW2.
#define TOLVANE_PROPERTY_MODEL_LINKS(X) X(GLOBALPROPMODE) X(P_MAX) X(P_MIN) X(T_MAX) X(T_MIN)

// RK_PROPS_LWE.
#define TOLVANE_PROPS_LWE_LINKS(X)                                                                 \
    X(GLOBALFLASHBASIS)                                                                            \
    X(GLOBALFLASHSMOOTHTOL) X(GLOBALPROPMODE) X(MWW) X(P_MAX) X(P_MIN) X(T_MAX) X(T_MIN) X(WATERID)

// RK_PROPS_LLE, RK_PROPS_LLE_EXT.
#define TOLVANE_PROPS_LLE_LINKS(X)                                                                 \
    X(C_TO_K)                                                                                      \
    X(GLOBALFLASHBASIS)                                                                            \
    X(GLOBALFLASHSMOOTHTOL)                                                                        \
    X(GLOBALLLSTABILITYCHECK) X(GLOBALPROPMODE) X(P_MAX) X(P_MIN) X(T_MAX) X(T_MIN)

// RK_PROPS_FLASH2, RK_PROPS_FLASH2_EXT, RK_PROPS_FLASH2_ENTR.
#define TOLVANE_PROPS_FLASH2_LINKS(X)                                                              \
    X(GLOBALFLASHBASIS)                                                                            \
    X(GLOBALFLASHSMOOTHTOL)                                                                        \
    X(GLOBALPROPDAMPING) X(GLOBALPROPMODE) X(P_MAX) X(P_MIN) X(T_MAX) X(T_MIN)

// RK_PROPS_FLASH2W, RK_PROPS_FLASH2W_EXT, RK_PROPS_FLASH2W_ENTR.
#define TOLVANE_PROPS_FLASH2W_LINKS(X)                                                             \
    X(GLOBALFLASHBASIS)                                                                            \
    X(GLOBALFLASHSMOOTHTOL)                                                                        \
    X(GLOBALPROPDAMPING) X(GLOBALPROPMODE) X(MWW) X(P_MAX) X(P_MIN) X(T_MAX) X(T_MIN) X(WATERID)

// RK_PROPS_FLASH3, RK_PROPS_FLASH3_EXT, RK_PROPS_FLASH3_ENTR.
#define TOLVANE_PROPS_FLASH3_LINKS(X)                                                              \
    X(GLOBALFLASHBASIS)                                                                            \
    X(GLOBALFLASHSMOOTHTOL)                                                                        \
    X(GLOBALLLSTABILITYCHECK)                                                                      \
    X(GLOBALPROPDAMPING) X(GLOBALPROPMODE) X(P_MAX) X(P_MIN) X(T_MAX) X(T_MIN)

// RK_PROPS_FLASH4.
#define TOLVANE_PROPS_FLASH4_LINKS(X)                                                              \
    X(GLOBALFLASHBASIS)                                                                            \
    X(GLOBALFLASHSMOOTHTOL)                                                                        \
    X(GLOBALLLSTABILITYCHECK)                                                                      \
    X(GLOBALPROPDAMPING) X(GLOBALPROPMODE) X(MONSET) X(P_MAX) X(P_MIN) X(T_MAX) X(T_MIN)

// RK_PROPS_EFLASH, RK_PROPS_EFLASH_EXT.
#define TOLVANE_PROPS_EFLASH_LINKS(X)                                                              \
    X(GLOBALFLASHBASIS) X(GLOBALFLASHSMOOTHTOL) X(P_MAX) X(P_MIN) X(T_MAX) X(T_MIN)

// RK_STRMSENSOR, RK_ONOFFCONTROL, RK_LOGICGATE.
#define TOLVANE_TIME_SCALED_LINKS(X) X(GLOBALTIMESCALER)

// RK_MATERIALSTREAM.
#define TOLVANE_MATERIALSTREAM_LINKS(X)                                                            \
    X(GLOBALFLASHBASIS) X(GLOBALPDRIVEN) X(GLOBALRFLOW) X(UPDATEVERSION)

// RK_POLYMERSTREAM.
#define TOLVANE_POLYMERSTREAM_LINKS(X)                                                             \
    X(ASEFLOW_SCALE)                                                                               \
    X(ASSFLOW_SCALE)                                                                               \
    X(ASSMOM_SCALE)                                                                                \
    X(ASTMOM_SCALE)                                                                                \
    X(ATTSET)                                                                                      \
    X(CATATTSET)                                                                                   \
    X(CATSITEATTSET) X(CDSFLOW_SCALE) X(CIONFLOW_SCALE) X(CIS_FLOW_SCALE) X(CISFLOW_SCALE)         \
        X(CPSFLOW_SCALE) X(CVSFLOW_SCALE) X(DISTRIBUTION) X(DISTTYPE) X(DSEFLOW_SCALE)             \
            X(DSSFLOW_SCALE) X(DSSMOM_SCALE) X(DSTMOM_SCALE) X(FRAGFLOW_SCALE) X(GLOBALFLASHBASIS) \
                X(GLOBALMAX_SITES) X(GLOBALPDRIVEN) X(HTHFLOW_SCALE) X(LCB_SCALE) X(LEFLOW_SCALE)  \
                    X(LSFLOW_SCALE) X(LSMOM_SCALE) X(LSTMOM_SCALE) X(NPTSMWD) X(P0FLOW_SCALE)      \
                        X(POLYMERSTREAMATTS) X(PT0FLOW_SCALE) X(SATFLOW_SCALE) X(SCB_SCALE)        \
                            X(SEGATTSET) X(SFLOW_SCALE) X(SITEATTSET) X(SITESEGATTSET)             \
                                X(SMOM_SCALE) X(TDBFLOW_SCALE) X(TMOM_SCALE) X(TRANSFLO_SCALE)     \
                                    X(UPDATEVERSION) X(UPPER) X(XFLOW_SCALE) X(ZMOM_SCALE)

// RK_POWERLAWRXNRATE, RK_LHHWRXNRATE, RK_GLHHWRXNRATE.
#define TOLVANE_RATE_LAW_LINKS(X) X(BAR_TO_N_M2) X(C_TO_K) X(HR_TO_S) X(R)

// RK_CALCKEQ.
#define TOLVANE_CALCKEQ_LINKS(X) X(C_TO_K) X(GJ_TO_KJ) X(HR_TO_S) X(R)

// RK_GLHHWCLSDIST.
#define TOLVANE_GLHHWCLSDIST_LINKS(X) X(BAR_TO_N_M2) X(C_TO_K)

// RK_MF2CONC.
#define TOLVANE_MF2CONC_LINKS(X) X(BAR_TO_N_M2) X(KMOLE_TO_MOLE) X(WATERID)
