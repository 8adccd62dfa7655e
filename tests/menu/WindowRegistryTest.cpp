// The program's windows are found by class name, as the menu opens them
// (registerWindows, which the tests' main runs as the program's does).
#include "menu/MenuLogic.h"
#include "platform/forms/Form.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

const char* const kWindows[] = {"FormAvvio",   "FormMenu",  "FormConfigura", "FormNomi",  "FormInfo",
                                "FormmemSS",   "FormmemPS", "FormmemGGCS",   "FormmemGG", "FormmemPG",
                                "FormPremio",  "FormPS",    "FormSS",        "Formgg",    "Formpg"};

} // namespace

TEST(WindowRegistry, EachWindowIsFoundAsTheWindowOfItsClass)
{
    for (const char* name : kWindows) {
        Form* f = Forms::byName(QLatin1String(name));
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->name(), QLatin1String(name)) << "the name finds another window";
    }
    EXPECT_EQ(Forms::byName(QStringLiteral("FormInesistente")), nullptr);
}

TEST(WindowRegistry, EveryBoardTheMenuOpensForASetIsThere)
{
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
