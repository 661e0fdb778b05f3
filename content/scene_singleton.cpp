/*
 * Turns a type's C++ name into dotted form: "A::B::C" becomes "A.B.C", replacing each "::" in
 * turn.
 */
#include "content/scene_singleton.h"

namespace Rovanter {

std::string DottedTypeName(const std::type_info& type) {
    std::string name = Engine::TypeName(type);
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
        name.replace(at, 2, ".");
    return name;
}

}  // namespace Rovanter
