/*
 * Passes each C call on to the scenario database, first copying its text into a std::string, with
 * null becoming empty. When Instance() gives no database, for instance without a current world,
 * the call does nothing.
 */
#include "content/web_host.h"

#include "content/scenario_database.h"

namespace {

Rovanter::ScenarioDataBase* Database() {
    return Rovanter::ScenarioDataBase::Instance();
}
std::string Text(const char* s) {
    return s ? s : "";
}

}  // namespace

extern "C" {

void InitScenarioWithWebGL(const char* scenarioJson) {
    if (auto* db = Database()) db->InitScenarioWithWebGL(Text(scenarioJson));
}

void InitCommonAssetsWithWebGL(const char* commonAssetsJson) {
    if (auto* db = Database()) db->InitCommonAssetsWithWebGL(Text(commonAssetsJson));
}

void InitLootWithWebGL(const char* lootJson) {
    if (auto* db = Database()) db->InitLootWithWebGL(Text(lootJson));
}

void ParseDataWithWebGL(void) {
    if (auto* db = Database()) db->ParseDataWithWebGL();
}
}
