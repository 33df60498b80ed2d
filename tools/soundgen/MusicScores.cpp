#include "tools/soundgen/Music.h"

namespace soundgen {

namespace {

using Chords = std::vector<std::vector<int>>;

// A root for each bar, played as `pattern` (offsets in semitones and lengths in beats).
void bassLine(Score& score, const std::vector<int>& roots,
              const std::vector<std::pair<int, double>>& pattern, double velocity) {
    for (std::size_t bar = 0; bar < roots.size(); ++bar) {
        double beat = static_cast<double>(bar) * score.beatsPerBar;
        for (const auto& [offset, beats] : pattern) {
            score.notes.push_back({beat, beats, static_cast<double>(roots[bar] + offset), velocity,
                                   Instrument::Bass, 0.0});
            beat += beats;
        }
    }
}

}  // namespace

Score oceanScore() {
    // Slow and floating, in A minor: four four-bar phrases, the third wandering off and the
    // last leading back to the first, so the loop turns round on a phrase boundary.
    Score score;
    score.bpm = 70.0;  // a whole number of samples per beat
    score.bars = 16;
    score.waves = 0.05;
    score.bubblesPerBar = 1.5;
    score.reverb = 0.5;
    score.seed = 0x0CEA;

    const std::vector<int> am9 = {60, 64, 67, 71}, fmaj9 = {57, 60, 64, 67},
                           cmaj7 = {55, 59, 64, 67}, g6 = {59, 62, 64, 67}, em7 = {55, 59, 62, 64};
    const Chords pads = {am9,   fmaj9, cmaj7, g6,  am9, fmaj9, cmaj7, g6,
                         fmaj9, g6,    am9,   em7, am9, fmaj9, cmaj7, g6};
    score.chords(pads, 0, Instrument::Pad, 0.05);
    bassLine(score, {45, 41, 48, 43, 45, 41, 48, 43, 41, 43, 45, 40, 45, 41, 48, 43},
             {{0, 3.0}, {7, 1.0}}, 0.3);

    const std::vector<int> am = {69, 72, 76}, f = {65, 69, 72}, c = {67, 72, 76}, g = {67, 71, 74},
                           em = {64, 67, 71};
    score.arpeggio({am, f, c, g, f, g, am, em, am, f, c, g}, 4, 0.5, 0.1);

    score.line(
        "E5:2 A5:2 | G5:1.5 E5:0.5 C5:2 | D5:1 E5:1 G5:2 | E5:4 |"
        "E5:2 A5:2 | C6:1.5 B5:0.5 A5:2 | G5:1 E5:1 D5:2 | E5:4 |"
        "A5:1.5 G5:0.5 F5:2 | G5:1.5 A5:0.5 B5:2 | C6:2 B5:1 A5:1 | G5:4 |"
        "A5:2 E5:2 | F5:1 E5:1 C5:2 | D5:1 C5:1 B4:2 | D5:2 -:2",
        0.0, Instrument::Celesta, 0.22, 0.15);
    return score;
}

Score oceanHomeScore() {
    // Brighter and a little quicker, in C major, with a bouncing bass; the last phrase
    // ends on the dominant so the loop falls home to C as it starts again.
    Score score;
    score.bpm = 98.0;  // a whole number of samples per beat
    score.bars = 16;
    score.waves = 0.025;
    score.bubblesPerBar = 1.0;
    score.reverb = 0.32;
    score.seed = 0x40AE;

    const std::vector<int> cMaj = {60, 64, 67}, aMin = {57, 60, 64}, fMaj = {57, 60, 65},
                           gMaj = {55, 59, 62}, eMin = {55, 59, 64};
    const Chords pads = {cMaj, aMin, fMaj, gMaj, cMaj, aMin, fMaj, gMaj,
                         fMaj, gMaj, eMin, aMin, fMaj, gMaj, cMaj, gMaj};
    score.chords(pads, 0, Instrument::Pad, 0.04);
    bassLine(score, {48, 45, 41, 43, 48, 45, 41, 43, 41, 43, 40, 45, 41, 43, 48, 43},
             {{0, 1.5}, {7, 0.5}, {12, 1.0}, {7, 1.0}}, 0.26);

    Chords arps;
    for (const auto& chord : pads) {
        std::vector<int> up;
        for (int tone : chord) up.push_back(tone + 12);
        arps.push_back(up);
    }
    score.arpeggio(arps, 0, 0.5, 0.09);

    const char* tune =
        "E5:1 G5:1 C6:1 G5:1 | A5:1 C6:0.5 A5:0.5 E5:2 | F5:1 A5:1 C6:1 A5:1 | G5:1.5 F5:0.5 D5:2 |"
        "E5:1 G5:1 C6:1 E6:1 | D6:1 C6:1 A5:2 | A5:1 C6:1 F5:1 A5:1 | G5:1 B5:1 D6:2 |"
        "C6:1.5 A5:0.5 F5:2 | D6:1.5 B5:0.5 G5:2 | B5:1 G5:1 E5:1 G5:1 | A5:1 C6:1 E6:2 |"
        "F5:1 A5:1 C6:1 A5:1 | G5:1 B5:1 D6:1 B5:1 | C6:1 E6:1 G5:1 C6:1 | B5:1 D6:0.5 B5:0.5 G5:2";
    score.line(tune, 0.0, Instrument::Mallet, 0.34, -0.1);
    // Bells an octave up double the opening of the second phrase and the close of the last.
    score.line("E6:1 G6:1 C7:1 E7:1 | D7:1 C7:1 A6:2", 16.0, Instrument::Celesta, 0.08, 0.4);
    score.line("C7:1 E7:1 G6:1 C7:1 | B6:1 D7:0.5 B6:0.5 G6:2", 56.0, Instrument::Celesta, 0.08,
               0.4);
    return score;
}

}  // namespace soundgen
