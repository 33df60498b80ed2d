/*
 * Builds a score's note list from compact descriptions: a text line of pitch names and lengths, a
 * held chord per bar, or an arpeggio per bar. Each call appends Notes at absolute beat positions,
 * taken from a starting beat or from a bar times beatsPerBar, so calls can be layered onto the
 * same score in any order.
 */
#include "tools/soundgen/Score.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace soundgen {

double parsePitch(std::string_view name) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad pitch " + std::string(name));
    // The letter gives the step within the octave, and a sharp or flat moves it one semitone. For
    // "Bb3": 11 - 1 = 10 and octave 3, so 12 * 4 + 10 = 58.
    int semitone = kSteps[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    const int octave = std::atoi(std::string(name.substr(at)).c_str());
    return 12.0 * (octave + 1) + semitone;
}

void Score::line(std::string_view text, double fromBeat, Instrument instrument, double velocity,
                 double pan) {
    double beat = fromBeat;
    std::size_t at = 0;
    while (at < text.size()) {
        // A token ends at the next space or bar line, and at then skips that separator, so a run
        // of separators only yields empty tokens, which are skipped.
        const std::size_t end = std::min(text.find_first_of(" |", at), text.size());
        const std::string_view token = text.substr(at, end - at);
        at = end + 1;
        if (token.empty()) continue;
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos)
            throw std::invalid_argument("note without length: " + std::string(token));
        const double beats = std::atof(std::string(token.substr(colon + 1)).c_str());
        const std::string_view pitch = token.substr(0, colon);
        // A rest adds no note but still moves the beat on by its length.
        if (pitch != "-")
            notes.push_back({beat, beats, parsePitch(pitch), velocity, instrument, pan});
        beat += beats;
    }
}

void Score::chords(const std::vector<std::vector<int>>& perBar, int fromBar, Instrument instrument,
                   double velocity) {
    for (std::size_t bar = 0; bar < perBar.size(); ++bar) {
        const double beat = static_cast<double>((fromBar + static_cast<int>(bar)) * beatsPerBar);
        const auto& chord = perBar[bar];
        for (std::size_t i = 0; i < chord.size(); ++i) {
            // Spread the chord's voices a little across the stereo field.
            const double pan =
                chord.size() > 1 ? -0.5 + static_cast<double>(i) / (chord.size() - 1) : 0.0;
            notes.push_back({beat, static_cast<double>(beatsPerBar), static_cast<double>(chord[i]),
                             velocity, instrument, pan});
        }
    }
}

void Score::arpeggio(const std::vector<std::vector<int>>& perBar, int fromBar, double step,
                     double velocity) {
    for (std::size_t bar = 0; bar < perBar.size(); ++bar) {
        const auto& chord = perBar[bar];
        if (chord.empty()) continue;
        // Up through the chord and its octave, then back down: 0 1 2 3 4 3 2 1 ...
        std::vector<int> tones(chord);
        for (int tone : chord) tones.push_back(tone + 12);
        const int span = static_cast<int>(tones.size());
        const int steps = static_cast<int>(beatsPerBar / step);
        for (int i = 0; i < steps; ++i) {
            const int cycle = 2 * (span - 1);
            const int pos = i % cycle;
            // With 3 chord tones there are 6 tones and the cycle is 10, so step i = 7 gives pos 7
            // and index 3, already on the way down.
            const int index = pos < span ? pos : cycle - pos;
            const double beat = (fromBar + static_cast<double>(bar)) * beatsPerBar + i * step;
            // Pan follows the index from -0.6 on the lowest tone to 0.6 on the highest, and odd
            // steps play at three quarters velocity.
            const double pan = 0.6 * (2.0 * index / (span - 1) - 1.0);
            notes.push_back({beat, step,
                             static_cast<double>(tones[static_cast<std::size_t>(index)]),
                             velocity * (i % 2 ? 0.75 : 1.0), Instrument::Bubble, pan});
        }
    }
}

}  // namespace soundgen
