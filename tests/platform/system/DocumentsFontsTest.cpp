/*
 * Checks that a RecordingDocuments double captures openDocument requests and that nested doubles
 * stack: the inner one sees requests while it lives, and the outer one gets them again once it is
 * gone. The font tests run in a TempEnvironment, so the user font folder lies under its home.
 */
#include "platform/system/Documents.h"
#include "platform/system/Fonts.h"

#include "support/TempEnvironment.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

using zv::test::TempEnvironment;

TEST(Documents, RecordingDoubleSeesRequestsAndRestoresThePrevious)
{
    zv::RecordingDocuments outer;
    {
        zv::RecordingDocuments inner;
        zv::openDocument("/a.pdf");
        EXPECT_EQ(inner.opened(), QStringList{"/a.pdf"});
    }
    zv::openDocument("/b.pdf");
    EXPECT_EQ(outer.opened(), QStringList{"/b.pdf"});
}

TEST(Fonts, UserFontFolderIsUnderHome)
{
    TempEnvironment env;
    EXPECT_EQ(zv::fonts::userFontFolder(), env.home() + "/.local/share/fonts/");
}

TEST(Fonts, InstallCopiesIntoANewFolderAndAddsTheFont)
{
    TempEnvironment env;
    const QString assets = zv::test::assetsFolder();
    ASSERT_FALSE(assets.isEmpty());
    const QString folder = zv::fonts::userFontFolder();
    // Stale bytes already at the target show whether an install replaces an older file rather than
    // keeping it.
    ASSERT_TRUE(TempEnvironment::write(folder + "velto1.ttf", "stale bytes"));
    const QString copy = zv::fonts::installFont(assets + "/velto1.ttf", folder, "velto1.ttf");
    EXPECT_EQ(copy, folder + "velto1.ttf");
    EXPECT_EQ(TempEnvironment::read(copy), TempEnvironment::read(assets + "/velto1.ttf")) << "an older file is replaced";
    EXPECT_TRUE(QFontDatabase::families().contains("velto1"));
}

TEST(Fonts, InstallFailsWithoutASource)
{
    TempEnvironment env;
    const QString folder = zv::fonts::userFontFolder();
    // A missing source yields an empty path and leaves nothing in the folder.
    EXPECT_EQ(zv::fonts::installFont(env.program() + "velto1.ttf", folder, "velto1.ttf"), "");
    EXPECT_FALSE(QFileInfo::exists(folder + "velto1.ttf"));
    EXPECT_FALSE(zv::fonts::addToProgram(env.program() + "nothing.ttf"));
}
