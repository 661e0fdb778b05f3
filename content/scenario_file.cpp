// The one place the scenario's file writer is compiled (see scenario.h); the reader has its own
// file, so the two build side by side.
#include "content/scenario.h"

template std::vector<uint8_t> Engine::Nrbf::Serialize<Rovanter::Scenario>(const Rovanter::Scenario&, const Engine::Nrbf::WriterSettings&);
