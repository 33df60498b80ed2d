/*
 * Builds the scene's compiled-in background and object lists, turning bare file names into asset
 * ids by putting fixed folder prefixes in front of them. animated and still make the base entry.
 * flipped, loops, offsetX and offsets then each set one optional key on it; each takes and returns
 * the entry by value, so they nest in any order. Every call to backgrounds or objects builds a
 * fresh vector, so a caller may change what it gets without affecting later calls.
 */
#include "foundation/Catalog.h"

#include <string>

namespace wavelorn {

namespace {

// Asset ids are paths relative to the application folder. Images, sounds and spoken names sit
// under assets/, while sheet description ids start at spritesheets/ instead of inside assets/.
const std::string kImages = "assets/images/";
const std::string kSheets = "spritesheets/";
const std::string kSounds = "assets/sounds/";
const std::string kVoices = "assets/sounds/VO/";

// A file name, or empty when the object has no such sound.
std::string sound(const char* file) {
    // An empty file name (kNoSound) must give an empty path, not the bare folder "assets/sounds/",
    // because an empty sound path is how an entry says it has no sound.
    return *file ? kSounds + file : std::string();
}

// Animated entry: its picture comes from the sheet, so assetPath is empty. The sheet path set here
// is never empty because kSheets is not, which makes isAnimated true. E.g. ("Crab",
// "object_crab.xml", "icon_crab.png", ...) gives spriteSheetPath "spritesheets/object_crab.xml"
// and iconPath "assets/images/icon_crab.png".
ObjectConfig animated(const char* name, const char* sheet, const char* icon, const char* soundFile,
                      const char* voice) {
    ObjectConfig c;
    c.name = name;
    c.assetPath = "";
    c.iconPath = kImages + icon;
    c.soundPath = sound(soundFile);
    // Both builders always set the spoken name, so every entry has a voice file even when it has
    // no sound.
    c.voPath = kVoices + voice;
    c.spriteSheetPath = kSheets + sheet;
    return c;
}

// A static object; most carry an empty sheet path, a few carry none at all.
ObjectConfig still(const char* name, const char* image, const char* icon, const char* soundFile,
                   const char* voice, bool withSheetKey = true) {
    ObjectConfig c;
    c.name = name;
    // Static entry: the object's picture is its own image asset, e.g.
    // "assets/images/object_rock.png".
    c.assetPath = kImages + image;
    c.iconPath = kImages + icon;
    c.soundPath = sound(soundFile);
    c.voPath = kVoices + voice;
    // A present empty sheet key and an absent one both read as static through isAnimated. The
    // difference only shows in ObjectConfig's ==, where the two are unequal. kNoSheetKey leaves
    // the key absent, which only Anchor, Star Coral and Bubble do.
    if (withSheetKey) c.spriteSheetPath = "";
    return c;
}

// Makes flipped present and true; an entry without this reads false through readFlipped.
ObjectConfig flipped(ObjectConfig c) {
    c.flipped = true;
    return c;
}

// A present numLoops overrides readNumLoops' default of 1. The catalog uses 4 for Dolphin and 2
// for each diver.
ObjectConfig loops(ObjectConfig c, int n) {
    c.numLoops = n;
    return c;
}

// Sets only the X offset, so Y stays absent and reads 0; Prawn uses 60, which gives a pick-up
// offset of (60, 0).
ObjectConfig offsetX(ObjectConfig c, int x) {
    c.pickUpOffsetX = x;
    return c;
}

// Sets both pick-up offsets, e.g. Electric Eel (30, 40) and Yellow Tang (30, 45). Entries without
// an offset modifier read (0, 0).
ObjectConfig offsets(ObjectConfig c, int x, int y) {
    c.pickUpOffsetX = x;
    c.pickUpOffsetY = y;
    return c;
}

// Names for the empty sound file and for leaving the sheet key out, so each catalog row says which
// one it means.
constexpr const char* kNoSound = "";
constexpr bool kNoSheetKey = false;

}  // namespace

// Five backgrounds in the order the scene steps through them. Each {} leaves spriteSheetPath
// absent, so readSpriteSheetPath gives empty for all of them.
std::vector<BackgroundConfig> Catalog::backgrounds() {
    return {
        {"Sea bed with Fish in BG", kImages + "BG_1.jpg", {}},
        {"Sea bed with Seaweed", kImages + "BG_2.jpg", {}},
        {"Waves", kImages + "BG_3.jpg", {}},
        {"Shipwreck", kImages + "BG_4.jpg", {}},
        {"Murky Water", kImages + "BG_5.jpg", {}},
    };
}

// The strip's tiles, in order. Entries may share files: the three mermaids share the voice
// "mermaid.wav", both rocks share "Rock_Splash.wav" and "rock.wav", and all three starfish share
// "Starfish.wav". The anemones, corals, seaweeds and shells pass kNoSound.
std::vector<ObjectConfig> Catalog::objects() {
    return {
        flipped(animated("Angelfish", "object_angelfish.xml", "icon_angelfish.png", "Angelfish.wav",
                         "angelFish.wav")),
        flipped(animated("Anglerfish", "object_anglerfish.xml", "icon_angler-fish.png",
                         "AnglerFish.wav", "anglerFish.wav")),
        animated("Bannerfish", "object_bannerfish.xml", "icon_banner-fish.png", "BannerFish.wav",
                 "bannerFish.wav"),
        animated("Baracuda", "object_baracuda.xml", "icon_baracuda.png", "Baracuda.wav",
                 "baracuda.wav"),
        flipped(animated("Blue Tang", "object_bluetang.xml", "icon_blue-tang.png", "BlueTang.wav",
                         "blueTang.wav")),
        animated("Clownfish", "object_clownfish.xml", "icon_clown-fish.png", "Generic.wav",
                 "clownFish.wav"),
        animated("Crab", "object_crab.xml", "icon_crab.png", "Crab.wav", "crab.wav"),
        animated("Cuttlefish", "object_cuttlefish.xml", "icon_cuttlefish.png", "Cuttlefish.wav",
                 "cuttleFish.wav"),
        loops(animated("Dolphin", "object_dolphin.xml", "icon_dolphin.png", "Dolphin.wav",
                       "dolphin.wav"),
              4),
        animated("Dolphin Calf", "object_dolphinCalf.xml", "icon_dolphinCalf.png",
                 "DolphinCalf.wav", "dolphinCalf.wav"),
        offsets(animated("Electric Eel", "object_eleceel.xml", "icon_electric-eel.png",
                         "ElectricEel.wav", "electricEel.wav"),
                30, 40),
        flipped(animated("Great White Shark", "object_shark.xml", "icon_great-white-shark.png",
                         "Shark.wav", "greatWhiteShark.wav")),
        animated("Grouper", "object_grouper.xml", "icon_grouper.png", "Grouper.wav", "grouper.wav"),
        animated("Hammerhead Shark", "object_hammerhead.xml", "icon_hammerhead-shark.png",
                 "Hammerhead.wav", "hammerheadShark.wav"),
        animated("Hermit Crab", "object_hermitcrab.xml", "icon_hermitCrab.png", "HermitCrab.wav",
                 "hermitCrab.wav"),
        animated("Humpback Whale", "object_humpBackWhale.xml", "icon_humbackWhale.png", "Whale.wav",
                 "humpbackWhale.wav"),
        animated("Jellyfish", "object_jellyfish.xml", "icon_jellyfish.png", "Jellyfish.wav",
                 "jellyfish.wav"),
        animated("Lionfish", "object_lionfish.xml", "icon_lion-fish.png", "Lionfish.wav",
                 "lionfish.wav"),
        animated("Lobster", "object_lobster.xml", "icon_lobster.png", "Lobster.wav", "lobster.wav"),
        animated("Manta Ray", "object_mantaray.xml", "icon_manta-ray.png", "Mantaray.wav",
                 "mantaRay.wav"),
        animated("Octopus", "object_octopus.xml", "icon_octopus.png", "Octopus.wav", "octopus.wav"),
        animated("Plaice", "object_plaice.xml", "icon_plaice.png", "Plaice.wav", "plaice.wav"),
        offsetX(animated("Prawn", "object_prawn.xml", "icon_prawn.png", "Prawn.wav", "prawn.wav"),
                60),
        animated("Pufferfish", "object_pufferfish.xml", "icon_puffer-fish.png", "Pufferfish.wav",
                 "pufferFish.wav"),
        animated("Sailfish", "object_sailfish.xml", "icon_sailFish.png", "SailFish.wav",
                 "sailFish.wav"),
        animated("Sardines", "object_sardines.xml", "icon_sardine-shaol.png", "Sardines.wav",
                 "sardines.wav"),
        animated("Seahorse", "object_seahorse.xml", "icon_sea-horse.png", "Seahorse.wav",
                 "seaHorse.wav"),
        animated("Turtle", "object_turtle.xml", "icon_sea-turtle.png", "Turtle.wav", "turtle.wav"),
        animated("Sunfish", "object_sunFish.xml", "icon_sunfish.png", "Sunfish.wav", "sunfish.wav"),
        offsets(animated("Yellow Tang", "object_yellowTang.xml", "icon_yellow-tang.png",
                         "YellowTang.wav", "yellowTang.wav"),
                30, 45),
        animated("Mermaid 1", "object_mermaid.xml", "icon_mermaid.png", "mermaid1.wav",
                 "mermaid.wav"),
        animated("Mermaid 2", "object_mermaid2.xml", "icon_mermaid2.png", "mermaid2.wav",
                 "mermaid.wav"),
        animated("Mermaid 3", "object_mermaid3.xml", "icon_mermaid3.png", "mermaid3.wav",
                 "mermaid.wav"),
        animated("Crown", "object_crown.xml", "icon_crown.png", "Crown.wav", "crown.wav"),
        animated("Treasure Chest", "object_treasureChest.xml", "icon_treasure-chest.png",
                 "TreasureChest.wav", "treasureChest.wav"),
        still("Anchor", "object_anchor.png", "icon_anchorNew.png", "anchor.wav", "anchor.wav",
              kNoSheetKey),
        loops(animated("Diver 1", "object_diver1.xml", "icon_diver1.png", "diver.wav", "diver.wav"),
              2),
        loops(animated("Diver 2", "object_diver2.xml", "icon_diver2.png", "Aqualung.wav",
                       "diver.wav"),
              2),
        animated("Yellow Anemone", "object_anenomie.xml", "icon_anenomie2.png", kNoSound,
                 "yellowAnemone.wav"),
        animated("Pink Anemone", "object_anenomie2.xml", "icon_anenomie.png", kNoSound,
                 "pinkAnemone.wav"),
        still("Rock 1", "object_rock.png", "icon_rock.png", "Rock_Splash.wav", "rock.wav"),
        still("Rock 2", "object_rock2.png", "icon_rock2.png", "Rock_Splash.wav", "rock.wav"),
        still("Sea Fan", "object_coralFan.png", "icon_sea-fan.png", kNoSound, "seaFan.wav"),
        animated("Finger Coral", "object_coralfinger.xml", "icon_coralFinger-.png", kNoSound,
                 "fingerCoral.wav"),
        still("Star Coral", "object_coralStar.png", "icon_coralStar.png", kNoSound, "coralStar.wav",
              kNoSheetKey),
        animated("Torch Coral", "object_coraltorch.xml", "icon_coralTorch.png", kNoSound,
                 "torchCoral.wav"),
        still("Tree Coral", "object_coralTree.png", "icon_coralTreeNew.png", kNoSound,
              "treeCoral.wav"),
        animated("Seaweed 1", "object_seaweed.xml", "icon_seaweed.png", kNoSound, "seaweed.wav"),
        still("Seaweed 2", "object_seaweed2.png", "icon_seaweed2.png", kNoSound, "seaweed.wav"),
        still("Seaweed 3", "object_seaweed3.png", "icon_seaweed3.png", kNoSound, "seaweed.wav"),
        still("Seaweed 4", "object_seaweed4.png", "icon_seaweed4.png", kNoSound, "seaweed.wav"),
        still("Blue Shell", "object_shell.png", "icon_shell.png", kNoSound, "blueShell.wav"),
        still("Yellow Shell", "object_shell2.png", "icon_shell2.png", kNoSound, "yellowShell.wav"),
        still("Pink Shell", "object_shell3.png", "icon_shell3.png", kNoSound, "pinkShell.wav"),
        animated("Red Starfish", "object_redstarFish.xml", "icon_starfish.png", "Starfish.wav",
                 "redStarfish.wav"),
        animated("Purple Starfish", "object_purpleStarfish.xml", "icon_starfish2.png",
                 "Starfish.wav", "purpleStarfish.wav"),
        animated("Yellow Starfish", "object_yellowStarfish.xml", "icon_starfish3.png",
                 "Starfish.wav", "yellowStarfish.wav"),
        animated("Green Sea Snail", "object_greenSnail.xml", "icon_sea-snail1.png", "Snails.wav",
                 "greenSeaSnail2.wav"),
        animated("Red Sea Snail", "object_redSnail.xml", "icon_sea-snail2.png", "Snails.wav",
                 "redSeaSnail2.wav"),
        animated("Yellow Sea Snail", "object_yellowSnail.xml", "icon_sea-snail3.png", "Snails.wav",
                 "yellowSeaSnail.wav"),
        still("Bubble", "object_bubble.png", "icon_big-bubble.png", "Bubble.wav", "bubble.wav",
              kNoSheetKey),
        animated("Bubbles Left", "object_bubblesL.xml", "icon_bubble-L.png", "Bubbles.wav",
                 "bubbles.wav"),
        animated("Bubbles Right", "object_bubblesR.xml", "icon_bubble-R.png", "Bubbles.wav",
                 "bubbles.wav"),
    };
}

}  // namespace wavelorn
