#include <cmath>

#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/EffectRecipes.h"

namespace soundgen::recipes {

namespace {

// A whistle that rises from `lowHz` to `highHz` and falls back to `endHz`.
Curve arch(double lowHz, double highHz, double endHz, double length) {
    return [=](double t) {
        const double half = length * 0.5;
        if (t < half) return lowHz + (highHz - lowHz) * std::sin(0.5 * kPi * t / half);
        return highHz + (endHz - highHz) * std::sin(0.5 * kPi * (t - half) / half);
    };
}

// A train of clicks whose spacing shrinks from `firstGap` by `shrink` each time.
double addClickTrain(Samples& s, double at, int count, double firstGap, double shrink, double hz,
                     double gain, Rng& rng) {
    double gap = firstGap;
    for (int i = 0; i < count; ++i) {
        addClick(s, at, hz, gain, rng, 0.002);
        at += gap;
        gap *= shrink;
    }
    return at;
}

}  // namespace

Samples dolphin() {
    Rng rng(0xD015);
    Samples s = blank(1.9);
    const double end = addClickTrain(s, 0.0, 12, 0.06, 0.85, 4200.0, 0.45, rng);
    // A happy rising and falling whistle, then a short chirp.
    addTone(s, end + 0.05, 0.65, arch(2100.0, 3700.0, 2600.0, 0.65),
            [](double t) { return 0.4 * swell(t, 0.65, 0.05, 0.2); });
    addTone(s, end + 0.75, 0.22, glide(2300.0, 3400.0, 0.2),
            [](double t) { return 0.35 * swell(t, 0.22, 0.03, 0.08); });
    addRoom(s, 0.25);
    return s;
}

Samples dolphinCalf() {
    Rng rng(0xCA1F);
    Samples s = blank(1.3);
    const double end = addClickTrain(s, 0.0, 6, 0.05, 0.85, 4800.0, 0.35, rng);
    // A smaller, squeakier voice.
    addTone(s, end + 0.04, 0.4, arch(3000.0, 4500.0, 3400.0, 0.4),
            [](double t) { return 0.35 * swell(t, 0.4, 0.04, 0.12); });
    addTone(s, end + 0.5, 0.15, glide(3200.0, 4300.0, 0.14),
            [](double t) { return 0.3 * swell(t, 0.15, 0.02, 0.06); });
    addRoom(s, 0.25);
    return s;
}

Samples whale() {
    Samples s = blank(2.5);
    // A long, low song that climbs and sighs back down, echoed an octave higher.
    const Curve song = [](double t) {
        const double base =
            t < 0.9 ? 160.0 * std::pow(2.0, t / 0.9) : 320.0 * std::pow(0.69, (t - 0.9) / 1.0);
        return base * (1.0 + 0.01 * std::sin(kTwoPi * 4.5 * t));
    };
    addTone(
        s, 0.0, 2.0, song, [](double t) { return 0.5 * swell(t, 1.95, 0.35, 0.8); }, kSoft);
    addTone(
        s, 0.25, 1.7, [&](double t) { return 2.0 * song(t); },
        [](double t) { return 0.12 * swell(t, 1.65, 0.4, 0.7); });
    addRoom(s, 0.45, 0.6);
    return s;
}

Samples shark() {
    Rng rng(0x54A4);
    Samples s = blank(2.4);
    // A big fish cruising by, more cheeky than fierce: the sneaking "dum ... dum, dum-dum"
    // plucked short on a round bass string doubled an octave up, then its fin cutting a swish
    // through the water and a bright bloop as it turns away.
    const double starts[] = {0.0, 0.5, 0.85, 1.1};
    for (int i = 0; i < 4; ++i) {
        const double note = i % 2 ? 53.0 : 52.0;  // E3 and F3
        const double gain = 0.3 + 0.08 * i;
        addStruck(s, starts[i], midiToHz(note), gain, 0.22, kPlucked);
        addStruck(s, starts[i], midiToHz(note + 12.0), 0.75 * gain, 0.15, kPlucked);
    }
    addNoise(
        s, 1.3, 0.6, [](double t) { return 0.4 * swell(t, 0.55, 0.2, 0.3); },
        {FilterKind::Bandpass, glide(600.0, 2600.0, 0.5), 1.2}, rng);
    addTone(
        s, 1.8, 0.3, glide(330.0, 880.0, 0.15),
        [](double t) { return 0.35 * attackDecay(t, 0.005, 0.07); }, kSoft);
    addRoom(s, 0.25);
    return s;
}

Samples hammerhead() {
    Rng rng(0x4A33);
    Samples s = blank(2.2);
    // The odd-headed shark swinging its wide head from side to side as it swims, a swish of
    // water with each swing, then "tok, tok" on its hammer and a funny bloop to say hello.
    for (double at : {0.0, 0.6}) {
        addTone(
            s, at, 0.6, glide(midiToHz(57), midiToHz(55), 0.5),
            [](double t) { return 0.4 * swell(t, 0.55, 0.2, 0.3); }, kPlucked);
        addNoise(
            s, at + 0.1, 0.5, [](double t) { return 0.22 * swell(t, 0.45, 0.2, 0.25); },
            {FilterKind::Bandpass, glide(700.0, 1800.0, 0.45), 1.0}, rng);
    }
    for (double at : {1.25, 1.45}) {
        addStruck(s, at, 880.0, 0.4, 0.04, kWood);
        addClick(s, at, 1500.0, 0.25, rng, 0.002);
    }
    addTone(
        s, 1.7, 0.35, glide(260.0, 780.0, 0.2),
        [](double t) { return 0.4 * attackDecay(t, 0.01, 0.08); }, kSoft);
    addRoom(s, 0.3);
    return s;
}

Samples crab() {
    Rng rng(0xC4AB);
    Samples s = blank(1.3);
    // Snip-snip with the pincers, three times, then a quick sideways scuttle.
    for (double at : {0.0, 0.28, 0.56}) {
        addClick(s, at, 3500.0, 0.6, rng, 0.003);
        addStruck(s, at, 1800.0, 0.2, 0.012, kSine);
        addClick(s, at + 0.07, 3200.0, 0.5, rng, 0.003);
        addStruck(s, at + 0.07, 1650.0, 0.18, 0.012, kSine);
    }
    for (int i = 0; i < 8; ++i) addClick(s, 0.8 + 0.035 * i, 5500.0, 0.18, rng, 0.0015);
    addRoom(s, 0.15);
    return s;
}

Samples hermitCrab() {
    Rng rng(0x4E4C);
    Samples s = blank(1.5);
    // Knocking on its borrowed shell, then shuffling it along the sand.
    for (double at : {0.0, 0.16, 0.32}) {
        addNoise(
            s, at, 0.1, [](double t) { return 0.5 * attackDecay(t, 0.001, 0.012); },
            {FilterKind::Bandpass, constant(900.0), 6.0}, rng);
        addStruck(s, at, 700.0, 0.3, 0.035, kSine);
    }
    addNoise(
        s, 0.5, 0.7,
        [](double t) {
            return 0.12 * swell(t, 0.65, 0.1, 0.3) * (0.5 + 0.5 * std::sin(kTwoPi * 9.0 * t));
        },
        {FilterKind::Bandpass, constant(2200.0), 1.5}, rng);
    addRoom(s, 0.15);
    return s;
}

Samples lobster() {
    Rng rng(0x10B5);
    Samples s = blank(1.3);
    // Two big claw snaps with a woody clack, and a few small clicks.
    for (double at : {0.02, 0.45}) {
        addNoise(
            s, at, 0.08, [](double t) { return 0.7 * attackDecay(t, 0.0005, 0.006); },
            {FilterKind::Highpass, constant(1200.0)}, rng);
        addTone(s, at, 0.1, glide(260.0, 110.0, 0.04),
                [](double t) { return 0.45 * attackDecay(t, 0.001, 0.02); });
        addStruck(s, at + 0.005, 950.0, 0.18, 0.03, kBell);
    }
    for (int i = 0; i < 4; ++i) addClick(s, 0.75 + 0.06 * i, 4000.0, 0.2, rng, 0.002);
    addRoom(s, 0.15);
    return s;
}

Samples lobsterOld() {
    Rng rng(0x01D1);
    Samples s = blank(1.1);
    // Castanet-like clicking, then one clack.
    for (int i = 0; i < 6; ++i) addClick(s, 0.06 * i, 2600.0, 0.4, rng, 0.003);
    addStruck(s, 0.5, 820.0, 0.35, 0.04, kBell);
    addNoise(
        s, 0.5, 0.06, [](double t) { return 0.4 * attackDecay(t, 0.0005, 0.006); },
        {FilterKind::Highpass, constant(1500.0)}, rng);
    addRoom(s, 0.15);
    return s;
}

Samples prawn() {
    Rng rng(0x94A3);
    Samples s = blank(1.0);
    // Snapping-shrimp crackles and a little hop.
    for (double at : {0.0, 0.12, 0.2, 0.33}) addClick(s, at, 5200.0, 0.55, rng, 0.0025);
    addTone(
        s, 0.45, 0.12, glide(1200.0, 2400.0, 0.07),
        [](double t) { return 0.35 * attackDecay(t, 0.003, 0.03); }, kSoft);
    addRoom(s, 0.15);
    return s;
}

Samples jellyfish() {
    Samples s = blank(2.0);
    // A jelly wobbling as it drifts: a soft, round tone that wobbles in pitch, quickly at first
    // and then slower and slower, under a glassy shimmer of little bells.
    const double length = 1.7;
    addTone(
        s, 0.0, length,
        [=](double t) {
            // The wobble slows from 8 to 3 times a second: its phase is the integral of that.
            const double turns = 8.0 * t - 2.5 * t * t / length;
            return midiToHz(69) * (1.0 + 0.06 * std::sin(kTwoPi * turns)) *
                   std::pow(0.85, t / length);
        },
        [=](double t) { return 0.35 * swell(t, length, 0.1, 0.6); }, kSoft);
    const double bells[] = {81, 84, 88, 86, 91};
    for (int i = 0; i < 5; ++i) addStruck(s, 0.15 + 0.28 * i, midiToHz(bells[i]), 0.12, 0.3, kBell);
    addRoom(s, 0.4, 0.6);
    return s;
}

Samples mantaRay() {
    Rng rng(0x3A47);
    Samples s = blank(2.2);
    // Gliding by on wide wings: a slow whoosh over a soft low tone.
    addNoise(
        s, 0.0, 1.9, [](double t) { return 0.35 * swell(t, 1.85, 0.8, 0.9); },
        {FilterKind::Lowpass, [](double t) { return 300.0 + 900.0 * std::sin(kPi * t / 1.85); },
         0.9},
        rng);
    addTone(
        s, 0.1, 1.7, glide(220.0, 262.0, 1.2),
        [](double t) { return 0.12 * swell(t, 1.65, 0.6, 0.8); }, kSoft);
    addRoom(s, 0.35, 0.6);
    return s;
}

Samples octopus() {
    Rng rng(0x0C70);
    Samples s = blank(1.5);
    // Eight bouncy, rubbery arms: boing-boing-boing-boing with a squelch.
    const double starts[] = {0.0, 0.2, 0.38, 0.55};
    for (int i = 0; i < 4; ++i) {
        const double base = 200.0 + 40.0 * i;
        addTone(
            s, starts[i], 0.45,
            [=](double t) {
                const double rise = base + (base * 1.6 - base) * std::min(1.0, t / 0.05);
                return rise * (1.0 + 0.08 * std::exp(-t / 0.15) * std::sin(kTwoPi * 13.0 * t));
            },
            [](double t) { return 0.4 * attackDecay(t, 0.004, 0.09); }, kSoft);
    }
    addNoise(
        s, 0.8, 0.2, [](double t) { return 0.2 * attackDecay(t, 0.01, 0.04); },
        {FilterKind::Bandpass, glide(500.0, 1100.0, 0.1), 3.0}, rng);
    addRoom(s, 0.2);
    return s;
}

Samples snails() {
    Rng rng(0x5A1E);
    Samples s = blank(1.7);
    // Slow and slimy: a lazy gliding hum with little wet squelches.
    addTone(
        s, 0.0, 1.4,
        [](double t) {
            return 250.0 + 110.0 * std::sin(kPi * t / 1.4) + 12.0 * std::sin(kTwoPi * 2.0 * t);
        },
        [](double t) { return 0.3 * swell(t, 1.35, 0.3, 0.5); }, kSoft);
    for (double at : {0.15, 0.6, 1.0}) {
        addNoise(
            s, at, 0.15, [](double t) { return 0.18 * swell(t, 0.12, 0.03, 0.08); },
            {FilterKind::Bandpass, glide(600.0, 950.0, 0.12), 4.0}, rng);
    }
    addRoom(s, 0.2);
    return s;
}

Samples starfish() {
    Rng rng(0x57A4);
    Samples s = blank(1.5);
    // Twinkle, twinkle: bright little bells tumbling down.
    const double notes[] = {100, 95, 92, 88};
    for (int i = 0; i < 4; ++i) addStruck(s, 0.09 * i, midiToHz(notes[i]), 0.35, 0.25, kBell);
    addSparkles(s, 0.0, 0.6, 6, 0.1, rng);
    addRoom(s, 0.3);
    return s;
}

Samples turtle() {
    Rng rng(0x7047);
    Samples s = blank(2.0);
    // Slow, kind and calm: two round, hollow bloops like a wooden flute, the second answered
    // an octave up, and a lazy stroke of the flippers swishing through the water.
    static constexpr Partial kHollow[] = {{1, 1.0}, {2, 0.8}, {3, 0.45}, {4, 0.25}, {6, 0.1}};
    addTone(
        s, 0.0, 0.6, glide(midiToHz(55), midiToHz(59), 0.3),
        [](double t) { return 0.5 * attackDecay(t, 0.03, 0.16); }, kHollow);
    addTone(
        s, 0.5, 0.7, glide(midiToHz(52), midiToHz(55), 0.35),
        [](double t) { return 0.45 * attackDecay(t, 0.03, 0.2); }, kHollow);
    addTone(
        s, 0.55, 0.7, glide(midiToHz(64), midiToHz(67), 0.35),
        [](double t) { return 0.3 * attackDecay(t, 0.03, 0.2); }, kSoft);
    addNoise(
        s, 0.2, 1.3, [](double t) { return 0.28 * swell(t, 1.25, 0.5, 0.6); },
        {FilterKind::Bandpass, [](double t) { return 500.0 + 900.0 * std::sin(kPi * t / 1.25); },
         0.9},
        rng);
    // The bloops keep their body; only the rumble beneath them goes, which a small speaker
    // cannot play and which would hold the levelled sound down.
    filterInPlace(s, FilterKind::Highpass, 160.0);
    addRoom(s, 0.3);
    return s;
}

}  // namespace soundgen::recipes
