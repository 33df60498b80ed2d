// Cost of composing one frame of a busy scene: a full repaint, a repaint after one sprite at any
// depth was nudged, frames of a drag (the dragged sprite on top of the others, moving every
// frame, also over an animation beneath it), and a frame in which nothing changed, against the
// floor of copying one frame of memory. Each is measured for scenes whose placed objects make 10
// to 200 render items (shadowed sprites), with shadows that can be painted together with their
// sprites and with shadows that cannot: what a frame costs should follow what changed in it, not
// how much the scene holds. (A nudged sprite is repainted with whatever overlaps it, above and
// beneath; a dragged one copies what lies beneath it from the composer's plate.)
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/geom/Point.h"
#include "kit/render/FrameComposer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// Draws into a bitmap's pixels with cairo, then tells the bitmap they changed.
template <class F>
std::shared_ptr<kit::BitmapData> painted(int w, int h, bool transparent, F paint) {
    auto data = std::make_shared<kit::BitmapData>(w, h, transparent, transparent ? 0 : 0xFF000000);
    cairo_t* cr = cairo_create(data->surface());
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(data->surface());
    data->markChanged();
    return data;
}

std::shared_ptr<kit::BitmapData> background() {
    return painted(kWidth, kHeight, false, [](cairo_t* cr) {
        cairo_pattern_t* sea = cairo_pattern_create_linear(0, 0, 0, kHeight);
        cairo_pattern_add_color_stop_rgb(sea, 0, 0.55, 0.85, 0.95);
        cairo_pattern_add_color_stop_rgb(sea, 1, 0.05, 0.25, 0.45);
        cairo_set_source(cr, sea);
        cairo_paint(cr);
        cairo_pattern_destroy(sea);
        cairo_set_source_rgb(cr, 0.85, 0.75, 0.5);
        cairo_arc(cr, kWidth / 2.0, kHeight + 900, 1100, 0, 2 * M_PI);
        cairo_fill(cr);
    });
}

// A round fish-like creature with soft, antialiased edges and a translucent fin.
std::shared_ptr<kit::BitmapData> creature(double hue) {
    return painted(180, 120, true, [hue](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 80, 60);
        cairo_scale(cr, 70, 50);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.9, hue, 1 - hue);
        cairo_fill(cr);
        cairo_move_to(cr, 145, 60);
        cairo_line_to(cr, 178, 25);
        cairo_line_to(cr, 178, 95);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1 - hue, 0.5, hue, 0.6);
        cairo_fill(cr);
        cairo_arc(cr, 45, 45, 10, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_arc(cr, 42, 45, 5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
    });
}

std::shared_ptr<kit::BitmapData> roundIcon(int size, double r, double g, double b) {
    return painted(size, size, true, [=](cairo_t* cr) {
        cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 1, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_fill(cr);
    });
}

// Where a creature's drop shadow sits. Attached, it is placed in the creature's own pixels and
// scaled with it: the painter can paint both from one cached picture, the best case. Offset, it
// sits a few screen pixels away whatever the creature's scale, so both are painted apart.
enum class Shadow { Attached, Offset };

// A sea background, a strip of twelve plates with icons and three buttons, and the scene's
// placed objects: `items` render items, shadowed creatures of two items each (a picture and its
// shadow).
struct BusyScene {
    kit::Stage stage{kWidth, kHeight};
    std::vector<std::shared_ptr<kit::Sprite>> creatures;

    BusyScene(int items, Shadow placement) {
        stage.addChild(std::make_shared<kit::Bitmap>(background()));

        std::vector<std::shared_ptr<kit::BitmapData>> looks;
        for (int i = 0; i < 8; ++i) looks.push_back(creature(i / 8.0));
        std::mt19937 random(7);
        auto uniform = [&](double lo, double hi) {
            return lo + (hi - lo) * (random() / double(std::mt19937::max()));
        };
        for (int i = 0; i < items / 2; ++i) {
            auto look = looks[i % looks.size()];
            auto holder = std::make_shared<kit::Sprite>();
            auto shadow = std::make_shared<kit::Bitmap>(look, kit::PixelSnapping::Auto, true);
            shadow->setColorTransform(kit::ColorTransform(0, 0, 0, 0.4));
            auto image = std::make_shared<kit::Bitmap>(look, kit::PixelSnapping::Auto, true);
            holder->addChild(shadow);
            holder->addChild(image);
            double scale = uniform(0.5, 1.1);
            double scaleX = i % 2 ? -scale : scale;
            if (placement == Shadow::Attached) {
                shadow->setX(2);
                shadow->setY(2);
                holder->setScaleX(scaleX);
                holder->setScaleY(scale);
            } else {
                for (auto& part : {shadow, image}) {
                    part->setScaleX(scaleX);
                    part->setScaleY(scale);
                }
                shadow->setX(4);
                shadow->setY(4);
            }
            holder->setX(uniform(100, 1000) + 0.37);
            holder->setY(uniform(0, 600) + 0.61);
            stage.addChild(holder);
            creatures.push_back(holder);
        }

        auto band = std::make_shared<kit::Sprite>();
        band->setY(kHeight - 85);
        band->graphics().beginFill(0xFFFFFF, 0.65);
        band->graphics().drawRect(0, 0, kWidth, 85);
        band->graphics().endFill();
        for (int i = 0; i < 12; ++i) {
            auto plate = std::make_shared<kit::Sprite>();
            plate->setX(10 + i * 84);
            plate->setY(5);
            plate->graphics().beginFill(0xFFFFFF, 0.35);
            plate->graphics().drawRoundRect(0, 0, 80, 75, 15, 15);
            plate->graphics().endFill();
            auto icon = std::make_shared<kit::Bitmap>(roundIcon(70, i / 12.0, 0.6, 0.3),
                                                      kit::PixelSnapping::Auto, true);
            icon->setX(5);
            icon->setY(3);
            plate->addChild(icon);
            band->addChild(plate);
        }
        stage.addChild(band);

        for (int i = 0; i < 3; ++i) {
            auto button = std::make_shared<kit::Bitmap>(roundIcon(80, 0.95, 0.8, 0.1),
                                                        kit::PixelSnapping::Auto, true);
            button->setX(kWidth - 90 - i * 90);
            button->setY(10);
            stage.addChild(button);
        }
    }
};

// Benchmark arguments: the number of the placed objects' render items, and 1 for offset shadows.
BusyScene sceneFor(const benchmark::State& state) {
    return BusyScene(int(state.range(0)), state.range(1) ? Shadow::Offset : Shadow::Attached);
}

void sceneSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"items", "offset_shadows"});
    for (int shadow : {0, 1})
        for (int count : {10, 40, 100, 200}) b->Args({count, shadow});
}

void MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> from(kWidth * kHeight * 4, 1), to(kWidth * kHeight * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}
BENCHMARK(MemcpyFrame);

void FullFrame(benchmark::State& state) {
    BusyScene scene = sceneFor(state);
    kit::FrameComposer composer;
    composer.compose(scene.stage);
    for (auto _ : state) {
        composer.invalidateAll();
        benchmark::DoNotOptimize(composer.compose(scene.stage));
    }
}
BENCHMARK(FullFrame)->Apply(sceneSizes)->Unit(benchmark::kMicrosecond);

// Composes frame after frame, `change(frame)` made before each, and reports the pixels a frame
// repaints on average.
template <class Change>
void composeChanging(benchmark::State& state, BusyScene& scene, Change change) {
    kit::FrameComposer composer;
    composer.compose(scene.stage);
    size_t frame = 0;
    int64_t pixels = 0;
    for (auto _ : state) {
        change(frame++);
        for (auto& r : composer.compose(scene.stage)) pixels += r.area();
    }
    state.counters["damaged_px"] =
        benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
}

// Each frame one sprite moves: every sprite in turn, one frame there and the next frame back,
// so the figure is the scene's average rather than one lucky or unlucky spot.
void OneSpriteMoved(benchmark::State& state) {
    BusyScene scene = sceneFor(state);
    composeChanging(state, scene, [&](size_t frame) {
        auto& moving = scene.creatures[(frame / 2) % scene.creatures.size()];
        moving->setX(moving->x() + (frame % 2 ? -3.25 : 3.25));
    });
}
BENCHMARK(OneSpriteMoved)->Apply(sceneSizes)->Unit(benchmark::kMicrosecond);

// A drag as the scene editor does it: the picked creature is brought to the front of the
// creatures (beneath the strip and the buttons) and then follows the finger for a second, a few
// pixels per frame, along a loop from where it lies; then the next creature is picked. The
// figure is a frame's average over the drags, pick-ups included. With whole_px the finger moves
// by whole pixels only (a window at the stage's size, moving sideways); otherwise by fractions
// of one, in both directions.
constexpr int kDragFrames = 30;

// Where the creature is `step` frames into its drag, from where it was picked up.
kit::Point dragged(kit::Point home, int step, bool wholePixels) {
    if (wholePixels) return {home.x + 3 * std::min(step, kDragFrames - step), home.y};
    const double turn = 2 * M_PI * step / kDragFrames;
    // About 4.3 by 2.9 pixels a frame.
    return {home.x + 20.5 * std::sin(turn), home.y + 13.8 * (1 - std::cos(turn))};
}

// Creatures before `firstPick` (in the order they were made) are never picked.
void drag(BusyScene& scene, const std::vector<kit::Point>& homes, size_t frame, bool wholePixels,
          size_t firstPick = 0) {
    const size_t count = scene.creatures.size();
    // Picks spread over the scene rather than neighbours in turn.
    const size_t picked = firstPick + (frame / kDragFrames * 7) % (count - firstPick);
    auto& creature = scene.creatures[picked];
    const int step = int(frame % kDragFrames);
    if (step == 0) scene.stage.addChildAt(creature, int(count));
    const kit::Point at = dragged(homes[picked], step, wholePixels);
    creature->setX(at.x);
    creature->setY(at.y);
}

std::vector<kit::Point> homesOf(const BusyScene& scene) {
    std::vector<kit::Point> homes;
    for (const auto& c : scene.creatures) homes.emplace_back(c->x(), c->y());
    return homes;
}

void DraggedSprite(benchmark::State& state) {
    BusyScene scene = sceneFor(state);
    const bool wholePixels = state.range(2) != 0;
    const std::vector<kit::Point> homes = homesOf(scene);
    composeChanging(state, scene, [&](size_t frame) { drag(scene, homes, frame, wholePixels); });
}
BENCHMARK(DraggedSprite)
    ->ArgNames({"items", "offset_shadows", "whole_px"})
    ->ArgsProduct({{10, 40, 100, 200}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same drag while a creature beneath it plays an animation: its picture changes every frame.
void DraggedOverAnimation(benchmark::State& state) {
    BusyScene scene = sceneFor(state);
    // The lowest creature, a frame of animation at a time: its own picture and another look.
    auto& playing = *scene.creatures.front();
    auto* image = static_cast<kit::Bitmap*>(playing.getChildAt(1).get());
    auto* shadow = static_cast<kit::Bitmap*>(playing.getChildAt(0).get());
    std::shared_ptr<kit::BitmapData> looks[] = {image->bitmapData(), creature(0.3)};
    const std::vector<kit::Point> homes = homesOf(scene);
    composeChanging(state, scene, [&](size_t frame) {
        const auto& look = looks[frame % 2];
        image->setBitmapData(look);
        shadow->setBitmapData(look);
        // The first creature stays beneath: the drags pick the others.
        drag(scene, homes, frame, false, 1);
    });
}
BENCHMARK(DraggedOverAnimation)->Apply(sceneSizes)->Unit(benchmark::kMicrosecond);

void UnchangedFrame(benchmark::State& state) {
    BusyScene scene = sceneFor(state);
    kit::FrameComposer composer;
    composer.compose(scene.stage);
    size_t damaged = 0;
    for (auto _ : state) damaged += composer.compose(scene.stage).size();
    state.counters["damaged_rects"] = double(damaged);
}
BENCHMARK(UnchangedFrame)->Apply(sceneSizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
