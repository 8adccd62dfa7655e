// The audio module beside the program: the sound decoders and the audio
// device are found in it, in the program's own folder only.
#include "platform/system/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zv;

TEST(AudioModule, TheDecodersAndTheDeviceAreFoundInTheModuleBesideTheProgram)
{
    ASSERT_TRUE(QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath("libbrivale_audio.so")));
    for (const char* symbol : {"zvOpenMp3Codec", "zvDecodeWave", "zvOpenMovieSoundDevice"})
        EXPECT_NE(programModuleFunction(QStringLiteral("brivale_audio"), symbol), nullptr) << symbol;
    // Asked again, the same function.
    EXPECT_EQ(programModuleFunction(QStringLiteral("brivale_audio"), "zvDecodeWave"),
              programModuleFunction(QStringLiteral("brivale_audio"), "zvDecodeWave"));
    EXPECT_EQ(programModuleFunction(QStringLiteral("brivale_audio"), "zvNoSuchFunction"), nullptr);
}

TEST(AudioModule, AModuleMissingFromTheProgramsFolderGivesNoFunctionAndIsNotLookedForElsewhere)
{
    // A library of the system's (libz.so.1 is everywhere Qt is) is not taken
    // for a module: only the program's folder is searched.
    EXPECT_EQ(programModuleFunction(QStringLiteral("z"), "zlibVersion"), nullptr);
    EXPECT_EQ(programModuleFunction(QStringLiteral("brivale_nothing"), "zvOpenMp3Codec"), nullptr);
    EXPECT_EQ(programModuleFunction(QStringLiteral("brivale_nothing"), "zvOpenMp3Codec"), nullptr);
}
