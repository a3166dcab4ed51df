/*
 * Turns a type's runtime name into a short class name for messages, demangling it where the
 * compiler's ABI offers that and otherwise working on the raw name.
 */
#include "game/Vorlo/Utility/GenericSingleton.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>
#define VORLO_HAS_DEMANGLE 1
#endif

namespace Vorlo::Utility::detail {

std::string SimpleTypeName(const std::type_info& type) {
    std::string name = type.name();
#ifdef VORLO_HAS_DEMANGLE
    int status = 0;
    // The demangler returns memory from malloc, so it must be released with std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) name = demangled.get();
#endif
    // Drop the namespaces of the outermost name; template arguments keep theirs.
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
            cut = i + 2;
    }
    // For "A::B<C::D>" cut stops at 3, because the inner "::" lies at depth 1, and the result is
    // "B<C::D>".
    return name.substr(cut);
}

}  // namespace Vorlo::Utility::detail
