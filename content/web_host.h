// The player's C interface for a web page that embeds it and hands it the platform documents
// itself. Each call goes to the scenario database of the current world (made if none exists);
// strings are UTF-8 and may be freed once the call returns.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void InitScenarioWithWebGL(const char* scenarioJson);
void InitCommonAssetsWithWebGL(const char* commonAssetsJson);
void InitLootWithWebGL(const char* lootJson);
void ParseDataWithWebGL(void);

#ifdef __cplusplus
}
#endif
