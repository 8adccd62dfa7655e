// The program's windows are found by class name, as the menu opens them
// (registerWindows, which the tests' main runs as the program's does).
#include "Windows.h"
#include "board/FormPremio.h"
#include "board/Tavoli.h"
#include "editors/Editori.h"
#include "menu/FormConfigura.h"
#include "menu/FormInfo.h"
#include "menu/FormMenu.h"
#include "menu/FormNomi.h"
#include "menu/MenuLogic.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "services/Finestre.h"
#include "services/FormAvvio.h"
#include "support/HandlerErrors.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Fifteen window names, each checked below against its own class.
const char* const kWindows[] = {"FormAvvio",  "FormMenu",  "FormConfigura", "FormNomi",  "FormInfo",
                                "FormmemSS",  "FormmemPS", "FormmemGGCS",   "FormmemGG", "FormmemPG",
                                "FormPremio", "FormPS",    "FormSS",        "Formgg",    "Formpg"};

} // namespace

TEST(WindowRegistry, EachWindowIsFoundAsTheWindowOfItsClass)
{
    for (const char* name : kWindows) {
        // A non-null result is not enough: the window found must carry the very name that was
        // asked for.
        Form* f = Forms::byName(QLatin1String(name));
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->name(), QLatin1String(name)) << "the name finds another window";
    }
}

template <class W> void nominaSeStessa()
{
    // The instance's name must equal the class's kNome, and the registry must give back that same
    // instance.
    EXPECT_EQ(W::get().name(), QLatin1String(W::kNome));
    EXPECT_EQ(Forms::byName(QLatin1String(W::kNome)), &W::get()) << W::kNome;
}

TEST(WindowRegistry, EachWindowClassIsRegisteredUnderTheNameItGivesItself)
{
    nominaSeStessa<FormAvvio>();
    nominaSeStessa<FormMenu>();
    nominaSeStessa<FormConfigura>();
    nominaSeStessa<FormNomi>();
    nominaSeStessa<FormInfo>();
    nominaSeStessa<FormmemSS>();
    nominaSeStessa<FormmemPS>();
    nominaSeStessa<FormmemGGCS>();
    nominaSeStessa<FormmemGG>();
    nominaSeStessa<FormmemPG>();
    nominaSeStessa<FormPremio>();
    nominaSeStessa<FormPS>();
    nominaSeStessa<FormSS>();
    nominaSeStessa<Formgg>();
    nominaSeStessa<Formpg>();
    // Each board's row names its window.
    for (board::Codice c : {board::Codice::SS, board::Codice::PS, board::Codice::GGCS, board::Codice::GG, board::Codice::PG}) {
        // The name comes from each board's variant row. The window is cast to Formmem, and its
        // engine's variant code must be the board's own code.
        Form* f = Forms::byName(QLatin1String(board::variante(c).finestra));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(static_cast<Formmem*>(f)->motore.var().codice, c);
    }
}

TEST(WindowRegistry, AMisspeltWindowNameIsACountedFault)
{
    // Each unknown name returns nullptr and adds one caught error. The two are announced in
    // advance, and stderr is captured to check that the bad name is reported.
    const int prima = Dispatch::caughtErrors();
    test::expectCaughtHandlerErrors(2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Forms::byName(QStringLiteral("FormmemGGC")), nullptr);
    EXPECT_EQ(Forms::byName(QStringLiteral("FormInesistente")), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Dispatch::caughtErrors(), prima + 2);
    EXPECT_NE(err.find("FormmemGGC"), std::string::npos) << err;
}

TEST(WindowRegistry, EveryWindowCodeOpensByNameIsRegisteredAtTheStart)
{
    // The tests' main has registered the windows as the program's does;
    // registering them again finds every name and counts nothing.
    const int prima = Dispatch::caughtErrors();
    // Registering the windows a second time must add no caught error.
    registerWindows();
    EXPECT_EQ(Dispatch::caughtErrors(), prima);
    for (const char* nome : finestre::kApertePerNome)
        EXPECT_TRUE(Forms::has(QLatin1String(nome))) << nome;
}

TEST(WindowRegistry, EveryBoardTheMenuOpensForASetIsThere)
{
    // These five kind and extension pairs are the ones for which boardForSet gives a board.
    const struct {
        int kind;
        const char* file;
    } sets[] = {{0, "a.kgg"}, {1, "a.kpg"}, {1, "a.kps"}, {2, "a.kgg"}, {2, "a.kss"}};
    for (const auto& s : sets) {
        const QString board = menulogic::boardForSet(s.kind, QLatin1String(s.file));
        ASSERT_FALSE(board.isEmpty()) << s.file;
        Form* f = Forms::byName(board);
        ASSERT_NE(f, nullptr) << board.toStdString();
        EXPECT_EQ(f->name(), board);
    }
}
