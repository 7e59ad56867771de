#pragma once

#include <span>
#include <string_view>

namespace props {

// One binary pair of the NRTL activity model, tau_ij = b_ij / T (T in K),
// G_ij = exp(-alpha tau_ij). Pairs not listed are ideal (tau = 0).
struct NrtlPair {
    std::string_view i, j;
    double b_ij, b_ji; // K
    double alpha;
};

std::span<const NrtlPair> nrtl_pairs();

} // namespace props
