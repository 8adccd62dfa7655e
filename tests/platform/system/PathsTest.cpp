/*
 * Tests for the path helpers: the settings root and product folder follow HOME, the program folder
 * can be overridden, and Windows-form paths under C:\ImpostazioniProgrammiTevra are mapped onto
 * the settings root and back. Existing names are matched without regard to case, both for reading
 * and for writing. Media files are only existing regular files, reached through any symlinks. Each
 * test that touches files first builds a TempEnvironment, and the settings root tracks that
 * environment's home.
 */
#include "platform/system/Paths.h"

#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace paths = zv::paths;
using zv::test::TempEnvironment;

TEST(Paths, SettingsRootFollowsHome)
{
    TempEnvironment env;
    // The product folder is the settings root plus "brivale/", and both end in a slash.
    EXPECT_EQ(paths::settingsRoot(), env.home() + "/ImpostazioniProgrammiTevra/");
    EXPECT_EQ(paths::productFolder(), env.home() + "/ImpostazioniProgrammiTevra/brivale/");
    // An empty HOME gives empty strings for both, not a folder hung off "/".
    qputenv("HOME", "");
    EXPECT_EQ(paths::settingsRoot(), "");
    EXPECT_EQ(paths::productFolder(), "");
}

TEST(Paths, ProgramFolderCanBeSetAndRestored)
{
    const QString normal = paths::programFolder();
    EXPECT_TRUE(normal.endsWith('/'));
    // A trailing slash is added, so "/some/where" becomes "/some/where/", and a null QString
    // brings back the default folder.
    paths::setProgramFolder("/some/where");
    EXPECT_EQ(paths::programFolder(), "/some/where/");
    paths::setProgramFolder(QString());
    EXPECT_EQ(paths::programFolder(), normal);
}

TEST(Paths, Join)
{
    // A base that already ends in a slash does not get a second one.
    EXPECT_EQ(paths::join("/a", "b"), "/a/b");
    EXPECT_EQ(paths::join("/a/", "b"), "/a/b");
}

TEST(Paths, WindowsRootBecomesTheNativeRoot)
{
    TempEnvironment env;
    const QString root = paths::settingsRoot();
    // Only the C: drive maps to the settings root. The drive letter and folder name match in any
    // case, with either kind of slash, and the bare root maps to the root with its slash. Another
    // drive only has its slashes turned forward, and a native path passes through unchanged.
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
    // Each component is matched against what exists on disk: "dati" becomes "Dati", "gif" becomes
    // "GIF" and "GATTO.GIF" becomes "Gatto.gif". A trailing slash survives the match.
    EXPECT_EQ(paths::resolveCaseInsensitive(root + "brivale/dati/gif/GATTO.GIF"), root + "brivale/Dati/GIF/Gatto.gif");
    EXPECT_EQ(paths::resolveCaseInsensitive(root + "brivale/DATI/"), root + "brivale/Dati/");
    // toNative applies the same case matching after mapping the Windows root.
    EXPECT_EQ(paths::toNative("C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\gif\\gatto.gif"),
              root + "brivale/Dati/GIF/Gatto.gif");
    // A name that exists in no case is returned as given.
    EXPECT_EQ(paths::resolveCaseInsensitive(root + "brivale/dati/gif/cane.gif"), root + "brivale/dati/gif/cane.gif");
    // The exact name wins over another spelling.
    ASSERT_TRUE(TempEnvironment::write(env.home() + "/ImpostazioniProgrammiTevra/brivale/Dati/GIF/gatto.gif", "h"));
    // Now both Gatto.gif and gatto.gif exist, and the spelling asked for is the one returned.
    EXPECT_EQ(paths::resolveCaseInsensitive(root + "brivale/Dati/GIF/gatto.gif"), root + "brivale/Dati/GIF/gatto.gif");
}

TEST(PathsMedia, OnlyExistingRegularFilesAreMediaFiles)
{
    TempEnvironment env;
    const QString root = paths::settingsRoot();
    ASSERT_TRUE(TempEnvironment::write(root + "brivale/dati/gif/Gatto.gif", "g"));
    ASSERT_TRUE(TempEnvironment::write(env.program() + "suoni/si.wav", "w"));
    const QString fifo = env.root() + "/tubo";
    // The named pipe exists but is not a regular file, so it must not count as media.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = env.root() + "/collegamento.gif";
    ASSERT_TRUE(QFile::link(root + "brivale/dati/gif/Gatto.gif", link));
    const QString rotto = env.root() + "/rotto.gif";
    ASSERT_TRUE(QFile::link(env.root() + "/manca.gif", rotto));
    struct Caso {
        QString path;
        bool media;
    };
    // A relative path is taken from the program folder, and a Windows-form path is first mapped
    // and case-matched. Empty paths, missing files, folders, devices, pipes and dangling links are
    // all refused, while a link to a regular file is accepted.
    const Caso casi[] = {
        {root + "brivale/dati/gif/Gatto.gif", true},
        {"C:\\ImpostazioniProgrammiTevra\\brivale\\DATI\\gif\\gatto.GIF", true},
        {"suoni/si.wav", true}, // relative to the program folder
        {link, true},
        {QString(), false},
        {root + "brivale/dati/gif/cane.gif", false},
        {root + "brivale/dati/gif", false},
        {"/dev/zero", false},
        {"/dev/null", false},
        {fifo, false},
        {rotto, false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(paths::isMediaFile(c.path), c.media) << c.path.toStdString();
}

TEST(PathsMedia, PathsInsideTheSettingsRootTakeItsWindowsForm)
{
    TempEnvironment env;
    const QString root = paths::settingsRoot();
    struct Caso {
        QString path;
        QString atteso;
    };
    // A path inside the root gets the C: prefix and backslashes. A sibling folder whose name only
    // starts with the root's name is left alone, as are paths already in Windows form, relative
    // words and empty strings.
    const Caso casi[] = {
        {root + "brivale/dati/gif/a b.gif", "C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\gif\\a b.gif"},
        {root + "brivale/dati/suoni/Sub/x.wav", "C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\suoni\\Sub\\x.wav"},
        {"C:\\ImpostazioniProgrammiTevra\\brivale\\x.gif", "C:\\ImpostazioniProgrammiTevra\\brivale\\x.gif"},
        {"/altrove/x.gif", "/altrove/x.gif"},
        {env.home() + "/ImpostazioniProgrammiTevraAltro/x.gif", env.home() + "/ImpostazioniProgrammiTevraAltro/x.gif"},
        {"parola", "parola"},
        {QString(), QString()},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(paths::toWindowsForm(c.path), c.atteso) << c.path.toStdString();
    // And back: the Windows form reads as the native file.
    ASSERT_TRUE(TempEnvironment::write(root + "brivale/dati/gif/a b.gif", "g"));
    // Converting to Windows form and back lands on the same native file.
    EXPECT_EQ(paths::toNative(paths::toWindowsForm(root + "brivale/dati/gif/a b.gif")), root + "brivale/dati/gif/a b.gif");
}

TEST(PathsMedia, AFileToWriteGoesIntoTheFoldersThatExistInOtherLetters)
{
    TempEnvironment env;
    const QString root = paths::settingsRoot();
    ASSERT_TRUE(QDir().mkpath(root + "brivale/Dati/GIF/Animali"));
    ASSERT_TRUE(TempEnvironment::write(root + "brivale/Dati/GIF/Gatto.gif", "g"));
    // Folders that exist in other letters are used as found, and a new file name keeps the
    // spelling given.
    EXPECT_EQ(paths::resolveForWriting(root + "brivale/dati/gif/animali/nuovo.gif"), root + "brivale/Dati/GIF/Animali/nuovo.gif");
    EXPECT_EQ(paths::resolveForWriting(root + "brivale/dati/gif/gatto.gif"), root + "brivale/Dati/GIF/Gatto.gif")
        << "an existing file in other letters is the one replaced";
    // The missing folder "nuova" stays as spelled, under the matched "Dati".
    EXPECT_EQ(paths::resolveForWriting(root + "brivale/dati/nuova/x.gif"), root + "brivale/Dati/nuova/x.gif");
    // The BRIVALE component matches the existing "brivale", so the path both maps and resolves for
    // writing.
    EXPECT_EQ(paths::toNativeForWriting("C:\\ImpostazioniProgrammiTevra\\BRIVALE\\dati\\gif\\y.gif"),
              root + "brivale/Dati/GIF/y.gif");
}
