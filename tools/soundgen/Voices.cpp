#include "tools/soundgen/Voices.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Process.h"
#include "tools/soundgen/WavFile.h"

namespace soundgen {

namespace {

// Texts follow the catalog's names; two-part file names ("greenSeaSnail2") drop their number.
constexpr SpokenName kNames[] = {
    {"anchor.wav", "Anchor"},
    {"angelFish.wav", "Angelfish"},
    {"anglerFish.wav", "Anglerfish"},
    {"bannerFish.wav", "Bannerfish"},
    {"baracuda.wav", "Barracuda"},
    {"blueShell.wav", "Blue shell"},
    {"blueTang.wav", "Blue tang"},
    {"bottleNoseDolphin.wav", "Bottlenose dolphin"},
    {"bubble.wav", "Bubble"},
    {"bubbles.wav", "Bubbles"},
    {"clownFish.wav", "Clownfish"},
    {"coral.wav", "Coral"},
    {"coralStar.wav", "Star coral"},
    {"crab.wav", "Crab"},
    {"crown.wav", "Crown"},
    {"cuttleFish.wav", "Cuttlefish"},
    {"diver.wav", "Diver"},
    {"dolphin.wav", "Dolphin"},
    {"dolphinCalf.wav", "Dolphin calf"},
    {"electricEel.wav", "Electric eel"},
    {"fingerCoral.wav", "Finger coral"},
    {"greatWhiteShark.wav", "Great white shark"},
    {"greenSeaSnail2.wav", "Green sea snail"},
    {"grouper.wav", "Grouper"},
    {"hammerheadShark.wav", "Hammerhead shark"},
    {"hermitCrab.wav", "Hermit crab"},
    {"humpbackWhale.wav", "Humpback whale"},
    {"jellyfish.wav", "Jellyfish"},
    {"lionfish.wav", "Lionfish"},
    {"lobster.wav", "Lobster"},
    {"mantaRay.wav", "Manta ray"},
    {"mermaid.wav", "Mermaid"},
    {"octopus.wav", "Octopus"},
    {"pinkAnemone.wav", "Pink anemone"},
    {"pinkShell.wav", "Pink shell"},
    {"plaice.wav", "Plaice"},
    {"prawn.wav", "Prawn"},
    {"pufferFish.wav", "Pufferfish"},
    {"purpleStarfish.wav", "Purple starfish"},
    {"redSeaSnail2.wav", "Red sea snail"},
    {"redStarfish.wav", "Red starfish"},
    {"rock.wav", "Rock"},
    {"sailFish.wav", "Sailfish"},
    {"sardines.wav", "Sardines"},
    {"seaFan.wav", "Sea fan"},
    {"seaHorse.wav", "Seahorse"},
    {"seaweed.wav", "Seaweed"},
    {"sunfish.wav", "Sunfish"},
    {"torchCoral.wav", "Torch coral"},
    {"treasureChest.wav", "Treasure chest"},
    {"treeCoral.wav", "Tree coral"},
    {"turtle.wav", "Turtle"},
    {"yellowAnemone.wav", "Yellow anemone"},
    {"yellowSeaSnail.wav", "Yellow sea snail"},
    {"yellowShell.wav", "Yellow shell"},
    {"yellowStarfish.wav", "Yellow starfish"},
    {"yellowTang.wav", "Yellow tang"},
};

// Keeps the speech and a short breath of silence either side of it.
void trimSilence(Samples& s, int rate) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    const float floor = peak * 0.003f;  // -50 dB
    std::size_t first = 0;
    while (first < s.size() && std::fabs(s[first]) <= floor) ++first;
    std::size_t last = s.size();
    while (last > first && std::fabs(s[last - 1]) <= floor) --last;
    const std::size_t margin = framesOf(0.04, rate);
    first = first > margin ? first - margin : 0;
    last = std::min(s.size(), last + margin);
    s = Samples(s.begin() + static_cast<std::ptrdiff_t>(first),
                s.begin() + static_cast<std::ptrdiff_t>(last));
}

}  // namespace

std::span<const SpokenName> spokenNames() {
    return kNames;
}

std::optional<Pcm> speak(const SpokenName& name, std::string& error) {
    const ProcessResult run =
        runProcess({"espeak-ng", "--stdout", "-v", kVoice, "-s", std::to_string(kWordsPerMinute),
                    "-p", std::to_string(kPitch), "-g", "3", name.text},
                   {});
    if (!run.started || run.exitCode != 0) {
        error = "espeak-ng failed for \"" + std::string(name.text) + "\": " + run.error;
        return std::nullopt;
    }
    const std::optional<Pcm> spoken = decodeWav(run.output);
    if (!spoken || spoken->samples.empty()) {
        error = "espeak-ng gave no speech for \"" + std::string(name.text) + "\"";
        return std::nullopt;
    }
    Samples s = toMono(*spoken);
    trimSilence(s, spoken->rate);
    // The synthesiser's buzz is softened a little above the range that carries the words.
    Biquad warmth;
    warmth.set(FilterKind::Lowpass, 6500.0, 0.707, spoken->rate);
    for (float& x : s) x = warmth.process(x);
    fadeEdges(s, 0.005, 0.02, spoken->rate);
    normalise(s, kEffectRms, kEffectPeak, spoken->rate);
    return toPcm(s, spoken->rate);
}

}  // namespace soundgen
