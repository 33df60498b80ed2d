// The maker's three-second opening: bubbles rise, a little fish swims by and the name "Corvane"
// pops up letter by letter, then holds still until the home screen comes.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/SpriteSheetWriter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
constexpr int kBoxW = 190, kBoxH = 111;  // the box the app centres the splash by
constexpr int kFps = 12;
constexpr int kFrames = 36;       // 3 seconds
constexpr double kSettled = 2.0;  // from here on the picture holds still

double easeBack(double u) {
    u = std::clamp(u, 0.0, 1.0);
    const double c = 2.2;
    return 1 + (c + 1) * std::pow(u - 1, 3) + c * std::pow(u - 1, 2);
}

void splashFrame(cairo_t* cr, double time) {
    time = std::min(time, kSettled);
    // Bubbles drifting up behind everything. Each grows from nothing low in the box and pops
    // before it reaches the top, so none is ever cut by the box's edge.
    Rng rng(7);
    for (int i = 0; i < 9; ++i) {
        const double x = rng.range(14, kBoxW - 14), speed = rng.range(22, 36);
        const double r0 = rng.range(2.5, 5.5), born = rng.range(-1.6, 1.2);
        const double y0 = kBoxH - 8 - r0, top = r0 + 6;
        const double life = (y0 - top) / speed;  // seconds from birth to pop
        // Born before the start: it is already on its way, and came round again if it popped.
        const double age = std::fmod(time - born + 2 * life, life);
        const double grow = std::clamp(age / 0.2, 0.0, 1.0);
        const double pop = std::clamp((life - age) / 0.12, 0.0, 1.0);
        const double r = r0 * grow * pop;
        if (r > 0.4) bubble(cr, x + 2 * std::sin(age * 5 + i), y0 - speed * age, r, 0.9);
    }
    // A little fish pops up at the left and swims across, staying inside the box.
    const double appear = easeBack(time / 0.3);
    const double fx =
        16 + 124 * std::sin(kPi / 2 * std::min(time / 1.4, 1.0)) + 14 * std::max(0.0, time - 1.4);
    if (appear > 0.01) {
        cairo_save(cr);
        cairo_translate(cr, fx + 13, 24);
        cairo_scale(cr, -0.55 * appear, 0.55 * appear);
        cairo_translate(cr, -31, 0);  // about the fish's middle
        FishBody b{.noseX = 0,
                   .tailX = 48,
                   .cy = 0,
                   .halfH = 14,
                   .fullness = 0.4,
                   .pinch = 0.36,
                   .bluntNose = 0.85,
                   .bend = 4 * std::sin(time * 14)};
        tail(cr, tailRoot(b), tailAngle(b), TailKind::Round, 14, 11, hex(0xFF7A1A), 2.4);
        fishPath(cr, b);
        shade(cr, hex(0xFF7A1A), 2.4);
        eye(cr, 10, -3, 4.5, -0.25, 0, 0);
        cairo_restore(cr);
    }
    // The name, one letter after another, each springing up from nothing.
    const char* letters[] = {"C", "o", "r", "v", "a", "n", "e"};
    const double size = 36;
    double total = 0;
    for (const char* l : letters) total += measureText(cr, l, size).width;
    double x = (kBoxW - total) / 2;
    for (int i = 0; i < 7; ++i) {
        const double w = measureText(cr, letters[i], size).width;
        const double k = easeBack((time - 0.35 - i * 0.14) / 0.35);
        if (k > 0.01) {
            cairo_save(cr);
            cairo_translate(cr, x + w / 2, 76);
            cairo_scale(cr, k, k);
            outlinedText(cr, letters[i], -w / 2, 0, size, kWhite, 7, hex(0x0E4A6E));
            cairo_restore(cr);
        }
        x += w;
    }
    // A wave underline sweeps in under the name.
    const double sweep = std::clamp((time - 1.35) / 0.5, 0.0, 1.0);
    if (sweep > 0) {
        std::vector<Pt> wave;
        const int n = 1 + int(sweep * 12);
        for (int i = 0; i <= n; ++i) wave.push_back({30 + i * 10.8, 90 + 4 * std::sin(i * 1.6)});
        smoothOpen(cr, wave);
        setColor(cr, hex(0x0E4A6E));
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        smoothOpen(cr, wave);
        setColor(cr, hex(0x8FE3FF));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}
}  // namespace

void writeSplash(AssetWriter& out) {
    std::vector<SurfacePtr> frames;
    for (int k = 0; k < kFrames; ++k) {
        Canvas canvas(kBoxW, kBoxH);
        splashFrame(canvas.cr(), double(k) / kFps);
        frames.push_back(canvas.take());
    }
    Behaviour splash{"splash", kFps, "1", {}};
    for (auto& f : frames) splash.frames.push_back(f.get());
    PackedSheet packed = packSheet("splash.png", {splash});
    out.image("spritesheets/splash.png", packed.image.get(), frames[24].get());
    out.text("spritesheets/splash.xml", packed.description);
}

}  // namespace assetgen
