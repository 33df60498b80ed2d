/*
 * Speaks every catalog name through the festival speech program in a single run. A Scheme program
 * chooses the voice, sets its rate, adds lexicon entries for hard words and asks for each name as
 * a WAV image on standard output. That stream is cut back into one image per name by their RIFF
 * headers. Each image is then decoded, made mono, trimmed, faded and normalised into a finished
 * clip. Any failing step empties the result and sets the error text.
 */
#include "tools/soundgen/Voices.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Process.h"
#include "tools/soundgen/WavFile.h"

namespace soundgen {

namespace {

// Words the voice's dictionary gets wrong or guesses badly, in its own phones and stresses.
struct Pronunciation {
    const char* word;
    const char* syllables;
};
constexpr Pronunciation kPronunciations[] = {
    {"anemone", "((ax) 0) ((n eh) 1) ((m ax) 0) ((n iy) 0)"},
    {"anglerfish", "((ae ng) 1) ((g l er) 0) ((f ih sh) 0)"},
    {"bottlenose", "((b aa) 1) ((t ax l) 0) ((n ow z) 0)"},
    {"lionfish", "((l ay) 1) ((ax n) 0) ((f ih sh) 0)"},
    {"plaice", "((p l ey s) 1)"},
};

// Wraps text as a Scheme string literal, escaping quotes and backslashes so that a name cannot end
// the string early.
std::string schemeString(const char* text) {
    std::string quoted = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') quoted += '\\';
        quoted += *c;
    }
    return quoted + "\"";
}

// The festival program: choose and tune the voice, then write each name's speech to standard
// output as one complete WAV image after another.
std::string program(std::span<const SpokenName> names) {
    std::string p = "(" + std::string(kVoice) + ")\n";
    // Prepends an -r option carrying the speaking rate to the HTS engine's parameter list.
    p += "(set! hts_engine_params (cons '(\"-r\" " + std::to_string(kSpeakingRate) +
         ") hts_engine_params))\n";
    for (const Pronunciation& word : kPronunciations)
        p += "(lex.add.entry '(" + schemeString(word.word) + " nil (" + word.syllables + ")))\n";
    for (const SpokenName& name : names) {
        p += "(set! said (utt.synth (Utterance Text " + schemeString(name.text) + ")))\n";
        p += "(utt.wave.resample said " + std::to_string(kSpeechRate) + ")\n";
        // Saving to "-" as riff writes each complete WAV image to standard output, in the order
        // the names were given.
        p += "(utt.save.wave said \"-\" 'riff)\n";
    }
    return p;
}

// Cuts a stream of WAV images laid end to end into the images.
std::vector<std::span<const std::uint8_t>> splitWavs(std::span<const std::uint8_t> stream) {
    std::vector<std::span<const std::uint8_t>> wavs;
    std::size_t at = 0;
    while (at + 8 <= stream.size() && std::equal(stream.begin() + at, stream.begin() + at + 4,
                                                 reinterpret_cast<const std::uint8_t*>("RIFF"))) {
        // A RIFF size field is little-endian and leaves out the 8 bytes of tag and size, so those
        // are added back to get the whole image.
        const std::size_t size =
            8 + (std::size_t{stream[at + 4]} | std::size_t{stream[at + 5]} << 8 |
                 std::size_t{stream[at + 6]} << 16 | std::size_t{stream[at + 7]} << 24);
        // A truncated last image stops the split, and the shorter list is then caught by the count
        // check in speakAll.
        if (size > stream.size() - at) break;
        wavs.push_back(stream.subspan(at, size));
        at += size;
    }
    return wavs;
}

// Keeps the speech and a short breath of silence either side of it.
void trimSilence(Samples& s, int rate) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    const float floor = peak * 0.003f;  // -50 dB
    std::size_t first = 0;
    while (first < s.size() && std::fabs(s[first]) <= floor) ++first;
    std::size_t last = s.size();
    while (last > first && std::fabs(s[last - 1]) <= floor) --last;
    // The margin is 40 ms on each side; at 22050 Hz that is 882 frames.
    const std::size_t margin = framesOf(0.04, rate);
    first = first > margin ? first - margin : 0;
    last = std::min(s.size(), last + margin);
    s = Samples(s.begin() + static_cast<std::ptrdiff_t>(first),
                s.begin() + static_cast<std::ptrdiff_t>(last));
}

std::optional<Pcm> finish(std::span<const std::uint8_t> wav) {
    const std::optional<Pcm> spoken = decodeWav(wav);
    if (!spoken || spoken->samples.empty()) return std::nullopt;
    Samples s = toMono(*spoken);
    trimSilence(s, spoken->rate);
    fadeEdges(s, 0.005, 0.02, spoken->rate);
    normalise(s, kEffectRms, kEffectPeak, spoken->rate);
    return toPcm(s, spoken->rate);
}

}  // namespace

std::span<const SpokenName> spokenNames() {
    return kSpokenNames;
}

std::vector<Pcm> speakAll(std::span<const SpokenName> names, std::string& error) {
    const std::string script = program(names);
    const ProcessResult run =
        // With HOME pointing nowhere, no developer's own settings file can change the voice.
        runProcess({"env", "HOME=/nonexistent", "festival", "--pipe"},
                   {reinterpret_cast<const std::uint8_t*>(script.data()), script.size()});
    if (!run.started || run.exitCode != 0) {
        error = "festival failed: " + run.error;
        return {};
    }
    const auto wavs = splitWavs(run.output);
    // The counts must match one to one, because clips are paired with names only by position.
    if (wavs.size() != names.size()) {
        error = "festival said " + std::to_string(wavs.size()) + " of " +
                std::to_string(names.size()) + " names: " + run.error;
        return {};
    }
    std::vector<Pcm> clips;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::optional<Pcm> clip = finish(wavs[i]);
        if (!clip) {
            error = "festival gave no speech for \"" + std::string(names[i].text) + "\"";
            return {};
        }
        clips.push_back(std::move(*clip));
    }
    return clips;
}

}  // namespace soundgen
