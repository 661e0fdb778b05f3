// An MS-NRBF object graph as JSON, for support and authors (`rovanter inspect`). Classes show
// their name, library and members; references are resolved: an object is printed where it is
// first met and as {"$ref": id} afterwards, so shared and cyclic graphs print finitely. Objects
// nested too deep to print inline are listed after the root, under "deferred".
#pragma once

#include <string>

#include "engine/serialization/nrbf_document.h"

namespace Engine::Nrbf {

std::string ToJson(const Document& document);

}  // namespace Engine::Nrbf
