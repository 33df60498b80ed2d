#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/soundgen/Signal.h"
#include "tools/soundgen/SpokenNames.h"

namespace soundgen {

// Every spoken name the catalog plays, one per file.
std::span<const SpokenName> spokenNames();

// The voice: festival's HTS voice of a US English woman, soft and natural where a formant
// synthesiser sounds buzzy and clipped, so that small children recognise each word. It speaks
// a little slower than her own pace.
constexpr const char* kVoice = "voice_cmu_us_slt_arctic_hts";
constexpr double kSpeakingRate = 0.9;
// Every clip is written at this rate, half the effects' rate: speech needs no more.
constexpr int kSpeechRate = kRate / 2;

// Says all `names` in one run of festival (loading the voice costs more than saying every
// name) and returns the finished clips in the same order: mono, their silent edges trimmed
// and their level brought to that of the effects. Empty, with `error` set, when it fails.
std::vector<Pcm> speakAll(std::span<const SpokenName> names, std::string& error);

}  // namespace soundgen
