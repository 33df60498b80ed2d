/*
 * Builds the fish sound effects, one function per effect, each returning a new sample buffer. Each
 * recipe follows the same order: it may create a random generator, takes a silent buffer of fixed
 * length from blank, places tones, noise, clicks and bubbles at start times given in seconds, and
 * ends with addRoom. Several fish share the file-local addBloop, a gliding and quickly decaying
 * voice whose timings all scale with one length.
 */
#include <cmath>

#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/EffectRecipes.h"

namespace soundgen::recipes {

namespace {

// A round, mouth-like "bloop" gliding between two pitches.
void addBloop(Samples& s, double at, double fromHz, double toHz, double gain, double length) {
    // Every timing scales with length: the tone lasts 1.6 × length, the pitch glide takes 0.6 ×
    // length, and the decay argument is 0.4 × length after a fixed 6 ms attack. For example,
    // length 0.16 gives a 0.256 s tone that glides over 0.096 s with a decay argument of 0.064.
    addTone(
        s, at, length * 1.6, glide(fromHz, toHz, length * 0.6),
        [=](double t) { return gain * attackDecay(t, 0.006, length * 0.4); }, kSoft);
}

}  // namespace

Samples generic() {
    Rng rng(0x6E4E);
    Samples s = blank(0.9);
    addBloop(s, 0.0, 300.0, 600.0, 0.7, 0.16);
    // This bloop starts at 0.19 s, before the first bloop's 0.256 s tone has ended, so the two
    // overlap. It is also pitched higher, 360 to 760 Hz against 300 to 600 Hz.
    addBloop(s, 0.19, 360.0, 760.0, 0.6, 0.16);
    addBubbles(s, 0.35, 0.6, 2, 700.0, 1000.0, 0.25, rng);
    addRoom(s, 0.2);
    return s;
}

Samples angelfish() {
    Rng rng(0xA6E1);
    Samples s = blank(1.6);
    // A graceful upward ripple, like fins sweeping through water.
    const double notes[] = {72, 74, 76, 79, 81, 84};
    // The six notes are struck 0.07 s apart, at 0, 0.07, 0.14, 0.21, 0.28 and 0.35 s, climbing
    // through the list. The loop bound 6 must match the length of notes.
    for (int i = 0; i < 6; ++i) addStruck(s, 0.07 * i, midiToHz(notes[i]), 0.4, 0.22);
    addNoise(
        s, 0.0, 0.5, [](double t) { return 0.05 * swell(t, 0.45, 0.15, 0.3); },
        {FilterKind::Bandpass, glide(900.0, 2500.0, 0.45), 1.0}, rng);
    addRoom(s, 0.3);
    return s;
}

Samples anglerFish() {
    Samples s = blank(2.0);
    // A deep, curious hum from the dark ...
    addTone(
        s, 0.0, 1.6, vibrato(110.0, 0.05, 3.0),
        [](double t) { return 0.4 * swell(t, 1.5, 0.4, 0.7); }, kSoft);
    // ... and the little lantern lighting up, ping, ping.
    addTone(
        s, 0.45, 1.2, vibrato(1568.0, 0.004, 6.0),
        [](double t) { return 0.35 * attackDecay(t, 0.004, 0.3); }, kBell);
    addTone(
        s, 0.85, 1.1, vibrato(1760.0, 0.004, 6.0),
        [](double t) { return 0.3 * attackDecay(t, 0.004, 0.3); }, kBell);
    addRoom(s, 0.35);
    return s;
}

Samples bannerFish() {
    Rng rng(0xBA4E);
    Samples s = blank(1.2);
    // Its long pennant fin fluttering: a trembling tone that rises.
    addTone(
        s, 0.0, 0.8, glide(620.0, 1040.0, 0.7),
        [](double t) {
            return 0.45 * swell(t, 0.75, 0.08, 0.3) * (0.6 + 0.4 * std::sin(kTwoPi * 18.0 * t));
        },
        kSoft);
    addNoise(
        s, 0.0, 0.8, [](double t) { return 0.04 * swell(t, 0.75, 0.1, 0.4); },
        {FilterKind::Bandpass, constant(3000.0), 1.5}, rng);
    addRoom(s, 0.2);
    return s;
}

Samples barracuda() {
    Rng rng(0xBA3A);
    Samples s = blank(1.0);
    // Zooming past ...
    addNoise(
        s, 0.0, 0.4, [](double t) { return 0.45 * swell(t, 0.38, 0.18, 0.2); },
        {FilterKind::Bandpass,
         [](double t) {
             // The band centre rises exponentially for 0.2 s, from 400 Hz to 400 × 7.5 = 3000 Hz.
             // It then falls in a straight line, reaching 2000 Hz at 0.3 s and 1000 Hz at 0.4 s.
             // Both branches give 3000 Hz at t = 0.2, so the sweep has no jump.
             return t < 0.2 ? 400.0 * std::pow(7.5, t / 0.2) : 3000.0 - 10000.0 * (t - 0.2);
         },
         1.2},
        rng);
    // ... then a playful chomp-chomp.
    for (double at : {0.45, 0.58}) {
        // Each chomp drops from 320 to 120 Hz in 50 ms under a 1 ms attack. The click at the same
        // start time gives it an edge.
        addTone(
            s, at, 0.08, glide(320.0, 120.0, 0.05),
            [](double t) { return 0.55 * attackDecay(t, 0.001, 0.02); }, kSoft);
        addClick(s, at, 1800.0, 0.35, rng, 0.003);
    }
    addRoom(s, 0.15);
    return s;
}

Samples blueTang() {
    Samples s = blank(0.9);
    // A cheerful three-note hello.
    const double notes[] = {76, 79, 84};
    for (int i = 0; i < 3; ++i) {
        const double hz = midiToHz(notes[i]);
        // Each note starts 10% flat (hz × 0.9) and bloops up to pitch. The bloops are 0.12 s
        // apart, and each 0.32 s tone (1.6 × 0.2) overlaps the next.
        addBloop(s, 0.12 * i, hz * 0.9, hz, 0.45, 0.2);
    }
    addRoom(s, 0.25);
    return s;
}

Samples yellowTang() {
    Samples s = blank(1.0);
    // A bright little twitter: down, up, and a trill.
    const double notes[] = {84, 81, 86};
    for (int i = 0; i < 3; ++i) {
        // Three notes start at 0, 0.11 and 0.22 s. The modulation depth starts at 2.0 and falls to
        // 1/e of that after 50 ms, so each note begins bright and quickly mellows.
        addFm(
            s, 0.11 * i, 0.2, constant(midiToHz(notes[i])), 2.0,
            [](double t) { return 2.0 * std::exp(-t / 0.05); },
            [](double t) { return 0.35 * attackDecay(t, 0.004, 0.06); });
    }
    for (int i = 0; i < 5; ++i) {
        // `i % 2` alternates the notes 86, 88, 86, 88, 86, one every 45 ms from 0.36 s, so the
        // last one starts at 0.54 s.
        addTone(s, 0.36 + 0.045 * i, 0.08, constant(midiToHz(i % 2 ? 88 : 86)),
                [](double t) { return 0.22 * attackDecay(t, 0.003, 0.02); });
    }
    addRoom(s, 0.2);
    return s;
}

Samples cuttlefish() {
    Samples s = blank(1.6);
    // Colours rippling over its skin: a wobbling "wow-wow-wow".
    addFm(
        s, 0.0, 1.3,
        [](double t) {
            // The pitch arches from 420 Hz up to 680 Hz at t = 0.65 s and back to 420 Hz at 1.3 s.
            // It wobbles by ±30 Hz four times a second on top of that arch.
            return 420.0 + 260.0 * std::sin(kPi * t / 1.3) + 30.0 * std::sin(kTwoPi * 4.0 * t);
        },
        1.0, [](double t) { return 1.2 + 1.0 * std::sin(kTwoPi * 3.0 * t); },
        [](double t) { return 0.4 * swell(t, 1.25, 0.1, 0.4); });
    addRoom(s, 0.3);
    return s;
}

Samples electricEel() {
    Rng rng(0xE1EE);
    Samples s = blank(1.4);
    // A soft, fizzy hum ...
    static constexpr Partial kBuzz[] = {{1, 1.0}, {3, 0.4}, {5, 0.2}, {7, 0.12}, {9, 0.07}};
    addTone(
        s, 0.0, 1.1, constant(110.0),
        [](double t) {
            // The factor 0.7 ± 0.3 pulses the hum's level between 40% and 100% of the swell, 25
            // times a second.
            return 0.28 * swell(t, 1.05, 0.05, 0.4) * (0.7 + 0.3 * std::sin(kTwoPi * 25.0 * t));
        },
        kBuzz);
    // ... with three little zaps and crackles.
    for (double at : {0.08, 0.42, 0.78}) {
        // Each zap falls from 2200 to 300 Hz in 90 ms, at 0.08, 0.42 and 0.78 s.
        addTone(s, at, 0.12, glide(2200.0, 300.0, 0.09),
                [](double t) { return 0.3 * attackDecay(t, 0.002, 0.03); });
    }
    // Fourteen clicks land at times drawn from rng between 0 and 1.0 s.
    for (int i = 0; i < 14; ++i) addClick(s, rng.range(0.0, 1.0), 5000.0, 0.12, rng, 0.002);
    addRoom(s, 0.15);
    return s;
}

Samples grouper() {
    Rng rng(0x6A0B);
    Samples s = blank(1.4);
    // A big fish's wide mouth going "gulp ... gulp": a deep bloop with the wet glug of the
    // water it swallows, then a few bubbles burped back out.
    const double gulps[][3] = {{0.0, 190.0, 95.0}, {0.32, 150.0, 80.0}};
    // Each row of gulps is {start, fromHz, toHz}. The first gulp falls an octave, 190 to 95 Hz.
    // The second starts at 0.32 s and falls from 150 to 80 Hz.
    for (const auto& [at, fromHz, toHz] : gulps) {
        addTone(
            s, at, 0.48, glide(fromHz, toHz, 0.18),
            [](double t) { return 0.55 * attackDecay(t, 0.006, 0.12); }, kPlucked);
        // The glug is narrow-band noise whose centre falls from 1100 to 500 Hz. It starts together
        // with each gulp's tone.
        addNoise(
            s, at, 0.2, [](double t) { return 0.3 * attackDecay(t, 0.01, 0.05); },
            {FilterKind::Bandpass, glide(1100.0, 500.0, 0.12), 4.0}, rng);
    }
    addBubbles(s, 0.55, 0.95, 4, 450.0, 1100.0, 0.45, rng);
    addRoom(s, 0.25);
    return s;
}

Samples lionfish() {
    Samples s = blank(1.3);
    // Prickly plucks tumbling down its spines.
    const double notes[] = {88, 86, 83, 81, 79, 76};
    for (int i = 0; i < 6; ++i) {
        addFm(
            s, 0.075 * i, 0.3, constant(midiToHz(notes[i])), 3.0,
            [](double t) { return 1.5 * std::exp(-t / 0.03); },
            [](double t) { return 0.32 * attackDecay(t, 0.002, 0.07); });
    }
    addRoom(s, 0.3);
    return s;
}

Samples plaice() {
    Rng rng(0x91A1);
    Samples s = blank(1.3);
    // A flat fish flopping on the sand, slap, slap, slap, then the sand settling.
    for (double at : {0.0, 0.24, 0.44}) {
        // Each slap is a short tone falling from 220 to 130 Hz, paired with a burst of band-passed
        // noise at the same start time.
        addTone(
            s, at, 0.2, glide(220.0, 130.0, 0.06),
            [](double t) { return 0.25 * attackDecay(t, 0.003, 0.035); }, kSoft);
        addNoise(
            s, at, 0.12, [](double t) { return 0.5 * attackDecay(t, 0.001, 0.025); },
            {FilterKind::Bandpass, constant(1400.0), 0.8}, rng);
    }
    // The sand settling starts at 0.5 s, just after the last slap at 0.44 s. The noise is
    // high-passed at 2500 Hz.
    addNoise(
        s, 0.5, 0.6, [](double t) { return 0.1 * attackDecay(t, 0.05, 0.15); },
        {FilterKind::Highpass, constant(2500.0)}, rng);
    addRoom(s, 0.2);
    return s;
}

Samples pufferfish() {
    Rng rng(0x9FF5);
    Samples s = blank(1.8);
    // Puffing itself up bigger and bigger ...
    addTone(
        s, 0.0, 0.95, glide(200.0, 620.0, 0.9),
        [](double t) { return 0.35 * swell(t, 0.93, 0.2, 0.05); }, kSoft);
    addNoise(
        s, 0.0, 0.95, [](double t) { return 0.1 * swell(t, 0.93, 0.3, 0.05); },
        {FilterKind::Bandpass, glide(600.0, 2000.0, 0.9), 1.5}, rng);
    // ... boing!
    addTone(
        s, 0.95, 0.8,
        [](double t) {
            // The pitch swings around 520 Hz by up to ±15% (about ±78 Hz), 11 times a second. The
            // e^(-t/0.2) factor shrinks that swing to 37% by 0.2 s, so the boing settles onto 520
            // Hz.
            return 520.0 * (1.0 + 0.15 * std::exp(-t / 0.2) * std::sin(kTwoPi * 11.0 * t));
        },
        [](double t) { return 0.6 * attackDecay(t, 0.003, 0.18); }, kSoft);
    addRoom(s, 0.2);
    return s;
}

Samples sailFish() {
    Rng rng(0x5A11);
    Samples s = blank(1.0);
    // The fastest fish in the sea whooshing by.
    addNoise(
        s, 0.0, 0.5, [](double t) { return 0.5 * swell(t, 0.45, 0.2, 0.25); },
        {FilterKind::Bandpass,
         [](double t) {
             // The band centre rises exponentially from 800 Hz to 800 × 7 = 5600 Hz at 0.22 s. It
             // then decays exponentially from that same 5600 Hz, reaching about 1040 Hz at 0.5 s.
             return t < 0.22 ? 800.0 * std::pow(7.0, t / 0.22)
                             : 5600.0 * std::exp(-(t - 0.22) * 6.0);
         },
         1.4},
        rng);
    addTone(s, 0.05, 0.4, glide(950.0, 420.0, 0.35),
            [](double t) { return 0.12 * swell(t, 0.38, 0.15, 0.2); });
    addRoom(s, 0.2);
    return s;
}

Samples sardines() {
    Rng rng(0x5A4D);
    Samples s = blank(1.8);
    // A whole shoal darting about: a shimmer of swishes and tiny blips.
    addNoise(
        s, 0.0, 1.5,
        [](double t) {
            // The factor 0.6 ± 0.4 swings the shimmer between 20% and 100% of its swell, five
            // times a second.
            return 0.12 * swell(t, 1.45, 0.2, 0.5) * (0.6 + 0.4 * std::sin(kTwoPi * 5.0 * t));
        },
        {FilterKind::Bandpass, vibrato(2800.0, 0.3, 1.5), 1.2}, rng);
    for (int i = 0; i < 40; ++i) {
        // Each of the 40 blips has a random start up to 1.35 s and a random pitch from 1500 to
        // 3500 Hz. Each rises 30% in 30 ms.
        const double at = rng.range(0.0, 1.35);
        const double hz = rng.range(1500.0, 3500.0);
        addTone(s, at, 0.06, glide(hz, hz * 1.3, 0.03),
                [](double t) { return 0.12 * attackDecay(t, 0.002, 0.012); });
    }
    addRoom(s, 0.25);
    return s;
}

Samples seahorse() {
    Rng rng(0x5EA4);
    Samples s = blank(1.4);
    // Seahorses click; this one adds a tiny, pony-like whinny.
    for (double at : {0.0, 0.09, 0.18}) addClick(s, at, 3600.0, 0.5, rng, 0.003);
    addTone(
        s, 0.3, 0.75,
        [](double t) {
            // The whinny falls linearly from 1700 Hz toward 1000 Hz at t = 0.7 s, about 964 Hz by
            // the 0.75 s end. It trembles ±5% at 14 Hz on the way down.
            return (1700.0 - 700.0 * t / 0.7) * (1.0 + 0.05 * std::sin(kTwoPi * 14.0 * t));
        },
        [](double t) { return 0.35 * swell(t, 0.7, 0.05, 0.35); }, kSoft);
    addRoom(s, 0.25);
    return s;
}

Samples sunfish() {
    Rng rng(0x5D4F);
    Samples s = blank(2.0);
    // Warm and sunny: a bright major chord opening up, and a glint of light.
    const double chord[] = {72, 76, 79, 84};
    // The four chord tones all start at 0 s with the same envelope and a slight vibrato. The
    // struck bell comes in at 0.35 s.
    for (double note : chord) {
        addTone(
            s, 0.0, 1.6, vibrato(midiToHz(note), 0.003, 5.0),
            [](double t) { return 0.18 * swell(t, 1.55, 0.35, 0.8); }, kSoft);
    }
    addStruck(s, 0.35, midiToHz(91), 0.2, 0.3, kBell);
    addSparkles(s, 0.4, 1.2, 5, 0.08, rng);
    addRoom(s, 0.35);
    return s;
}

}  // namespace soundgen::recipes
