// Save-file and document speed.
//   rovanter_bench --generate DIR      writes the inputs the reference peers time (scripts/bench):
//                                      scenario-1x.orvik, scenario-16x.orvik, document-{1,5,20}mb.json
//   rovanter_bench --measure DIR N     times our side on the same inputs, N timed rounds each after
//                                      one warm-up, and prints "name milliseconds" medians; scripts/bench
//                                      runs it in turn with the peers and takes the ratios; a
//                                      document's records are freed after its clock stops, and
//                                      that teardown is printed beside it as json_Nmb_free; a
//                                      copy of the scenario's records (copy_Nx) is the floor
//                                      under the save format's read and write
//   rovanter_bench [benchmark flags]   the Google Benchmark suite: the same work at several sizes,
//                                      with the cost per asset and per byte as counters
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/bench_stats.h"
#include "engine/core/heap.h"
#include "bench_scenario.h"
#include "engine/serialization/json_record.h"
#include "engine/serialization/nrbf_record.h"

namespace {

// A 1x scenario: 100 stages x 10 scenes x 20 assets. Larger ones have more stages.
constexpr int BaseStages = 100;
constexpr int ScenesPerStage = 10;
constexpr int AssetsPerScene = 20;
constexpr double AssetsPerScale = BaseStages * ScenesPerStage * AssetsPerScene;

const Rovanter::Scenario& ScaledScenario(int scale) {
    static std::vector<std::unique_ptr<Rovanter::Scenario>> made(17);
    if (!made[static_cast<size_t>(scale)]) made[static_cast<size_t>(scale)] = std::make_unique<Rovanter::Scenario>(Bench::MakeScenario(BaseStages * scale, ScenesPerStage, AssetsPerScene));
    return *made[static_cast<size_t>(scale)];
}

const std::string& Document(int megabytes) {
    static std::vector<std::unique_ptr<std::string>> made(21);
    if (!made[static_cast<size_t>(megabytes)]) made[static_cast<size_t>(megabytes)] = std::make_unique<std::string>(Bench::MakeDocument(static_cast<size_t>(megabytes) * 1000 * 1000));
    return *made[static_cast<size_t>(megabytes)];
}

// What the cache and save writers do: one Serialize of the records into a buffer of its own,
// freed at the end of the round. The players' allocator policy (KeepFreedHeap) is in force, so
// a round after the first finds the previous round's buffer in the heap, as a player writing
// its cache again does, and page faults only where the heap has to grow.
void NrbfWrite(benchmark::State& state) {
    const auto& scenario = ScaledScenario(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = Engine::Nrbf::Serialize(scenario);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ns_per_asset"] = benchmark::Counter(static_cast<double>(state.range(0)) * AssetsPerScale, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(NrbfWrite)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// Includes freeing the previous round's records, as a real load pays for them somewhere.
void NrbfRead(benchmark::State& state) {
    auto bytes = Engine::Nrbf::Serialize(ScaledScenario(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto read = Engine::Nrbf::Deserialize<Rovanter::Scenario>(bytes);
        if (!read.value) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.value);
    }
    // 1 when the records were built in one pass from the bytes, 0 when through the generic graph.
    state.counters["direct"] = Engine::Nrbf::detail::lastReadPath == Engine::Nrbf::detail::ReadPath::Direct;
    state.counters["ns_per_asset"] = benchmark::Counter(static_cast<double>(state.range(0)) * AssetsPerScale, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(NrbfRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The generic graph alone, without mapping onto records: where reading spends its time.
void NrbfParseOnly(benchmark::State& state) {
    auto bytes = Engine::Nrbf::Serialize(ScaledScenario(1));
    for (auto _ : state) {
        auto read = Engine::Nrbf::ReadDocument(bytes);
        benchmark::DoNotOptimize(read.document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(NrbfParseOnly)->Unit(benchmark::kMillisecond);

// What the player does with a document it received: Scenario::CreateFromJSON on the text.
void JsonParseAndMap(benchmark::State& state) {
    const std::string& json = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto scenario = Rovanter::Scenario::CreateFromJSON(json);
        if (!scenario) state.SkipWithError("mapping failed");
        benchmark::DoNotOptimize(scenario);
    }
    state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(json.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(JsonParseAndMap)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// The same from a text that already carries the parser's padding (a file read for it).
void JsonParseAndMapPadded(benchmark::State& state) {
    simdjson::padded_string json(Document(static_cast<int>(state.range(0))));
    simdjson::padded_string_view view(json.data(), json.size(), json.size() + simdjson::SIMDJSON_PADDING);
    for (auto _ : state) {
        auto scenario = Engine::Json::MapDocument<Rovanter::Scenario>(view);
        if (!scenario.value) state.SkipWithError("mapping failed");
        benchmark::DoNotOptimize(scenario);
    }
    state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(json.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(JsonParseAndMapPadded)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// Copying the records, the previous copy freed in the round as NrbfRead frees its records: what
// building them costs without any parsing, the floor under NrbfRead, and how that floor grows
// once the records outgrow the caches.
void ScenarioCopy(benchmark::State& state) {
    const auto& scenario = ScaledScenario(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Rovanter::Scenario copy = scenario;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["ns_per_asset"] = benchmark::Counter(static_cast<double>(state.range(0)) * AssetsPerScale, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScenarioCopy)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// Reading every byte of every string of the records, and nothing else: the memory traffic any
// writer pays, and how it grows once the records outgrow the caches.
void ScenarioWalk(benchmark::State& state) {
    const auto& scenario = ScaledScenario(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        uint64_t sum = 0;
        auto add = [&sum](const std::optional<std::string>& text) {
            if (text)
                for (char c : *text) sum = sum * 31 + static_cast<unsigned char>(c);
        };
        for (const auto& stage : scenario.stages)
            for (const auto& scene : stage.scenes)
                for (const auto& asset : scene.assets) {
                    add(asset.key), add(asset.value), add(asset.type), add(asset.language);
                    add(asset.group), add(asset.tag), add(asset.refKey), add(asset.localPath);
                }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_asset"] = benchmark::Counter(static_cast<double>(state.range(0)) * AssetsPerScale, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScenarioWalk)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

constexpr int Scales[] = {1, 16};
constexpr int DocumentSizes[] = {1, 5, 20};

void WriteFile(const std::string& path, const void* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

int Generate(const std::string& dir) {
    for (int scale : Scales) {
        auto bytes = Engine::Nrbf::Serialize(ScaledScenario(scale));
        WriteFile(dir + "/scenario-" + std::to_string(scale) + "x.orvik", bytes.data(), bytes.size());
    }
    for (int mb : DocumentSizes) WriteFile(dir + "/document-" + std::to_string(mb) + "mb.json", Document(mb).data(), Document(mb).size());
    return 0;
}

template <class Work>
double MedianMs(int rounds, Work&& work) {
    std::vector<double> times;
    for (int i = 0; i <= rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i > 0) times.push_back(ms);  // the first round warms the caches and the heap
    }
    return Bench::Summarize(times).median;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the generated files, as the peers do, so both sides time the same bytes.
int Measure(const std::string& dir, int rounds) {
    for (int scale : Scales) {
        std::string file = ReadFile(dir + "/scenario-" + std::to_string(scale) + "x.orvik");
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        auto first = Engine::Nrbf::Deserialize<Rovanter::Scenario>(bytes);
        if (!first.value) {
            std::fprintf(stderr, "%s\n", first.error.c_str());
            return 1;
        }
        const Rovanter::Scenario scenario = std::move(*first.value);
        int scaleRounds = scale > 1 ? std::max(1, rounds / 2) : rounds;
        double write = MedianMs(scaleRounds, [&] {
            auto out = Engine::Nrbf::Serialize(scenario);
            benchmark::DoNotOptimize(out.data());
        });
        double read = MedianMs(scaleRounds, [&] {
            auto back = Engine::Nrbf::Deserialize<Rovanter::Scenario>(bytes);
            benchmark::DoNotOptimize(back.value);
        });
        // The floor under both: the same records copied, no bytes read or written.
        std::optional<Rovanter::Scenario> copy;
        double copied = MedianMs(scaleRounds, [&] {
            copy.reset();
            copy.emplace(scenario);
            benchmark::DoNotOptimize(copy);
        });
        copy.reset();
        std::printf("write_%dx %.4f\nread_%dx %.4f\ncopy_%dx %.4f\n", scale, write, scale, read, scale, copied);
    }
    // node's timed JSON.parse never frees the previous round's objects (its collector drops dead
    // ones without visiting them), so ours are freed outside the timed part too, and that
    // teardown is timed on its own beside it: a player replacing its scenario pays both.
    for (int mb : DocumentSizes) {
        std::string json = ReadFile(dir + "/document-" + std::to_string(mb) + "mb.json");
        std::optional<Rovanter::Scenario> scenario;
        std::vector<double> parse, teardown;
        for (int i = 0; i <= rounds; ++i) {
            auto start = std::chrono::steady_clock::now();
            scenario = Rovanter::Scenario::CreateFromJSON(json);
            auto mapped = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(scenario);
            scenario.reset();
            auto freed = std::chrono::steady_clock::now();
            if (i == 0) continue;  // the first round warms the caches and the heap
            parse.push_back(std::chrono::duration<double, std::milli>(mapped - start).count());
            teardown.push_back(std::chrono::duration<double, std::milli>(freed - mapped).count());
        }
        std::printf("json_%dmb %.4f\njson_%dmb_free %.4f\njson_%dmb_bytes %zu\n", mb, Bench::Summarize(parse).median, mb,
                    Bench::Summarize(teardown).median, mb, json.size());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::KeepFreedHeap();  // as the players do
    if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) return Generate(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) return Measure(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
