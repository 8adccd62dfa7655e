// From the first start to the menu, at both screen sizes, as a new user.
#include "Flows.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace e2e;

class StartToMenu : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StartToMenu, SplashLeadsToAFullScreenMenu)
{
    const auto [w, h] = GetParam();
    Session s({.width = w, .height = h});
    const Snapshot menu = startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(s.alive());

    // The menu fills the screen and shows its controls where the probe says.
    const FormInfo* f = menu.form("FormMenu");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->rect.width(), w);
    EXPECT_GE(f->rect.height() + f->rect.y(), h - 2);
    EXPECT_FALSE(s.findWindow(f->caption) == 0) << "no X window titled " << f->caption.toStdString();

    const QImage shot = s.screenshot();
    s.save(shot, "menu");
    // The background is the menu's light yellow (C0FFFF) and the "Gioca"
    // button's grey face (E0E0E0) is painted where the probe puts it.
    const QColor yellow = fromColorRef(0xC0FFFF);
    EXPECT_GT(countPixels(shot, f->rect, yellow), f->rect.width() * f->rect.height() / 10);
    const ControlInfo* gioca = menu.ctl("FormMenu", "PictureGioca");
    ASSERT_NE(gioca, nullptr);
    EXPECT_GT(countPixels(shot, gioca->rect, fromColorRef(0xE0E0E0)), gioca->rect.width() * gioca->rect.height() / 4);
    // The set list holds the ready-made sets of the current kind.
    const ControlInfo* list = menu.ctl("FormMenu", "List2");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->items.isEmpty());
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartToMenu, ::testing::Values(std::pair{1024, 768}, std::pair{1280, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A later start: the splash is on screen with its picture, and what only
// later windows need is not loaded yet: no image plugin (the splash's
// pictures are PNG, which Qt reads itself), no sound output and no sound
// decoder.
namespace {

// A later start, the first start's questions answered and the menu left: the
// splash, full screen with its "Avvio" on screen.
std::optional<Snapshot> laterStartToSplash(Session& s)
{
    startToMenu(s);
    if (::testing::Test::HasFatalFailure())
        return std::nullopt;
    quitFromMenu(s);
    if (::testing::Test::HasFatalFailure())
        return std::nullopt;
    s.start();
    return s.waitProbe(
        [&](const Snapshot& x) {
            const FormInfo* f = x.form("FormAvvio");
            const ControlInfo* avvio = x.ctl("FormAvvio", "Command1");
            return x.active == "FormAvvio" && f && f->rect.width() >= s.screenWidth() - 2 && avvio && avvio->onScreen;
        },
        onThisMachine(20s));
}

} // namespace

TEST(StartLight, TheSplashShowsItsPictureBeforeAnyImagePluginOrSoundIsLoaded)
{
    Session s;
    const auto splash = laterStartToSplash(s);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(splash) << describe(s);

    QFile maps(QStringLiteral("/proc/%1/maps").arg(s.pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    EXPECT_FALSE(loaded.contains("/imageformats/")) << "an image plugin is loaded at the splash";
    EXPECT_FALSE(loaded.contains("brivale_audio")) << "the sound module is loaded at the splash";
    // The sound decoders and the codecs they bring come with that module.
    for (const char* decoder : {"libsndfile", "libmpg123", "libFLAC", "libvorbis", "libopus"})
        EXPECT_FALSE(loaded.contains(decoder)) << decoder << " is loaded at the splash";
    EXPECT_FALSE(loaded.contains("Multimedia")) << "Qt Multimedia is loaded at the splash";

    // The picture is there: its control is not the bare background.
    const ControlInfo* image = splash->ctl("FormAvvio", "Image1");
    ASSERT_NE(image, nullptr);
    ASSERT_FALSE(image->rect.isEmpty());
    // The window may be mapped a moment before its first frame is painted.
    const int area = image->rect.width() * image->rect.height();
    const QPoint backAt = splash->form("FormAvvio")->rect.topLeft() + QPoint(3, 3);
    QImage shot;
    int bare = area;
    waitFor(
        [&] {
            shot = s.screenshot();
            bare = countPixels(shot, image->rect, shot.pixelColor(backAt), 2);
            return bare < area * 9 / 10;
        },
        10s, 100ms);
    s.save(shot, "splash");
    EXPECT_LT(bare, area * 9 / 10) << "the picture is missing";
    expectNoFaults(s);
}

// A double click on "Avvio" (a hand that shakes, an impatient press): the
// second click comes while the menu is still being built. The menu is the
// same as after one click: it fills the screen and marks the profile's
// choices.
TEST(StartTwice, ADoubleClickOnAvvioGivesTheWholeMenu)
{
    Session s;
    const auto splash = laterStartToSplash(s);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(splash) << describe(s);
    const QPoint avvio = splash->ctl("FormAvvio", "Command1")->centre();
    s.click(avvio);
    s.click(avvio);
    const auto menu = waitMenuReady(s);
    ASSERT_TRUE(menu) << describe(s);
    // The profile of the first start chose the third kind of memory.
    const auto whole = s.waitProbe(
        [&](const Snapshot& x) {
            const FormInfo* f = x.form("FormMenu");
            const ControlInfo* kind = x.ctl("FormMenu", "Option1", 2);
            return f && f->rect.width() == s.screenWidth() && kind && kind->value != 0;
        },
        onThisMachine(5s));
    s.save(s.screenshot(), "menu");
    EXPECT_TRUE(whole) << "the menu does not fill the screen with the profile's kind marked: " << describe(s);
    expectNoFaults(s);
}
