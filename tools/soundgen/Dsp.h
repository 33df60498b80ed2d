#pragma once

#include <functional>
#include <span>

#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Signal.h"

// Building blocks of every synthesised sound: time curves, oscillators, filtered noise and a
// small room. Times are seconds from the start of the sound being built.
namespace soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// A value that changes over time (a pitch in Hz, a gain, a filter cut-off).
using Curve = std::function<double(double)>;

struct Partial {
    double ratio;
    double gain;
};
inline constexpr Partial kSine[] = {{1.0, 1.0}};
// Warm, rounded partials for soft melodic voices.
inline constexpr Partial kSoft[] = {{1.0, 1.0}, {2.0, 0.28}, {3.0, 0.09}, {4.0, 0.04}};
// Struck metal: inharmonic partials, as of a small bell or a glockenspiel bar.
inline constexpr Partial kBell[] = {{1.0, 1.0}, {2.76, 0.45}, {5.40, 0.22}, {8.93, 0.1}};
// A plucked bass string: rich in overtones, so that a low note still carries on a small
// speaker, which plays its overtones where it cannot play the note itself.
inline constexpr Partial kPlucked[] = {{1.0, 1.0},  {2.0, 0.7},  {3.0, 0.5}, {4.0, 0.35},
                                       {5.0, 0.22}, {6.0, 0.14}, {8.0, 0.07}};
// A small wooden block knocked: a few inharmonic modes.
inline constexpr Partial kWood[] = {{1.0, 1.0}, {2.45, 0.45}, {3.9, 0.2}};

double midiToHz(double midi);

// Smooth rise over `attack`, then exponential fall with time constant `decay`.
double attackDecay(double t, double attack, double decay);
// Raised-cosine rise over `attack`, flat, raised-cosine fall over `release` ending at `length`.
double swell(double t, double length, double attack, double release);
Curve constant(double value);
// Exponential glide from one value to another over `seconds`, then held.
Curve glide(double from, double to, double seconds);
// `base` with a sine wobble of relative depth `depth` at `rate` Hz.
Curve vibrato(double base, double depth, double rate);

// Adds a tone made of `partials` above `freq` (partials beyond the audible band are left out).
void addTone(Samples& out, double start, double length, const Curve& freq, const Curve& amp,
             std::span<const Partial> partials = kSine);
// Adds a struck or plucked note: each partial dies away faster the higher it lies, as on a
// real bar or string, so that bright overtones sparkle at the onset and do not linger.
void addStrike(Samples& out, double start, double hz, double gain, double decay,
               std::span<const Partial> partials);
// Adds a two-operator FM tone: a sine carrier at `freq` modulated at `ratio` times it.
void addFm(Samples& out, double start, double length, const Curve& freq, double ratio,
           const Curve& index, const Curve& amp);

enum class FilterKind { Lowpass, Highpass, Bandpass };

struct NoiseShape {
    FilterKind kind = FilterKind::Lowpass;
    Curve cutoff = constant(20000.0);
    double q = 0.707;
};
// Adds white noise through a swept two-pole filter.
void addNoise(Samples& out, double start, double length, const Curve& amp, const NoiseShape& shape,
              Rng& rng);

// One small rising "bloop": the sound of a single air bubble set free under water.
void addBubble(Samples& out, double start, double hz, double gain, double length = 0.09);

class Biquad {
  public:
    void set(FilterKind kind, double hz, double q, int rate = kRate);
    float process(float x);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A small Schroeder room (four damped combs, two all-passes): it gives the dry synthesised
// sounds the soft tail of water around them.
class Reverb {
  public:
    explicit Reverb(double size = 0.8, double damping = 0.35, int spread = 0);
    float process(float x);

  private:
    struct Line {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    Line combs_[4];
    Line allpasses_[2];
    float feedback_;
    float damping_;
};

// Mixes `wet` of a room into the sound, letting the tail ring into the silence at its end.
void addRoom(Samples& out, double wet, double size = 0.4);

// Soft edges so that a sound never starts or stops with a click.
void fadeEdges(Samples& out, double fadeIn, double fadeOut, int rate = kRate);

}  // namespace soundgen
