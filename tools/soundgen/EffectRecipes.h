#pragma once

#include "tools/soundgen/Signal.h"

// One function per effect file; each returns the raw sound at kRate before trimming and
// levelling. Grouped by what makes the sound: water and things, fish, other sea animals, magic.
namespace soundgen::recipes {

Samples anchor();
Samples aqualung();
Samples bubble();
Samples bubbleOption2();
Samples bubbles();
Samples cameraClick();
Samples diver();
Samples genericBubble();
Samples pop();
Samples rockSplash();

Samples angelfish();
Samples anglerFish();
Samples bannerFish();
Samples barracuda();
Samples blueTang();
Samples cuttlefish();
Samples electricEel();
Samples generic();
Samples grouper();
Samples lionfish();
Samples plaice();
Samples pufferfish();
Samples sailFish();
Samples sardines();
Samples seahorse();
Samples sunfish();
Samples yellowTang();

Samples crab();
Samples dolphin();
Samples dolphinCalf();
Samples hammerhead();
Samples hermitCrab();
Samples jellyfish();
Samples lobster();
Samples lobsterOld();
Samples mantaRay();
Samples octopus();
Samples prawn();
Samples shark();
Samples snails();
Samples starfish();
Samples turtle();
Samples whale();

Samples crown();
Samples mermaid1();
Samples mermaid2();
Samples mermaid3();
Samples treasureChest();

}  // namespace soundgen::recipes
