/*
 * Hands each model member to the Members table under its name and gives the array members their
 * index sets. Both steps are templates on the model and choose their branches at compile time from
 * whether T is an external, so a quantity that one model owns and the other borrows is registered
 * once in either. The component set comes from the model and the reaction sets from the chemistry
 * behind CHEM, so what gets dimensioned depends on what those two yield at the call. A new array
 * needs an entry in both functions, under the same condition.
 */
#pragma once
// The members of both electrolyte flash models, registered and dimensioned once over the model
// `h`: the plain model owns the twelve members that the variant with external state takes from
// its enclosing model (registered by the variant right after its global links, with no
// description), and the variant has four members of its own.
#include "frame/members.h"
#include "frame/vocabulary/components.h"
#include "properties/electrolyte/chemistry.h"
#include "types/variables/wrappers.h"

#include <type_traits>

namespace tolvane::eflash {

// The variant with external state: its temperature is an external.
template <class H>
constexpr bool kExternalState = std::is_base_of_v<RK_ExternalBase, decltype(H::T)>;

template <class H> void Register(Members& m, H& h) {
    constexpr bool own = !kExternalState<H>;
    // This has to be if constexpr: the discarded branch is not instantiated, and in the plain
    // model these addresses would not convert to RK_ExternalBase pointers.
    if constexpr (!own)
        for (auto [member, name] : {std::pair<RK_ExternalBase*, const char*>{&h.EFFTYPE, "EFFTYPE"},
                                    {&h.GEN, "GEN"},
                                    {&h.HLS, "HLS"},
                                    {&h.HV, "HV"},
                                    {&h.LSF, "LSF"},
                                    {&h.MWV, "MWV"},
                                    {&h.P, "P"},
                                    {&h.RHOV, "RHOV"},
                                    {&h.T, "T"},
                                    {&h.VF, "VF"},
                                    {&h.XS, "XS"},
                                    {&h.Y, "Y"}})
            m.add(*member, name);
    m.add(h.CHEMISTRYNAME, "CHEMISTRYNAME");
    m.add(h.CHEM, "CHEM");
    m.add(h.NRXN, "NRXN", "Set of all local reactions");
    m.add(h.NSRXN, "NSRXN", "Set of local salt reactions");
    m.add(h.VALIDPHASES, "VALIDPHASES");
    m.add(h.FLASHSMOOTHTOL, "FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash");
    if constexpr (own) m.add(h.EFFTYPE, "EFFTYPE", "Efficiency type");
    m.add(h.FLASHBASIS, "FLASHBASIS", "Basis for solving flash");
    m.add(h.METHOD, "METHOD", "Log-transformed formulation option");
    m.add(h.T_25, "T_25");
    m.add(h.P_1, "P_1");
    m.add(h.APPROXSOLIDDEN, "APPROXSOLIDDEN", "Yes to calculate solid density at std. T & P");
    m.add(h.ENTROPYCALCULATION, "ENTROPYCALCULATION", "Flag for perform entropy calculation");
    m.add(h.MATERIALBALANCE, "MATERIALBALANCE", "Flag for perform material balance");
    m.add(h.ENERGYBALANCE, "ENERGYBALANCE", "Flag for perform energy balance");
    // The start counts a reaction as off unless this is YES, dissociations included; its residual
    // is then its own extent, which holds the extent at zero.
    m.add(h.TCRXNS, "TCRXNS", "'NO' to disable electrolyte reactions");
    // The start sets this to one over the true moles made from one mole of apparent mixture. If
    // 0.1 mole dissociates fully into two ions each, the total is 1.1 and FF is about 0.909.
    m.add(h.FF, "FF", "Feed fraction");
    m.add(h.ZF, "ZF", "Feed mole fractions");
    m.add(h.HF, "HF", "Feed enthalpy");
    if constexpr (own) {
        m.add(h.LSF, "LSF", "Liquid+salt fraction");
        m.add(h.XS, "XS", "Liquid+salt mole fractions");
        m.add(h.HLS, "HLS", "Liquid+salt enthalpy");
    }
    m.add(h.SLS, "SLS", "Liquid+salt entropy");
    // The start adds volumes, not densities: liquid 0.4 at density 40 and salt 0.2 at density 20
    // take 0.01 each, giving 0.6 / 0.02 = 30.
    m.add(h.RHOLS, "RHOLS", "Liquid+salt density");
    m.add(h.RHOMLS, "RHOMLS", "Liquid+salt mass density");
    m.add(h.MWLS, "MWLS", "Liquid+salt mole weight");
    m.add(h.LF, "LF", "Liquid fraction");
    m.add(h.X, "X", "Liquid mole fractions");
    m.add(h.XT, "XT");
    m.add(h.XLOG, "XLOG", "Log of liquid mole fractions");
    m.add(h.HL, "HL", "Liquid enthalpy");
    m.add(h.SL, "SL", "Liquid entropy");
    m.add(h.RHOL, "RHOL", "Liquid density");
    m.add(h.RHOML, "RHOML", "Liquid mass density");
    m.add(h.MWL, "MWL", "Liquid mole weight");
    if constexpr (!own) m.add(h.ACTC, "ACTC", "Activity coeficients");
    if constexpr (own) m.add(h.VF, "VF", "Vapor fraction");
    m.add(h.VFR, "VFR");
    if constexpr (own) {
        m.add(h.Y, "Y", "Vapor mole fractions");
        m.add(h.HV, "HV", "Vapor enthalpy");
    }
    m.add(h.SV, "SV", "Vapor entropy");
    if constexpr (own) {
        m.add(h.RHOV, "RHOV", "Vapor density");
        m.add(h.MWV, "MWV", "Vapor mole weight");
    }
    m.add(h.TF, "TF", "True fraction");
    m.add(h.ZT, "ZT", "True mole fractions");
    m.add(h.HT, "HT", "True enthalpy");
    m.add(h.ST, "ST", "True entropy");
    m.add(h.W, "W", "Salt phase compositions");
    m.add(h.HS, "HS", "Salt phase enthalpies");
    m.add(h.SS, "SS", "Salt phase entropies");
    m.add(h.RHOS, "RHOS", "Salt phase densities");
    m.add(h.RHOMS, "RHOMS", "Salt phase mass densities");
    m.add(h.MWS, "MWS", "Salt phase mole weights");
    m.add(h.SF, "SF", "Salt phase fractions");
    // Pairs with SF: the start gives a salt that is present zero slack, and a dissolved one 1 - IP
    // / K, so a ratio of 0.25 leaves 0.75.
    m.add(h.SFACTOR, "SFACTOR", "Salt phase slack");
    m.add(h.SFACTORLOG, "SFACTORLOG", "Log of salt phase slack");
    // VF1 and LF1 split only what the solids leave, whereas VF and LF are per mole of the whole
    // true mixture. With VF1 at 0.5 and 0.2 of the mixture solid, VF and LF are both 0.4 and LSF
    // is 0.6.
    m.add(h.VF1, "VF1", "Vapor fraction (salt free)");
    m.add(h.LF1, "LF1", "Liquid fraction (salt free)");
    m.add(h.VFACTOR, "VFACTOR", "Vapor phase slack");
    m.add(h.LFACTOR, "LFACTOR", "Liquid phase slack");
    m.add(h.ZFACTOR, "ZFACTOR");
    if constexpr (own) m.add(h.GEN, "GEN", "Component generation");
    m.add(h.KVLE, "KVLE", "Phase equilibrium K-values");
    m.add(h.EFF, "EFF", "Component VLE efficiency");
    m.add(h.YIN, "YIN");
    m.add(h.RESID, "RESID", "Phase equilibrium residuals");
    m.add(h.KTOL, "KTOL", "Minimum value for equilibrium K value");
    // Runs over reactions, while RESID above, with the same description, runs over components.
    m.add(h.EQRESID, "EQRESID", "Phase equilibrium residuals");
    if constexpr (!own) {
        m.add(h.TERMP, "TERMP", "Equilibrium product terms");
        m.add(h.TERMR, "TERMR", "Equilibrium reaction terms");
        m.add(h.KCHELOG, "KCHELOG", "Log of the equlibrium constants");
    }
    m.add(h.EXT, "EXT", "Extent of reaction");
    if constexpr (own) {
        m.add(h.T, "T", "Temperature");
        m.add(h.P, "P", "Pressure");
    }
    m.add(h.PT, "PT");
    m.add(h.XSALT, "XSALT");
    m.add(h.XIONPROD, "XIONPROD");
}

// The arrays over the components on the model's component set, those over the reactions on the
// chemistry's reaction sets (reached anew at every call); the enclosing model sizes the
// externals. Without a component list nothing is bound over the components.
template <class H> void Dims(H& h) {
    constexpr bool own = !kExternalState<H>;
    RK_CHEMISTRY* chem = h.CHEM.Get();
    RK_COMPONENTLISTNAME* list = h.ComponentList();
    auto components = [&](auto&... arrays) { (BindToComponents(arrays, h), ...); };
    // Takes the chemistry's set, not the model's own NSRXN member; with no chemistry the arrays
    // are left undimensioned.
    auto salts = [&](auto&... arrays) {
        if (chem) (arrays.SetDim(chem->NSRXN), ...);
    };
    auto reactions = [&](auto&... arrays) {
        if (chem) (arrays.SetDim(chem->NRXN), ...);
    };
    if constexpr (own)
        components(h.ZF, h.XS, h.X, h.XT, h.XLOG, h.Y, h.ZT);
    else
        components(h.ZF, h.X, h.XT, h.XLOG, h.ACTC, h.ZT);
    // Indexed by salt reaction first, then component, so one row is one salt's composition; it
    // needs both sets, hence the double check.
    if (chem && list) h.W.SetDim(chem->NSRXN, list->ComponentSet());
    salts(h.HS, h.SS, h.RHOS, h.RHOMS, h.MWS, h.SF, h.SFACTOR, h.SFACTORLOG);
    if constexpr (own) components(h.GEN);
    components(h.KVLE, h.EFF, h.YIN, h.RESID);
    reactions(h.EQRESID);
    // TERMP and TERMR hold a term for each reaction and component, but KCHELOG one value per
    // reaction, so it does not depend on the component list.
    if constexpr (!own) {
        if (chem && list) {
            h.TERMP.SetDim(chem->NRXN, list->ComponentSet());
            h.TERMR.SetDim(chem->NRXN, list->ComponentSet());
        }
        reactions(h.KCHELOG);
    }
    // Spans all the reactions, not just the salts, because the start also writes extents for
    // equilibrium and dissociation reactions.
    reactions(h.EXT);
    salts(h.XSALT, h.XIONPROD);
}

} // namespace tolvane::eflash
