#pragma once
// The defined symbols of a shared object's dynamic symbol table, read from its file.
#include <string>
#include <vector>

namespace support {

struct DynamicSymbol {
    std::string name; // as the table holds it (mangled)
    bool function;
};

// Empty when the file is no readable 64-bit ELF object.
std::vector<DynamicSymbol> DefinedDynamicSymbols(const std::string& path);

} // namespace support
