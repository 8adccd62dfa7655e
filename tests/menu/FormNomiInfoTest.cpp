/*
 * Checks the names dialog that the menu's Gioca button opens, and the about window. Each names
 * test presets the player count and names in partita(), shows the menu and registers a whenModal
 * script that inspects and answers FormNomi before Gioca is clicked. It then checks the names
 * stored and the pointer's release. Each about test writes an Italiano language file with the
 * string entries it needs, shows FormInfo directly, and checks its captions, the document it opens
 * and its return to the menu.
 */
#include "menu/FormInfo.h"
#include "menu/FormNomi.h"
#include "menu/MenuWindowsFixture.h"
#include "platform/system/Documents.h"

using namespace zv;
using zv::test::MenuWindows;

// ---- names dialog ------------------------------------------------------------------

TEST_F(MenuWindows, NamesDialogOffersTheLastNames)
{
    partita().NumeroGiocatori = 2;
    // Three names are kept but only two players are set: the third box is filled yet hidden, and
    // the default player's name is shown as an empty box.
    partita().NomiGiocatori = {"_Predefinito", "Bea", "Carlo"};
    FormMenu& m = showMenu();
    bool checked = false;
    test::whenModal(FormNomi::get(), [&] {
        FormNomi& n = FormNomi::get();
        EXPECT_EQ(n.ctl("Label1").caption(), "Scrivete i vostri nomi");
        EXPECT_EQ(n.control<TextBoxControl>("Text1", 0).text(), "") << "the default player is never offered";
        EXPECT_EQ(n.control<TextBoxControl>("Text1", 1).text(), "Bea");
        EXPECT_EQ(n.control<TextBoxControl>("Text1", 2).text(), "Carlo");
        EXPECT_TRUE(n.ctl("Text1", 1).visible());
        EXPECT_FALSE(n.ctl("Text1", 2).visible());
        EXPECT_TRUE(n.ctl("Command1").enabled());
        ASSERT_TRUE(PointerConfinement::current().has_value());
        // While the dialog is modal, the pointer is confined to its window.
        EXPECT_EQ(*PointerConfinement::current(), PointerConfinement::screenRectOf(n.window()));
        test::click(n.ctl("Command1"));
        checked = true;
    });
    test::click(m.ctl("Command1", 0));
    ASSERT_TRUE(checked);
    // The empty first box is stored as an empty name, replacing "_Predefinito".
    EXPECT_EQ(partita().NomiGiocatori[0], "");
    EXPECT_EQ(partita().NomiGiocatori[1], "Bea");
    EXPECT_EQ(partita().NomiGiocatori[2], "Carlo");
    EXPECT_FALSE(PointerConfinement::current().has_value());
}

TEST_F(MenuWindows, NamesDialogUpperCasesTypedLetters)
{
    // Upper-case mode: captions, the offered name and each typed letter are turned to upper case.
    // In "è{z", è becomes È and z becomes Z, while the brace stays as typed.
    profilo().MaiuscoloPrimaParola = true;
    partita().NumeroGiocatori = 1;
    partita().NomiGiocatori = {"anna", "", ""};
    FormMenu& m = showMenu();
    test::whenModal(FormNomi::get(), [] {
        FormNomi& n = FormNomi::get();
        EXPECT_EQ(n.ctl("Label1").caption(), "COME TI CHIAMI?");
        EXPECT_EQ(n.ctl("Command1").caption(), "GIOCA");
        TextBoxControl& box = n.control<TextBoxControl>("Text1", 0);
        EXPECT_EQ(box.text(), "ANNA");
        box.setText("");
        test::typeText(box, QStringLiteral("è{z"));
        EXPECT_EQ(box.text(), QStringLiteral("È{Z"));
        test::click(n.ctl("Command1"));
    });
    test::click(m.ctl("Command1", 0));
    EXPECT_EQ(partita().NomiGiocatori[0], QStringLiteral("È{Z"));
}

TEST_F(MenuWindows, NamesDialogClosedWithoutGiocaStoresNothing)
{
    partita().NumeroGiocatori = 3;
    partita().NomiGiocatori = {"Anna", "Bea", "Carlo"};
    FormMenu& m = showMenu();
    test::whenModal(FormNomi::get(), [] {
        FormNomi& n = FormNomi::get();
        n.control<TextBoxControl>("Text1", 2).setText("Dario");
        // Closing the window instead of clicking Gioca keeps the old third name and leaves the
        // player-switch flag set.
        test::closeWindow(n);
    });
    test::click(m.ctl("Command1", 0));
    EXPECT_EQ(partita().NomiGiocatori[2], "Carlo");
    EXPECT_TRUE(partita().CambioUtenteAbilitato);
    EXPECT_FALSE(FormNomi::get().isLoaded());
    EXPECT_FALSE(PointerConfinement::current().has_value());
    EXPECT_TRUE(m.isLoaded());
}

// ---- about window ------------------------------------------------------------------

TEST_F(MenuWindows, AboutWindowTextsAndDocument)
{
    // Provides the credits heading and the language line that the about window reads.
    writeLanguage("Italiano", "[Strings]\n0023=\"Autori:\"\n9997=\"Lingua italiana\"\n");
    RecordingDocuments docs;
    FormInfo& info = FormInfo::get();
    info.show();
    const QString credits = info.ctl("Label1").caption();
    // Credits open with the heading followed by CRLF and a space, and end with CRLF, with four
    // line breaks in all.
    EXPECT_TRUE(credits.startsWith("Autori:\r\n "));
    EXPECT_TRUE(credits.endsWith("\r\n"));
    EXPECT_EQ(credits.count("\r\n"), 4);
    EXPECT_EQ(info.ctl("Label4").caption(), "Lingua italiana\r\n");
    const QString terms = info.ctl("Label3").caption();
    EXPECT_EQ(terms.count("\r\n"), 2);
    EXPECT_FALSE(terms.endsWith("\r\n"));

    // Set, not appended, at every activation.
    info.hide();
    info.show();
    info.activate();
    EXPECT_EQ(info.ctl("Label1").caption(), credits);
    EXPECT_EQ(info.ctl("Label4").caption(), "Lingua italiana\r\n");

    test::click(info.ctl("Image1"));
    ASSERT_EQ(docs.opened().size(), 1);
    EXPECT_TRUE(docs.opened()[0].endsWith("/documento.pdf"));

    // Command1 closes the about window and brings the menu back.
    test::click(info.ctl("Command1"));
    EXPECT_FALSE(info.isLoaded());
    EXPECT_TRUE(FormMenu::get().isLoaded());
}

TEST_F(MenuWindows, AboutWindowWithoutLanguageLines)
{
    // Without those entries, the language label is empty and the credits start straight with CRLF
    // and a space.
    writeLanguage("Italiano", "[Strings]\n0001=\"x\"\n");
    FormInfo& info = FormInfo::get();
    info.show();
    EXPECT_EQ(info.ctl("Label4").caption(), "");
    EXPECT_TRUE(info.ctl("Label1").caption().startsWith("\r\n "));
}
