#include "engine/log/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::StackTrace {

namespace {

// The function symbols of one module's file, sorted by address. Names stay in the file and are read
// when a frame needs one.
struct SymbolTable {
    struct Entry {
        uint64_t start = 0;
        uint64_t size = 0;
        uint64_t nameOffset = 0;  // in the string table
    };
    bool relative = true;  // addresses count from the module's load base (a shared object or PIE)
    std::vector<Entry> entries;
    std::string path;
    uint64_t stringsOffset = 0;  // file offset of the string table
    uint64_t stringsSize = 0;
};

bool ReadAt(int fd, void* out, size_t size, uint64_t offset) {
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

// Reads the symbol table (.symtab, else .dynsym) of a 64-bit ELF file; an empty table when there is none.
std::unique_ptr<SymbolTable> Load(const std::string& path) {
    auto table = std::make_unique<SymbolTable>();
    table->path = path;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return table;
    Elf64_Ehdr header{};
    std::vector<Elf64_Shdr> sections;
    if (ReadAt(fd, &header, sizeof header, 0) && header.e_ident[EI_CLASS] == ELFCLASS64 &&
        header.e_shentsize == sizeof(Elf64_Shdr) && header.e_shnum > 0) {
        sections.resize(header.e_shnum);
        if (!ReadAt(fd, sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff)) sections.clear();
    }
    table->relative = header.e_type == ET_DYN;
    const Elf64_Shdr* symbols = nullptr;
    for (const uint32_t wanted : {static_cast<uint32_t>(SHT_SYMTAB), static_cast<uint32_t>(SHT_DYNSYM)}) {
        for (const Elf64_Shdr& s : sections) {
            if (s.sh_type == wanted && s.sh_link < sections.size() && s.sh_entsize == sizeof(Elf64_Sym)) {
                symbols = &s;
                break;
            }
        }
        if (symbols != nullptr) break;
    }
    if (symbols != nullptr) {
        const Elf64_Shdr& strings = sections[symbols->sh_link];
        table->stringsOffset = strings.sh_offset;
        table->stringsSize = strings.sh_size;
        std::vector<Elf64_Sym> syms(symbols->sh_size / sizeof(Elf64_Sym));
        if (ReadAt(fd, syms.data(), syms.size() * sizeof(Elf64_Sym), symbols->sh_offset)) {
            for (const Elf64_Sym& sym : syms) {
                if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0 || sym.st_name == 0) continue;
                table->entries.push_back({sym.st_value, sym.st_size, sym.st_name});
            }
            std::sort(table->entries.begin(), table->entries.end(),
                      [](const SymbolTable::Entry& a, const SymbolTable::Entry& b) { return a.start < b.start; });
        }
    }
    close(fd);
    return table;
}

std::string ReadName(const SymbolTable& table, uint64_t offset) {
    std::string name;
    if (offset >= table.stringsSize) return name;
    const int fd = open(table.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return name;
    char chunk[256];
    for (uint64_t at = table.stringsOffset + offset; name.size() < 4096; at += sizeof chunk) {
        const ssize_t n = pread(fd, chunk, sizeof chunk, static_cast<off_t>(at));
        if (n <= 0) break;
        const char* end = static_cast<const char*>(std::memchr(chunk, '\0', static_cast<size_t>(n)));
        name.append(chunk, end != nullptr ? static_cast<size_t>(end - chunk) : static_cast<size_t>(n));
        if (end != nullptr) break;
    }
    close(fd);
    return name;
}

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<SymbolTable>> tables;
    // The lines of the addresses met so far: a place that logs often is looked up once.
    std::unordered_map<uintptr_t, std::string> lines;
};
constexpr size_t kMaxCachedLines = 1 << 16;

Cache& TheCache() {
    static Cache* cache = new Cache;  // lives to the end of the process: threads may report while it exits
    return *cache;
}

// The symbol of the table that holds the address (relative to the module when the table says so).
// The cache's lock is held by the caller.
std::string LookUp(Cache& cache, const std::string& path, uint64_t address, uint64_t base) {
    std::unique_ptr<SymbolTable>& table = cache.tables[path];
    if (!table) table = Load(path);
    const uint64_t at = table->relative ? address - base : address;
    auto it = std::upper_bound(table->entries.begin(), table->entries.end(), at,
                               [](uint64_t a, const SymbolTable::Entry& e) { return a < e.start; });
    if (it == table->entries.begin()) return {};
    --it;
    if (at >= it->start + std::max<uint64_t>(it->size, 1)) return {};
    return ReadName(*table, it->nameOffset);
}

std::string BaseName(const char* path) {
    std::string p = path != nullptr ? path : "";
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

std::string FunctionName(const std::string& symbol) {
    if (symbol.empty()) return {};
    int status = 0;
    char* readable = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : symbol;
    std::free(readable);
    // A plain name's clone part (".cold", ".isra.0", ".constprop.0") and a demangled one's " [clone …]".
    if (status != 0) {
        if (size_t dot = name.find('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    }
    if (size_t clone = name.find(" [clone"); clone != std::string::npos) name.resize(clone);
    // ABI tags ("[abi:cxx11]") are not part of the name.
    for (size_t tag; (tag = name.find("[abi:")) != std::string::npos;) {
        const size_t close = name.find(']', tag);
        name.erase(tag, close == std::string::npos ? std::string::npos : close - tag + 1);
    }
    // Drop the parameter list (and what follows it, such as " const"): the first "(" outside template
    // arguments that does not open "(anonymous namespace)".
    static constexpr std::string_view kAnonymous = "(anonymous namespace)";
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, kAnonymous.size(), kAnonymous) == 0) {
            i += kAnonymous.size() - 1;
            continue;
        }
        const char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (c == '(' && depth == 0 && i > 0) {
            name.resize(i);
            break;
        }
    }
    // A function template's name starts with its return type ("void ns::f<int>"): keep what follows
    // the last blank outside brackets ("operator new" keeps its blank).
    depth = 0;
    size_t blank = std::string::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == ' ' && depth == 0 && !std::string_view(name).substr(0, i).ends_with("operator")) blank = i;
    }
    if (blank != std::string::npos) name.erase(0, blank + 1);
    depth = 0;
    size_t cut = std::string::npos;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(' || c == '{') ++depth;
        if (c == '>' || c == ')' || c == '}') --depth;
        if (depth == 0 && c == ':' && name[i + 1] == ':') cut = i;
    }
    if (cut == std::string::npos) return name;
    return name.substr(0, cut) + "." + name.substr(cut + 2);
}

std::string FrameName(const void* returnAddress) {
    // The return address points after the call: look up the byte before it, inside the calling function.
    const auto address = reinterpret_cast<uintptr_t>(returnAddress) - 1;
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (auto it = cache.lines.find(address); it != cache.lines.end()) return it->second;
    Dl_info info{};
    std::string line = "?.?";
    if (dladdr(reinterpret_cast<const void*>(address), &info) != 0 && info.dli_fname != nullptr) {
        std::string path = info.dli_fname;
        // The executable shows under the name it was started with; its file is /proc/self/exe.
        if (path.empty() || path.find('/') == std::string::npos) path = "/proc/self/exe";
        std::string symbol = LookUp(cache, path, address, reinterpret_cast<uintptr_t>(info.dli_fbase));
        if (symbol.empty() && info.dli_sname != nullptr) symbol = info.dli_sname;
        line = FunctionName(symbol);
        if (line.empty()) line = BaseName(info.dli_fname) + ".?";
    }
    if (cache.lines.size() >= kMaxCachedLines) cache.lines.clear();
    cache.lines.emplace(address, line);
    return line;
}

std::string Lines(void* const* frames, int first, int count) {
    std::string out;
    for (int i = std::max(first, 0); i < count; ++i) {
        out += FrameName(frames[i]);
        out += '\n';
    }
    return out;
}

std::string Capture(int skipFrames) {
    void* frames[48];
    const int n = backtrace(frames, 48);
    return Lines(frames, 1 + std::max(skipFrames, 0), n);
}

}  // namespace engine::StackTrace
