// Cost of animating a full picture: 50 sprite-sheet animations advanced by one frame's time
// and the frame composed, in steady play and with replays as placed objects do them, the
// advance alone, and the cost of reading the largest sheet description.
#include <benchmark/benchmark.h>

#include <any>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/ApplicationMain.h"
#include "foundation/Assets.h"
#include "foundation/GraphicManager.h"
#include "foundation/manifest/AssetManifest.h"
#include "kit/display/Stage.h"
#include "kit/render/FrameComposer.h"
#include "spritesheet/AnimatedSprite.h"
#include "spritesheet/SpriteLoq.h"

namespace {

constexpr int kSprites = 50;
constexpr int kFrameMs = 33;

std::vector<std::string> objectDescriptions() {
    std::vector<std::string> ids;
    for (const auto& entry : wavelorn::kAssetManifest) {
        const std::string id(entry.id);
        if (id.starts_with("spritesheets/object_") && id.ends_with(".xml")) ids.push_back(id);
    }
    return ids;
}

bool assetsPresent(benchmark::State& state) {
    wavelorn::Assets::setAssetRoot(WAVELORN_RUNTIME_DIR);
    const auto ids = objectDescriptions();
    if (!ids.empty() &&
        std::filesystem::exists(std::filesystem::path(WAVELORN_RUNTIME_DIR) / ids.front())) {
        return true;
    }
    state.SkipWithError("the generated asset set is missing; build the assets target first");
    return false;
}

std::string descriptionText(const std::string& id) {
    std::any text = wavelorn::ApplicationMain::getAsset(id);
    const auto* s = std::any_cast<std::string>(&text);
    return s ? *s : std::string();
}

std::shared_ptr<wavelorn::SpriteSheet> readSheet(const std::string& id, const std::string& text) {
    auto sheet = wavelorn::SpriteLoq::parse(text, "spritesheets");
    sheet->name = id;
    return sheet;
}

// 50 animated creatures spread over the picture, one per sheet as far as sheets go.
struct AnimatedPicture {
    struct Creature {
        std::string id;
        std::string text;
        std::shared_ptr<wavelorn::AnimatedSprite> sprite;
    };

    explicit AnimatedPicture(bool looping) : looping(looping) {
        wavelorn::GraphicManager::getInstance()->empty();
        const auto ids = objectDescriptions();
        std::mt19937 random(11);
        for (int i = 0; i < kSprites; ++i) {
            Creature c;
            c.id = ids[i % ids.size()];
            c.text = descriptionText(c.id);
            c.sprite = std::make_shared<wavelorn::AnimatedSprite>(readSheet(c.id, c.text), true);
            c.sprite->setX(double(random() % 900));
            c.sprite->setY(double(random() % 600));
            stage.addChild(c.sprite);
            creatures.push_back(std::move(c));
            play(creatures.back());
            // Start at different points of their animations, as creatures put down at
            // different times are.
            creatures.back().sprite->update(int(random() % 1000));
        }
    }

    ~AnimatedPicture() {
        for (auto& c : creatures) c.sprite->destroy();
        wavelorn::GraphicManager::getInstance()->empty();
    }

    void play(const Creature& c) const {
        if (looping) c.sprite->spriteSheet->behaviors.at("ani1")->loop = true;
        c.sprite->showBehaviors({"ani1"});
    }

    // One frame's worth of animation. A finished play starts again from a freshly read sheet,
    // as a placed object's replay does.
    void advance() {
        for (auto& c : creatures) {
            c.sprite->update(kFrameMs);
            if (c.sprite->animComplete) {
                c.sprite->spriteSheet = readSheet(c.id, c.text);
                play(c);
                ++replays;
            }
        }
    }

    bool looping;
    kit::Stage stage{1024, 768};
    std::vector<Creature> creatures;
    int64_t replays = 0;
};

void UpdateAndCompose50Looping(benchmark::State& state) {
    if (!assetsPresent(state)) return;
    AnimatedPicture picture(true);
    kit::FrameComposer composer;
    composer.compose(picture.stage);
    for (auto _ : state) {
        picture.advance();
        benchmark::DoNotOptimize(composer.compose(picture.stage));
    }
}
BENCHMARK(UpdateAndCompose50Looping)->Unit(benchmark::kMicrosecond);

void UpdateAndCompose50Replaying(benchmark::State& state) {
    if (!assetsPresent(state)) return;
    AnimatedPicture picture(false);
    kit::FrameComposer composer;
    composer.compose(picture.stage);
    for (auto _ : state) {
        picture.advance();
        benchmark::DoNotOptimize(composer.compose(picture.stage));
    }
    state.counters["replays_per_frame"] =
        benchmark::Counter(double(picture.replays), benchmark::Counter::kAvgIterations);
}
BENCHMARK(UpdateAndCompose50Replaying)->Unit(benchmark::kMicrosecond);

void Update50Looping(benchmark::State& state) {
    if (!assetsPresent(state)) return;
    AnimatedPicture picture(true);
    for (auto _ : state) picture.advance();
}
BENCHMARK(Update50Looping)->Unit(benchmark::kMicrosecond);

// One replay as a placed object makes it: the running play stops (which gives the sheet image
// back and requests the collections), the description is read again, the play restarts and
// its first frame is cut from the reloaded sheet image.
void StopAndReplayOne(benchmark::State& state) {
    if (!assetsPresent(state)) return;
    wavelorn::GraphicManager::getInstance()->empty();
    const std::string id = "spritesheets/object_angelfish.xml";
    const std::string text = descriptionText(id);
    auto sprite = std::make_shared<wavelorn::AnimatedSprite>(readSheet(id, text), true);
    sprite->showBehaviors({"ani1"});
    sprite->update(kFrameMs);
    for (auto _ : state) {
        sprite->forceStop();
        sprite->spriteSheet = readSheet(id, text);
        sprite->showBehaviors({"ani1"});
        sprite->update(kFrameMs);
    }
    sprite->destroy();
    wavelorn::GraphicManager::getInstance()->empty();
}
BENCHMARK(StopAndReplayOne)->Unit(benchmark::kMicrosecond);

void ParseLargestDescription(benchmark::State& state) {
    if (!assetsPresent(state)) return;
    std::string largestId, largest;
    for (const auto& entry : wavelorn::kAssetManifest) {
        const std::string id(entry.id);
        if (!id.starts_with("spritesheets/") || !id.ends_with(".xml")) continue;
        std::string text = descriptionText(id);
        if (text.size() > largest.size()) {
            largest = std::move(text);
            largestId = id;
        }
    }
    wavelorn::GraphicManager::getInstance()->empty();
    for (auto _ : state) {
        // The sheet image comes from the bitmap cache after the first round.
        benchmark::DoNotOptimize(wavelorn::SpriteLoq::parse(largest, "spritesheets"));
    }
    state.SetLabel(largestId + ", " + std::to_string(largest.size()) + " bytes");
    state.SetBytesProcessed(state.iterations() * int64_t(largest.size()));
    wavelorn::GraphicManager::getInstance()->empty();
}
BENCHMARK(ParseLargestDescription)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
