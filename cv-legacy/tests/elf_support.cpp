// The ELF side of the binding tests: what a Linux loader reads of a file.
#include "test_support.hpp"

#include <elf.h>

#include <cstring>

namespace kestrel::testing {

namespace {

// A whole 32-bit ELF file in memory, with its header and section headers.
struct ElfFile
{
    std::string data;
    Elf32_Ehdr header;

    explicit ElfFile(const std::string& path) : data(readFile(path))
    {
        // The size is tested first, so that the magic and class bytes are read only from a file
        // long enough to hold them. The class matters because every structure read below is an
        // Elf32 one.
        if (data.size() < sizeof(Elf32_Ehdr) || std::memcmp(data.data(), ELFMAG, SELFMAG) != 0
            || data[EI_CLASS] != ELFCLASS32)
            throw std::runtime_error("not a 32-bit ELF file: " + path);
        std::memcpy(&header, data.data(), sizeof header);
    }

    // Steps by the entry size the file states and copies the header out, since its place in the
    // string need not be aligned for an Elf32_Shdr.
    Elf32_Shdr section(size_t i) const
    {
        Elf32_Shdr sh;
        std::memcpy(&sh, data.data() + header.e_shoff + i * header.e_shentsize, sizeof sh);
        return sh;
    }
};

} // namespace

// symbolic may be null when the caller has no use for it. It is cleared before the file is read,
// so it is false even if reading throws.
std::vector<std::string> neededLibraries(const std::string& elfPath, bool* symbolic)
{
    if (symbolic)
        *symbolic = false;
    const ElfFile elf(elfPath);
    const std::string& data = elf.data;
    std::vector<std::string> needed;
    for (size_t i = 0; i < elf.header.e_shnum; ++i) {
        const Elf32_Shdr dyn = elf.section(i);
        if (dyn.sh_type != SHT_DYNAMIC)
            continue;
        // sh_link is the index of the string table that goes with this section; DT_NEEDED values
        // are offsets into it.
        const Elf32_Shdr str = elf.section(dyn.sh_link);
        for (size_t off = dyn.sh_offset; off + sizeof(Elf32_Dyn) <= dyn.sh_offset + dyn.sh_size;
             off += sizeof(Elf32_Dyn)) {
            Elf32_Dyn d;
            std::memcpy(&d, data.data() + off, sizeof d);
            // DT_NULL ends the list, even where the section has room for more entries.
            if (d.d_tag == DT_NULL)
                break;
            if (d.d_tag == DT_NEEDED)
                needed.emplace_back(data.c_str() + str.sh_offset + d.d_un.d_val);
            // Symbolic binding can be recorded as a tag of its own or as a bit in DT_FLAGS, so
            // either one counts.
            if (symbolic && (d.d_tag == DT_SYMBOLIC || (d.d_tag == DT_FLAGS && (d.d_un.d_val & DF_SYMBOLIC))))
                *symbolic = true;
        }
    }
    return needed;
}

std::vector<std::string> exportedSymbols(const std::string& elfPath)
{
    const ElfFile elf(elfPath);
    const std::string& data = elf.data;
    std::vector<std::string> names;
    for (size_t i = 0; i < elf.header.e_shnum; ++i) {
        const Elf32_Shdr symtab = elf.section(i);
        if (symtab.sh_type != SHT_DYNSYM)
            continue;
        const Elf32_Shdr str = elf.section(symtab.sh_link);
        for (size_t off = symtab.sh_offset; off + sizeof(Elf32_Sym) <= symtab.sh_offset + symtab.sh_size;
             off += sizeof(Elf32_Sym)) {
            Elf32_Sym sym;
            std::memcpy(&sym, data.data() + off, sizeof sym);
            const int bind = ELF32_ST_BIND(sym.st_info);
            // An undefined symbol is one the file imports, and a local one cannot be linked
            // against from outside.
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            const std::string name = data.c_str() + str.sh_offset + sym.st_name;
            // The toolchain's start-up code supplies _init and _fini, so they say nothing about
            // the library's own interface.
            if (!name.empty() && name != "_init" && name != "_fini")
                names.push_back(name);
        }
    }
    return names;
}

} // namespace kestrel::testing
