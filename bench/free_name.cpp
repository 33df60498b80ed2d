// Saving under a taken name: the time to find a free numbered name and write a small file when
// the folder already holds N pictures of that name ("a.jpg", "a-2.jpg" ... "a-N.jpg"). It
// should stay about flat as N grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/io/FileOutput.h"

namespace {

void BM_FreeNameAmongTakenNames(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("free-name-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "a.jpg").string();
    const auto taken = static_cast<int>(state.range(0));
    for (int n = 1; n <= taken; ++n) {
        std::ofstream(n == 1 ? path : kit::io::numberedFileName(path, n)) << "x";
    }
    const std::vector<std::uint8_t> bytes(1024, 0x5A);
    for (auto _ : state) {
        auto result = kit::io::writeNewFileWithFreeName(path, bytes);
        if (!result.ok()) {
            state.SkipWithError(result.error().c_str());
            break;
        }
        // Each save adds a name; removing it again keeps N taken names for the next one.
        state.PauseTiming();
        std::filesystem::remove(result.value());
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FreeNameAmongTakenNames)->Arg(1)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
