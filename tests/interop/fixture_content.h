// The fixture content of the interop tests, built in C++ exactly as fixture/Peer.cs builds it.
#pragma once

#include "content/scenario.h"
#include "engine/serialization/nrbf_format.h"
#include "inventory/file_to_save.h"
#include "progress/stage_save_file.h"

namespace InteropFixture {

Rovanter::Scenario MakeScenario();
std::vector<StageSaveFile> MakeStages();
Orvik::Inventory::FileToSave MakeInventory();
inline constexpr int32_t Money = 1234567;
// 2024-05-06 07:08:09 local time plus 1234567 ticks.
inline const Engine::Nrbf::DateTime Date{638505760891234567, Engine::Nrbf::DateTimeKind::Local};

}  // namespace InteropFixture
