#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A loop of music written as notes on a grid of beats.
namespace soundgen {

enum class Instrument {
    Pad,      // soft sustained chord voices
    Celesta,  // small bright bells for the tune
    Mallet,   // a round, wooden-ish struck tone
    Bubble,   // short pitched bloops that rise a little, for the arpeggios
    Bass,     // a warm low line
};

struct Note {
    double beat;   // start, in beats from the start of the loop
    double beats;  // held length
    double midi;   // pitch
    double velocity;
    Instrument instrument;
    double pan;  // -1 left .. 1 right
};

struct Score {
    double bpm = 90.0;
    int bars = 16;
    int beatsPerBar = 4;
    std::vector<Note> notes;
    double waves = 0.0;          // level of the surf-like noise under the music
    double bubblesPerBar = 0.0;  // random bubbles drifting through
    double reverb = 0.3;
    std::uint64_t seed = 1;

    double beatSeconds() const { return 60.0 / bpm; }
    double totalBeats() const { return static_cast<double>(bars * beatsPerBar); }

    // Adds a line written as "E5:2 A5:1.5 -:0.5 | C5:4", a pitch or "-" for a rest and its
    // length in beats; "|" marks bar lines and is only for the reader.
    void line(std::string_view text, double fromBeat, Instrument instrument, double velocity,
              double pan);
    // Holds each chord for a bar, one chord per bar from `fromBar`, every tone on `instrument`.
    void chords(const std::vector<std::vector<int>>& perBar, int fromBar, Instrument instrument,
                double velocity);
    // Runs up and down the chord of each bar in steps of `step` beats.
    void arpeggio(const std::vector<std::vector<int>>& perBar, int fromBar, double step,
                  double velocity);
};

// "C4" -> 60, "F#5" -> 78, "Bb3" -> 58.
double parsePitch(std::string_view name);

}  // namespace soundgen
