#pragma once

#include <optional>
#include <span>
#include <string>

#include "tools/soundgen/Signal.h"

namespace soundgen {

struct SpokenName {
    const char* file;  // name under assets/sounds/VO/
    const char* text;  // what is said, as a child would hear the creature called
};

// Every spoken name the catalog plays, one per file.
std::span<const SpokenName> spokenNames();

// The voice: a bright female English voice, slower and a little higher than the synthesiser's
// default, so that small children can follow each word.
constexpr const char* kVoice = "en-us+f4";
constexpr int kWordsPerMinute = 130;
constexpr int kPitch = 62;

// Says the name with espeak-ng and returns the finished clip (the synthesiser's own rate,
// mono), its silent edges trimmed and its level brought to that of the effects.
std::optional<Pcm> speak(const SpokenName& name, std::string& error);

}  // namespace soundgen
