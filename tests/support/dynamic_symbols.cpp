#include "support/dynamic_symbols.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fstream>

namespace support {
namespace {

// Reads only the parts the dynamic symbols need: a sanitizer build's library is mostly debug
// information, over a hundred megabytes that every test process would otherwise read.
class ElfFile {
public:
    explicit ElfFile(const std::string& path) : m_in(path, std::ios::binary) {
        m_in.seekg(0, std::ios::end);
        m_size = m_in ? static_cast<std::uint64_t>(m_in.tellg()) : 0;
    }

    // `count` records of type T at `offset`, when the file holds all of them.
    template <class T> bool Read(std::uint64_t offset, std::uint64_t count, std::vector<T>& out) {
        if (offset > m_size || count > (m_size - offset) / sizeof(T)) return false;
        out.resize(count);
        m_in.seekg(static_cast<std::streamoff>(offset));
        m_in.read(reinterpret_cast<char*>(out.data()),
                  static_cast<std::streamsize>(count * sizeof(T)));
        return static_cast<bool>(m_in);
    }

private:
    std::ifstream m_in;
    std::uint64_t m_size = 0;
};

} // namespace

std::vector<DynamicSymbol> DefinedDynamicSymbols(const std::string& path) {
    ElfFile file(path);
    std::vector<Elf64_Ehdr> header;
    if (!file.Read(0, 1, header) || std::memcmp(header[0].e_ident, ELFMAG, SELFMAG) != 0 ||
        header[0].e_ident[EI_CLASS] != ELFCLASS64 || header[0].e_shentsize != sizeof(Elf64_Shdr))
        return {};
    std::vector<Elf64_Shdr> sections;
    if (!file.Read(header[0].e_shoff, header[0].e_shnum, sections)) return {};

    std::vector<DynamicSymbol> defined;
    for (const Elf64_Shdr& table : sections) {
        std::vector<Elf64_Sym> symbols;
        std::vector<char> names;
        if (table.sh_type != SHT_DYNSYM || table.sh_link >= sections.size() ||
            !file.Read(table.sh_offset, table.sh_size / sizeof(Elf64_Sym), symbols) ||
            !file.Read(sections[table.sh_link].sh_offset, sections[table.sh_link].sh_size, names))
            continue;
        for (const Elf64_Sym& symbol : symbols) {
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= names.size()) continue;
            const char* at = names.data() + symbol.st_name;
            defined.push_back({std::string(at, strnlen(at, names.size() - symbol.st_name)),
                               ELF64_ST_TYPE(symbol.st_info) == STT_FUNC});
        }
    }
    return defined;
}

} // namespace support
