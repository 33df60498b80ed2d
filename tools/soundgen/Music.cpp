#include "tools/soundgen/Music.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Loudness.h"

namespace soundgen {

namespace {

constexpr MusicTrack kTracks[] = {
    {"ocean.mp3", oceanScore},
    {"ocean_home.mp3", oceanHomeScore},
};

// Adds `sound` at `start`, wrapping whatever runs past the loop's end back to its start.
void addWrapped(Samples& loop, const Samples& sound, std::size_t start, double gain) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < sound.size(); ++i)
        loop[(start + i) % n] += static_cast<float>(gain) * sound[i];
}

void addNotes(StereoLoop& loop, const Score& score) {
    for (const Note& note : score.notes) {
        const Samples sound = playNote(note.instrument, midiToHz(note.midi),
                                       note.beats * score.beatSeconds(), note.velocity);
        const double angle = (std::clamp(note.pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
        const std::size_t start = framesOf(note.beat * score.beatSeconds());
        addWrapped(loop.left, sound, start, std::cos(angle));
        addWrapped(loop.right, sound, start, std::sin(angle));
    }
}

// Surf: low-passed noise that swells and recedes once every two bars. The noise repeats with
// the loop and the filter runs over it twice, keeping the second turn, so the surf has no seam.
void addSurf(Samples& channel, const Score& score, Rng& rng) {
    if (score.waves <= 0.0) return;
    const std::size_t n = channel.size();
    Samples noise(n);
    for (float& x : noise) x = static_cast<float>(rng.bipolar());
    const double swellsPerLoop = std::max(1, score.bars / 2);
    Biquad filter;
    for (int turn = 0; turn < 2; ++turn) {
        for (std::size_t i = 0; i < n; ++i) {
            const double phase =
                kTwoPi * swellsPerLoop * static_cast<double>(i) / static_cast<double>(n);
            const double swell = 0.5 - 0.5 * std::cos(phase);
            if (i % 16 == 0) filter.set(FilterKind::Lowpass, 300.0 + 500.0 * swell, 0.707);
            const float y = filter.process(noise[i]);
            if (turn == 1)
                channel[i] += static_cast<float>(score.waves * (0.35 + 0.65 * swell)) * y;
        }
    }
}

void addDriftingBubbles(StereoLoop& loop, const Score& score, Rng& rng) {
    const int count = static_cast<int>(score.bubblesPerBar * score.bars);
    const double seconds = score.totalBeats() * score.beatSeconds();
    for (int i = 0; i < count; ++i) {
        Samples blip(framesOf(0.3), 0.0f);
        addBubble(blip, 0.0, rng.range(500.0, 1300.0), 0.12 * rng.range(0.4, 1.0));
        const std::size_t start = framesOf(rng.range(0.0, seconds));
        const double pan = rng.range(0.15, 0.85);
        addWrapped(loop.left, blip, start, std::sqrt(1.0 - pan));
        addWrapped(loop.right, blip, start, std::sqrt(pan));
    }
}

// The room runs over the loop twice and the second turn is kept: the tail of the end then
// rings on into the start exactly as it will when the player goes round again.
void addLoopedRoom(Samples& channel, double wet, int spread) {
    Reverb room(0.85, 0.4, spread);
    for (float x : channel) room.process(x);
    for (float& x : channel) x += static_cast<float>(wet) * room.process(x);
}

}  // namespace

std::span<const MusicTrack> musicTracks() {
    return kTracks;
}

StereoLoop renderLoop(const Score& score) {
    const std::size_t frames = framesOf(score.totalBeats() * score.beatSeconds());
    StereoLoop loop{Samples(frames, 0.0f), Samples(frames, 0.0f)};
    Rng rng(score.seed);
    addNotes(loop, score);
    addDriftingBubbles(loop, score, rng);
    addSurf(loop.left, score, rng);
    addSurf(loop.right, score, rng);
    addLoopedRoom(loop.left, score.reverb, 0);
    addLoopedRoom(loop.right, score.reverb, 23);

    Samples mid(frames);
    double peak = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        mid[i] = 0.5f * (loop.left[i] + loop.right[i]);
        peak = std::max({peak, static_cast<double>(std::fabs(loop.left[i])),
                         static_cast<double>(std::fabs(loop.right[i]))});
    }
    const Level level = measure(mid);
    if (level.activeRms > 0.0 && peak > 0.0) {
        const double gain = std::min(kMusicRms / level.activeRms, kMusicPeak / peak);
        for (std::size_t i = 0; i < frames; ++i) {
            loop.left[i] = static_cast<float>(loop.left[i] * gain);
            loop.right[i] = static_cast<float>(loop.right[i] * gain);
        }
    }
    return loop;
}

}  // namespace soundgen
