/*
 * Reduces a library's defined dynamic symbols to the stems of its factory functions, sorted by
 * name.
 */
#include "sweep/exported_types.h"

#include "support/dynamic_symbols.h"

#include <algorithm>

namespace sweep {

std::vector<std::string> ExportedRootTypes(const std::string& libraryPath) {
    std::vector<std::string> types;
    const std::string suffix = "Factory";
    // A function named exactly "Factory" is skipped, so no empty type is returned; "PumpFactory"
    // gives "Pump".
    for (const support::DynamicSymbol& symbol : support::DefinedDynamicSymbols(libraryPath))
        if (symbol.function && symbol.name.size() > suffix.size() && symbol.name.ends_with(suffix))
            types.push_back(symbol.name.substr(0, symbol.name.size() - suffix.size()));
    std::sort(types.begin(), types.end());
    return types;
}

} // namespace sweep
