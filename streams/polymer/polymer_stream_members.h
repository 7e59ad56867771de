/*
 * Describes the polymer stream's members as two tables that do nothing until a caller passes a
 * macro for ROW, and supplies the macro that turns a row into a C++ declaration. The stream class
 * expands the tables to declare the members, and its source expands them again to register and to
 * bind them, so adding, moving or removing a row changes all three together. The names carry
 * meaning elsewhere: the table of site states pastes the prefixes LS, AS and DS onto endings such
 * as SFLOW, ZMOM and PDI, so renaming one such member breaks that table.
 */
#pragma once
// The polymer stream's members, one row each, in declaration order:
//   ROW(NAME, KIND, ELEMENT, DESCRIPTION, SETS)
// KIND is V for a single member of type ELEMENT, S, I, SS, IS, SI or SIS for an array of ELEMENT
// with one index per letter; DESCRIPTION is null where the member has none; SETS are the sets
// the array is bound to, in index order (kComponents: the component set of the stream's list).
// The ports, the conditional sub-models with their index sets, the assays, the blends and the
// distribution points stand between the tables (polymer_stream.h).

// From the options to the inlet/outlet differences.
#define TOLVANE_POLYMERSTREAM_STREAM_MEMBERS(ROW)                                                  \
    ROW(VALIDPHASES, V, RK_VALIDFWPHASETYPE, "Valid phases", ())                                   \
    ROW(FLOWBASIS, V, RK_FLOWBASISVAL, "Flow basis", ())                                           \
    ROW(COMPBASIS, V, RK_COMPBASISVAL, "Composition basis", ())                                    \
    ROW(TOTFLOWSPEC, V, RK_LOGICALPARAMETER, "Normalize component flows", ())                      \
    ROW(PDRIVEN, V, RK_LOGICALPARAMETER, "Model is pressure driven", ())                           \
    ROW(SOLVENT, V, RK_SOLVENTTYPE, "Component ID of solvent", ())                                 \
    ROW(ASSAYBLEND, V, RK_LOGICALPARAMETER, "Use petroleum assays/blends", ())                     \
    ROW(FEEDCOMPS, V, RK_STRINGSET, nullptr, ())                                                   \
    ROW(FEEDINDEX, V, RK_STRINGSET, nullptr, ())                                                   \
    ROW(FEEDINDEX1, V, RK_STRINGSET, nullptr, ())                                                  \
    ROW(VCOMPS, V, RK_STRINGSET, nullptr, ())                                                      \
    ROW(LCOMPS, V, RK_STRINGSET, nullptr, ())                                                      \
    ROW(L1COMPS, V, RK_STRINGSET, nullptr, ())                                                     \
    ROW(L2COMPS, V, RK_STRINGSET, nullptr, ())                                                     \
    ROW(ASSAYNAMES, V, RK_STRINGSET, nullptr, ())                                                  \
    ROW(BLENDNAMES, V, RK_STRINGSET, nullptr, ())                                                  \
    ROW(SENSORACTIVE, V, RK_YESNO, "Stream sensor is active", ())                                  \
    ROW(PASSTHROUGH, V, RK_PASSTHROUGHVAL, "Input to output connection", ())                       \
    ROW(FLASHBASIS, V, RK_FLASHMODE, "Basis for solving flash", ())                                \
    ROW(F, V, RK_FLOW_MOL_REV, "Total mole flow", ())                                              \
    ROW(FM, V, RK_FLOW_MASS, "Total mass flow", ())                                                \
    ROW(FV, V, RK_FLOW_VOL_REV, "Total volume flow", ())                                           \
    ROW(FVLSTD, V, RK_FLOW_VOL, "Total std. liq. vol. flow", ())                                   \
    ROW(FR, V, RK_FLOW_MOL, "Specified total molar flow", ())                                      \
    ROW(FMR, V, RK_FLOW_MASS, "Specified total mass flow", ())                                     \
    ROW(FVR, V, RK_FLOW_VOL, "Specified total volume flow", ())                                    \
    ROW(FVLSTDR, V, RK_FLOW_VOL, "Specified total std. liq. vol. flow", ())                        \
    ROW(ZR, S, RK_MOLEFRACTION_WIDE, "Specified mole fraction", (FEEDINDEX))                       \
    ROW(ZMR, S, RK_MASSFRACTION_WIDE, "Specified mass fraction", (FEEDINDEX))                      \
    ROW(ZVLSTDR, S, RK_POS_LARGE, "Specified std. liq. vol. fraction", (FEEDINDEX))                \
    ROW(FCR, S, RK_FLOW_MOL, "Specified component mole flow", (FEEDINDEX))                         \
    ROW(FMCR, S, RK_FLOW_MASS, "Specified component mass flow", (FEEDINDEX))                       \
    ROW(FVLSTDCR, S, RK_FLOW_VOL, "Specified component std. liq. vol. flow", (FEEDINDEX))          \
    ROW(Z, S, RK_MOLEFRACTION_WIDE, nullptr, (kComponents))                                        \
    ROW(ZM, S, RK_MASSFRACTION_WIDE, nullptr, (kComponents))                                       \
    ROW(ZVLSTD, S, RK_POS_LARGE, nullptr, (FEEDINDEX1))                                            \
    ROW(FC, S, RK_FLOW_MOL, nullptr, (kComponents))                                                \
    ROW(FMC, S, RK_FLOW_MASS, nullptr, (kComponents))                                              \
    ROW(FVLSTDC, S, RK_FLOW_VOL, nullptr, (FEEDINDEX1))                                            \
    ROW(ZN, S, RK_MOLEFRACTION, "Mole fraction", (kComponents))                                    \
    ROW(ZMN, S, RK_MASSFRACTION, "Mass fraction", (kComponents))                                   \
    ROW(ZVLSTDN, S, RK_FRACTION, "std. liq. vol. fraction", (FEEDINDEX1))                          \
    ROW(FCN, S, RK_FLOW_MOL, "Component mole flow", (kComponents))                                 \
    ROW(FMCN, S, RK_FLOW_MASS, "Component mass flow", (kComponents))                               \
    ROW(FVLSTDCN, S, RK_FLOW_VOL, "Component std. liq. vol. flow", (FEEDINDEX1))                   \
    ROW(C, S, RK_CONC_MOLE, "Mole concentration", (FEEDINDEX1))                                    \
    ROW(CM, S, RK_CONC_MASS, "Mass concentration", (FEEDINDEX1))                                   \
    ROW(T, V, RK_TEMPERATURE, "Temperature", ())                                                   \
    ROW(P, V, RK_PRESSURE, "Pressure", ())                                                         \
    ROW(VFR, V, RK_NOTYPE, "Specified molar vapor fraction", ())                                   \
    ROW(VFMR, V, RK_NOTYPE, "Specified mass vapor fraction", ())                                   \
    ROW(H, V, RK_ENTH_MOL, "Molar enthalpy", ())                                                   \
    ROW(MW, V, RK_MOLWEIGHT, "Molar weight", ())                                                   \
    ROW(RHO, V, RK_DENS_MOL, "Molar density", ())                                                  \
    ROW(RHOM, V, RK_DENS_MASS, "Mass density", ())                                                 \
    ROW(Y, S, RK_MOLEFRACTION, "Vapor mole fraction", (VCOMPS))                                    \
    ROW(X, S, RK_MOLEFRACTION, "Liquid mole fraction", (LCOMPS))                                   \
    ROW(X1, S, RK_MOLEFRACTION, "Liquid 1 mole fraction", (L1COMPS))                               \
    ROW(X2, S, RK_MOLEFRACTION, "Liquid 2 mole fraction", (L2COMPS))                               \
    ROW(VF, V, RK_FRACTION, "Molar vapor fraction", ())                                            \
    ROW(LF, V, RK_FRACTION, "Molar liquid fraction", ())                                           \
    ROW(LF1, V, RK_FRACTION, "Molar liquid 1 fraction", ())                                        \
    ROW(LF2, V, RK_FRACTION, "Molar liquid 2 fraction", ())                                        \
    ROW(BETA, V, RK_FRACTION, "Molar ratio of the first liquid phase to the total liquid mixture", \
        ())                                                                                        \
    ROW(HV, V, RK_ENTH_MOL_VAP, "Vapor molar enthalpy", ())                                        \
    ROW(HL, V, RK_ENTH_MOL_LIQ, "Liquid molar enthalpy", ())                                       \
    ROW(HL1, V, RK_ENTH_MOL_LIQ, "Liquid 1 molar enthalpy", ())                                    \
    ROW(HL2, V, RK_ENTH_MOL_LIQ, "Liquid 2 molar enthalpy", ())                                    \
    ROW(RHOV, V, RK_DENS_MOL_VAP, "Vapor molar density", ())                                       \
    ROW(RHOL, V, RK_DENS_MOL_LIQ, "Liquid molar density", ())                                      \
    ROW(RHOL1, V, RK_DENS_MOL_LIQ, "Liquid 1 molar density", ())                                   \
    ROW(RHOL2, V, RK_DENS_MOL_LIQ, "Liquid 2 molar density", ())                                   \
    ROW(MWV, V, RK_MOLWEIGHT, "Vapor molar weight ", ())                                           \
    ROW(MWL, V, RK_MOLWEIGHT, "Liquid molar weight", ())                                           \
    ROW(MWL1, V, RK_MOLWEIGHT, "Liquid 1 molar weight", ())                                        \
    ROW(MWL2, V, RK_MOLWEIGHT, "Liquid 2 molar weight", ())                                        \
    ROW(MWC, S, RK_MOLWEIGHT, "Component molar weight", (kComponents))                             \
    ROW(VLSTDC, S, RK_VOL_MOL_LIQ, "Component std. liq. volume", (kComponents))                    \
    ROW(AV_DIFF, V, RK_NOTYPE, "In/Out diff", ())                                                  \
    ROW(F_DIFF, V, RK_NOTYPE, "In/Out diff", ())                                                   \
    ROW(T_DIFF, V, RK_NOTYPE, "In/Out diff", ())                                                   \
    ROW(P_DIFF, V, RK_NOTYPE, "In/Out diff", ())                                                   \
    ROW(Z_DIFF, S, RK_NOTYPE, "In/Out diff", (kComponents))                                        \
    ROW(H_DIFF, V, RK_NOTYPE, "In/Out diff", ())                                                   \
    ROW(V_DIFF, V, RK_NOTYPE, "In/Out diff", ())                                                   \
    ROW(SLIP_DIFF, V, RK_NOTYPE, "In/Out diff", ())

// From the polymer configuration to the site fractions, and the set of distribution points.
#define TOLVANE_POLYMERSTREAM_POLYMER_MEMBERS(ROW)                                                 \
    ROW(EPS, V, RK_REALPARAMETER, nullptr, ())                                                     \
    ROW(POLYMER_IN_STREAM, V, RK_YESNO, "Yes if stream contains any polymer", ())                  \
    ROW(CATALYST_IN_STREAM, V, RK_YESNO, "Yes if stream contains any ZN catalyst", ())             \
    ROW(DERIVEDATTRIBUTES, V, RK_YESNO, "Calculate derived polymer attributes?", ())               \
    ROW(POLYMER, V, RK_STRINGSET, nullptr, ())                                                     \
    ROW(CATALYST, V, RK_STRINGSET, nullptr, ())                                                    \
    ROW(SEGMENTS, V, RK_STRINGSET, nullptr, ())                                                    \
    ROW(ASEG, V, RK_STRINGPARAMETER, nullptr, ())                                                  \
    ROW(NSITES, V, RK_INTEGERPARAMETER, nullptr, ())                                               \
    ROW(SITES, V, RK_INTEGERSET, nullptr, ())                                                      \
    ROW(POLYATTSEL, V, RK_STRINGSET, nullptr, ())                                                  \
    ROW(CATATTSEL, V, RK_STRINGSET, nullptr, ())                                                   \
    ROW(ATTS, V, RK_STRINGSET, nullptr, ())                                                        \
    ROW(SEGATTS, V, RK_STRINGSET, nullptr, ())                                                     \
    ROW(SITEATTS, V, RK_STRINGSET, nullptr, ())                                                    \
    ROW(SITESEGATTS, V, RK_STRINGSET, nullptr, ())                                                 \
    ROW(CATATTS, V, RK_STRINGSET, nullptr, ())                                                     \
    ROW(CATSITEATTS, V, RK_STRINGSET, nullptr, ())                                                 \
    ROW(ALLATTS, V, RK_STRINGSET, nullptr, ())                                                     \
    ROW(POLSCALES, S, RK_REALPARAMETER, nullptr, (ALLATTS))                                        \
    ROW(POLSCALAR, S, RK_POLATTRIBUTES, "Scalar atts feed", (ATTS))                                \
    ROW(POLSEG, SS, RK_POLATTRIBUTES, "Seg atts feed", (SEGMENTS, SEGATTS))                        \
    ROW(POLSITE, IS, RK_POLATTRIBUTES, "Scalar atts feed", (SITES, SITEATTS))                      \
    ROW(POLSITESEG, SIS, RK_POLATTRIBUTES, "Seg atts feed", (SEGMENTS, SITES, SITESEGATTS))        \
    ROW(CATSCALAR, S, RK_POLATTRIBUTES, "Scalar atts feed", (CATATTS))                             \
    ROW(CATSITE, IS, RK_POLATTRIBUTES, "Scalar atts feed", (SITES, CATSITEATTS))                   \
    ROW(RATE_POL, V, RK_FLOW_MASS, "Polymer mass flow", ())                                        \
    ROW(RATE_CAT, V, RK_FLOW_MASS, "Catalyst mass flow", ())                                       \
    ROW(ZMOM, V, RK_FLOW_MOL, "Composite zeroth moment", ())                                       \
    ROW(FMOM, V, RK_FLOW_MOL, "Composite first moment", ())                                        \
    ROW(SFLOW, S, RK_FLOW_MOL, "Composite segment flow", (SEGMENTS))                               \
    ROW(SMOM, V, RK_FLOW_MOL, "Composite second moment", ())                                       \
    ROW(LSMOM, V, RK_FLOW_MOL, "Composite live second moment", ())                                 \
    ROW(TMOM, V, RK_FLOW_MOL, "Composite third moment", ())                                        \
    ROW(ZMOMC, V, RK_ZMOM_MASS, nullptr, ())                                                       \
    ROW(SFLOWC, S, RK_SEG_MASS, nullptr, (SEGMENTS))                                               \
    ROW(SMOMC, V, RK_SMOM_MASS, nullptr, ())                                                       \
    ROW(TMOMC, V, RK_TMOM_MASS, nullptr, ())                                                       \
    ROW(LCB, V, RK_FLOW_MOL, "Composite long chain branching", ())                                 \
    ROW(SCB, V, RK_FLOW_MOL, "Composite short chain branching", ())                                \
    ROW(FRAGFLOW, V, RK_FLOW_MOL, "Undecomposed initiator fragments", ())                          \
    ROW(HTHFLOW, V, RK_FLOW_MOL, "Head-to-head flow", ())                                          \
    ROW(HTHFRAC, V, RK_MOLEFRACTION, "Head-to-head fraction", ())                                  \
    ROW(LSFLOW, S, RK_FLOW_MOL, "Composite live segments", (SEGMENTS))                             \
    ROW(LEFLOW, S, RK_FLOW_MOL, "Composite live end segments", (SEGMENTS))                         \
    ROW(CIS_FLOW, S, RK_FLOW_MOL, "Cis isomer flow", (SEGMENTS))                                   \
    ROW(CIS_FRAC, S, RK_MOLEFRACTION, "Cis isomer fraction", (SEGMENTS))                           \
    ROW(TRANSFLO, S, RK_FLOW_MOL, "Trans isomer", (SEGMENTS))                                      \
    ROW(TRANSFRA, S, RK_MOLEFRACTION, "Trans isomer fraction", (SEGMENTS))                         \
    ROW(TDBFLOW, S, RK_FLOW_MOL, "Terminal double bonds", (SEGMENTS))                              \
    ROW(TDBFRAC, S, RK_MOLEFRACTION, "Terminal double bonds fraction", (SEGMENTS))                 \
    ROW(VINYLFLO, S, RK_FLOW_MOL, "Vinyl isomer", (SEGMENTS))                                      \
    ROW(VINYLFRA, S, RK_MOLEFRACTION, "Vinyl isomer fraction", (SEGMENTS))                         \
    ROW(XFLOW, S, RK_FLOW_MOL, "Cross link flow", (SEGMENTS))                                      \
    ROW(XDENSITY, S, RK_MOLEFRACTION, "Cross link density", (SEGMENTS))                            \
    ROW(MWSEG, V, RK_MOLWEIGHT, "Average segment MW", ())                                          \
    ROW(MWSEGS, S, RK_MOLWEIGHT, "Segment molweights", (SEGMENTS))                                 \
    ROW(SFRAC, S, RK_MOLEFRACTION, "Segment molefractions", (SEGMENTS))                            \
    ROW(MWN, V, RK_MOLWEIGHT, "Average distribution MW", ())                                       \
    ROW(MWW, V, RK_MOLWEIGHT, "Average distribution MW", ())                                       \
    ROW(MWZ, V, RK_MOLWEIGHT, "Average distribution MW", ())                                       \
    ROW(DPN, V, RK_POSITIVE, "Av degree of polymerization", ())                                    \
    ROW(DPW, V, RK_POSITIVE, "Av degree of polymerization", ())                                    \
    ROW(DPZ, V, RK_POSITIVE, "Av degree of polymerization", ())                                    \
    ROW(PDI, V, RK_POSITIVE, "Polydispersity Index", ())                                           \
    ROW(LSFRAC, S, RK_MOLEFRACTION, "Live Segment molefractions (1st)", (SEGMENTS))                \
    ROW(LEFRAC, S, RK_MOLEFRACTION, "Live End Segment molefractions (0th)", (SEGMENTS))            \
    ROW(LMWSEG, V, RK_MOLWEIGHT, "Average live segment MW", ())                                    \
    ROW(FLCB, V, RK_POSITIVE, "Long chain branching frequency", ())                                \
    ROW(FSCB, V, RK_POSITIVE, "Short chain branching frequency", ())                               \
    ROW(LMWN, V, RK_MOLWEIGHT, "Live average distribution MW", ())                                 \
    ROW(LMWW, V, RK_MOLWEIGHT, "Live average distribution MW", ())                                 \
    ROW(LDPN, V, RK_POSITIVE, "Live Av degree of polymerization", ())                              \
    ROW(LDPW, V, RK_POSITIVE, "Live Av degree of polymerization", ())                              \
    ROW(LPDI, V, RK_POSITIVE, "Live Polydispersity Index", ())                                     \
    ROW(LZMOM, V, RK_FLOW_MOL, "Live zeroth moment", ())                                           \
    ROW(LFMOM, V, RK_FLOW_MOL, "Live first moment", ())                                            \
    ROW(LPFRAC, V, RK_MOLEFRACTION, "Fraction of live polymer", ())                                \
    ROW(SZMOM, I, RK_FLOW_MOL, "Site zeroth moment", (SITES))                                      \
    ROW(SFMOM, I, RK_FLOW_MOL, "Site first moment", (SITES))                                       \
    ROW(SSFLOW, SI, RK_FLOW_MOL, "Site segment flow", (SEGMENTS, SITES))                           \
    ROW(SSMOM, I, RK_FLOW_MOL, "Site second moment", (SITES))                                      \
    ROW(STMOM, I, RK_FLOW_MOL, "Site third moment", (SITES))                                       \
    ROW(SLCB, I, RK_FLOW_MOL, "Site long chain branching", (SITES))                                \
    ROW(SSCB, I, RK_FLOW_MOL, "Site short chain branching", (SITES))                               \
    ROW(SATFLOW, I, RK_FLOW_MOL, "Site atactic segment flow", (SITES))                             \
    ROW(SATFRAC, I, RK_MOLEFRACTION, "Site atactic segment fraction", (SITES))                     \
    ROW(ATFLOW, V, RK_FLOW_MOL, "Composite atactic segment flow", ())                              \
    ROW(ATFRAC, V, RK_MOLEFRACTION, "Composite atactic segment fraction", ())                      \
    ROW(ASEFLOW, SI, RK_FLOW_MOL, "Site aggregate end segments", (SEGMENTS, SITES))                \
    ROW(ASSFLOW, SI, RK_FLOW_MOL, "Site aggregate segments", (SEGMENTS, SITES))                    \
    ROW(ASSMOM, I, RK_FLOW_MOL, "Site second moment of aggregate polymer", (SITES))                \
    ROW(ASTMOM, I, RK_FLOW_MOL, "Site third moment of aggregate polymer", (SITES))                 \
    ROW(ASSFRAC, SI, RK_MOLEFRACTION, "Site aggregate Segment molefractions (1st)",                \
        (SEGMENTS, SITES))                                                                         \
    ROW(ASEFRAC, SI, RK_MOLEFRACTION, "Site aggregate End Segment molefractions (0th)",            \
        (SEGMENTS, SITES))                                                                         \
    ROW(ASMWSEG, I, RK_MOLWEIGHT, "Site aggregate average  segment MW", (SITES))                   \
    ROW(ASMWN, I, RK_MOLWEIGHT, "Site aggregate average distribution MW", (SITES))                 \
    ROW(ASMWW, I, RK_MOLWEIGHT, "Site aggregate average distribution MW", (SITES))                 \
    ROW(ASDPN, I, RK_POSITIVE, "Site aggregate Av degree of polymerization", (SITES))              \
    ROW(ASDPW, I, RK_POSITIVE, "Site aggregate Av degree of polymerization", (SITES))              \
    ROW(ASPDI, I, RK_POSITIVE, "Site aggregate Polydispersity Index", (SITES))                     \
    ROW(ASZMOM, I, RK_FLOW_MOL, "Site aggregate zeroth moment", (SITES))                           \
    ROW(ASFMOM, I, RK_FLOW_MOL, "Site aggregate first moment", (SITES))                            \
    ROW(ASPFRAC, I, RK_MOLEFRACTION, "Site aggregate fraction of polymer", (SITES))                \
    ROW(DSEFLOW, SI, RK_FLOW_MOL, "Site dissociated end segments", (SEGMENTS, SITES))              \
    ROW(DSSFLOW, SI, RK_FLOW_MOL, "Site dissociated segments", (SEGMENTS, SITES))                  \
    ROW(DSSMOM, I, RK_FLOW_MOL, "Site second moment of dissociated polymer", (SITES))              \
    ROW(DSTMOM, I, RK_FLOW_MOL, "Site third moment of dissociated polymer", (SITES))               \
    ROW(DSSFRAC, SI, RK_MOLEFRACTION, "Site dissociated Segment molefractions (1st)",              \
        (SEGMENTS, SITES))                                                                         \
    ROW(DSEFRAC, SI, RK_MOLEFRACTION, "Site dissociated end Segment molefractions (0th)",          \
        (SEGMENTS, SITES))                                                                         \
    ROW(DSMWSEG, I, RK_MOLWEIGHT, "Site dissociated average segment MW", (SITES))                  \
    ROW(DSMWN, I, RK_MOLWEIGHT, "Site dissociated average distribution MW", (SITES))               \
    ROW(DSMWW, I, RK_MOLWEIGHT, "Site dissociated average distribution MW", (SITES))               \
    ROW(DSDPN, I, RK_POSITIVE, "Site dissociated Av degree of polymerization", (SITES))            \
    ROW(DSDPW, I, RK_POSITIVE, "Site dissociated Av degree of polymerization", (SITES))            \
    ROW(DSPDI, I, RK_POSITIVE, "Site dissociated Polydispersity Index", (SITES))                   \
    ROW(DSZMOM, I, RK_FLOW_MOL, "Site dissociated zeroth moment", (SITES))                         \
    ROW(DSFMOM, I, RK_FLOW_MOL, "Site dissociated first moment", (SITES))                          \
    ROW(DSPFRAC, I, RK_MOLEFRACTION, "Site dissociated fraction of polymer", (SITES))              \
    ROW(LSEFLOW, SI, RK_FLOW_MOL, "Site live end segments", (SEGMENTS, SITES))                     \
    ROW(LSSFLOW, SI, RK_FLOW_MOL, "Site live segments", (SEGMENTS, SITES))                         \
    ROW(LSSMOM, I, RK_FLOW_MOL, "Site live second moment", (SITES))                                \
    ROW(LSTMOM, I, RK_FLOW_MOL, "Site live third moment", (SITES))                                 \
    ROW(LSSFRAC, SI, RK_MOLEFRACTION, "Live Segment molefractions (1st)", (SEGMENTS, SITES))       \
    ROW(LSEFRAC, SI, RK_MOLEFRACTION, "Live End Segment molefractions (0th)", (SEGMENTS, SITES))   \
    ROW(LSMWSEG, I, RK_MOLWEIGHT, "Average live segment MW", (SITES))                              \
    ROW(LSMWN, I, RK_MOLWEIGHT, "Live average distribution MW", (SITES))                           \
    ROW(LSMWW, I, RK_MOLWEIGHT, "Live average distribution MW", (SITES))                           \
    ROW(LSDPN, I, RK_POSITIVE, "Live Av degree of polymerization", (SITES))                        \
    ROW(LSDPW, I, RK_POSITIVE, "Live Av degree of polymerization", (SITES))                        \
    ROW(LSPDI, I, RK_POSITIVE, "Live Polydispersity Index", (SITES))                               \
    ROW(LSZMOM, I, RK_FLOW_MOL, "Live zeroth moment", (SITES))                                     \
    ROW(LSFMOM, I, RK_FLOW_MOL, "Live first moment", (SITES))                                      \
    ROW(LSPFRAC, I, RK_MOLEFRACTION, "Fraction of live polymer", (SITES))                          \
    ROW(SMWSEG, I, RK_MOLWEIGHT, "Average segment MW", (SITES))                                    \
    ROW(SSFRAC, SI, RK_FRACTION, "Segment molefractions", (SEGMENTS, SITES))                       \
    ROW(SMWN, I, RK_MOLWEIGHT, "Average distribution MW", (SITES))                                 \
    ROW(SMWW, I, RK_MOLWEIGHT, "Average distribution MW", (SITES))                                 \
    ROW(SMWZ, I, RK_MOLWEIGHT, "Average distribution MW", (SITES))                                 \
    ROW(SDPN, I, RK_POSITIVE, "Av degree of polymerization", (SITES))                              \
    ROW(SDPW, I, RK_POSITIVE, "Av degree of polymerization", (SITES))                              \
    ROW(SDPZ, I, RK_POSITIVE, "Av degree of polymerization", (SITES))                              \
    ROW(SPDI, I, RK_POSITIVE, "Polydispersity Index", (SITES))                                     \
    ROW(CPSFLOW, V, RK_FLOW_MOL, "Catalyst potential sites", ())                                   \
    ROW(CPSFRAC, V, RK_CAT_FRACTION, "Catalyst potential site fraction", ())                       \
    ROW(CDSFLOW, V, RK_FLOW_MOL, "Catalyst dead sites", ())                                        \
    ROW(CDSFRAC, V, RK_CAT_FRACTION, "Catalyst dead site fraction", ())                            \
    ROW(CVSFLOW, I, RK_FLOW_MOL, "Catalyst vacant sites", (SITES))                                 \
    ROW(CVSFRAC, I, RK_CAT_FRACTION, "Catalyst vacant site fraction", (SITES))                     \
    ROW(CISFLOW, I, RK_FLOW_MOL, "Catalyst inhibited sites", (SITES))                              \
    ROW(CISFRAC, I, RK_CAT_FRACTION, "Catalyst inhibited site fraction", (SITES))                  \
    ROW(P0FLOW, I, RK_FLOW_MOL, "Initiator P0 flow", (SITES))                                      \
    ROW(PT0FLOW, I, RK_FLOW_MOL, "Initiator PT0 flow", (SITES))                                    \
    ROW(CIONFLOW, I, RK_FLOW_MOL, "Initiator counter-ion flow", (SITES))                           \
    ROW(MAX_SITES, V, RK_NOTYPE, "Moles of catalytic sites per unit mass of catalyst", ())         \
    ROW(SPFRAC, I, RK_MOLEFRACTION, "Fraction of polymer at this site", (SITES))                   \
    ROW(SFLCB, I, RK_POSITIVE, "Long chain branching frequency", (SITES))                          \
    ROW(SFSCB, I, RK_POSITIVE, "Short chain branching frequency", (SITES))                         \
    ROW(RSET, V, RK_INTEGERSET, nullptr, ())

// The type of a member row.
#define TOLVANE_POLYMERSTREAM_TYPE_V(E) E
// One string index, such as a component, a segment or an attribute name. ELEMENT fills both
// template arguments, so the ZR row declares RK_ARRAY_S<RK_MOLEFRACTION_WIDE,
// RK_MOLEFRACTION_WIDE>. ELEMENT has to be a plain type name: a type with a comma of its own, such
// as a template with two arguments, would be split by the preprocessor into two macro arguments.
// This is also the only kind whose rows use kComponents; the others that bind to a string set name
// a member of the stream, which may hold fewer names than the component list, as VCOMPS and LCOMPS
// may.
#define TOLVANE_POLYMERSTREAM_TYPE_S(E) RK_ARRAY_S<E, E>
// One integer index. The rows of this kind in the tables are bound to SITES, so the index is the
// number of a catalyst site; RARRAY and N have the same array type but are declared by hand in the
// class, over other sets. The exact type matters beyond the declaration: SiteState holds member
// pointers to arrays of RK_FLOW_MOL, RK_MOLEFRACTION, RK_MOLWEIGHT and RK_POSITIVE, so giving a
// row such as ASZMOM or DSPDI another ELEMENT stops the state table from compiling until its
// pointer type is changed too.
#define TOLVANE_POLYMERSTREAM_TYPE_I(E) RK_ARRAY_I<E, E>
// Two string indexes, used by POLSEG, which is read as POLSEG(segment, attribute). Both of its
// sets, SEGMENTS and SEGATTS, are of type RK_STRINGSET, so swapping them in the row would still
// give arguments of the right types. Only the order written in SETS says that the segment comes
// first, and code that indexes the array has to follow it.
#define TOLVANE_POLYMERSTREAM_TYPE_SS(E) RK_ARRAY_SS<E, E>
// An integer index and then a string index, used by POLSITE and CATSITE: the site comes first and
// the attribute name second. The site sums read the inlet port's POLSITE in the same order, as
// a(i, name), so the stream's array and the port's are addressed alike. With three sites and two
// attributes, such an array covers six pairs, from (1, first name) to (3, second name). The
// letters follow the order of the indexes, so this is a different type from SI and the two cannot
// stand in for each other.
#define TOLVANE_POLYMERSTREAM_TYPE_IS(E) RK_ARRAY_IS<E, E>
// A string index and then an integer index: the segment first, the site second, as in
// SSFLOW(segment, site). The term AtSite relies on this order when it holds the site fixed and
// runs over the segments, reading a(g, site). With two segments and three sites the array covers
// six pairs, and a sum at site 2 takes two of them. SiteState points to the flows as arrays of
// RK_FLOW_MOL and to the fractions as arrays of RK_MOLEFRACTION; SSFRAC, which has RK_FRACTION
// elements, therefore does not fit its pointer for segment fractions, while LSSFRAC, ASSFRAC and
// DSSFRAC do.
#define TOLVANE_POLYMERSTREAM_TYPE_SI(E) RK_ARRAY_SI<E, E>
// Three indexes, used by POLSITESEG: segment, site, attribute name. The sums over the inlet port's
// array of the same name read a(g, i, name), so one attribute such as SSFLOW is a table over
// segments and sites. With two segments, three sites and four attributes there are 24 entries, six
// of them for each attribute. The first and last index are both strings, so the compiler does not
// notice if a segment and an attribute name change places; the row's order (SEGMENTS, SITES,
// SITESEGATTS) is the rule to follow.
#define TOLVANE_POLYMERSTREAM_TYPE_SIS(E) RK_ARRAY_SIS<E, E>
// KIND is pasted onto the type macro's name: the MWN row, of kind V, becomes RK_MOLWEIGHT MWN; and
// the SSFLOW row, of kind SI, becomes RK_ARRAY_SI<RK_FLOW_MOL, RK_FLOW_MOL> SSFLOW;. A kind
// without a type macro fails to compile. DESCRIPTION and SETS are not used here, just as binding
// uses SETS and not KIND, so whoever edits a row must keep the two in step. An S row with empty
// SETS would still compile: it would take the overload of Bind that does nothing, and the array
// would get no set from its row. Row order is also C++ construction order.
#define TOLVANE_POLYMERSTREAM_DECLARE(NAME, KIND, ELEMENT, DESCRIPTION, SETS)                      \
    TOLVANE_POLYMERSTREAM_TYPE_##KIND(ELEMENT) NAME;
