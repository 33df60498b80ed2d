#include <cmath>

#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/EffectRecipes.h"

namespace soundgen::recipes {

Samples mermaid1() {
    Rng rng(0x3E41);
    Samples s = blank(2.3);
    // A shimmering chime climbing a major chord, the top note trembling.
    const double notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) {
        addTone(
            s, 0.09 * i, 1.6, vibrato(midiToHz(notes[i]), i == 4 ? 0.006 : 0.0, 6.0),
            [](double t) { return 0.28 * attackDecay(t, 0.003, 0.45); }, kBell);
    }
    addSparkles(s, 0.3, 1.2, 6, 0.07, rng);
    addRoom(s, 0.45, 0.6);
    return s;
}

Samples mermaid2() {
    Samples s = blank(2.3);
    // A harp swept upward over two octaves, ending on a chime.
    const int scale[] = {0, 2, 4, 5, 7, 9, 11};
    for (int i = 0; i < 15; ++i) {
        const double note = 65 + scale[i % 7] + 12 * (i / 7);
        addStruck(s, 0.05 * i, midiToHz(note), 0.22, 0.35);
    }
    addStruck(s, 0.8, midiToHz(96), 0.3, 0.5, kBell);
    addRoom(s, 0.45, 0.6);
    return s;
}

Samples mermaid3() {
    Samples s = blank(2.4);
    // A sung "aah": a bright tone shaped by the resonances of an open mouth, gliding up a chord.
    Samples voice = blank(2.4);
    static constexpr Partial kReedy[] = {{1, 1.0},  {2, 0.5},  {3, 0.33}, {4, 0.25}, {5, 0.2},
                                         {6, 0.17}, {7, 0.14}, {8, 0.12}, {9, 0.1},  {10, 0.09}};
    addTone(
        voice, 0.0, 1.6,
        [](double t) {
            const double note = t < 0.45 ? 69.0 : (t < 0.9 ? 73.0 : 76.0);
            return midiToHz(note) * (1.0 + 0.012 * std::sin(kTwoPi * 5.5 * t));
        },
        [](double t) { return 0.5 * swell(t, 1.55, 0.15, 0.5); }, kReedy);
    const double formants[][2] = {{800.0, 5.0}, {1150.0, 6.0}, {2900.0, 8.0}};
    const double weights[] = {1.0, 0.6, 0.25};
    for (int f = 0; f < 3; ++f) {
        Samples band = voice;
        filterInPlace(band, FilterKind::Bandpass, formants[f][0], formants[f][1]);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] += static_cast<float>(weights[f]) * band[i];
    }
    addStruck(s, 1.5, midiToHz(88), 0.15, 0.4, kBell);
    addRoom(s, 0.45, 0.6);
    return s;
}

Samples crown() {
    Rng rng(0xC4A1);
    Samples s = blank(1.8);
    // Ta-daa! A tiny royal fanfare, with gold glittering.
    addFm(
        s, 0.0, 0.18, constant(midiToHz(79)), 1.0,
        [](double t) { return 1.8 * std::exp(-t / 0.1); },
        [](double t) { return 0.35 * swell(t, 0.16, 0.02, 0.05); });
    addFm(
        s, 0.18, 0.9, vibrato(midiToHz(84), 0.005, 5.5), 1.0,
        [](double t) { return 1.8 * std::exp(-t / 0.3) + 0.4; },
        [](double t) { return 0.4 * swell(t, 0.85, 0.03, 0.45); });
    addSparkles(s, 0.2, 1.2, 12, 0.1, rng);
    addRoom(s, 0.3);
    return s;
}

Samples treasureChest() {
    Rng rng(0x7EA5);
    Samples s = blank(2.5);
    // The old lid creaks open: wood rubbing on wood, a stick-slip of tiny catches
    // sounding through the lid's resonances ...
    Samples creak = blank(1.0);
    double at = 0.0;
    while (at < 0.9) {
        const double rate = 28.0 + 30.0 * std::sin(kPi * at / 0.9);
        const std::size_t i = framesOf(at);
        if (i < creak.size()) creak[i] += static_cast<float>(0.9 * swell(at, 0.9, 0.1, 0.2));
        at += (1.0 + 0.15 * rng.bipolar()) / rate;
    }
    Samples low = creak;
    filterInPlace(low, FilterKind::Bandpass, 620.0, 8.0);
    filterInPlace(creak, FilterKind::Bandpass, 1450.0, 8.0);
    for (std::size_t i = 0; i < creak.size(); ++i) s[i] += 3.0f * low[i] + 2.0f * creak[i];
    // ... and the treasure inside sparkles.
    const double notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) addStruck(s, 1.0 + 0.08 * i, midiToHz(notes[i]), 0.25, 0.35, kBell);
    addSparkles(s, 1.05, 2.0, 14, 0.1, rng);
    addRoom(s, 0.35);
    return s;
}

}  // namespace soundgen::recipes
