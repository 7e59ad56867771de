#pragma once
// The root types a library exports, read from its dynamic symbol table: every defined function
// "<T>Factory" names the root type T, so a new type joins the sweep without a list to update.
#include <string>
#include <vector>

namespace sweep {
// The types in ascending order; empty when the file is no readable 64-bit ELF shared object.
std::vector<std::string> ExportedRootTypes(const std::string& libraryPath);
} // namespace sweep
