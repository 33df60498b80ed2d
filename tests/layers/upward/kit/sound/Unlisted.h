#pragma once
#include "kit/base/Trace.h"
