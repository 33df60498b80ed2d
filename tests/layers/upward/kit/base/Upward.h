#pragma once
#include "kit/display/Sprite.h"
#include "kit/base/Trace.h"
