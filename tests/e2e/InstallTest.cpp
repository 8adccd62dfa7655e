// The program folder that cmake --install lays out runs as the build's
// does, and holds nothing of the tests or tools.
#include "Flows.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace e2e;
namespace fs = std::filesystem;

TEST(InstalledProgram, StartsToTheMenuWithItsSetsAndQuits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = fs::path(dir.path().toStdString()) / "zirvano";
    QProcess install;
    install.start(QStringLiteral(ZIRVANO_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(ZIRVANO_BUILD_DIR), QStringLiteral("--prefix"),
                   QString::fromStdString(folder.string())});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    for (const char* name : {"brivale", "libbrivale_audio.so", "Italiano.lng", "English.lng", "suoni/predefinito.wav"})
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / "memorypronti"));
    for (const char* name : {"tests", "bench", "layers", "swfframe", "make_prize_movies"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;

    Session s({.programFolder = folder});
    const Snapshot menu = startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    // The ready-made sets come from the installed folder.
    const ControlInfo* list = menu.ctl("FormMenu", "List2");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->items.isEmpty());
    quitFromMenu(s);
    expectNoFaults(s);
}
