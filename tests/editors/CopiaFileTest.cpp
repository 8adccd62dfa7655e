// Copies into the data folders and the names a media subfolder may take.
#include "editors/CopiaFile.h"
#include "platform/system/Paths.h"

#include "services/Cartelle.h"
#include "support/TempEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zv;
using zv::test::TempEnvironment;

// The name is the part after the last separator, where '/' and '\\' both count. A path that mixes
// the two, such as "/misto\\x/y.wav", still gives "y.wav", and a bare name comes back unchanged.
TEST(CopiaFileTest, TheFileNameIsThePartAfterTheLastSeparator)
{
    EXPECT_EQ(NomeDelFile("C:\\suoni\\cane.wav"), "cane.wav");
    EXPECT_EQ(NomeDelFile("/home/a/b.gif"), "b.gif");
    EXPECT_EQ(NomeDelFile("solo.swf"), "solo.swf");
    EXPECT_EQ(NomeDelFile("/misto\\x/y.wav"), "y.wav");
}

TEST(CopiaFileTest, TheDestinationIsDataKindSubfolderAndName)
{
    TempEnvironment env;
    // The subfolder argument is put between the media kind and the file name as given, trailing
    // slash included. An empty subfolder puts the file straight into the kind's folder.
    EXPECT_EQ(DestinazioneCopia("suoni", "", "C:\\a\\cane.wav"), CartellaDati() + "suoni/cane.wav");
    EXPECT_EQ(DestinazioneCopia("gif", "zoo/", "/x/leone.gif"), CartellaDati() + "gif/zoo/leone.gif");
}

TEST(CopiaFileTest, CopiesReplaceAndFailWithoutHarm)
{
    TempEnvironment env;
    const QString da = env.root() + "/da.wav", a = env.root() + "/dest/a.wav";
    ASSERT_TRUE(TempEnvironment::write(da, "nuovo"));
    // CopiaFile does not make the destination folder, so the first copy fails.
    EXPECT_FALSE(CopiaFile(da, a)); // the destination folder is missing
    ASSERT_TRUE(TempEnvironment::write(a, "vecchio"));
    EXPECT_TRUE(CopiaFile(da, a));
    EXPECT_EQ(TempEnvironment::read(a), "nuovo");
    // A missing source fails, and the file already at the destination keeps its content.
    EXPECT_FALSE(CopiaFile(env.root() + "/manca.wav", a));
    EXPECT_EQ(TempEnvironment::read(a), "nuovo");
    // Onto itself, also through another spelling of the same path: the file stays.
    EXPECT_FALSE(CopiaFile(a, env.root() + "/dest/../dest/a.wav"));
    EXPECT_EQ(TempEnvironment::read(a), "nuovo");
    // "." and ".." inside a path are resolved before comparing, so these two spellings name one
    // file, while two different files never match.
    EXPECT_TRUE(StessoFile(a, env.root() + "/dest/./a.wav"));
    EXPECT_FALSE(StessoFile(a, da));
    EXPECT_FALSE(CopiaFile(env.root() + "/dest", env.root() + "/cartella")); // a folder is no file
}

TEST(CopiaFileTest, SubfolderNamesMustStayOneFolderInside)
{
    struct Caso {
        const char* nome;
        bool valido;
    };
    // Accepted names may hold spaces, non-ASCII letters and an inner dot. Refused are the empty
    // name, the dot names, either separator, a drive colon, wildcard and redirection characters,
    // quotes and control characters.
    const std::vector<Caso> casi = {
        {"animali", true}, {"i miei suoni", true}, {"caffè", true}, {"a.b", true},    {"", false},     {".", false},
        {"..", false},     {"../su", false},       {"a/b", false},  {"a\\b", false},  {"c:", false},   {"chi?", false},
        {"a*", false},     {"<x>", false},         {"a|b", false},  {"\"x\"", false}, {"a\tb", false},
    };
    // Every name is checked against an empty second argument. Only NameCheck::Accepted counts as
    // valid, so any other result must match a false case.
    for (const Caso& c : casi)
        EXPECT_EQ(paths::checkFileName(QString::fromUtf8(c.nome), QString()) == paths::NameCheck::Accepted, c.valido) << c.nome;
}
