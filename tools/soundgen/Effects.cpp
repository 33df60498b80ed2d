/*
 * Maps each sound file name to the recipe that synthesises it and turns a recipe's raw output into
 * the finished effect. renderEffect calls the recipe, finds where it falls 60 dB below its peak,
 * keeps a short tail, clamps the length, fades the edges and levels it. The order matters: the
 * fades are applied after resizing so the fade-out lands on the final frames, and levelling comes
 * last so it measures the finished sound.
 */
#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/EffectRecipes.h"
#include "tools/soundgen/Loudness.h"

namespace soundgen {

namespace {

using namespace recipes;

// One row per file; the names are kept with their exact spelling and case.
constexpr EffectRecipe kRecipes[] = {
    {"anchor.wav", anchor},
    {"Angelfish.wav", angelfish},
    {"AnglerFish.wav", anglerFish},
    {"Aqualung.wav", aqualung},
    {"BannerFish.wav", bannerFish},
    {"Baracuda.wav", barracuda},
    {"BlueTang.wav", blueTang},
    {"Bubble.wav", bubble},
    {"Bubbles.wav", bubbles},
    {"Bubble_option2.wav", bubbleOption2},
    {"cameraclick.wav", cameraClick},
    {"Crab.wav", crab},
    {"Crown.wav", crown},
    {"Cuttlefish.wav", cuttlefish},
    {"diver.wav", diver},
    {"Dolphin.wav", dolphin},
    {"DolphinCalf.wav", dolphinCalf},
    {"ElectricEel.wav", electricEel},
    {"Generic-Bubble.wav", genericBubble},
    {"Generic.wav", generic},
    {"Grouper.wav", grouper},
    {"Hammerhead.wav", hammerhead},
    {"HermitCrab.wav", hermitCrab},
    {"Jellyfish.wav", jellyfish},
    {"Lionfish.wav", lionfish},
    {"Lobster-old1.wav", lobsterOld},
    {"Lobster.wav", lobster},
    {"Mantaray.wav", mantaRay},
    {"mermaid1.wav", mermaid1},
    {"mermaid2.wav", mermaid2},
    {"mermaid3.wav", mermaid3},
    {"Octopus.wav", octopus},
    {"Plaice.wav", plaice},
    {"pop.wav", pop},
    {"Prawn.wav", prawn},
    {"Pufferfish.wav", pufferfish},
    {"Rock_Splash.wav", rockSplash},
    {"SailFish.wav", sailFish},
    {"Sardines.wav", sardines},
    {"Seahorse.wav", seahorse},
    {"Shark.wav", shark},
    {"Snails.wav", snails},
    {"Starfish.wav", starfish},
    {"Sunfish.wav", sunfish},
    {"TreasureChest.wav", treasureChest},
    {"Turtle.wav", turtle},
    {"Whale.wav", whale},
    {"YellowTang.wav", yellowTang},
};

// Where the sound has died away to 60 dB below its peak.
std::size_t audibleEnd(const Samples& s) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    // 0.001 of the peak is −60 dB. An all-silent sound has peak 0, every sample meets the floor,
    // and the end becomes 0.
    const float floor = peak * 0.001f;
    std::size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) <= floor) --end;
    return end;
}

}  // namespace

std::span<const EffectRecipe> effectRecipes() {
    return kRecipes;
}

Samples renderEffect(const EffectRecipe& recipe) {
    Samples s = recipe.make();
    // Thirty milliseconds past the audible end, so the fade-out falls on near-silence rather than
    // on the sound.
    const std::size_t tail = framesOf(0.03);
    // An audible end at 0.1 s is padded to 0.3 s with zeros; anything past 2.5 s is cut.
    const std::size_t end =
        std::clamp(audibleEnd(s) + tail, framesOf(kShortestEffect), framesOf(kLongestEffect));
    s.resize(end, 0.0f);
    fadeEdges(s, 0.001, 0.03);
    normalise(s, kEffectRms, kEffectPeak);
    return s;
}

}  // namespace soundgen
