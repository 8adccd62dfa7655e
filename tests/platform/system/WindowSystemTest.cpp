/*
 * Checks how platformToChoose decides on a Qt platform list from the environment, which it reads
 * only through the lookup function it is given. In the cases below it returns "xcb;wayland" only
 * when DISPLAY is set to a non-empty value and QT_QPA_PLATFORM is not set. An empty DISPLAY, any
 * QT_QPA_PLATFORM (even an empty one) or no DISPLAY at all gives no list.
 */
#include "platform/system/WindowSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using zv::platformToChoose;

namespace {

struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::optional<QByteArray> expected;
};

} // namespace

TEST(WindowSystem, XWaylandWhenThereIsAnXServerAndTheUserChoseNothing)
{
    const Case cases[] = {
        {"Wayland session with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, QByteArray("xcb;wayland")},
        {"plain X11", {{"DISPLAY", ":1"}}, QByteArray("xcb;wayland")},
        {"Wayland without XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
        {"empty DISPLAY", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, std::nullopt},
        {"the user's choice", {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, std::nullopt},
        {"the user's empty choice", {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}}, std::nullopt},
        {"nothing at all", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The lookup returns nullopt for a name that is absent, so "unset" stays distinct from
        // "set but empty"; the two QT_QPA_PLATFORM cases need that difference.
        const auto env = [&c](const char* name) -> std::optional<QByteArray> {
            const auto it = c.env.find(name);
            if (it == c.env.end())
                return std::nullopt;
            return QByteArray::fromStdString(it->second);
        };
        EXPECT_EQ(platformToChoose(env), c.expected) << c.what;
    }
}
