/*
 * Turns compiler type names into readable ones through the C++ ABI demangler. The short name is
 * cut from the full one, which in turn comes from the demangler.
 */
#include "core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Brisko::Base {

std::string DemangleSymbol(const std::string& symbol) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer releases it with free.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status),
                                               std::free);
    if (status != 0 || out == nullptr) return symbol;
    return out.get();
}

std::string TypeFullName(const std::type_info& type) { return DemangleSymbol(type.name()); }

std::string TypeName(const std::type_info& type) {
    std::string full = TypeFullName(type);
    // Cut at the last "::" outside template arguments.
    int depth = 0;
    // Stays npos for a name without a scope, which is then returned whole. "A::B<C::D>" is cut
    // after the first "::" only, giving "B<C::D>".
    size_t cut = std::string::npos;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && full[i + 1] == ':') cut = i + 2;
    }
    return cut == std::string::npos ? full : full.substr(cut);
}

}  // namespace Brisko::Base
