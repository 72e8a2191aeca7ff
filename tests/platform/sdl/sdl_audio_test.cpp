// Sound on the desktop (SDL's dummy audio driver in tests): a muted game starts no
// sound at all, an audible one starts a clip per play, and unknown roles are ignored.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "art/sounds.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace {

TEST(SdlAudio, MutedPlaysNothingAudiblePlaysEachRole) {
    Log log;
    SdlAudio audio(art::sound_catalogue(), log);
    audio.play("merge");  // before the device opens: silent, and no crash
    EXPECT_EQ(audio.started(), 0);
    ASSERT_TRUE(audio.open()) << (log.take().empty() ? "" : "no audio device");

    audio.set_master_volume(0);
    for (std::string_view role : art::sound_roles()) audio.play(role);
    EXPECT_EQ(audio.started(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);

    audio.set_master_volume(1);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    for (std::string_view role : art::sound_roles()) audio.play(role);
    EXPECT_EQ(audio.started(), static_cast<int>(art::sound_roles().size()));
    EXPECT_GT(Mix_Playing(-1), 0);

    audio.play("no such role");
    EXPECT_EQ(audio.started(), static_cast<int>(art::sound_roles().size()));

    audio.set_master_volume(0.5);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
    EXPECT_DOUBLE_EQ(audio.master_volume(), 0.5);
}

}  // namespace
