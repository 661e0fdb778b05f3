// The benchmark inputs, generated at run time: a scenario of stages x scenes x assets, and its
// JSON document as the platform would send it.
#pragma once

#include <string>

#include "content/scenario.h"

namespace Bench {

Rovanter::Scenario MakeScenario(int stages, int scenesPerStage, int assetsPerScene);
std::string ToJson(const Rovanter::Scenario& scenario);
// A scenario document of at least `bytes` bytes.
std::string MakeDocument(size_t bytes);

}  // namespace Bench
