// The spoken names as a listener hears them: an offline speech recogniser that may choose only
// among the names picks the right one for every file the catalog plays. It stands in for the
// child who must understand the word: a name it confuses is a name that sounds unclear.
#include <SDL.h>
#include <gtest/gtest.h>
#include <jsgf.h>
#include <pocketsphinx.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Catalog.h"
#include "tools/soundgen/SpokenNames.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRuntime = WAVELORN_RUNTIME_DIR;
const std::string kVoices = "assets/sounds/VO/";
// The recogniser's acoustic model hears 16 kHz speech.
constexpr int kHearingRate = 16000;

// Words the recogniser's dictionary lacks, spelt as words it knows that sound the same.
const std::map<std::string, std::string> kSoundsLike = {
    {"anglerfish", "angler fish"}, {"bannerfish", "banner fish"}, {"bottlenose", "bottle nose"},
    {"clownfish", "clown fish"},   {"hammerhead", "hammer head"}, {"lionfish", "lion fish"},
    {"plaice", "place"},           {"pufferfish", "puffer fish"}, {"seahorse", "sea horse"},
};

std::string lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// One decoder whose only search is a grammar of the given phrases, one of which each
// utterance must be.
class Recogniser {
  public:
    explicit Recogniser(const std::vector<std::string>& phrases) {
        const std::string model = POCKETSPHINX_MODELS "/en-us";
        config_ =
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", (model + "/en-us").c_str(), "-dict",
                        (model + "/cmudict-en-us.dict").c_str(), "-logfn", "/dev/null", nullptr);
        if (!config_) return;
        decoder_ = ps_init(config_);
        if (!decoder_) return;
        std::string grammar = "#JSGF V1.0;\ngrammar names;\npublic <name> = ";
        for (const std::string& phrase : phrases) {
            for (const std::string& word : wordsOf(phrase))
                if (!know(word)) return;
            grammar += (&phrase == &phrases.front() ? "(" : " | (") + phrase + ")";
        }
        grammar += ";\n";
        // The grammar is compiled here rather than by ps_set_jsgf_string, which never frees
        // the parsed grammar.
        jsgf_t* parsed = jsgf_parse_string(grammar.c_str(), nullptr);
        jsgf_rule_t* rule = parsed ? jsgf_get_public_rule(parsed) : nullptr;
        fsg_model_t* names = rule ? jsgf_build_fsg(parsed, rule, ps_get_logmath(decoder_),
                                                   cmd_ln_float32_r(config_, "-lw"))
                                  : nullptr;
        ready_ = names && ps_set_fsg(decoder_, "names", names) == 0 &&
                 ps_set_search(decoder_, "names") == 0;
        if (names) fsg_model_free(names);
        if (parsed) jsgf_grammar_free(parsed);
    }
    ~Recogniser() {
        if (decoder_) ps_free(decoder_);
        if (config_) cmd_ln_free_r(config_);
    }
    Recogniser(const Recogniser&) = delete;
    Recogniser& operator=(const Recogniser&) = delete;

    bool ready() const { return ready_; }
    const std::string& problem() const { return problem_; }

    // The phrase heard in one whole utterance of 16-bit speech at the hearing rate.
    std::string hear(const std::vector<std::int16_t>& speech) {
        ps_start_utt(decoder_);
        ps_process_raw(decoder_, speech.data(), speech.size(), FALSE, TRUE);
        ps_end_utt(decoder_);
        const char* heard = ps_get_hyp(decoder_, nullptr);
        return heard ? heard : "";
    }

  private:
    // True when the dictionary has the word, adding it by what it sounds like if need be.
    bool know(const std::string& word) {
        if (char* phones = ps_lookup_word(decoder_, word.c_str())) {
            std::free(phones);
            return true;
        }
        const auto alike = kSoundsLike.find(word);
        if (alike == kSoundsLike.end()) {
            problem_ = "the dictionary lacks \"" + word + "\": say what it sounds like";
            return false;
        }
        std::string phones;
        for (const std::string& part : wordsOf(alike->second)) {
            char* partPhones = ps_lookup_word(decoder_, part.c_str());
            if (!partPhones) {
                problem_ = "the dictionary lacks \"" + part + "\"";
                return false;
            }
            phones += (phones.empty() ? "" : " ") + std::string(partPhones);
            std::free(partPhones);
        }
        return ps_add_word(decoder_, word.c_str(), phones.c_str(), FALSE) >= 0;
    }

    cmd_ln_t* config_ = nullptr;
    ps_decoder_t* decoder_ = nullptr;
    bool ready_ = false;
    std::string problem_ = "the recogniser did not start";
};

// The file's speech as mono 16-bit samples at the hearing rate; empty when it cannot be read.
std::vector<std::int16_t> speechOf(const fs::path& path) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) return {};
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(buffer, &SDL_FreeWAV);
    const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, kHearingRate),
        &SDL_FreeAudioStream);
    if (!stream || SDL_AudioStreamPut(stream.get(), buffer, static_cast<int>(bytes)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        return {};
    std::vector<std::int16_t> speech(SDL_AudioStreamAvailable(stream.get()) / 2);
    const int got =
        SDL_AudioStreamGet(stream.get(), speech.data(), static_cast<int>(speech.size() * 2));
    speech.resize(std::max(got, 0) / 2);
    return speech;
}

TEST(SpokenNames, TheRecogniserPicksTheRightNameForEveryNameTheCatalogSays) {
    std::vector<std::string> phrases;
    for (const soundgen::SpokenName& name : soundgen::kSpokenNames)
        phrases.push_back(lowercase(name.text));
    Recogniser recogniser(phrases);
    ASSERT_TRUE(recogniser.ready()) << recogniser.problem();

    std::set<std::string> said;
    for (const wavelorn::ObjectConfig& object : wavelorn::Catalog::objects())
        said.insert(object.voPath);
    std::size_t understood = 0;
    std::string misheard;  // those the catalog says
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        const std::string id = kVoices + soundgen::kSpokenNames[i].file;
        const std::vector<std::int16_t> speech = speechOf(kRuntime / id);
        ASSERT_FALSE(speech.empty()) << id << " cannot be read";
        const std::string heard = recogniser.hear(speech);
        if (heard == phrases[i]) {
            ++understood;
            continue;
        }
        const std::string line = id + ": \"" + phrases[i] + "\" heard as \"" + heard + "\"\n";
        std::cout << line;
        if (said.count(id)) misheard += line;
    }
    std::cout << "spoken names understood: " << understood << " of " << phrases.size() << "\n";
    EXPECT_EQ(misheard, "") << "names the catalog says that are not understood";
    // At most two names, neither of them one the catalog says, may be misheard.
    EXPECT_GE(understood + 2, phrases.size());
}

}  // namespace
