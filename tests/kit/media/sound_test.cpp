/*
 * Tests kit::Sound playback on SDL's dummy audio driver: how long effects and music last, loop
 * counts, stopping, overlapping plays, memory held by decoded music, and how unreadable files and
 * a missing device are reported. The suite writes its tone, MP3 and broken files once into a temp
 * folder. Before each test, a throwaway Sound opens the device and the audiotest meter starts.
 * Trace lines are captured so tests can count them. After each test the sound system is shut down,
 * so the next test opens the device again. Durations are checked either by wall time from
 * waitForEnd or by the meter's audible milliseconds.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/base/FrameLoop.h"
#include "kit/base/Trace.h"
#include "kit/media/Mixer.h"
#include "kit/media/Sound.h"
#include "kit/media/SoundSystem.h"
#include "support/AudioTestFiles.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waits (polling, as the frame loop would) until the channel has ended or the deadline passes.
// Returns the wall time it took.
milliseconds waitForEnd(const kit::SoundChannel& channel,
                        milliseconds deadline = milliseconds(3000)) {
    const auto start = Clock::now();
    // Each turn calls poll, as a frame would. The deadline stops a channel that never ends, so the
    // caller's assertions fail instead of the test hanging.
    while (channel.isPlaying() && Clock::now() - start < deadline) {
        kit::SoundSystem::poll();
        std::this_thread::sleep_for(milliseconds(2));
    }
    kit::SoundSystem::poll();
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    // The time is taken before this wait, so the wait does not count in the returned duration.
    audiotest::waitForNextMix();
    return took;
}

void sleepUntil(Clock::time_point start, milliseconds offset) {
    // Sleeps until a time measured from a start taken before play, so the time spent inside play
    // counts toward the offset.
    std::this_thread::sleep_until(start + offset);
}

class SoundTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps any SDL_AUDIODRIVER already set in the environment; otherwise
        // the dummy driver lets the suite run without sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The folder is created once and lives for the whole suite; TearDownTestSuite deletes it,
        // and each test shares the same files.
        folder = new audiotest::TempFolder;
        audiotest::writeToneWav(tone100(), 100);
        audiotest::writeToneWav(tone200(), 200);
        audiotest::writeSilentMp3(folder->file("silence.mp3"), 8);
        audiotest::writeSilentMp3(folder->file("long.mp3"), 40);
        audiotest::writeBytes(folder->file("garbage.wav"), "this is not audio at all");
        audiotest::writeBytes(folder->file("empty.wav"), "");
        // Records whether the MP3 tone could be made; tests that need it assert on this flag with
        // a message naming the encoder.
        toneMp3Written = audiotest::writeToneMp3(tone300Mp3(), 300);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        // Trace lines are collected for each test, so a test can check that a failure is reported
        // exactly once.
        kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
        // Opens the device, so the meter can hook the mixer.
        kit::Sound opener(tone100());
        // Every timing test depends on the device opening here, so the test stops at once if it
        // does not.
        ASSERT_TRUE(opener.hasAudio());
        audiotest::startAudibleMeter();
    }

    void TearDown() override {
        // Shutting down after each test makes the next SetUp open the device fresh, so a driver
        // switched by one test does not leak into the next.
        kit::SoundSystem::shutdown();
        kit::setTraceSink({});
    }

    static std::string tone100() { return folder->file("tone100.wav"); }
    static std::string tone200() { return folder->file("tone200.wav"); }
    static std::string tone300Mp3() { return folder->file("tone300.mp3"); }

    // Polls (as the frame loop would) until `done` or three seconds have passed.
    template <class Done>
    static bool pollUntil(Done done) {
        const auto start = Clock::now();
        // Returns done() once more after the loop, so a condition that became true on the last
        // turn still counts.
        while (!done() && Clock::now() - start < milliseconds(3000)) {
            kit::SoundSystem::poll();
            std::this_thread::sleep_for(milliseconds(2));
        }
        return done();
    }

    static audiotest::TempFolder* folder;
    static bool toneMp3Written;
    std::vector<std::string> traces;
};

audiotest::TempFolder* SoundTest::folder = nullptr;
bool SoundTest::toneMp3Written = false;

// loops is passed to play and plays is the expected number of 100 ms plays. For example, loops -1,
// 0 and 1 each give one play (100 ms audible), 2 gives 200 ms and 3 gives 300 ms.
struct LoopCase {
    bool music;
    int loops;
    int plays;
};

class SoundLoopTest : public SoundTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SoundLoopTest, PlaysMaxOfOneAndLoopsTimes) {
    const LoopCase c = GetParam();
    kit::Sound sound(tone100(), c.music);
    auto channel = sound.play(0, c.loops);
    ASSERT_TRUE(channel->isPlaying());
    waitForEnd(*channel);
    ASSERT_FALSE(channel->isPlaying());
    // Allows 5 ms either side of 100 ms times the number of plays.
    EXPECT_NEAR(audiotest::audibleMs(), 100 * c.plays, 5);
}

INSTANTIATE_TEST_SUITE_P(EffectsAndMusic, SoundLoopTest,
                         ::testing::Values(LoopCase{false, -1, 1}, LoopCase{false, 0, 1},
                                           LoopCase{false, 1, 1}, LoopCase{false, 2, 2},
                                           LoopCase{false, 3, 3}, LoopCase{true, -1, 1},
                                           LoopCase{true, 0, 1}, LoopCase{true, 1, 1},
                                           LoopCase{true, 2, 2}, LoopCase{true, 3, 3}));

TEST_F(SoundTest, PlayStartsAtOnceAndEndsAfterTheSoundsLength) {
    for (bool music : {false, true}) {
        kit::Sound sound(tone200(), music);
        auto channel = sound.play();
        EXPECT_TRUE(channel->isPlaying());
        const milliseconds took = waitForEnd(*channel);
        EXPECT_FALSE(channel->isPlaying()) << "music " << music;
        // The bound sits below the 200 ms tone length, so it shows the sound did not end early
        // without depending on exact scheduling.
        EXPECT_GE(took.count(), 150) << "music " << music;
    }
}

// A window sleeping between frames learns of the end at once, not at its next frame.
TEST_F(SoundTest, AnEndingSoundWakesTheFrameLoopAndIsDueAtOnce) {
    static std::atomic<int> wakes{0};
    wakes = 0;
    // The loop below never polls, so a rise in wakes shows the end was signalled without the frame
    // loop asking.
    kit::FrameLoop::setWaker([] { ++wakes; });
    const kit::FrameStep step = kit::mixer::frameStep();
    for (bool music : {false, true}) {
        kit::Sound sound(tone100(), music);
        auto channel = sound.play();
        const int before = wakes;
        const auto start = Clock::now();
        while (channel->isPlaying() && Clock::now() - start < milliseconds(3000))
            std::this_thread::sleep_for(milliseconds(2));
        EXPECT_FALSE(channel->isPlaying()) << "music " << music;
        EXPECT_GT(wakes.load(), before) << "music " << music;
        // Before waitForEnd polls, the step says it is due at the time given (500), meaning at
        // once; once the end has been handled it reports kNothingDue.
        EXPECT_EQ(step.nextDue(500), 500) << "music " << music;
        waitForEnd(*channel);
        EXPECT_EQ(step.nextDue(500), kit::FrameLoop::kNothingDue) << "music " << music;
    }
    kit::FrameLoop::setWaker(nullptr);
}

TEST_F(SoundTest, LoopedSoundIsStillPlayingAfterTwoLengths) {
    for (bool music : {false, true}) {
        kit::Sound sound(tone200(), music);
        const auto start = Clock::now();
        auto channel = sound.play(0, 3);
        // 400 ms is two lengths of the 200 ms tone; with loops 3 the channel must still be
        // playing.
        sleepUntil(start, milliseconds(400));
        EXPECT_TRUE(channel->isPlaying()) << "music " << music;
        channel->stop();
        EXPECT_FALSE(channel->isPlaying()) << "music " << music;
    }
}

TEST_F(SoundTest, StopEndsThePlaybackAndIsHarmlessTwice) {
    for (bool music : {false, true}) {
        kit::Sound sound(tone200(), music);
        // 10000 loops keep the channel playing far longer than the test runs, so only stop can end
        // it.
        auto channel = sound.play(0, 10000);
        channel->stop();
        EXPECT_FALSE(channel->isPlaying());
        channel->stop();
        EXPECT_FALSE(channel->isPlaying());
        // The mixer really went quiet: nothing more is heard.
        audiotest::resetAudibleMeter();
        std::this_thread::sleep_for(milliseconds(100));
        // At most 50 ms may be heard in the 100 ms window after the stop.
        EXPECT_LE(audiotest::audibleMs(), 50) << "music " << music;
    }
}

TEST_F(SoundTest, StoppingAnOldMusicChannelLeavesTheNewerMusicPlaying) {
    kit::Sound home(tone200(), true);
    kit::Sound scene(tone200(), true);

    auto first = home.play(0, 10000);
    first->stop();
    auto second = home.play(0, 10000);
    // Stopping the stale first handle again after second has started must not touch second.
    first->stop();
    EXPECT_TRUE(second->isPlaying());

    // A new music takes the one stream over; the channel it replaced has ended.
    auto third = scene.play(0, 10000);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_TRUE(third->isPlaying());
    second->stop();
    EXPECT_TRUE(third->isPlaying());
    third->stop();
}

TEST_F(SoundTest, StoppingAnOldEffectChannelLeavesTheNewerPlaybackOnItsMixerChannel) {
    kit::Sound effect(tone100());
    // stopped and ended may have used the mixer channel that newer now plays on; stopping their
    // old handles must leave newer alone.
    auto stopped = effect.play(0, 10000);
    stopped->stop();
    auto ended = effect.play();
    waitForEnd(*ended);

    auto newer = effect.play(0, 10000);
    stopped->stop();
    ended->stop();
    EXPECT_TRUE(newer->isPlaying());
    newer->stop();
}

TEST_F(SoundTest, TwoPlaysOfOneSoundOverlap) {
    kit::Sound effect(tone200());
    auto a = effect.play();
    auto b = effect.play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    a->stop();
    EXPECT_TRUE(b->isPlaying());
    waitForEnd(*b);
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(SoundTest, DroppedSoundPlaysToTheEnd) {
    for (bool music : {false, true}) {
        audiotest::resetAudibleMeter();
        auto sound = std::make_shared<kit::Sound>(tone200(), music);
        auto channel = sound->play();
        sound.reset();
        kit::SoundSystem::poll();
        EXPECT_TRUE(channel->isPlaying());
        waitForEnd(*channel);
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_NEAR(audiotest::audibleMs(), 200, 5) << "music " << music;
    }
}

TEST_F(SoundTest, WhenEveryMixerChannelIsBusyPlayGivesAnEndedChannel) {
    kit::Sound effect(tone100());
    std::vector<std::shared_ptr<kit::SoundChannel>> busy;
    // The test relies on these 32 long loops occupying every mixer channel, so the extra play
    // below finds none free.
    for (int i = 0; i < 32; ++i) busy.push_back(effect.play(0, 10000));
    for (const auto& channel : busy) ASSERT_TRUE(channel->isPlaying());

    auto extra = effect.play();
    // Even with no free channel, play returns a real channel object; it is already ended, and
    // stopping it is harmless.
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->isPlaying());
    extra->stop();
    for (const auto& channel : busy) EXPECT_TRUE(channel->isPlaying());

    // Freeing one mixer channel lets the next play start.
    busy[5]->stop();
    auto again = effect.play();
    EXPECT_TRUE(again->isPlaying());
    for (const auto& channel : busy) channel->stop();
}

TEST_F(SoundTest, StartTimeSkipsIntoTheEffectForEveryPlay) {
    kit::Sound effect(tone200());
    // Each of the 2 plays starts 100 ms into the 200 ms tone, so 2 × 100 = 200 ms is heard.
    auto channel = effect.play(100, 2);
    waitForEnd(*channel);
    EXPECT_NEAR(audiotest::audibleMs(), 200, 5);

    // A start time equal to the full length leaves nothing to play, so the channel has ended at
    // once.
    EXPECT_FALSE(effect.play(200)->isPlaying());
}

TEST_F(SoundTest, StartTimeSkipsIntoTheMusic) {
    // The mixer seeks streamed WAV only to whole seconds; the app's music is MP3.
    kit::Sound music(folder->file("long.mp3"), true);  // 40 frames: 1045 ms
    // Starting at 800 ms of 1045 leaves about 245 ms; a time under 700 ms shows the skip really
    // happened.
    auto channel = music.play(800);
    const milliseconds took = waitForEnd(*channel);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_LT(took.count(), 700);
}

TEST_F(SoundTest, Mp3DecodesAsEffectAndAsMusic) {
    for (bool music : {false, true}) {
        kit::Sound sound(folder->file("silence.mp3"), music);
        ASSERT_TRUE(sound.hasAudio()) << "music " << music;
        auto channel = sound.play();
        EXPECT_TRUE(channel->isPlaying());
        const milliseconds took = waitForEnd(*channel);  // 8 frames: 209 ms
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_GE(took.count(), 150) << "music " << music;
    }
    EXPECT_TRUE(traces.empty());
}

// Music is decoded into memory when it starts and repeats from there: the first play from the
// start time, every later one from the beginning, each joined to the one before without a gap.
TEST_F(SoundTest, MusicRepeatsSeamlesslyFromMemory) {
    ASSERT_TRUE(toneMp3Written) << "the lame encoder is needed";
    struct Case {
        std::string file;
        double startMs;
        int loops;
        int audibleMs;
    };
    // Expected audible time for each case: 100 ms × 3 = 300; 300 ms × 3 = 900; and 300 ms from 100
    // with 2 loops gives 200 + 300 = 500.
    const std::vector<Case> cases = {
        {tone100(), 0, 3, 300}, {tone300Mp3(), 0, 3, 900}, {tone300Mp3(), 100, 2, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " from " + std::to_string(c.startMs));
        kit::Sound music(c.file, true);
        audiotest::resetAudibleMeter();
        auto channel = music.play(c.startMs, c.loops);
        EXPECT_TRUE(channel->isPlaying());
        waitForEnd(*channel);
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_NEAR(audiotest::audibleMs(), c.audibleMs, 5);
        // The span from first to last audible moment equals the audible time within 2 ms, which
        // means there were no gaps between repeats.
        EXPECT_NEAR(audiotest::audibleSpanMs(), audiotest::audibleMs(), 2);
        // Once the music has ended, no decoded samples stay held.
        EXPECT_EQ(kit::mixer::musicBytesHeld(), 0u);
    }
    EXPECT_TRUE(traces.empty());
}

// Only the music that plays holds its samples: a newer music frees the one it replaces, and
// stopping frees the rest.
TEST_F(SoundTest, DecodedMusicIsFreedWhenReplacedOrStopped) {
    ASSERT_TRUE(toneMp3Written) << "the lame encoder is needed";
    // Integer arithmetic gives 44 × 200 × 4 = 35200 bytes, the size the test expects the 200 ms
    // tone to hold.
    const size_t toneBytes = 44100 / 1000 * 200 * 4;
    kit::Sound home(tone300Mp3(), true);
    kit::Sound scene(tone200(), true);

    auto first = home.play(0, 10000);
    ASSERT_TRUE(pollUntil([] { return kit::mixer::musicBytesHeld() > 0; }));
    // The 300 ms MP3 must hold at least 1.5 times that amount, which is 52800 bytes.
    EXPECT_GE(kit::mixer::musicBytesHeld(), toneBytes * 3 / 2);

    auto second = scene.play(0, 10000);
    EXPECT_FALSE(first->isPlaying());
    // After the replacement, exactly the new tone's bytes are held, so the old music's samples
    // were freed.
    EXPECT_TRUE(pollUntil([&] { return kit::mixer::musicBytesHeld() == toneBytes; }))
        << kit::mixer::musicBytesHeld();
    EXPECT_TRUE(second->isPlaying());

    second->stop();
    EXPECT_TRUE(pollUntil([] { return kit::mixer::musicBytesHeld() == 0; }));
    // The sounds themselves keep no samples: they are decoded again at their next play.
    auto again = home.play(0, 10000);
    EXPECT_TRUE(again->isPlaying());
    again->stop();
}

// A music whose file went away after it was read plays nothing, ends, and says why once.
TEST_F(SoundTest, MusicThatCannotBeDecodedWhenItStartsEndsWithOneTraceLine) {
    ASSERT_TRUE(toneMp3Written) << "the lame encoder is needed";
    const std::string path = folder->file("going.mp3");
    std::filesystem::copy_file(tone300Mp3(), path);
    kit::Sound music(path, true);
    ASSERT_TRUE(music.hasAudio());
    // The file is removed after the Sound has read it, so decoding fails when play starts.
    std::filesystem::remove(path);
    // Cleared so that only the trace line written at play time is counted.
    traces.clear();

    audiotest::resetAudibleMeter();
    auto channel = music.play(0, 10000);
    waitForEnd(*channel);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(audiotest::audibleMs(), 0);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find(path), std::string::npos) << traces[0];
    EXPECT_EQ(kit::mixer::musicBytesHeld(), 0u);
}

TEST_F(SoundTest, UnreadableFileGivesASilentSoundAndOneTraceLine) {
    const std::vector<std::string> files = {folder->file("missing.wav"),
                                            folder->file("garbage.wav"), folder->file("empty.wav"),
                                            folder->file("missing.mp3")};
    for (const auto& path : files) {
        for (bool music : {false, true}) {
            traces.clear();
            kit::Sound sound(path, music);
            EXPECT_FALSE(sound.hasAudio());
            auto channel = sound.play(0, 3);
            ASSERT_NE(channel, nullptr);
            EXPECT_FALSE(channel->isPlaying());
            channel->stop();
            ASSERT_EQ(traces.size(), 1u) << path << " music " << music;
            EXPECT_NE(traces[0].find(path), std::string::npos) << traces[0];
        }
    }
}

TEST_F(SoundTest, WithoutAnAudioDeviceSoundsPlayNothingAfterOneTraceLine) {
    kit::Sound openedBefore(tone100());
    kit::SoundSystem::shutdown();
    // The current driver is saved so it can be restored after the failing one is tried.
    const std::string driver = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    traces.clear();

    kit::Sound effect(tone100());
    kit::Sound music(tone100(), true);
    EXPECT_FALSE(effect.play()->isPlaying());
    EXPECT_FALSE(music.play()->isPlaying());
    EXPECT_FALSE(openedBefore.play()->isPlaying());
    // Three failed plays, including one from a Sound read before shutdown, give one trace line in
    // all.
    EXPECT_EQ(traces.size(), 1u);

    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    // Shutting down again makes the next Sound reopen the device with the restored driver.
    kit::SoundSystem::shutdown();
    kit::Sound reopened(tone100());
    EXPECT_TRUE(reopened.play()->isPlaying());
    // Audio read before the device closed is not played on the new one.
    EXPECT_FALSE(openedBefore.play()->isPlaying());
}

// The device can be opened ahead of the first sound; asking again, or a device that cannot be
// opened, changes nothing more (one trace line in all when it cannot).
TEST_F(SoundTest, PrepareOpensTheDeviceAheadOfTheFirstSound) {
    const std::string driver = std::getenv("SDL_AUDIODRIVER");
    for (const bool deviceThere : {true, false}) {
        SCOPED_TRACE(deviceThere ? "a device" : "no device");
        kit::SoundSystem::shutdown();
        setenv("SDL_AUDIODRIVER", deviceThere ? driver.c_str() : "no-such-driver", 1);
        traces.clear();
        // Precondition: after shutdown, the SDL audio subsystem is no longer initialized.
        ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

        kit::SoundSystem::prepare();
        // prepare leaves audio initialized only when the device could be opened.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, deviceThere);
        kit::SoundSystem::prepare();
        kit::Sound sound(tone100());
        EXPECT_EQ(sound.play()->isPlaying(), deviceThere);
        // With no device, the two prepare calls and the play together give exactly one trace line.
        EXPECT_EQ(traces.size(), deviceThere ? 0u : 1u);
    }
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

}  // namespace
