#include <vector>
#include "Local.h"
#include "spritesheet/SpriteSheet.h"
#include "tests/support/VirtualFrames.h"
// #include "shell/Commented.h"
