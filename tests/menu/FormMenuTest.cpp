/*
 * Drives the menu window through the fixture's helpers. Each test writes set files and player
 * profiles into the data folders, loads a profile and shows the menu. It then clicks options,
 * lists and buttons, or presses keys, and checks the shared game and profile state in partita()
 * and profilo(), the controls' colours and captions, the saved profile lines, pointer confinement
 * and the end count. A modal dialog is answered by a script registered with whenModal before the
 * click that opens it. Message boxes are recorded by a ScriptedMessageBoxes. A change that sets
 * Timer1 enabled asks for a new layout pass, which runPass carries out.
 */
#include "menu/FormNomi.h"
#include "menu/MenuLook.h"
#include "menu/MenuWindowsFixture.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/MenuControl.h"
#include "platform/system/Documents.h"
#include "support/ScriptedDialogs.h"

using namespace zv;
using zv::test::MenuWindows;

namespace {

// True when the option at this index of the named group reports a non-zero value. The index is
// what the tests pass, not a position: the kind for Option1, the tile count for Option2 (4 to 24)
// and the player count minus one for Option3.
bool selected(FormMenu& m, const char* group, int index)
{
    return m.control<OptionControl>(QString::fromLatin1(group), index).value() != 0;
}

} // namespace

// ---- set list -----------------------------------------------------------------

TEST_F(MenuWindows, SetListFollowsKindAndTileCount)
{
    // The last argument to writeSet is compared against half the tile count: a set of 5 fits 8
    // tiles (4 needed) but not 12 (6 needed).
    writeSet(CartellaDatiII(), "animali.kss", 6);
    writeSet(CartellaDatiII(), "forme.kgg", 5);
    writeSet(CartellaDatiII(), "poche.kgg", 2);
    writeSet(CartellaDatiPI(), "frutta.kps", 8);
    writeSet(CartellaDatiPI(), "colori.kpg", 3);
    // Same folder and a large count, but the .txt extension keeps it out of every list below.
    writeSet(CartellaDatiPI(), "note.txt", 20);
    // A directory with a set's extension must not be listed as a set.
    QDir().mkpath(CartellaDatiII() + "cartella.kgg"); // a folder is no set
    // Default profile with kind 2 and 8 tiles, the state the menu shows first.
    writeProfile("_predefinito", 2, 8);
    CaricaProfilo();
    FormMenu& m = showMenu();
    ListBoxControl& list = m.control<ListBoxControl>("List2");

    // The kind and tile count to click, and the exact list expected afterwards, order included.
    struct Case {
        int kind;
        int tiles;
        QStringList expected;
    };
    // Worked case: kind 0 with 4 tiles needs 2 pairs, so forme (5) and poche (2) are listed. With
    // 8 tiles, 4 pairs are needed and only forme is left. Kind 1 with 18 tiles needs 9 pairs, so
    // frutta (8) drops out, while with 16 tiles (8 pairs) it is still listed.
    const Case cases[] = {
        {2, 8, {"animali.kss", "forme.kgg"}}, // Flash sets first, then GIF sets
        {2, 12, {"animali.kss"}},             // 5 pairs do not fill 12
        {0, 12, {}},                          // kind 0: GIF sets only
        {0, 8, {"forme.kgg"}},
        {0, 4, {"forme.kgg", "poche.kgg"}},
        {1, 4, {"frutta.kps", "colori.kpg"}},
        {1, 8, {"frutta.kps"}},
        {1, 16, {"frutta.kps"}},
        {1, 18, {}},
    };
    // Kind is clicked before tile count, so each expected list is the one after both changes. The
    // profile fields are checked right away because the clicks update the in-memory profile at
    // once.
    for (const Case& c : cases) {
        test::click(m.ctl("Option1", c.kind));
        test::click(m.ctl("Option2", c.tiles));
        EXPECT_EQ(profilo().TipoMemory, c.kind);
        EXPECT_EQ(profilo().NumeroTessere, c.tiles);
        EXPECT_EQ(listEntries(list), c.expected) << "kind " << c.kind << ", " << c.tiles << " tiles";
    }
    // The last case used kind 1, whose sets are read from the PI folder. Kinds 0 and 2 read the II
    // folder.
    EXPECT_EQ(m.CartellaMemory, CartellaDatiPI());
}

TEST_F(MenuWindows, KindChangeForgetsTheChosenSet)
{
    // Picking a set fills FileMemoryScelto. A kind change must empty it, and the colours must move
    // from the old kind's option to the new one's.
    writeSet(CartellaDatiII(), "forme.kgg", 6);
    writeProfile("_predefinito", 2, 4);
    CaricaProfilo();
    FormMenu& m = showMenu();
    test::click(m.ctl("List2"), 0);
    EXPECT_TRUE(partita().FileMemoryScelto.endsWith("forme.kgg"));
    test::click(m.ctl("Option1", 0));
    EXPECT_EQ(partita().FileMemoryScelto, "");
    EXPECT_TRUE(m.ctl("Option1", 0).backColor() == look::Red);
    EXPECT_TRUE(m.ctl("Option1", 2).backColor() == look::White);
}

TEST_F(MenuWindows, PickingASetLimitsTheTileCounts)
{
    // A set of 7 allows at most 14 tiles: 4, 6, 8 and 12 stay enabled, while 16 (8 needed), 18 and
    // 24 are disabled.
    writeSet(CartellaDatiII(), "sette.kgg", 7);
    writeProfile("_predefinito", 2, 12);
    CaricaProfilo();
    FormMenu& m = showMenu();
    ListBoxControl& list = m.control<ListBoxControl>("List2");
    ASSERT_EQ(listEntries(list), QStringList{"sette.kgg"});

    test::click(list, 0);
    for (int n : {4, 6, 8, 12})
        EXPECT_TRUE(m.ctl("Option2", n).enabled()) << n;
    for (int n : {16, 18, 24})
        EXPECT_FALSE(m.ctl("Option2", n).enabled()) << n;
    // 12 tiles still fit in 7, so the count and the picked set stay as they were.
    EXPECT_EQ(profilo().NumeroTessere, 12);
    EXPECT_EQ(list.listIndex(), 0) << "no lowering: the set stays picked";
    EXPECT_EQ(partita().FileMemoryScelto, CartellaDatiII() + "sette.kgg");

    // The file shrinks on disk after the listing: the count comes down step
    // by step, its option is selected, and its click refills the list.
    writeSet(CartellaDatiII(), "sette.kgg", 3);
    // Clears the selection so that the click below picks index 0 again.
    list.setListIndex(-1);
    test::click(list, 0);
    // The file now holds 3, enough for 6 tiles at most. The count of 12 is lowered past 8 to 6,
    // and 6 becomes the selected, red option.
    EXPECT_EQ(profilo().NumeroTessere, 6);
    EXPECT_TRUE(selected(m, "Option2", 6));
    EXPECT_TRUE(m.ctl("Option2", 6).backColor() == look::Red);
    for (int n : {8, 12, 16, 18, 24})
        EXPECT_FALSE(m.ctl("Option2", n).enabled()) << n;
    // Refilling the list after lowering leaves nothing selected. The set is still listed because 6
    // tiles need only 3.
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(listEntries(list), QStringList{"sette.kgg"});
}

TEST_F(MenuWindows, UpperCaseListStillFindsTheFile)
{
    writeSet(CartellaDatiII(), "Forme.kgg", 6);
    // The fourth argument true makes this profile show list entries and captions in upper case, as
    // the checks below show.
    writeProfile("_predefinito", 2, 4, true);
    CaricaProfilo();
    FormMenu& m = showMenu();
    ASSERT_EQ(listEntries(m.control<ListBoxControl>("List2")), QStringList{"FORME.KGG"});
    test::click(m.ctl("List2"), 0);
    // The list shows FORME.KGG while the file on disk is Forme.kgg. The path kept must still name
    // an existing file.
    EXPECT_TRUE(FileEsiste(partita().FileMemoryScelto));
    EXPECT_EQ(m.ctl("LabelGioca").caption(), "GIOCA");
    EXPECT_EQ(m.ctl("Frame2").caption(), "TESSERE");
}

// ---- game start -------------------------------------------------------------------

TEST_F(MenuWindows, GiocaAsksTheNamesThenOpensTheBoardOfTheSet)
{
    writeSet(CartellaDatiII(), "forme.kgg", 6);
    writeProfile("_predefinito", 2, 4);
    CaricaProfilo();
    FormMenu& m = showMenu();
    // Option3 index 1 means two players, so the names dialog asks for two names.
    test::click(m.ctl("Option3", 1));
    ASSERT_EQ(partita().NumeroGiocatori, 2);

    // Nothing picked: the first listed set is taken.
    test::whenModal(FormNomi::get(), [] {
        FormNomi& n = FormNomi::get();
        n.control<TextBoxControl>("Text1", 0).setText("Anna");
        n.control<TextBoxControl>("Text1", 1).setText("Bea");
        test::click(n.ctl("Command1"));
    });
    // Command1 index 0 is Gioca. The names script registered above answers the dialog during this
    // click.
    test::click(m.ctl("Command1", 0));
    EXPECT_EQ(partita().NomiGiocatori[0], "Anna");
    EXPECT_EQ(partita().NomiGiocatori[1], "Bea");
    // No set was clicked, so Gioca takes the first entry of the list.
    EXPECT_EQ(partita().FileMemoryScelto, CartellaDatiII() + "forme.kgg");
    // The board is opened when this build has it; otherwise the menu stays.
    // The names dialog clears CambioUtenteAbilitato; a board's activation
    // sets it again.
    if (Form* board = Forms::byName("FormmemGG")) {
        EXPECT_TRUE(board->isLoaded());
        EXPECT_FALSE(m.isLoaded());
        EXPECT_TRUE(partita().CambioUtenteAbilitato);
    } else {
        EXPECT_TRUE(m.isLoaded());
        EXPECT_FALSE(partita().CambioUtenteAbilitato);
    }
}

TEST_F(MenuWindows, GiocaWithNothingToPlayStaysInTheMenu)
{
    // No set files at all: after the names dialog, Gioca has nothing to open.
    writeProfile("_predefinito", 2, 4);
    CaricaProfilo();
    FormMenu& m = showMenu();
    test::whenModal(FormNomi::get(), [] { test::click(FormNomi::get().ctl("Command1")); });
    test::click(m.ctl("Command1", 0));
    EXPECT_TRUE(m.isLoaded());
    EXPECT_FALSE(FormNomi::get().isLoaded());
    // The names dialog is gone and the pointer is released even though no board opened.
    EXPECT_FALSE(PointerConfinement::current().has_value());

    // A picked set removed from disk: still nothing, and no message.
    writeSet(CartellaDatiII(), "forme.kgg", 6);
    // Clicking a tile count refills the list, so the new file appears before it is picked.
    test::click(m.ctl("Option2", 4));
    test::click(m.ctl("List2"), 0);
    QFile::remove(CartellaDatiII() + "forme.kgg");
    // Any message box asked for from here on is recorded. None must be asked for when the picked
    // file has vanished.
    ScriptedMessageBoxes boxes;
    test::whenModal(FormNomi::get(), [] { test::click(FormNomi::get().ctl("Command1")); });
    test::click(m.ctl("Command1", 0));
    EXPECT_TRUE(m.isLoaded());
    EXPECT_TRUE(boxes.requests().empty());
}

// ---- players ----------------------------------------------------------------------

namespace {

// Two players, anna (kind 1, 6 tiles) the current one, and the menu shown.
FormMenu& showMenuForTwoPlayers()
{
    MenuWindows::writeProfile("anna", 1, 6);
    MenuWindows::writeProfile("bruno", 0, 4);
    // Anna is made the current player before her profile is loaded, so the menu starts with kind 1
    // and 6 tiles.
    SelezionaGiocatore("anna");
    CaricaProfilo();
    return MenuWindows::showMenu();
}

} // namespace

TEST_F(MenuWindows, LayoutPassSelectsTheCurrentChoices)
{
    writeProfile("anna", 1, 16);
    // The profile is still found and loaded: the choices below are anna's kind 1 and 16 tiles.
    SelezionaGiocatore("ANNA"); // another case than the file's
    CaricaProfilo();
    // Three players selects Option3 at index 2.
    partita().NumeroGiocatori = 3;
    FormMenu& m = showMenu();

    EXPECT_TRUE(selected(m, "Option1", 1));
    EXPECT_TRUE(selected(m, "Option2", 16));
    EXPECT_TRUE(selected(m, "Option3", 2));
    EXPECT_TRUE(m.ctl("Option1", 1).backColor() == look::Red);
    EXPECT_TRUE(m.ctl("Option2", 16).backColor() == look::Red);
    EXPECT_TRUE(m.ctl("Option3", 2).backColor() == look::Red);
    EXPECT_TRUE(m.ctl("Option1", 0).backColor() == look::White);
    EXPECT_EQ(m.control<ComboControl>("Combo1").listIndex(), 0);
    EXPECT_FALSE(m.ctl("Combo1").visible()) << "one player only: no list";
    // The pass run by showMenu has finished, so no further pass is pending.
    EXPECT_FALSE(m.ctl("Timer1").enabled());
    EXPECT_TRUE(partita().CambioUtenteAbilitato);
    // The fitted sizes are shared by the two buttons and by all options.
    EXPECT_EQ(m.ctl("LabelGioca").fontSize(), m.ctl("LabelEsci").fontSize());
    EXPECT_GE(m.ctl("LabelGioca").fontSize(), 12);
    EXPECT_EQ(m.ctl("Option1", 0).fontSize(), m.ctl("Option2", 24).fontSize());
    EXPECT_EQ(m.ctl("Option1", 0).fontSize(), m.ctl("Option3", 0).fontSize());
    EXPECT_EQ(m.ctl("Frame1").fontSize(), m.ctl("Frame3").fontSize());
    EXPECT_GE(m.ctl("Frame1").fontSize(), 14);
}

TEST_F(MenuWindows, PlayerSwitchSavesTheOldProfileBeforeLoadingTheNew)
{
    FormMenu& m = showMenuForTwoPlayers();
    ComboControl& combo = m.control<ComboControl>("Combo1");
    ASSERT_EQ(combo.listCount(), 2);
    EXPECT_TRUE(combo.visible());
    EXPECT_GE(combo.fontSize(), 14);
    EXPECT_EQ(combo.list(combo.listIndex()), "anna");

    test::click(m.ctl("Option1", 2)); // in memory only
    EXPECT_EQ(profileLines("anna").value(2).trimmed(), "1");

    // Switching player writes the old player's profile to disk before the new one is loaded. After
    // the switch, anna's file holds kind 2 and bruno's kind 0 and 4 tiles are selected.
    test::click(combo, 1);
    EXPECT_EQ(profileLines("anna").value(2).trimmed(), "2") << "anna's choice saved on leaving";
    EXPECT_EQ(profilo().NomeUtente, "bruno");
    EXPECT_EQ(partita().NomiGiocatori[0], "bruno");
    EXPECT_EQ(profilo().TipoMemory, 0);
    EXPECT_EQ(profilo().NumeroTessere, 4);
    EXPECT_TRUE(selected(m, "Option1", 0));
    EXPECT_TRUE(m.ctl("Timer1").enabled()) << "a new pass is asked for";
    // The pending pass selects bruno in the list. His profile file has the 21 lines that a saved
    // profile has.
    runPass(m);
    EXPECT_EQ(combo.list(combo.listIndex()), "bruno");
    EXPECT_EQ(profileLines("bruno").size(), 21);
}

TEST_F(MenuWindows, PlayerListDoesNothingAfterTheNamesDialog)
{
    FormMenu& m = showMenuForTwoPlayers();
    // The names dialog leaves this flag false. While it is false, a click in the player list
    // changes nothing.
    partita().CambioUtenteAbilitato = false;
    test::click(m.ctl("Combo1"), 1);
    EXPECT_EQ(profilo().NomeUtente, "anna");
    EXPECT_EQ(profilo().TipoMemory, 1);
}

TEST_F(MenuWindows, OddProfileNamesAndMissingFoldersDoNotStopTheMenu)
{
    // A name with a backslash is stored as a profile file. Removing the II folder leaves kinds 0
    // and 2 without any sets.
    writeProfile("a\\b", 1, 6); // a valid name here, not a valid player
    writeProfile("anna", 1, 6);
    QDir(CartellaDatiII()).removeRecursively();
    SelezionaGiocatore("anna");
    CaricaProfilo();
    FormMenu& m = showMenu();
    EXPECT_EQ(m.control<ComboControl>("Combo1").listCount(), 2);
    test::click(m.ctl("Option1", 2));
    EXPECT_EQ(m.control<ListBoxControl>("List2").listCount(), 0);
    // The list's order between the two names is not assumed: the odd one is found by its text.
    const int odd = m.control<ComboControl>("Combo1").list(0) == "a\\b" ? 0 : 1;
    test::click(m.ctl("Combo1"), odd);
    EXPECT_TRUE(m.isLoaded());
    // Choosing the odd profile must leave the menu loaded and let the pass finish, which turns
    // Timer1 off.
    runPass(m);
    EXPECT_FALSE(m.ctl("Timer1").enabled());
}

// ---- languages -------------------------------------------------------------------

TEST_F(MenuWindows, LanguageMenuListsTicksAndSwitches)
{
    // An English language file with its Strings section and FormMenu captions. It sits beside the
    // fixture's Italiano file, giving two menu entries.
    writeLanguage("English", "[Strings]\n0004=\"No\"\n0005=\"Yes\"\n[FormMenu]\nLabelGioca.Caption=\"Play\"\n"
                             "LabelEsci.Caption=\"Exit\"\nFrame2.Caption=\"Tiles\"\n");
    FormMenu& m = showMenu();
    // One language entry per language file, English before Italiano. Only the current language is
    // ticked.
    const std::vector<MenuControl*> items = ControlArray<MenuControl>(m, "mnuLanguage").all();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->caption(), "English");
    EXPECT_EQ(items[1]->caption(), "Italiano");
    EXPECT_FALSE(items[0]->checked());
    EXPECT_TRUE(items[1]->checked());
    EXPECT_EQ(m.ctl("LabelGioca").caption(), "Gioca");

    // Choosing a language applies its captions at once and stores the choice under
    // Language/CurrentLanguage. It also asks for a new pass.
    test::click(*items[0]);
    EXPECT_EQ(LinguaCorrente(), "English");
    EXPECT_EQ(m.ctl("LabelGioca").caption(), "Play");
    EXPECT_EQ(m.ctl("Frame2").caption(), "Tiles");
    EXPECT_TRUE(items[0]->checked());
    EXPECT_FALSE(items[1]->checked());
    EXPECT_EQ(LeggiIni(FileImpostazioneLingua(), "Language", "CurrentLanguage"), "English");
    EXPECT_TRUE(m.ctl("Timer1").enabled());

    // The choice holds at the next load.
    m.unload();
    // Clearing the current language makes the next showing read the stored choice.
    LinguaCorrente().clear();
    FormMenu& again = showMenu();
    EXPECT_TRUE(again.control<MenuControl>("mnuLanguage", 0).checked());
    EXPECT_EQ(again.ctl("LabelEsci").caption(), "Exit");
}

TEST_F(MenuWindows, StoredLanguageInAnotherCaseTicksNothing)
{
    // The stored name differs from the Italiano entry only in case, and no entry gets ticked: the
    // match is case-sensitive.
    setStoredLanguage("italiano");
    FormMenu& m = showMenu();
    for (MenuControl* item : ControlArray<MenuControl>(m, "mnuLanguage").all())
        EXPECT_FALSE(item->checked()) << item->caption().toStdString();
}

TEST_F(MenuWindows, NoLanguageFileIsReportedAndTheMenuWorks)
{
    // With the only language file removed, showing the menu asks for exactly one message box. The
    // language entry keeps its design caption, and the labels keep their built-in Italian text.
    QFile::remove(env_->program() + "Italiano.lng");
    ScriptedMessageBoxes boxes;
    FormMenu& m = showMenu();
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].prompt, QStringLiteral("Non è presente alcun file di linguaggio!"));
    EXPECT_EQ(m.ctl("mnuLanguage", 0).caption(), "mnuLanguage 0");
    EXPECT_EQ(m.ctl("LabelGioca").caption(), "Gioca");
}

// ---- menu bar ----------------------------------------------------------------------

TEST_F(MenuWindows, DocumentationOpensTheGuideAndTheMenuStays)
{
    // Records the documents asked to be opened, so the guide's path can be checked and nothing is
    // opened.
    RecordingDocuments docs;
    FormMenu& m = showMenu();
    test::click(m.ctl("mnuDocumentazione"));
    ASSERT_EQ(docs.opened().size(), 1);
    EXPECT_TRUE(docs.opened()[0].endsWith("/brivale.pdf"));
    EXPECT_TRUE(m.isLoaded());
}

TEST_F(MenuWindows, AboutReplacesTheMenu)
{
    FormMenu& m = showMenu();
    // About unloads the menu and loads FormInfo in its place.
    test::click(m.ctl("mnuAbout"));
    EXPECT_FALSE(m.isLoaded());
    ASSERT_NE(Forms::byName("FormInfo"), nullptr);
    EXPECT_TRUE(Forms::byName("FormInfo")->isLoaded());
}

// ---- exit confirmation -------------------------------------------------------------

TEST_F(MenuWindows, ExitConfirmationHoldsThePointerUntilNo)
{
    FormMenu& m = showMenu();
    Control& frame = m.ctl("FrameUscita");
    EXPECT_FALSE(frame.visible());
    // Command1 index 1 is Exit. It shows the confirmation frame, greys both choices, confines the
    // pointer to the frame and centres the frame vertically. For a window 600 high and a frame 201
    // high, top is (long long)(399.5) / 2 = 399 / 2 = 199.
    test::click(m.ctl("Command1", 1));
    EXPECT_TRUE(frame.visible());
    EXPECT_EQ(m.ctl("LabelSi").caption(), "Sì");
    EXPECT_EQ(m.ctl("LabelNo").caption(), "No");
    EXPECT_EQ(m.ctl("LabelSi").fontSize(), m.ctl("LabelNo").fontSize());
    EXPECT_TRUE(m.ctl("CommandSi").backColor() == look::Grey);
    EXPECT_TRUE(m.ctl("PictureSi").backColor() == look::Grey);
    EXPECT_EQ(frame.top(), (long long)(m.height() - frame.height() + 0.5) / 2);
    ASSERT_TRUE(PointerConfinement::current().has_value());
    EXPECT_EQ(*PointerConfinement::current(), PointerConfinement::screenRectOf(frame.widget()));

    // No hides the frame, releases the pointer and ends nothing.
    test::click(m.ctl("CommandNo"));
    EXPECT_FALSE(frame.visible());
    EXPECT_FALSE(PointerConfinement::current().has_value());
    EXPECT_EQ(ended(), 0);
    EXPECT_TRUE(m.isLoaded());

    // A click on the face of a choice acts as the choice.
    test::click(m.ctl("LabelEsci"));
    EXPECT_TRUE(frame.visible());
    // The image of No acts as No, just as the label of Exit acted as Exit.
    test::click(m.ctl("ImageNo"));
    EXPECT_FALSE(frame.visible());
}

// From the keyboard: the focus starts on "Sì"; Tab, Shift+Tab and the arrow
// keys go round "No" and "Sì" and never reach the menu's options and
// buttons; Escape answers no; Enter answers the focused choice.
TEST_F(MenuWindows, ExitConfirmationKeysStayInsideAndEscapeAnswersNo)
{
    FormMenu& m = showMenu();
    Control& frame = m.ctl("FrameUscita");
    test::click(m.ctl("Command1", 1));
    // The frame gives the first focus to Sì.
    ASSERT_TRUE(m.ctl("CommandSi").hasFocus());
    struct Passo {
        int key;
        Qt::KeyboardModifiers mods;
        const char* focus;
    };
    // With two choices, every Tab, Shift+Tab or arrow key moves the focus to the other one, so the
    // expected focus alternates.
    const Passo passi[] = {
        {Qt::Key_Tab, Qt::NoModifier, "CommandNo"},   {Qt::Key_Tab, Qt::NoModifier, "CommandSi"},
        {Qt::Key_Tab, Qt::NoModifier, "CommandNo"},   {Qt::Key_Backtab, Qt::ShiftModifier, "CommandSi"},
        {Qt::Key_Left, Qt::NoModifier, "CommandNo"},  {Qt::Key_Left, Qt::NoModifier, "CommandSi"},
        {Qt::Key_Up, Qt::NoModifier, "CommandNo"},    {Qt::Key_Down, Qt::NoModifier, "CommandSi"},
        {Qt::Key_Right, Qt::NoModifier, "CommandNo"},
    };
    for (const Passo& p : passi) {
        test::pressKey(m, p.key, QString(), p.mods);
        EXPECT_TRUE(m.ctl(p.focus).hasFocus()) << "key " << p.key;
    }
    // The menu's choices did not change under the keys.
    EXPECT_EQ(m.control<OptionControl>("Option1", profilo().TipoMemory).value(), 1);
    test::pressKey(m, Qt::Key_Escape);
    EXPECT_FALSE(frame.visible());
    EXPECT_FALSE(PointerConfinement::current().has_value());
    EXPECT_EQ(ended(), 0);

    // Opened again: Tab to "No" and Enter answers no; then Enter on "Sì" ends.
    test::click(m.ctl("Command1", 1));
    // Tab moves the focus to No, so Enter answers no. In the second opening below, the focus stays
    // on Sì and Enter ends the program.
    test::pressKey(m, Qt::Key_Tab);
    test::pressKey(m, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(frame.visible());
    EXPECT_EQ(ended(), 0);
    test::click(m.ctl("Command1", 1));
    test::pressKey(m, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(ended(), 1);
}

TEST_F(MenuWindows, ExitYesSavesTheProfileAndEnds)
{
    writeProfile("anna", 1, 6);
    SelezionaGiocatore("anna");
    CaricaProfilo();
    // Upper-case mode, so the Sì caption shows as SÌ.
    profilo().MaiuscoloPrimaParola = true;
    FormMenu& m = showMenu();
    test::click(m.ctl("Option2", 8));
    test::click(m.ctl("Command1", 1));
    EXPECT_EQ(m.ctl("LabelSi").caption(), "SÌ");
    test::click(m.ctl("CommandSi"));
    EXPECT_EQ(ended(), 1);
    EXPECT_FALSE(PointerConfinement::current().has_value());
    const QStringList lines = profileLines("anna");
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[3].trimmed(), "8");
    EXPECT_EQ(lines[18], "True");
}

TEST_F(MenuWindows, UnloadingTheMenuReleasesThePointer)
{
    FormMenu& m = showMenu();
    test::click(m.ctl("Command1", 1));
    ASSERT_TRUE(PointerConfinement::current().has_value());
    // Unloading while the exit frame is open must still release the pointer.
    m.unload();
    EXPECT_FALSE(PointerConfinement::current().has_value());
}

// ---- hover look ---------------------------------------------------------------------

TEST_F(MenuWindows, HoverColours)
{
    writeProfile("_predefinito", 2, 8);
    CaricaProfilo();
    FormMenu& m = showMenu();

    // The hovered option turns orange. Once the pointer leaves, the selected option goes back to
    // red and the others go back to white.
    test::mouseMove(m.ctl("Option2", 8), 10, 10); // the selected one
    EXPECT_TRUE(m.ctl("Option2", 8).backColor() == look::Orange);
    test::mouseMove(m.ctl("Option2", 12), 10, 10);
    EXPECT_TRUE(m.ctl("Option2", 12).backColor() == look::Orange);
    EXPECT_TRUE(m.ctl("Option2", 8).backColor() == look::Red);
    test::mouseMove(m.ctl("Frame2"), 10, 10);
    EXPECT_TRUE(m.ctl("Option2", 12).backColor() == look::White);
    EXPECT_TRUE(m.ctl("Option2", 8).backColor() == look::Red);

    // Hovering a button's label lights the button and its picture red. Moving to another button
    // turns the first button's parts grey and lights the new button's picture.
    test::mouseMove(m.ctl("LabelGioca"), 10, 10);
    EXPECT_TRUE(m.ctl("Command1", 0).backColor() == look::Red);
    EXPECT_TRUE(m.ctl("PictureGioca").backColor() == look::Red);
    test::mouseMove(m.ctl("Command1", 1), 10, 10);
    EXPECT_TRUE(m.ctl("Command1", 0).backColor() == look::Grey);
    EXPECT_TRUE(m.ctl("PictureGioca").backColor() == look::Grey);
    EXPECT_TRUE(m.ctl("PictureEsci").backColor() == look::Red);

    test::click(m.ctl("Command1", 1));
    // The exit frame's choices follow the same rule, and moving onto the frame itself greys both
    // choices.
    test::mouseMove(m.ctl("LabelNo"), 10, 10);
    EXPECT_TRUE(m.ctl("CommandNo").backColor() == look::Red);
    EXPECT_TRUE(m.ctl("PictureNo").backColor() == look::Red);
    test::mouseMove(m.ctl("CommandSi"), 10, 10);
    EXPECT_TRUE(m.ctl("CommandNo").backColor() == look::Grey);
    EXPECT_TRUE(m.ctl("PictureSi").backColor() == look::Red);
    test::mouseMove(m.ctl("FrameUscita"), 10, 10);
    EXPECT_TRUE(m.ctl("CommandSi").backColor() == look::Grey);
    EXPECT_TRUE(m.ctl("PictureSi").backColor() == look::Grey);
}

// ---- shipped language files ---------------------------------------------------------

TEST_F(MenuWindows, ShippedLanguagesTranslateTheMenuWindows)
{
    // Replaces the fixture's language files with the copies from the test assets folder, so the
    // real captions are checked.
    for (const QString& lng : {QStringLiteral("Italiano.lng"), QStringLiteral("English.lng")}) {
        QFile::remove(env_->program() + lng);
        ASSERT_TRUE(QFile::copy(test::assetsFolder() + "/" + lng, env_->program() + lng)) << lng.toStdString();
    }
    FormMenu& m = showMenu();
    ASSERT_EQ(m.members("mnuLanguage").size(), 2u);
    EXPECT_EQ(m.ctl("LabelGioca").caption(), "Gioca");
    EXPECT_EQ(m.ctl("mnuCrea").caption(), "Crea Memory");

    // Index 0 is English, since the entries are listed English before Italiano.
    test::click(m.ctl("mnuLanguage", 0)); // English
    EXPECT_EQ(m.ctl("LabelGioca").caption(), "Play");
    EXPECT_EQ(m.ctl("Frame3").caption(), "Players");
    EXPECT_EQ(m.ctl("mnuConfigurazioni").caption(), "Settings");
    test::click(m.ctl("Command1", 1));
    EXPECT_EQ(m.ctl("LabelSi").caption(), "Yes");
    test::click(m.ctl("CommandNo"));

    // Switching back restores the Italian captions, including the exit frame's Sì.
    test::click(m.ctl("mnuLanguage", 1)); // back to Italian
    EXPECT_EQ(m.ctl("LabelGioca").caption(), "Gioca");
    test::click(m.ctl("Command1", 1));
    EXPECT_EQ(m.ctl("LabelSi").caption(), "Sì");
}
