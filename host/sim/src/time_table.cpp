#include "sim/dynamic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace sim {

std::vector<double> TimeTable::Column(const std::string& path) const {
    std::vector<double> out;
    const auto it = std::find(columns.begin(), columns.end(), path);
    if (it == columns.end()) return out;
    const size_t c = static_cast<size_t>(it - columns.begin());
    for (const auto& row : values) out.push_back(row[c]);
    return out;
}

void TimeTable::Print(std::ostream& out) const {
    // A value below a billionth of its column's largest is shown as 0: an output that has
    // settled at 0 ends its exponential approach some 1e-20 away from it.
    std::vector<double> largest(columns.size(), 0.0);
    for (const auto& row : values)
        for (size_t c = 0; c < columns.size(); ++c)
            largest[c] = std::max(largest[c], std::fabs(row[c]));
    // Each value right-aligned under the end of its column's path.
    std::vector<int> widths;
    for (const std::string& c : columns)
        widths.push_back(static_cast<int>(std::max<size_t>(c.size(), 12)));
    char cell[64];
    std::snprintf(cell, sizeof cell, "%12s", "time");
    out << cell;
    for (size_t c = 0; c < columns.size(); ++c)
        out << "  " << std::string(static_cast<size_t>(widths[c]) - columns[c].size(), ' ')
            << columns[c];
    out << '\n';
    for (size_t r = 0; r < times.size(); ++r) {
        std::snprintf(cell, sizeof cell, "%12.6g", times[r]);
        out << cell;
        for (size_t c = 0; c < columns.size(); ++c) {
            const double v = values[r][c];
            std::snprintf(cell, sizeof cell, "  %*.6g", widths[c],
                          std::fabs(v) < 1e-9 * largest[c] ? 0.0 : v);
            out << cell;
        }
        out << '\n';
    }
}

} // namespace sim
