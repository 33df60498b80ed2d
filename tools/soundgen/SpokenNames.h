#pragma once

// The spoken names: one file per name the catalog says, with the words said in it. A header of
// its own so that the tests can hear each file against the words it should hold.
namespace soundgen {

struct SpokenName {
    const char* file;  // name under assets/sounds/VO/
    const char* text;  // what is said, as a child would hear the creature called
};

// Texts follow the catalog's names; two-part file names ("greenSeaSnail2") drop their number.
inline constexpr SpokenName kSpokenNames[] = {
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

}  // namespace soundgen
