// Reading a curve file with numbers beyond a double: one pass whatever their count or length, so the
// time grows with the file's size alone (a record each, or one number of millions of digits).
#include "curves/curvestore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string File(const std::string& records)
{
    return "{\"format\": \"rosettarium-curves\", \"version\": 1, \"curves\": [" + records + "]}";
}

// range(0) records, each with a step too large.
void BM_ManyNumbersTooLarge(benchmark::State& state)
{
    std::string records = R"({"name": "Gut", "formula": "W"})";
    for (int i = 0; i < state.range(0); ++i)
        records += R"(, {"name": "B)" + std::to_string(i) + R"(", "formula": "W", "step": 1e400})";
    const std::string bytes = File(records);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseCurveFile(bytes, "x"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ManyNumbersTooLarge)->Arg(16)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A step of range(0) digits.
void BM_ALongNumber(benchmark::State& state)
{
    const std::string bytes =
        File(R"({"name": "B", "formula": "W", "step": )" + std::string(std::size_t(state.range(0)), '7') + "}");
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseCurveFile(bytes, "x"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ALongNumber)->Arg(2000)->Arg(2000000)->Arg(20000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
