#include "platform/media/SoundPlayer.h"

#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

using zv::test::TempEnvironment;

TEST(SoundPlayer, RecordingDoubleTakesThePlaceOfTheRealPlayer)
{
    zv::RecordingSoundPlayer outer;
    {
        zv::RecordingSoundPlayer inner;
        zv::soundPlayer().play("/x/a.wav");
        EXPECT_EQ(inner.played(), QStringList{"/x/a.wav"});
        EXPECT_TRUE(outer.played().isEmpty());
    }
    zv::soundPlayer().play("/x/b.wav");
    EXPECT_EQ(outer.played(), QStringList{"/x/b.wav"});
}

TEST(SoundPlayer, DefaultSoundIsInTheProgramFolder)
{
    TempEnvironment env;
    EXPECT_EQ(zv::defaultSoundPath(), env.program() + "suoni/predefinito.wav");
}

TEST(SoundPlayer, MissingFileGivesTheDefaultSoundAndANewSoundTakesTheVoice)
{
    TempEnvironment env;
    const QString assets = zv::test::assetsFolder();
    ASSERT_FALSE(assets.isEmpty());
    zv::paths::setProgramFolder(assets);
    zv::QtSoundPlayer player;
    player.play(env.root() + "/nothing.wav");
    EXPECT_EQ(player.currentSource(), zv::defaultSoundPath());
    player.play(assets + "/suoni/si.wav");
    EXPECT_EQ(player.currentSource(), assets + "/suoni/si.wav");
    player.play(env.root());
    EXPECT_EQ(player.currentSource(), zv::defaultSoundPath()) << "a folder is no sound";
}

TEST(SoundPlayer, TheSoundOutputOpensAtTheFirstSoundNotBefore)
{
    TempEnvironment env;
    zv::paths::setProgramFolder(zv::test::assetsFolder());
    zv::QtSoundPlayer player;
    EXPECT_FALSE(player.isOpen());
    EXPECT_TRUE(player.currentSource().isEmpty());
    player.play(zv::test::assetsFolder() + "/suoni/si.wav");
    ASSERT_TRUE(player.isOpen()) << "the sound module stands beside the program";
    EXPECT_EQ(player.currentSource(), zv::test::assetsFolder() + "/suoni/si.wav");
}

TEST(SoundPlayer, ShippedSoundsArePcmWaveFiles)
{
    const QString assets = zv::test::assetsFolder();
    ASSERT_FALSE(assets.isEmpty());
    for (const char* name : {"si.wav", "no.wav", "applauso.wav", "predefinito.wav"}) {
        const QByteArray wav = TempEnvironment::read(assets + "/suoni/" + name);
        ASSERT_GT(wav.size(), 44) << name;
        EXPECT_EQ(wav.left(4), "RIFF") << name;
        EXPECT_EQ(wav.mid(8, 4), "WAVE") << name;
        EXPECT_EQ(wav.mid(20, 2), QByteArray("\x01\x00", 2)) << name << ": PCM";
        EXPECT_EQ(wav.mid(34, 2), QByteArray("\x10\x00", 2)) << name << ": 16 bits";
    }
}
