// Sound on the desktop: a muted game starts no sound at all, an audible one starts a clip
// per play, unknown roles are ignored, and what plays reaches the device through the
// game's mix (SDL's disk driver writes it to a file).
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "art/sounds.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "support/temp_dir.hpp"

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

    audio.set_master_volume(1);
    for (std::string_view role : art::sound_roles()) audio.play(role);
    EXPECT_EQ(audio.started(), static_cast<int>(art::sound_roles().size()));

    audio.play("no such role");
    EXPECT_EQ(audio.started(), static_cast<int>(art::sound_roles().size()));

    audio.set_master_volume(0.5);
    EXPECT_DOUBLE_EQ(audio.master_volume(), 0.5);
}

TEST(SdlAudio, APlayIsHeardFromTheDeviceBelowTheCeiling) {
    const std::filesystem::path dir = make_temp_dir("stackwell-audio");
    const std::string file = (dir / "mix.f32").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as it mixes
    {
        Log log;
        SdlAudio audio(art::sound_catalogue(), log);
        ASSERT_TRUE(audio.open()) << "the disk driver does not open";
        for (std::string_view role : {"drop", "merge", "merge2", "merge3", "2048"}) audio.play(role);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (audio.figures().samples < SdlAudio::kSampleRate && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(audio.figures().bus_peak, 0.3) << "the clips did not reach the mix";
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    float peak = 0;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) peak = std::max(peak, std::abs(s));
    std::filesystem::remove_all(dir);
    EXPECT_GT(peak, 0.3f) << "nothing reached the device";
    EXPECT_LE(peak, mixing::kCeiling);
}

}  // namespace
