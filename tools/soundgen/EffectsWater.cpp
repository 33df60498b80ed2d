#include <cmath>

#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/EffectRecipes.h"

namespace soundgen::recipes {

Samples bubble() {
    Samples s = blank(0.6);
    addBubble(s, 0.01, 380.0, 0.9, 0.2);
    addBubble(s, 0.17, 720.0, 0.35, 0.09);
    addRoom(s, 0.15);
    return s;
}

Samples bubbleOption2() {
    Samples s = blank(0.6);
    addBubble(s, 0.01, 300.0, 0.8, 0.24);
    addBubble(s, 0.12, 520.0, 0.45, 0.12);
    // A tiny pop as the bubble reaches the top.
    addTone(s, 0.27, 0.05, glide(1400.0, 2100.0, 0.03),
            [](double t) { return 0.25 * attackDecay(t, 0.001, 0.012); });
    addRoom(s, 0.15);
    return s;
}

Samples genericBubble() {
    Samples s = blank(0.5);
    addBubble(s, 0.01, 480.0, 0.7, 0.1);
    addBubble(s, 0.09, 640.0, 0.6, 0.09);
    addBubble(s, 0.16, 860.0, 0.5, 0.08);
    addRoom(s, 0.15);
    return s;
}

Samples bubbles() {
    Rng rng(0xB0B1);
    Samples s = blank(1.8);
    addNoise(
        s, 0.0, 1.6, [](double t) { return 0.04 * swell(t, 1.5, 0.2, 0.6); },
        {FilterKind::Lowpass, constant(1500.0)}, rng);
    addBubbles(s, 0.02, 1.35, 28, 350.0, 1400.0, 0.45, rng);
    addRoom(s, 0.2);
    return s;
}

Samples pop() {
    Rng rng(0x909);
    Samples s = blank(0.35);
    // A cork-like pop: a quick upward bloop with a soft click on top.
    addTone(
        s, 0.0, 0.12, glide(380.0, 1150.0, 0.05),
        [](double t) { return 0.9 * attackDecay(t, 0.002, 0.035); }, kSoft);
    addClick(s, 0.0, 2400.0, 0.4, rng, 0.003);
    addRoom(s, 0.1);
    return s;
}

Samples cameraClick() {
    Rng rng(0xCA3E);
    Samples s = blank(0.4);
    // Shutter opening, then the mirror and shutter closing a moment later.
    addClick(s, 0.0, 3200.0, 0.9, rng, 0.004);
    addClick(s, 0.004, 1500.0, 0.4, rng, 0.006);
    addNoise(
        s, 0.01, 0.05, [](double t) { return 0.08 * swell(t, 0.05, 0.01, 0.03); },
        {FilterKind::Bandpass, constant(5000.0), 2.0}, rng);
    addClick(s, 0.075, 2300.0, 0.75, rng, 0.005);
    addClick(s, 0.08, 1100.0, 0.35, rng, 0.008);
    addRoom(s, 0.08);
    return s;
}

Samples rockSplash() {
    Rng rng(0x50C4);
    Samples s = blank(1.8);
    // The rock meets the water ...
    addTone(
        s, 0.0, 0.4, glide(130.0, 48.0, 0.2),
        [](double t) { return 0.8 * attackDecay(t, 0.003, 0.09); }, kSoft);
    addNoise(
        s, 0.0, 0.7, [](double t) { return 0.5 * attackDecay(t, 0.008, 0.16); },
        {FilterKind::Bandpass, glide(2600.0, 700.0, 0.4), 0.9}, rng);
    addNoise(
        s, 0.02, 0.3, [](double t) { return 0.18 * attackDecay(t, 0.01, 0.06); },
        {FilterKind::Highpass, constant(4500.0)}, rng);
    // ... and sinks with a trail of air.
    addBubbles(s, 0.2, 1.2, 12, 260.0, 900.0, 0.35, rng);
    addRoom(s, 0.25);
    return s;
}

Samples anchor() {
    Rng rng(0xA4C4);
    Samples s = blank(2.2);
    // Chain links rattling as the anchor drops ...
    for (int i = 0; i < 12; ++i) {
        const double at = 0.03 * i + rng.range(0.0, 0.012);
        addClick(s, at, rng.range(2800.0, 4200.0), 0.35 * rng.range(0.6, 1.0), rng, 0.005);
    }
    // ... a dull metal clank as it lands ...
    addStruck(s, 0.38, 196.0, 0.45, 0.32, kBell);
    addStruck(s, 0.38, 98.0, 0.2, 0.2, kSoft);
    addNoise(
        s, 0.38, 0.4, [](double t) { return 0.2 * attackDecay(t, 0.004, 0.07); },
        {FilterKind::Lowpass, constant(600.0)}, rng);
    addStruck(s, 0.62, 247.0, 0.22, 0.25, kBell);
    // ... and sand and bubbles settling.
    addBubbles(s, 0.5, 1.5, 8, 250.0, 700.0, 0.25, rng);
    addRoom(s, 0.25);
    return s;
}

Samples diver() {
    Rng rng(0xD17E);
    Samples s = blank(2.3);
    // The regulator's exhale: a rumbling gush that breaks into bubbles.
    addNoise(
        s, 0.0, 1.2, [](double t) { return 0.25 * swell(t, 1.1, 0.08, 0.6); },
        {FilterKind::Bandpass, vibrato(800.0, 0.3, 7.0), 1.2}, rng);
    addBubbles(s, 0.05, 1.9, 40, 200.0, 750.0, 0.5, rng);
    addRoom(s, 0.2);
    return s;
}

Samples aqualung() {
    Rng rng(0xA9A1);
    Samples s = blank(2.5);
    // Breathing in through the mouthpiece: a hiss with the valve's faint flutter ...
    addNoise(
        s, 0.0, 1.0,
        [](double t) {
            return 0.16 * swell(t, 0.95, 0.35, 0.25) * (1.0 + 0.3 * std::sin(kTwoPi * 38 * t));
        },
        {FilterKind::Bandpass, glide(2500.0, 3600.0, 0.9), 0.8}, rng);
    // ... and out again, a burst of bubbles.
    addNoise(
        s, 1.1, 0.9, [](double t) { return 0.18 * swell(t, 0.85, 0.05, 0.5); },
        {FilterKind::Bandpass, constant(650.0), 1.0}, rng);
    addBubbles(s, 1.12, 2.2, 30, 220.0, 800.0, 0.5, rng);
    addRoom(s, 0.2);
    return s;
}

}  // namespace soundgen::recipes
