// The sessions document the player ships with: the platform's session service is not used, and
// every scenario is joined through this one sample session.
#pragma once

#include <string_view>

namespace Rovanter {

std::string_view BuiltInSessionsDocument();

}  // namespace Rovanter
