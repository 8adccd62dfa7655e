#include "Windows.h"

#include "board/FormPremio.h"
#include "board/Tavoli.h"
#include "editors/Editori.h"
#include "menu/FormConfigura.h"
#include "menu/FormInfo.h"
#include "menu/FormMenu.h"
#include "menu/FormNomi.h"
#include "services/FormAvvio.h"

namespace zv {

namespace {

template <class Window> void add(const char* className)
{
    Forms::registerFactory(QLatin1String(className), [] () -> Form& { return Window::get(); });
}

} // namespace

void registerWindows()
{
    add<FormAvvio>("FormAvvio");
    add<FormMenu>("FormMenu");
    add<FormConfigura>("FormConfigura");
    add<FormNomi>("FormNomi");
    add<FormInfo>("FormInfo");
    add<FormmemSS>("FormmemSS");
    add<FormmemPS>("FormmemPS");
    add<FormmemGGCS>("FormmemGGCS");
    add<FormmemGG>("FormmemGG");
    add<FormmemPG>("FormmemPG");
    add<FormPremio>("FormPremio");
    add<FormPS>("FormPS");
    add<FormSS>("FormSS");
    add<Formgg>("Formgg");
    add<Formpg>("Formpg");
}

} // namespace zv
