// Writes every sound effect, spoken name and music loop the app plays into the folder named
// on the command line, under assets/sounds/, assets/sounds/VO/ and assets/music/.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/ManifestCheck.h"
#include "tools/soundgen/Mp3Encoder.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Voices.h"
#include "tools/soundgen/WavFile.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// A job makes one file, or all the spoken names, and returns an empty string or says what went
// wrong.
using Job = std::function<std::string()>;

std::vector<Job> makeJobs(const fs::path& root) {
    std::vector<Job> jobs;
    // The long jobs go first so that the short ones fill in around them.
    for (const MusicTrack& track : musicTracks()) {
        jobs.push_back([&track, root] {
            const StereoLoop loop = renderLoop(track.compose());
            std::string error;
            encodeMp3(toPcm(loop.left, loop.right), root / "assets/music" / track.file, error);
            return error;
        });
    }
    // The names in one run of the synthesiser: starting it costs more than saying them all.
    jobs.push_back([root] {
        std::string error;
        const std::vector<Pcm> clips = speakAll(spokenNames(), error);
        for (std::size_t i = 0; i < clips.size() && error.empty(); ++i)
            writeFile(root / "assets/sounds/VO" / spokenNames()[i].file, encodeWav(clips[i]),
                      error);
        return error;
    });
    for (const EffectRecipe& recipe : effectRecipes()) {
        jobs.push_back([&recipe, root] {
            std::string error;
            writeFile(root / "assets/sounds" / recipe.file, encodeWav(toPcm(renderEffect(recipe))),
                      error);
            return error;
        });
    }
    return jobs;
}

// Runs the jobs on all cores; returns the messages of those that failed.
std::vector<std::string> runAll(const std::vector<Job>& jobs) {
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::vector<std::string> failures;
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            try {
                error = jobs[i]();
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!error.empty()) {
                std::lock_guard<std::mutex> guard(lock);
                failures.push_back(error);
            }
        }
    };
    const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // A helper program that quits early must not take the generator down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> differences = differencesFromManifest();
    for (const std::string& line : differences)
        std::fprintf(stderr, "soundgen: %s\n", line.c_str());
    if (!differences.empty()) return 1;
    const auto started = std::chrono::steady_clock::now();
    const std::vector<Job> jobs = makeJobs(fs::path(argv[1]));
    const std::vector<std::string> failures = runAll(jobs);
    for (const std::string& failure : failures)
        std::fprintf(stderr, "soundgen: %s\n", failure.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (failures.empty())
        std::printf("soundgen: %zu files written in %.1f s\n", generatedIds().size(), seconds);
    else
        std::printf("soundgen: %zu of %zu jobs failed after %.1f s\n", failures.size(), jobs.size(),
                    seconds);
    return failures.empty() ? 0 : 1;
}
