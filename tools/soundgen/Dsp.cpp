/*
 * Implements the synthesis primitives declared in Dsp.h: time curves, table-read oscillators,
 * filtered noise, a biquad filter and a small reverb. Each add* function maps its start and length
 * onto a frame span clipped to the buffer and sums into the samples already there, so successive
 * calls layer into one mix. Oscillator phases are held in turns and read through one shared sine
 * table built on first use. Curves always receive the time since the added sound began, not since
 * the buffer began.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Equal temperament with note 69 at 440 Hz: twelve notes up doubles the pitch, so 81 gives 880 Hz
// and 57 gives 220 Hz.
double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// The rise is sin² of a quarter turn, starting with zero slope; the fall starts at 1, so at t =
// attack + decay it is e⁻¹ ≈ 0.37. With attack 0 the rise branch is never taken, so nothing
// divides by zero.
double attackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) {
        const double s = std::sin(0.5 * kPi * t / attack);
        return s * s;
    }
    return std::exp(-(t - attack) / decay);
}

// If attack and release overlap, the attack branch wins. Example: length 1, attack 0.2, release
// 0.3 gives 0.5 at t = 0.1 and 0.5 at t = 0.85.
double swell(double t, double length, double attack, double release) {
    if (t < 0.0 || t > length) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (t > length - release) return 0.5 - 0.5 * std::cos(kPi * (length - t) / release);
    return 1.0;
}

Curve constant(double value) {
    return [value](double) { return value; };
}

// Geometric rather than linear, so `from` must be nonzero and of the same sign as `to`; glide(100,
// 400, 1) gives 200 at t = 0.5.
Curve glide(double from, double to, double seconds) {
    return [=](double t) {
        if (t >= seconds) return to;
        if (t <= 0.0) return from;
        return from * std::pow(to / from, t / seconds);
    };
}

// Relative depth: base 440 with depth 0.01 swings between 435.6 and 444.4.
Curve vibrato(double base, double depth, double rate) {
    return [=](double t) { return base * (1.0 + depth * std::sin(kTwoPi * rate * t)); };
}

namespace {

// Oscillators read a sine table with linear interpolation: with 4096 points the error stays
// near 1e-7, far below what 16 bits can hold, at a fraction of the cost of std::sin.
class SineTable {
  public:
    // One extra entry, equal to the first, lets at() read values_[i + 1] for the last index
    // without wrapping.
    SineTable() {
        for (int i = 0; i <= kSize; ++i) values_[i] = std::sin(kTwoPi * i / kSize);
    }
    // `cycles` is the phase in turns, in [0, 1).
    double at(double cycles) const {
        // A phase of 1.0 or more would index past the table, which is why callers wrap phases
        // first. Example: 0.25 gives x = 1024, frac 0, sin(π/2) = 1.
        const double x = cycles * kSize;
        const int i = static_cast<int>(x);
        const double frac = x - i;
        return values_[i] + frac * (values_[i + 1] - values_[i]);
    }

  private:
    static constexpr int kSize = 4096;
    double values_[kSize + 1];
};

// Built once, on the first call, and shared by every oscillator.
const SineTable& sineTable() {
    static const SineTable table;
    return table;
}

// Advances a phase held in turns and keeps it in [0, 1).
void advance(double& cycles, double hz) {
    // A partial at kRate / 4 advances a quarter turn per frame; floor wraps both positive and
    // negative steps back into [0, 1).
    cycles += hz / kRate;
    cycles -= std::floor(cycles);
}

// The span of `out` that a sound starting at `start` and lasting `length` covers.
struct Span {
    std::size_t first;
    std::size_t last;
};

// Both ends are clamped to the buffer, so a sound running past the end is cut, and one starting
// beyond it gives first == last and adds nothing.
Span spanOf(const Samples& out, double start, double length) {
    const std::size_t first = std::min(framesOf(start), out.size());
    const std::size_t last = std::min(framesOf(start + length), out.size());
    return {first, last};
}

}  // namespace

void addTone(Samples& out, double start, double length, const Curve& freq, const Curve& amp,
             std::span<const Partial> partials) {
    const Span span = spanOf(out, start, length);
    const SineTable& sine = sineTable();
    // One phase per partial, all starting at 0, so every partial starts in sine phase.
    std::vector<double> phases(partials.size(), 0.0);
    const double nyquistGuard = 0.45 * kRate;
    for (std::size_t i = span.first; i < span.last; ++i) {
        const double t = static_cast<double>(i - span.first) / kRate;
        const double hz = freq(t);
        const double gain = amp(t);
        double value = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const double partialHz = hz * partials[p].ratio;
            // Partials above 0.45 × kRate are silenced to keep them from folding back as aliases,
            // but their phase still advances so they re-enter in step if the pitch falls again.
            if (partialHz < nyquistGuard) value += partials[p].gain * sine.at(phases[p]);
            advance(phases[p], partialHz);
        }
        out[i] += static_cast<float>(gain * value);
    }
}

void addStrike(Samples& out, double start, double hz, double gain, double decay,
               std::span<const Partial> partials) {
    for (const Partial& p : partials) {
        // Higher partials decay faster: decay 0.22 with ratio 2 gives 0.22 / 1.62 ≈ 0.135 s. Each
        // is rendered for seven time constants, by which point it has fallen to about 0.1% of its
        // peak.
        const double partialDecay = decay / std::pow(p.ratio, 0.7);
        addTone(out, start, partialDecay * 7.0, constant(hz * p.ratio),
                [=](double t) { return gain * p.gain * attackDecay(t, 0.002, partialDecay); });
    }
}

void addFm(Samples& out, double start, double length, const Curve& freq, double ratio,
           const Curve& index, const Curve& amp) {
    const Span span = spanOf(out, start, length);
    const SineTable& sine = sineTable();
    double carrier = 0.0;
    double modulator = 0.0;
    for (std::size_t i = span.first; i < span.last; ++i) {
        const double t = static_cast<double>(i - span.first) / kRate;
        const double hz = freq(t);
        // The modulator bends the carrier's phase by up to `index` radians.
        double phase = carrier + index(t) * sine.at(modulator) / kTwoPi;
        phase -= std::floor(phase);
        out[i] += static_cast<float>(amp(t) * sine.at(phase));
        advance(carrier, hz);
        advance(modulator, hz * ratio);
    }
}

void addNoise(Samples& out, double start, double length, const Curve& amp, const NoiseShape& shape,
              Rng& rng) {
    const Span span = spanOf(out, start, length);
    // A fresh filter per call, so its state starts at zero; the first frame sets the coefficients
    // before any sample passes through.
    Biquad filter;
    for (std::size_t i = span.first; i < span.last; ++i) {
        const double t = static_cast<double>(i - span.first) / kRate;
        // Coefficients follow the sweep in small steps; per-sample updates buy nothing audible.
        if ((i - span.first) % 16 == 0) filter.set(shape.kind, shape.cutoff(t), shape.q);
        out[i] += static_cast<float>(amp(t)) * filter.process(static_cast<float>(rng.bipolar()));
    }
}

// The decay constant is 35% of the length (0.0315 s at the default 0.09), while the pitch glides
// up to 1.9 times over the whole length.
void addBubble(Samples& out, double start, double hz, double gain, double length) {
    // A freed bubble rings near its resonance and rises in pitch as it nears the surface.
    addTone(out, start, length, glide(hz, hz * 1.9, length),
            [=](double t) { return gain * attackDecay(t, 0.004, length * 0.35); });
}

// Only the coefficients change here; the stored past samples are kept, so addNoise can sweep the
// cut-off without a click. q must be nonzero.
void Biquad::set(FilterKind kind, double hz, double q, int rate) {
    // Keeping hz below 0.45 × rate keeps w under π; rate must exceed about 45 so the lower clamp
    // bound stays below the upper one.
    hz = std::clamp(hz, 20.0, 0.45 * rate);
    const double w = kTwoPi * hz / rate;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case FilterKind::Lowpass:
            b0 = (1.0 - cosw) / 2.0;
            b1 = 1.0 - cosw;
            b2 = b0;
            break;
        case FilterKind::Highpass:
            b0 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            b2 = b0;
            break;
        case FilterKind::Bandpass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 normalises the leading feedback term to 1, which process() assumes.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

// Direct form I: two past inputs and two past outputs.
float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Reverb::Reverb(double size, double damping, int spread)
    : feedback_(static_cast<float>(0.7 + 0.28 * size)), damping_(static_cast<float>(damping)) {
    static constexpr int kCombs[4] = {1116, 1188, 1277, 1356};
    static constexpr int kAllpasses[2] = {556, 441};
    for (int i = 0; i < 4; ++i) combs_[i].buffer.assign(kCombs[i] + spread, 0.0f);
    for (int i = 0; i < 2; ++i) allpasses_[i].buffer.assign(kAllpasses[i] + spread, 0.0f);
}

float Reverb::process(float x) {
    float sum = 0.0f;
    for (Line& comb : combs_) {
        const float delayed = comb.buffer[comb.pos];
        // One-pole low-pass inside each comb loop: a higher damping loses more treble on every
        // round trip.
        comb.store = delayed * (1.0f - damping_) + comb.store * damping_;
        comb.buffer[comb.pos] = x + comb.store * feedback_;
        comb.pos = (comb.pos + 1) % comb.buffer.size();
        sum += delayed;
    }
    // Averaging the four combs keeps the wet level near the input's.
    float y = sum * 0.25f;
    for (Line& allpass : allpasses_) {
        const float delayed = allpass.buffer[allpass.pos];
        allpass.buffer[allpass.pos] = y + delayed * 0.5f;
        allpass.pos = (allpass.pos + 1) % allpass.buffer.size();
        y = delayed - y;
    }
    return y;
}

// Each sample feeds the room before its wet part is added, and the tail rings only into the
// buffer's existing length.
void addRoom(Samples& out, double wet, double size) {
    Reverb room(size);
    for (float& sample : out) sample += static_cast<float>(wet) * room.process(sample);
}

void fadeEdges(Samples& out, double fadeIn, double fadeOut, int rate) {
    const std::size_t in = std::min(framesOf(fadeIn, rate), out.size());
    const std::size_t outFrames = std::min(framesOf(fadeOut, rate), out.size());
    // Linear ramps from 0: a four-frame fade-in scales by 0, 0.25, 0.5 and 0.75, and the last
    // frame is scaled by 0. A zero length skips its loop, so nothing divides by zero.
    for (std::size_t i = 0; i < in; ++i) out[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < outFrames; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / outFrames;
}

}  // namespace soundgen
