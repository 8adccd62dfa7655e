/*
 * Sets QT_QPA_PLATFORM before Qt starts: platformToChoose decides from an injected environment
 * reader, so tests can feed it values, and chooseWindowSystem wires it to the real environment.
 */
#include "platform/system/WindowSystem.h"

#include <QtGlobal>

namespace zv {

std::optional<QByteArray> platformToChoose(const std::function<std::optional<QByteArray>(const char*)>& env)
{
    // A variable set even to an empty string counts as the user's choice.
    if (env("QT_QPA_PLATFORM"))
        return std::nullopt; // the user's choice
    const std::optional<QByteArray> display = env("DISPLAY");
    if (!display || display->isEmpty())
        return std::nullopt; // no X server: Qt's own choice
    return QByteArrayLiteral("xcb;wayland");
}

void chooseWindowSystem()
{
    const auto env = [](const char* name) -> std::optional<QByteArray> {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    };
    if (const std::optional<QByteArray> platform = platformToChoose(env))
        qputenv("QT_QPA_PLATFORM", *platform);
}

} // namespace zv
