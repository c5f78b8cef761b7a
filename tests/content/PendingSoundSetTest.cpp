#include <gtest/gtest.h>

#include <future>

#include "audio/AudioManager.h"
#include "content/GameAudio.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

ClipPtr Tone(const char* name) { return std::make_shared<AudioClip>(name, std::vector<float>(4410, 0.25f)); }

// The sounds come from a worker thread after the first frames: until then effects are silent and
// no track plays; once they arrive the clips are in place and the play track starts.
TEST(PendingSoundSet, SoundsThatArriveLateReachTheManagerAndTheMusicStarts) {
    testkit::TestWorld world;
    std::promise<SoundSet> synthesis;
    AudioManager* audio = AddAudioManager(synthesis.get_future().share());
    world.Step(3);
    ASSERT_EQ(audio->musics.size(), 2u);
    EXPECT_TRUE(audio->effects.empty());
    ASSERT_TRUE(audio->curMusic);
    EXPECT_FALSE(audio->curMusic->IsPlaying());
    audio->PlayEffectAt(0, {0, 0, 0}, 1, false); // silent, and no crash

    SoundSet sounds;
    sounds.music = {Tone("play"), Tone("menu")};
    sounds.effects = {Tone("effect")};
    synthesis.set_value(sounds);
    world.Step(2);
    EXPECT_EQ(audio->effects, sounds.effects);
    EXPECT_EQ(audio->musics[0]->clip, sounds.music[0]);
    EXPECT_EQ(audio->musics[1]->clip, sounds.music[1]);
    EXPECT_EQ(audio->curMusic.Get(), audio->musics[0].Get());
    EXPECT_TRUE(audio->curMusic->IsPlaying());
}

} // namespace
} // namespace zuno
