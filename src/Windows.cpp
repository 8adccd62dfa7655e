/*
 * Registers a factory for each of the program's windows under the window class's kNome, then
 * checks that every name listed in finestre::kApertePerNome was registered. The names are compared
 * without regard to case. Each missing name is reported through Dispatch::fault, and registration
 * carries on. registerWindows() must run before any window is looked up by name.
 */
#include "Windows.h"

#include "board/FormPremio.h"
#include "board/Tavoli.h"
#include "editors/Editori.h"
#include "menu/FormConfigura.h"
#include "menu/FormInfo.h"
#include "menu/FormMenu.h"
#include "menu/FormNomi.h"
#include "platform/forms/Dispatch.h"
#include "services/Finestre.h"
#include "services/FormAvvio.h"

namespace zv {

namespace {

template <class Window> void add()
{
    // The lambda defers Window::get(), so no window is obtained at registration; it is fetched
    // only when the factory is called.
    Forms::registerFactory(QLatin1String(Window::kNome), []() -> Form& { return Window::get(); });
}

} // namespace

void registerWindows()
{
    add<FormAvvio>();
    add<FormMenu>();
    add<FormConfigura>();
    add<FormNomi>();
    add<FormInfo>();
    add<FormmemSS>();
    add<FormmemPS>();
    add<FormmemGGCS>();
    add<FormmemGG>();
    add<FormmemPG>();
    add<FormPremio>();
    add<FormPS>();
    add<FormSS>();
    add<Formgg>();
    add<Formpg>();
    // Every window that code opens by name is there.
    const QStringList registrate = Forms::registeredNames();
    // This check runs after every add<> call, so it sees the full list of names. A missing name
    // only raises a fault; the loop goes on to the next name.
    for (const char* nome : finestre::kApertePerNome)
        if (!registrate.contains(QLatin1String(nome), Qt::CaseInsensitive))
            Dispatch::fault(QStringLiteral("registerWindows"), QLatin1String(nome), QStringLiteral("window not registered"));
}

} // namespace zv
