// Save-file and document speed. `rovanter_bench --generate DIR` writes the inputs the reference
// peers time (scripts/bench); without it, the Google Benchmark suite runs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>

#include "bench_scenario.h"
#include "engine/serialization/nrbf_record.h"

namespace {

constexpr size_t DocumentBytes = 5 * 1000 * 1000;

const Rovanter::Scenario& BigScenario() {
    static const Rovanter::Scenario scenario = Bench::MakeScenario(100, 10, 20);
    return scenario;
}

const std::string& Document() {
    static const std::string json = Bench::MakeDocument(DocumentBytes);
    return json;
}

void NrbfWrite(benchmark::State& state) {
    const auto& scenario = BigScenario();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = Engine::Nrbf::Serialize(scenario);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(NrbfWrite)->Unit(benchmark::kMillisecond);

// Includes freeing the previous round's records, as a real load pays for them somewhere.
void NrbfRead(benchmark::State& state) {
    auto bytes = Engine::Nrbf::Serialize(BigScenario());
    for (auto _ : state) {
        auto read = Engine::Nrbf::Deserialize<Rovanter::Scenario>(bytes);
        if (!read.value) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.value);
    }
}
BENCHMARK(NrbfRead)->Unit(benchmark::kMillisecond);

// The generic graph alone, without mapping onto records: where reading spends its time.
void NrbfParseOnly(benchmark::State& state) {
    auto bytes = Engine::Nrbf::Serialize(BigScenario());
    for (auto _ : state) {
        auto read = Engine::Nrbf::ReadDocument(bytes);
        benchmark::DoNotOptimize(read.document);
    }
}
BENCHMARK(NrbfParseOnly)->Unit(benchmark::kMillisecond);

void JsonParseAndMap(benchmark::State& state) {
    const std::string& json = Document();
    for (auto _ : state) {
        auto scenario = Rovanter::Scenario::CreateFromJSON(json);
        if (!scenario) state.SkipWithError("mapping failed");
        benchmark::DoNotOptimize(scenario);
    }
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(JsonParseAndMap)->Unit(benchmark::kMillisecond);

// Copying the records: what building them costs without any parsing, the floor under NrbfRead.
void ScenarioCopy(benchmark::State& state) {
    const auto& scenario = BigScenario();
    for (auto _ : state) {
        Rovanter::Scenario copy = scenario;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(ScenarioCopy)->Unit(benchmark::kMillisecond);

int Generate(const std::string& dir) {
    auto bytes = Engine::Nrbf::Serialize(BigScenario());
    std::ofstream(dir + "/scenario.orvik", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir + "/scenario.json", std::ios::binary) << Document();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) return Generate(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
