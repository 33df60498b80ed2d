/*
 * Renders one instrument note into a new sample buffer. playNote picks one of five file-local
 * voices by the Instrument value, and each voice sizes its own buffer and writes tones or a strike
 * into it from time 0. Pad and bass hold for `seconds` and then add a release tail shaped by
 * sustained. Celesta, mallet and bubble ignore `seconds` and return a fixed length.
 */
#include "tools/soundgen/Instruments.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

namespace {

// Rises smoothly over `attack`, holds until `held`, then dies away with time constant `release`.
double sustained(double t, double attack, double held, double release) {
    if (t < 0.0) return 0.0;
    // This step is a raised-cosine rise from 0 to 1. With attack 0.4, t = 0.2 gives 0.5.
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (t < held) return 1.0;
    // After the hold, the level falls to 1/e (about 0.37) one `release` past `held`.
    return std::exp(-(t - held) / release);
}

Samples pad(double hz, double seconds, double velocity) {
    static constexpr Partial kPad[] = {{1.0, 1.0}, {2.0, 0.22}, {3.0, 0.06}};
    const double release = 0.5;
    // The buffer runs six release time constants past the note, where the envelope is e^-6 (about
    // 0.25%). For a pad that is `seconds` + 3.0 s.
    const double length = seconds + 6.0 * release;
    // The attack is capped at 0.4 × seconds, so it always ends before `held` and the hold step is
    // never skipped.
    const double attack = std::min(1.2, 0.4 * seconds);
    Samples out(framesOf(length), 0.0f);
    // Two voices a few cents apart beat slowly against each other: the pad breathes.
    for (double detune : {0.9975, 1.0025}) {
        addTone(
            out, 0.0, length, constant(hz * detune),
            [=](double t) { return 0.5 * velocity * sustained(t, attack, seconds, release); },
            kPad);
    }
    return out;
}

Samples celesta(double hz, double velocity) {
    static constexpr Partial kCelesta[] = {{1.0, 1.0}, {2.0, 0.2}, {3.0, 0.05}, {4.1, 0.04}};
    Samples out(framesOf(4.3), 0.0f);
    addStrike(out, 0.0, hz, velocity, 0.6, kCelesta);
    return out;
}

Samples mallet(double hz, double velocity) {
    static constexpr Partial kMallet[] = {{1.0, 1.0}, {4.0, 0.22}, {10.0, 0.04}};
    Samples out(framesOf(2.0), 0.0f);
    addStrike(out, 0.0, hz, velocity, 0.28, kMallet);
    return out;
}

Samples bubble(double hz, double velocity) {
    static constexpr Partial kBlip[] = {{1.0, 1.0}, {2.0, 0.12}};
    Samples out(framesOf(0.8), 0.0f);
    addTone(
        out, 0.0, 0.8, glide(hz * 0.88, hz, 0.035),
        [=](double t) { return velocity * attackDecay(t, 0.003, 0.11); }, kBlip);
    return out;
}

Samples bass(double hz, double seconds, double velocity) {
    static constexpr Partial kBass[] = {{1.0, 1.0}, {2.0, 0.4}, {3.0, 0.12}};
    const double release = 0.12;
    const double length = seconds + 6.0 * release;
    Samples out(framesOf(length), 0.0f);
    addTone(
        out, 0.0, length, constant(hz),
        [=](double t) {
            // `min(t, seconds)` freezes the slow 1.8 s body decay once the note is released. The
            // 0.12 s release then fades from the level reached at that moment.
            const double body = std::exp(-std::min(t, seconds) / 1.8);
            return velocity * body * sustained(t, 0.015, seconds, release);
        },
        kBass);
    return out;
}

}  // namespace

Samples playNote(Instrument instrument, double hz, double seconds, double velocity) {
    switch (instrument) {
        case Instrument::Pad:
            return pad(hz, seconds, velocity);
        case Instrument::Celesta:
            return celesta(hz, velocity);
        case Instrument::Mallet:
            return mallet(hz, velocity);
        case Instrument::Bubble:
            return bubble(hz, velocity);
        case Instrument::Bass:
            return bass(hz, seconds, velocity);
    }
    // An Instrument value outside the listed cases yields an empty buffer.
    return {};
}

}  // namespace soundgen
