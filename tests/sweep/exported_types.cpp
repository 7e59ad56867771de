#include "sweep/exported_types.h"

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>

namespace sweep {
namespace {

// A record of type T at `offset`, when the file holds all of it.
template <class T> bool ReadAt(const std::vector<char>& file, std::size_t offset, T& out) {
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

} // namespace

std::vector<std::string> ExportedRootTypes(const std::string& libraryPath) {
    std::ifstream in(libraryPath, std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    Elf64_Ehdr header;
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    auto section = [&](std::size_t index, Elf64_Shdr& out) {
        return index < header.e_shnum &&
               ReadAt(file, header.e_shoff + index * header.e_shentsize, out);
    };

    std::vector<std::string> types;
    const std::string suffix = "Factory";
    for (std::size_t s = 0; s < header.e_shnum; ++s) {
        Elf64_Shdr symbols, names;
        if (!section(s, symbols) || symbols.sh_type != SHT_DYNSYM ||
            !section(symbols.sh_link, names))
            continue;
        for (std::size_t k = 0; k * sizeof(Elf64_Sym) < symbols.sh_size; ++k) {
            Elf64_Sym symbol;
            if (!ReadAt(file, symbols.sh_offset + k * sizeof(Elf64_Sym), symbol)) break;
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(symbol.st_info) != STT_FUNC ||
                symbol.st_name >= names.sh_size)
                continue;
            const std::size_t at = names.sh_offset + symbol.st_name;
            if (at >= file.size()) continue;
            const std::string name(file.data() + at, strnlen(file.data() + at, file.size() - at));
            if (name.size() > suffix.size() && name.ends_with(suffix))
                types.push_back(name.substr(0, name.size() - suffix.size()));
        }
    }
    std::sort(types.begin(), types.end());
    return types;
}

} // namespace sweep
