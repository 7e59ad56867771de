#pragma once
// The start and the check of both electrolyte flash models against the routines, written once
// over the model `h`.
//
// The model is handed an apparent mixture (its feed ZF under its material balance, else its true
// composition less what the reactions generate) at its T and P. The start finds the extents of
// its reactions at which the true mixture they make is at equilibrium: each equilibrium reaction
// by the routine that states its residual, each salt either dissolved with its slack left or
// saturating the liquid, each dissociation complete; the salts stand apart as their solid phases
// and the rest is split by the rigorous flash routine. The unknowns then stand where every row of
// the model holds but the property rows, and the phases are apart: started at the assignments'
// alike phases, the Newton iteration meets a singular Jacobian.
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "properties/common/external_members.h"
#include "properties/common/property_method.h"
#include "properties/common/routine_values.h"
#include "properties/electrolyte/eflash_equations.h"
#include "properties/electrolyte/reaction_sets.h"
#include "properties/flash/common/flash_start.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::eflash {

// One reaction as the start treats it, its coefficients over the model's components.
struct StartReaction {
    enum Kind { kOff, kEquilibrium, kSalt, kDissociation } kind = kOff;
    int number = 0;
    std::vector<double> nu;
    int species = -1; // the salt of a salt reaction, the dissolved reactant of a dissociation
};

// The mixture the extents make, per mole of the apparent mixture, and what the routines say of it.
struct StartTrial {
    std::vector<double> n;    // the true mixture
    std::vector<double> free; // of it, what the salts' solids leave
    std::optional<flash::VapourLiquidStart> split;
    std::vector<double> x;            // the liquid the reactions see
    std::vector<double> saltResidual; // by reaction, ln(IP / K) of a salt
    std::vector<double> residual;     // by reaction, zero at the mixture sought
};

// By component, whether it is the salt of one of the model's salt phases: it stands in the true
// mixture only as that solid.
template <class H> std::vector<bool> SaltSpecies(H& h, RK_CHEMISTRY& chem) {
    const Loops l = LoopSets(h, chem);
    std::vector<bool> solid;
    EachElement(Components(h), [&](const char* i) {
        solid.push_back(is(chem.CTYPE(i), "Salt") && l.salts.Contains(chem.CSALT(i).Integer()));
    });
    return solid;
}

template <class H> class ElectrolyteStart {
public:
    ElectrolyteStart(H& h, RK_CHEMISTRY& chem) : h(h), chem(chem) {
        EachElement(Components(h), [&](const char* i) { names.emplace_back(i); });
        vapourLiquid = is(h.VALIDPHASES, "Vapor-Liquid");
        smooth = !is(h.FLASHBASIS, "Equation");
        const Loops l = LoopSets(h, chem);
        solid = SaltSpecies(h, chem);
        EachElement(l.reactions, [&](int r) { reactions.push_back(Reaction(r, l)); });
    }

    // The apparent mixture the model is handed, normalised; false when it has none.
    bool Handed() {
        const bool balance = is(h.MATERIALBALANCE, "Yes");
        double total = 0.0;
        for (const std::string& i : names) {
            const double a =
                balance ? h.ZF(i.c_str()).fv() : h.ZT(i.c_str()).fv() - Own(h.GEN)(i.c_str()).fv();
            total += apparent.emplace_back(std::max(0.0, a));
        }
        if (!(total > 0.0) || !std::isfinite(total)) return false;
        for (double& a : apparent) a /= total;
        return true;
    }

    // The extents at equilibrium, by a Newton iteration on them with a difference Jacobian that
    // keeps every species of a reaction present; false when the routines refuse the mixture.
    bool Solve() {
        extents.assign(reactions.size(), 0.0);
        // The true composition is the model's unknown only where nothing fixes it.
        if (std::any_of(names.begin(), names.end(),
                        [&](const std::string& i) { return Fixed(h.ZT(i.c_str())); }))
            for (StartReaction& r : reactions) r.kind = StartReaction::kOff;
        for (size_t r = 0; r < reactions.size(); ++r) extents[r] = FirstExtent(reactions[r]);
        std::optional<StartTrial> trial = Evaluate(extents);
        if (!trial) return false;
        for (int step = 0; step < kSteps && Norm(*trial) > kTolerance; ++step) {
            const std::optional<std::vector<double>> delta = NewtonStep(*trial);
            if (!delta) break;
            double length = Length(trial->n, *delta);
            std::optional<StartTrial> next;
            for (; length > 1e-10; length *= 0.5) {
                next = Evaluate(Moved(*delta, length));
                if (next && Norm(*next) < (1.0 - 1e-4 * length) * Norm(*trial)) break;
                next.reset();
            }
            if (!next) break;
            extents = Moved(*delta, length);
            trial = std::move(next);
        }
        best = std::move(trial);
        return true;
    }

    // Writes the state found, each unknown through StartAt.
    void Write() {
        const StartTrial& t = *best;
        const size_t n = names.size();
        double total = 0.0, free = 0.0;
        for (size_t i = 0; i < n; ++i) {
            total += t.n[i];
            free += t.free[i];
        }
        StartAt(h.TF, 1.0);
        StartAt(h.FF, 1.0 / total);
        std::vector<double> generated(n, 0.0);
        for (size_t r = 0; r < reactions.size(); ++r) {
            StartAt(h.EXT(reactions[r].number), extents[r] / total);
            for (size_t i = 0; i < n; ++i) generated[i] += reactions[r].nu[i] * extents[r] / total;
        }
        double solids = 0.0;
        for (size_t r = 0; r < reactions.size(); ++r) {
            const StartReaction& reaction = reactions[r];
            if (reaction.kind != StartReaction::kSalt) continue;
            const double amount = t.n[reaction.species] / total;
            solids += amount;
            StartAt(h.SF(reaction.number), amount);
            StartAt(h.SFACTOR(reaction.number),
                    amount > 0.0 ? 0.0 : std::max(0.0, -std::expm1(t.saltResidual[r])));
        }
        double vf = 0.0;
        if (t.split) {
            vf = t.split->vf;
            flash::StartEach(h, Own(h.Y), t.split->y);
            StartAt(Own(h.HV), t.split->hv);
            StartAt(h.HL, t.split->hl);
            StartAt(h.VF1, vf);
            StartAt(h.LF1, 1.0 - vf);
            StartAt(h.VFACTOR, t.split->vapourFactor);
            StartAt(h.LFACTOR, t.split->liquidFactor);
            StartAt(h.VFR, vf * free / total - t.split->vapourFactor + t.split->liquidFactor);
            StartAt(Own(h.VF), vf * free / total);
        }
        const double lf = (1.0 - vf) * free / total;
        StartAt(h.LF, lf);
        StartAt(Own(h.LSF), lf + solids);
        StartAt(h.ZFACTOR, 1.0);
        for (size_t i = 0; i < n; ++i) {
            const char* c = names[i].c_str();
            StartAt(h.ZT(c), t.n[i] / total);
            StartAt(Own(h.GEN)(c), generated[i]);
            StartAt(h.X(c), t.x[i]);
            const double salt = solid[i] ? t.n[i] / total : 0.0;
            StartAt(Own(h.XS)(c), solids > 0.0 ? (lf * t.x[i] + salt) / (lf + solids) : t.x[i]);
        }
        StartDensities(lf, solids);
    }

private:
    static constexpr int kSteps = 50;

    // The routine's answer for the property `out` of the composition `z` at the model's T and P.
    template <class Proc, class Z> std::optional<double> Property(Z& z, RK_VarParam& out) {
        ArgumentRecord call;
        StateArguments(call, h, z);
        call.Argument(out);
        Proc procedure(false, 0, h.ComponentList());
        const std::optional<std::vector<double>> value = RoutineValues(procedure, call, {&out});
        return value ? std::optional<double>(value->front()) : std::nullopt;
    }

    // The liquid's and each salt's density by the routines, and the liquid+salt density they
    // give: its row holds the density's reciprocal, which the Newton iteration reaches only
    // slowly from afar.
    void StartDensities(double lf, double solids) {
        const std::optional<double> liquid = Property<RKProc_PDENS_MOL_LIQ>(h.X, h.RHOL);
        if (!liquid || !(*liquid > 0.0)) return;
        StartAt(h.RHOL, *liquid);
        double volume = lf / *liquid;
        for (const StartReaction& r : reactions) {
            if (r.kind != StartReaction::kSalt) continue;
            auto w = SaltRow(h, r.number);
            const std::optional<double> salt = Property<RKProc_PDENS_MOL_SOL>(w, h.RHOS(r.number));
            if (!salt || !(*salt > 0.0)) return;
            StartAt(h.RHOS(r.number), *salt);
            volume += h.SF(r.number).fv() / *salt;
        }
        StartAt(h.RHOLS, solids > 0.0 ? (lf + solids) / volume : *liquid);
    }
    static constexpr double kTolerance = 1e-12;

    StartReaction Reaction(int r, const Loops& l) {
        StartReaction reaction;
        reaction.number = r;
        for (const std::string& i : names) reaction.nu.push_back(chem.STOIC(r, i.c_str()).Real());
        if (!is(h.TCRXNS, "YES")) return reaction;
        const bool on = is(chem.STATUS, "On") && is(chem.RXN_STATUS(r), "On");
        if (is(chem.RXN_TYPE(r), "Equil")) {
            if (on) reaction.kind = StartReaction::kEquilibrium;
        } else if (is(chem.RXN_TYPE(r), "Dis")) {
            reaction.kind = StartReaction::kDissociation;
            for (size_t i = 0; i < names.size(); ++i)
                if (reaction.nu[i] < 0.0 && is(chem.CTYPE(names[i].c_str()), "Dis"))
                    reaction.species = static_cast<int>(i);
        } else if (is(chem.RXN_TYPE(r), "Salt") && on && l.salts.Contains(r)) {
            reaction.kind = StartReaction::kSalt;
            for (size_t i = 0; i < names.size(); ++i)
                if (solid[i] && chem.CSALT(names[i].c_str()).Integer() == r)
                    reaction.species = static_cast<int>(i);
        }
        return reaction;
    }

    // An extent that gives every species of the reaction some presence, so that the routines
    // can take their logarithms; a dissociation complete.
    double FirstExtent(const StartReaction& r) const {
        if (r.kind == StartReaction::kOff) return 0.0;
        if (r.kind == StartReaction::kDissociation)
            return r.species < 0 ? 0.0 : apparent[r.species] / -r.nu[r.species];
        bool productMissing = false, reactantMissing = false;
        double forward = 1e30, backward = 1e30;
        for (size_t i = 0; i < names.size(); ++i) {
            const double nu = r.nu[i];
            if (nu == 0.0) continue;
            if (apparent[i] > 0.0) {
                (nu < 0.0 ? forward : backward) =
                    std::min(nu < 0.0 ? forward : backward, apparent[i] / std::fabs(nu));
            } else if (static_cast<int>(i) != r.species) {
                (nu > 0.0 ? productMissing : reactantMissing) = true;
            }
        }
        if (productMissing && !reactantMissing && forward < 1e30) return 1e-3 * forward;
        if (reactantMissing && !productMissing && backward < 1e30) return -1e-3 * backward;
        return 0.0;
    }

    std::vector<double> Moved(const std::vector<double>& delta, double length) const {
        std::vector<double> moved = extents;
        for (size_t r = 0; r < moved.size(); ++r) moved[r] += length * delta[r];
        return moved;
    }

    // The longest share of the step that keeps each species of a reaction present: a salt and
    // a dissolved reactant may reach zero, any other only a hundredth of where it stands.
    double Length(const std::vector<double>& n, const std::vector<double>& delta) const {
        double length = 1.0;
        for (size_t i = 0; i < names.size(); ++i) {
            double change = 0.0;
            for (size_t r = 0; r < reactions.size(); ++r) change += reactions[r].nu[i] * delta[r];
            if (change >= 0.0) continue;
            const bool mayVanish = std::any_of(reactions.begin(), reactions.end(), [&](auto& r) {
                return r.species == static_cast<int>(i);
            });
            length = std::min(length, (mayVanish ? 1.0 : 0.99) * n[i] / -change);
        }
        return length;
    }

    static double Norm(const StartTrial& t) {
        double norm = 0.0;
        for (double r : t.residual) norm = std::max(norm, std::fabs(r));
        return norm;
    }

    // The Newton step of the extents: their difference Jacobian solved by elimination with
    // partial pivoting; none when it is singular or a difference cannot be evaluated.
    std::optional<std::vector<double>> NewtonStep(const StartTrial& t) {
        const size_t m = reactions.size();
        std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0.0));
        for (size_t j = 0; j < m; ++j) {
            // Forward, or backward where forward leaves the mixtures the routines take.
            double step = 1e-7 * std::max(1e-3, std::fabs(extents[j]));
            std::optional<StartTrial> d;
            for (int side = 0; side < 2 && !d; ++side, step = -step) {
                std::vector<double> moved = extents;
                moved[j] += step;
                d = Evaluate(moved);
            }
            if (!d) return std::nullopt;
            step = -step;
            for (size_t r = 0; r < m; ++r) a[r][j] = (d->residual[r] - t.residual[r]) / step;
        }
        for (size_t r = 0; r < m; ++r) a[r][m] = -t.residual[r];
        for (size_t k = 0; k < m; ++k) {
            size_t pivot = k;
            for (size_t r = k + 1; r < m; ++r)
                if (std::fabs(a[r][k]) > std::fabs(a[pivot][k])) pivot = r;
            if (!(std::fabs(a[pivot][k]) > 0.0)) return std::nullopt;
            std::swap(a[k], a[pivot]);
            for (size_t r = k + 1; r < m; ++r) {
                const double f = a[r][k] / a[k][k];
                for (size_t j = k; j <= m; ++j) a[r][j] -= f * a[k][j];
            }
        }
        std::vector<double> delta(m);
        for (size_t k = m; k-- > 0;) {
            double s = a[k][m];
            for (size_t j = k + 1; j < m; ++j) s -= a[k][j] * delta[j];
            delta[k] = s / a[k][k];
        }
        return delta;
    }

    // The mixture of the extents `xi` and the routines' answers for it; none when a species
    // would be negative or a routine refuses it.
    std::optional<StartTrial> Evaluate(const std::vector<double>& xi) {
        const size_t n = names.size();
        StartTrial t;
        t.n = apparent;
        for (size_t r = 0; r < reactions.size(); ++r)
            for (size_t i = 0; i < n; ++i) t.n[i] += reactions[r].nu[i] * xi[r];
        double free = 0.0;
        for (size_t i = 0; i < n; ++i) {
            if (t.n[i] < -1e-14) return std::nullopt;
            t.n[i] = std::max(0.0, t.n[i]);
            t.free.push_back(solid[i] ? 0.0 : t.n[i]);
            free += t.free.back();
        }
        if (!(free > 0.0)) return std::nullopt;
        std::vector<double> z(n);
        for (size_t i = 0; i < n; ++i) z[i] = t.free[i] / free;
        const TXValue& c = Components(h);
        if (vapourLiquid) {
            HeldValues held;
            held.Hold(flash::Elements(h.ZT, c), z);
            t.split = flash::VapourLiquidStartOf(h, h.ZT, h.KVLE, smooth);
            if (!t.split) return std::nullopt;
            t.x = t.split->x;
        } else {
            t.x = z;
        }
        HeldValues held;
        held.Hold(flash::Elements(h.X, c), t.x);
        t.saltResidual.assign(reactions.size(), 0.0);
        for (size_t r = 0; r < reactions.size(); ++r) {
            const StartReaction& reaction = reactions[r];
            double residual = xi[r];
            if (reaction.kind == StartReaction::kEquilibrium) {
                const std::optional<double> value = RoutineResidual(reaction.number, false);
                if (!value) return std::nullopt;
                residual = *value;
            } else if (reaction.kind == StartReaction::kSalt) {
                HeldValues slack;
                slack.Hold({&h.SFACTOR(reaction.number)}, {0.0});
                const std::optional<double> value = RoutineResidual(reaction.number, true);
                if (!value) return std::nullopt;
                // The routine's residual without slack is IP / K - 1, IP > 0.
                t.saltResidual[r] = std::log1p(*value);
                // Either the salt is saturating the liquid or it is all dissolved.
                residual = std::min(reaction.species < 0 ? 0.0 : t.n[reaction.species],
                                    -t.saltResidual[r]);
            } else if (reaction.kind == StartReaction::kDissociation) {
                residual = reaction.species < 0 ? 0.0 : t.n[reaction.species];
            }
            t.residual.push_back(residual);
        }
        return t;
    }

    // The routine's residual of reaction r at the model's T, P and liquid (and the salt slack).
    std::optional<double> RoutineResidual(int r, bool salt) {
        const TXValue& c = Components(h);
        ArgumentRecord call;
        call.Argument(Own(h.T));
        call.Argument(Own(h.P));
        ArrayArgument(call, h.X, c);
        ArrayArgument(call, chem.CTYPE, Components(chem));
        auto coefficients = [&](const char* i) -> auto& {
            return chem.STOIC(r, i);
        };
        ArrayArgument(call, coefficients, c);
        if (salt) call.Argument(h.SFACTOR(r));
        call.Argument(h.EQRESID(r));
        std::optional<std::vector<double>> value;
        if (salt) {
            RKProc_PSALTRESID procedure(false, 0, h.ComponentList());
            value = RoutineValues(procedure, call, {&h.EQRESID(r)});
        } else {
            RKProc_PEQRESID procedure(false, 0, h.ComponentList());
            value = RoutineValues(procedure, call, {&h.EQRESID(r)});
        }
        if (!value) return std::nullopt;
        return value->front();
    }

    H& h;
    RK_CHEMISTRY& chem;
    std::vector<std::string> names;
    std::vector<bool> solid;
    bool vapourLiquid = false, smooth = false;
    std::vector<StartReaction> reactions;
    std::vector<double> apparent, extents;
    std::optional<StartTrial> best;
};

// The chemistry the model names, or null; quiet, as the model's set-up already told why.
template <class H> RK_CHEMISTRY* StartChemistry(H& h) {
    RK_CHEMISTRY* chem = Resolve(h.CHEM);
    return chem == h.CHEM.Dummy() ? nullptr : chem;
}

// Starts the model at the routines' answer for what it is handed: 0, or -1 (nothing moved) when
// they cannot take it. A model of vapour alone holds no equilibrium and stays as it is.
template <class H> int StartFromRoutine(H& h) {
    RK_CHEMISTRY* chem = StartChemistry(h);
    if (!chem) return -1;
    if (!is(h.VALIDPHASES, "Vapor-Liquid") && !is(h.VALIDPHASES, "Liquid-Only")) return 0;
    ElectrolyteStart<H> start(h, *chem);
    if (!start.Handed() || !start.Solve()) return -1;
    start.Write();
    return 0;
}

// "" when the vapour fraction of the salt-free part of the true mixture is the flash routine's
// for it at the model's T and P; otherwise both answers. The model's state is left as it is.
template <class H> std::string DisagreementWithRoutine(H& h) {
    RK_CHEMISTRY* chem = StartChemistry(h);
    if (!chem || !is(h.VALIDPHASES, "Vapor-Liquid")) return "";
    const std::vector<bool> solid = SaltSpecies(h, *chem);
    std::vector<double> z;
    double free = 0.0;
    size_t k = 0;
    EachElement(Components(h),
                [&](const char* i) { free += z.emplace_back(solid[k++] ? 0.0 : h.ZT(i).fv()); });
    if (!(free > 0.0)) return "";
    for (double& v : z) v /= free;
    HeldValues held;
    held.Hold(flash::Elements(h.ZT, Components(h)), z);
    return flash::VapourLiquidDisagreementOf(h, h.ZT, h.VF1.fv());
}

} // namespace tolvane::eflash
