#include "platform/system/Paths.h"

#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

namespace paths = zv::paths;
using zv::test::TempEnvironment;

TEST(Paths, SettingsRootFollowsHome)
{
    TempEnvironment env;
    EXPECT_EQ(paths::settingsRoot(), env.home() + "/ImpostazioniProgrammiTevra/");
    EXPECT_EQ(paths::productFolder(), env.home() + "/ImpostazioniProgrammiTevra/brivale/");
    qputenv("HOME", "");
    EXPECT_EQ(paths::settingsRoot(), "");
    EXPECT_EQ(paths::productFolder(), "");
}

TEST(Paths, ProgramFolderCanBeSetAndRestored)
{
    const QString normal = paths::programFolder();
    EXPECT_TRUE(normal.endsWith('/'));
    paths::setProgramFolder("/some/where");
    EXPECT_EQ(paths::programFolder(), "/some/where/");
    paths::setProgramFolder(QString());
    EXPECT_EQ(paths::programFolder(), normal);
}

TEST(Paths, Join)
{
    EXPECT_EQ(paths::join("/a", "b"), "/a/b");
    EXPECT_EQ(paths::join("/a/", "b"), "/a/b");
}

TEST(Paths, WindowsRootBecomesTheNativeRoot)
{
    TempEnvironment env;
    const QString root = paths::settingsRoot();
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\gif\\gatto.gif", root + "brivale/dati/gif/gatto.gif"},
        {"c:\\impostazioniprogrammitevra\\x.txt", root + "x.txt"},
        {"C:/IMPOSTAZIONIPROGRAMMITEVRA/brivale/", root + "brivale/"},
        {"C:\\ImpostazioniProgrammiTevra", root},
        {"D:\\ImpostazioniProgrammiTevra\\x.txt", "D:/ImpostazioniProgrammiTevra/x.txt"},
        {"/usr/share/x.wav", "/usr/share/x.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths::toNative(c.in), c.out) << c.in.toStdString();
}

TEST(Paths, ResolvesNamesWithoutRegardToCase)
{
    TempEnvironment env;
    ASSERT_TRUE(TempEnvironment::write(env.home() + "/ImpostazioniProgrammiTevra/brivale/Dati/GIF/Gatto.gif", "g"));
    const QString root = paths::settingsRoot();
    EXPECT_EQ(paths::resolveCaseInsensitive(root + "brivale/dati/gif/GATTO.GIF"), root + "brivale/Dati/GIF/Gatto.gif");
    EXPECT_EQ(paths::resolveCaseInsensitive(root + "brivale/DATI/"), root + "brivale/Dati/");
    EXPECT_EQ(paths::toNative("C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\gif\\gatto.gif"),
              root + "brivale/Dati/GIF/Gatto.gif");
    // A name that exists in no case is returned as given.
    EXPECT_EQ(paths::resolveCaseInsensitive(root + "brivale/dati/gif/cane.gif"), root + "brivale/dati/gif/cane.gif");
    // The exact name wins over another spelling.
    ASSERT_TRUE(TempEnvironment::write(env.home() + "/ImpostazioniProgrammiTevra/brivale/Dati/GIF/gatto.gif", "h"));
    EXPECT_EQ(paths::resolveCaseInsensitive(root + "brivale/Dati/GIF/gatto.gif"), root + "brivale/Dati/GIF/gatto.gif");
}
