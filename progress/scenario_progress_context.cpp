#include "progress/scenario_progress_context.h"

namespace Rovanter {

namespace {
IScenarioProgressContext* current = nullptr;  // main thread only, like the database itself
}

IScenarioProgressContext* IScenarioProgressContext::Current() { return current; }
void IScenarioProgressContext::SetCurrent(IScenarioProgressContext* context) { current = context; }

}  // namespace Rovanter
