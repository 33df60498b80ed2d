/*
 * Tests SoundManager through its public fields: sound holds the latest loaded sound, soundChannel
 * the channel of the latest play, and loadSoundCache maps ids to cached sounds. playSound loads an
 * id's sound, caches it unless told not to, and starts it on a new channel. stopSound stops only
 * the latest channel, empty stops it and clears the cache, and removeSound drops one id. Audio
 * runs on SDL's dummy driver, and each test writes two long WAV assets first.
 */
#include "foundation/SoundManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "FoundationFixtures.h"

namespace {

using foundationtest::AssetFolder;
using foundationtest::TraceCapture;
using wavelorn::SoundManager;

const std::string kPop = "assets/sounds/pop.wav";
const std::string kClick = "assets/sounds/cameraclick.wav";

class SoundManagerTest : public ::testing::Test {
  protected:
    // The last argument 0 keeps any driver already set in the environment. The dummy driver lets
    // playback run without audio hardware.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    void SetUp() override {
        // Long enough to be still playing when the test looks.
        folder.writeWav(kPop, 3000);
        folder.writeWav(kClick, 3000);
    }
    // Stops whatever the test left on the latest channel and clears the cache before the fixture
    // goes away.
    void TearDown() override { sounds.empty(); }

    AssetFolder folder;
    TraceCapture traces;
    SoundManager sounds;
};

TEST_F(SoundManagerTest, StartsWithNothing) {
    EXPECT_FALSE(sounds.sound);
    EXPECT_FALSE(sounds.soundChannel);
    EXPECT_TRUE(sounds.loadSoundCache.empty());
    // Each call to getInstance returns the same object.
    EXPECT_EQ(SoundManager::getInstance(), SoundManager::getInstance());
}

TEST_F(SoundManagerTest, EmptyIdPlaysNothingAndChangesNothing) {
    sounds.playSound(kPop);
    auto sound = sounds.sound;
    auto channel = sounds.soundChannel;
    // An empty id is ignored: sound, channel and cache stay as the first play left them, and no
    // trace line is written.
    sounds.playSound("");
    EXPECT_EQ(sounds.sound, sound);
    EXPECT_EQ(sounds.soundChannel, channel);
    EXPECT_EQ(sounds.loadSoundCache.size(), 1u);
    EXPECT_TRUE(traces.lines().empty());
}

TEST_F(SoundManagerTest, TwoPlaysShareOneSoundOnTwoChannels) {
    sounds.playSound(kPop);
    auto firstSound = sounds.sound;
    auto firstChannel = sounds.soundChannel;
    // A second play of a cached id reuses the same sound object but opens a new channel, so both
    // play at once.
    sounds.playSound(kPop);
    ASSERT_TRUE(firstSound && firstSound->hasAudio());
    EXPECT_EQ(sounds.sound, firstSound);
    EXPECT_EQ(sounds.loadSoundCache.size(), 1u);
    EXPECT_EQ(sounds.loadSoundCache.at(kPop), firstSound);
    ASSERT_NE(sounds.soundChannel, firstChannel);
    EXPECT_TRUE(firstChannel->isPlaying());
    EXPECT_TRUE(sounds.soundChannel->isPlaying());

    // stopSound reaches only soundChannel, the latest channel; the first keeps playing.
    sounds.stopSound();
    EXPECT_FALSE(sounds.soundChannel->isPlaying());
    EXPECT_TRUE(firstChannel->isPlaying());
    // Neither stopSound nor empty in TearDown reaches this older channel, so it is stopped by
    // hand.
    firstChannel->stop();
}

TEST_F(SoundManagerTest, WithoutCacheEachPlayLoadsANewSound) {
    // With false as the third argument the play bypasses the cache: each call loads a new sound
    // and stores nothing.
    sounds.playSound(kPop, 0, false);
    auto first = sounds.sound;
    sounds.playSound(kPop, 0, false);
    ASSERT_TRUE(first && sounds.sound);
    EXPECT_NE(sounds.sound, first);
    EXPECT_TRUE(sounds.loadSoundCache.empty());

    // A cached sound is neither used nor replaced.
    sounds.playSound(kPop);
    auto cached = sounds.loadSoundCache.at(kPop);
    // An uncached play of an id that is already cached loads a fresh sound and leaves the cached
    // entry untouched.
    sounds.playSound(kPop, 0, false);
    EXPECT_NE(sounds.sound, cached);
    EXPECT_EQ(sounds.loadSoundCache.at(kPop), cached);
    EXPECT_EQ(sounds.loadSoundCache.size(), 1u);
}

TEST_F(SoundManagerTest, EmptyStopsTheLatestPlayAndDropsTheCache) {
    sounds.playSound(kPop);
    sounds.playSound(kClick);
    auto oldPop = sounds.loadSoundCache.at(kPop);
    auto channel = sounds.soundChannel;
    // empty stops the latest channel and clears the cache, but leaves the sound and soundChannel
    // pointers as they were.
    sounds.empty();
    EXPECT_TRUE(sounds.loadSoundCache.empty());
    EXPECT_FALSE(channel->isPlaying());
    // References stay until the next play.
    EXPECT_EQ(sounds.soundChannel, channel);

    sounds.playSound(kPop);
    // After empty, the same id is loaded again, so the cache holds a new object.
    EXPECT_NE(sounds.loadSoundCache.at(kPop), oldPop);
}

TEST_F(SoundManagerTest, RemoveSoundForgetsOneId) {
    sounds.playSound(kPop);
    sounds.playSound(kClick);
    sounds.removeSound(kPop);
    // Removing an id that was never played is allowed and changes nothing.
    sounds.removeSound("never played");
    EXPECT_FALSE(sounds.loadSoundCache.contains(kPop));
    EXPECT_TRUE(sounds.loadSoundCache.contains(kClick));
}

TEST_F(SoundManagerTest, IdWithoutSoundIsReportedAndNothingElseHappens) {
    sounds.playSound(kPop);
    auto sound = sounds.sound;
    auto channel = sounds.soundChannel;
    // One id names an image and one a missing sound. Each must give exactly one trace line and no
    // cache entry.
    for (const std::string id : {"assets/images/ui_Play.png", "assets/sounds/none.wav"}) {
        // Cleared per id so the count checks one play at a time.
        traces.clear();
        sounds.playSound(id);
        EXPECT_EQ(traces.lines().size(), 1u) << id;
        EXPECT_FALSE(sounds.loadSoundCache.contains(id)) << id;
    }
    EXPECT_EQ(sounds.sound, sound);
    EXPECT_EQ(sounds.soundChannel, channel);
    EXPECT_EQ(sounds.loadSoundCache.size(), 1u);
}

TEST_F(SoundManagerTest, StopWithoutAnyPlayIsHarmless) {
    sounds.stopSound();
    sounds.empty();
    // With no play ever made, soundChannel is still null after stopSound and empty.
    EXPECT_FALSE(sounds.soundChannel);
}

}  // namespace
