#pragma once
// Readable names of C++ types and symbols for log texts.
#include <string>
#include <typeinfo>

namespace Brisko::Base {

// "Brisko::Base::ResLoadBase" (the full name, with namespaces).
std::string TypeFullName(const std::type_info& type);
// "ResLoadBase" (without namespaces or enclosing classes).
std::string TypeName(const std::type_info& type);
// A mangled symbol demangled; the text itself when it cannot be.
std::string DemangleSymbol(const std::string& symbol);

}  // namespace Brisko::Base
