// The one place the scenario's file reader is compiled (see scenario.h).
#include "content/scenario.h"

template Engine::Nrbf::Deserialized<Rovanter::Scenario> Engine::Nrbf::Deserialize<Rovanter::Scenario>(std::span<const uint8_t>,
                                                                                                  const Engine::Nrbf::ReadLimits&);
