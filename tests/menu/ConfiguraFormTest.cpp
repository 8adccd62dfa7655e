// The settings window driven as a user would: pages, players, colours and
// fonts through scripted dialogs, input modes, and the profile files that
// result.
#include "menu/FormConfigura.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/BarControls.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/RangeControls.h"
#include "platform/forms/Units.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "services/Cartelle.h"
#include "services/Lingua.h"
#include "services/ProfiloUtente.h"
#include "support/HandlerErrors.h"
#include "support/ScriptedDialogs.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv;

namespace {

// Each test starts with no language, a fixed 1024×768 screen, the C locale, a reset profile and
// the default player, inside a temporary environment. TearDown unloads every form and restores
// what SetUp overrode, so no loaded window or profile carries into the next test.
class ConfiguraWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        LinguaCorrente().clear(); // no language: the design texts
        // The player folder must exist before any profile is written into it or listed from it.
        ASSERT_TRUE(QDir().mkpath(CartellaUtenti()));
        // A fixed screen size makes the full-screen size checks in twips repeatable on any
        // machine.
        setScreenSizeOverride(QSize(1024, 768));
        // The C locale gives '.' as the decimal separator, which the speed captions below expect
        // (1.25, not 1,25).
        QLocale::setDefault(QLocale::c());
        resetProfilo();
        // Every test begins as the default player, whose profile file is _predefinito.ini in the
        // player folder.
        SelezionaGiocatore(QStringLiteral("_predefinito"));
    }

    void TearDown() override
    {
        // Unloads whatever a test left loaded before restoring screen, locale, language and
        // profile.
        Forms::unloadAll();
        setScreenSizeOverride(QSize());
        QLocale::setDefault(QLocale::system());
        LinguaCorrente().clear();
        resetProfilo();
    }

    // Appends the name with no separator, the same way the tests below build the expected
    // FileUtente, so CartellaUtenti must end with one.
    static QString fileOf(const QString& fileName) { return CartellaUtenti() + fileName; }

    // A profile file with the defaults, changed by `edit`.
    template <class Edit> static void writeProfile(const QString& fileName, Edit edit)
    {
        // Starts from ProfiloUtente's defaults, so only the fields `edit` sets differ from a fresh
        // profile. The file is written as ANSI text with CRLF line ends.
        ProfiloUtente p;
        edit(p);
        ASSERT_TRUE(writeAnsiFileAtomic(fileOf(fileName), joinCrLf(RigheProfilo(p))));
    }

    static ProfiloUtente readProfile(const QString& fileName)
    {
        QString text;
        ProfiloUtente p;
        // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns
        // a value. On failure the default-built profile is returned and the caller's checks report
        // the rest. Reads at most 1 << 20 bytes.
        EXPECT_TRUE(readAnsiFile(fileOf(fileName), text, 1 << 20)) << fileName.toStdString();
        EXPECT_TRUE(LeggiRigheProfilo(splitLines(text), p)) << fileName.toStdString();
        return p;
    }

    FormConfigura& open()
    {
        // Showing the window makes it load its controls from the profile in force.
        FormConfigura& f = FormConfigura::get();
        f.show();
        return f;
    }

    // Tabs are numbered from 1: tab 1 shows FrameUtente (players), tab 2 FrameParole (words), tab
    // 3 FramePunt (input).
    static void showTab(FormConfigura& f, int tab) { f.control<TabStripControl>("TabStrip1").setSelectedTab(tab); }

    // Declared before boxes_, so it is built first and destroyed last.
    test::TempEnvironment env_;
    ScriptedMessageBoxes boxes_; // answers whatever the menu tells when "&Esci" shows it
};

// ---- the window and its pages ---------------------------------------------

TEST_F(ConfiguraWindow, OpensFullScreenOnThePlayersPageWithTheDesignChoices)
{
    SelezionaGiocatore(QStringLiteral("MARCO"));
    // Set before open(), so the check on Option4(2) proves that showing the window reads the mode
    // from the profile.
    profilo().ModalitaInput = 2;
    FormConfigura& f = open();

    // Full screen in twips: the window sits at 0,0 and takes the size of the overridden 1024×768
    // screen.
    EXPECT_DOUBLE_EQ(f.left(), 0);
    EXPECT_DOUBLE_EQ(f.top(), 0);
    EXPECT_DOUBLE_EQ(f.width(), screenWidthTwips());
    EXPECT_DOUBLE_EQ(f.height(), screenHeightTwips());
    EXPECT_EQ(f.control<TabStripControl>("TabStrip1").selectedTab(), 1);
    EXPECT_TRUE(f.ctl("FrameUtente").visible());
    EXPECT_FALSE(f.ctl("FrameParole").visible());
    EXPECT_FALSE(f.ctl("FramePunt").visible());
    // OptionUtente(0) keeps the current player. Neither the player list nor the new-name box shows
    // until another option is picked.
    EXPECT_EQ(f.control<OptionControl>("OptionUtente", 0).value(), 1);
    EXPECT_FALSE(f.ctl("ListModificaUtente").visible());
    EXPECT_FALSE(f.ctl("TextNuovoUtente").visible());
    EXPECT_EQ(f.ctl("Label4").caption(), QStringLiteral("MARCO"));
    EXPECT_EQ(f.control<OptionControl>("Option4", 2).value(), 1);
}

TEST_F(ConfiguraWindow, EsciSavesUnloadsAndShowsTheMenu)
{
    // Some builds do not register FormMenu, and then the return path has nothing to check.
    Form* menu = Forms::byName(QStringLiteral("FormMenu"));
    if (!menu)
        GTEST_SKIP() << "no main menu in this build";
    FormConfigura& f = open();
    showTab(f, 2);
    // Sounds are on by default, so clicking turns them off. The saved false is then proof that
    // Esci wrote the file.
    test::click(f.ctl("CheckSuoni"));
    test::click(f.ctl("mnuEsci"));
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(menu->isShown());
    EXPECT_EQ(Form::activeForm(), menu);
    EXPECT_FALSE(readProfile(QStringLiteral("_predefinito.ini")).SuoniAttivi);
}

TEST_F(ConfiguraWindow, EachTabShowsItsPageOnly)
{
    FormConfigura& f = open();
    const char* pages[] = {"FrameUtente", "FrameParole", "FramePunt"};
    // Visits the tabs out of order and returns to tab 3, so each switch must also hide the page
    // left behind. The page at index i belongs to tab i + 1.
    for (int tab : {2, 3, 1, 3}) {
        showTab(f, tab);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.ctl(QLatin1String(pages[i])).visible(), i + 1 == tab) << "tab " << tab << " page " << pages[i];
    }
}

// ---- players ---------------------------------------------------------------

TEST_F(ConfiguraWindow, DefaultPlayerOptionSavesThePlayerLeftAndLoadsTheDefault)
{
    // The default player's file differs from MARCO's in font and mode, so a switch to it shows in
    // the profile and in the controls.
    writeProfile(QStringLiteral("_predefinito.ini"), [](ProfiloUtente& p) {
        p.FontPrimaParola = QStringLiteral("Verdana");
        p.ModalitaInput = 3;
    });
    SelezionaGiocatore(QStringLiteral("MARCO"));
    profilo().SuoniAttivi = false;
    FormConfigura& f = open();

    // Option 1 saves MARCO (sounds off) to MARCO.ini. Option 0 then loads _predefinito.ini and
    // refreshes the window from it.
    test::click(f.ctl("OptionUtente", 1));
    test::click(f.ctl("OptionUtente", 0));

    EXPECT_FALSE(readProfile(QStringLiteral("MARCO.ini")).SuoniAttivi);
    EXPECT_EQ(profilo().NomeUtente, QStringLiteral("_predefinito"));
    EXPECT_EQ(profilo().FontPrimaParola, QStringLiteral("Verdana"));
    // True because the loaded file holds the default, not MARCO's setting left in memory.
    EXPECT_TRUE(profilo().SuoniAttivi);
    EXPECT_EQ(f.ctl("Label4").caption(), QStringLiteral("_predefinito"));
    EXPECT_EQ(f.control<OptionControl>("Option4", 3).value(), 1);
    EXPECT_EQ(f.ctl("LabelFontSelezionato1").fontName(), QStringLiteral("Verdana"));
    EXPECT_FALSE(f.ctl("ListModificaUtente").visible());
    EXPECT_FALSE(f.ctl("TextNuovoUtente").visible());
}

TEST_F(ConfiguraWindow, ExistingPlayersAreListedInUpperCaseAndPickingOneSwitchesToIt)
{
    // Mixed-case file names: the list shows upper-case names, sorted, without the default player.
    // Picking LUCA must still find luca.ini.
    writeProfile(QStringLiteral("_predefinito.ini"), [](ProfiloUtente&) {});
    writeProfile(QStringLiteral("luca.ini"), [](ProfiloUtente& p) {
        p.ModalitaInput = 1;
        p.UsaRiquadro = true;
        p.SpessoreRiquadro = 12;
        p.SuoniAttivi = false;
    });
    // The .INI extension is matched whatever its case.
    writeProfile(QStringLiteral("Anna.INI"), [](ProfiloUtente&) {});
    FormConfigura& f = open();

    test::click(f.ctl("OptionUtente", 1));
    profilo().ColoreSfondo = 255; // changed after the option's save
    ListBoxControl& list = f.control<ListBoxControl>("ListModificaUtente");
    ASSERT_TRUE(list.visible());
    // Only two entries, because _predefinito.ini is left out.
    ASSERT_EQ(list.listCount(), 2);
    EXPECT_EQ(list.list(0), QStringLiteral("ANNA"));
    EXPECT_EQ(list.list(1), QStringLiteral("LUCA"));
    EXPECT_FALSE(f.ctl("TextNuovoUtente").visible());

    // Picking a player first saves the one in force, including the background set after option 1.
    // It then loads luca.ini and refreshes each control from it.
    test::click(list, 1);
    EXPECT_EQ(readProfile(QStringLiteral("_predefinito.ini")).ColoreSfondo, 255.0); // the player left
    EXPECT_EQ(profilo().NomeUtente, QStringLiteral("LUCA"));
    EXPECT_EQ(f.ctl("Label4").caption(), QStringLiteral("LUCA"));
    EXPECT_EQ(profilo().ModalitaInput, 1);
    EXPECT_EQ(f.control<OptionControl>("Option4", 1).value(), 1);
    EXPECT_EQ(f.control<CheckControl>("CheckRiquadro").value(), 1);
    EXPECT_EQ(f.control<ScrollControl>("HScrollRiquadro").value(), 12);
    // Visible because mode 1 with the frame on shows the width bar (see the input-mode table
    // below).
    EXPECT_TRUE(f.ctl("HScrollRiquadro").visible());
    EXPECT_EQ(f.control<CheckControl>("CheckSuoni").value(), 0);

    // A change reaches the same file at "&Esci", whatever the case of its name.
    showTab(f, 2);
    test::click(f.ctl("CheckSuoni"));
    test::click(f.ctl("mnuEsci"));
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(readProfile(QStringLiteral("luca.ini")).SuoniAttivi);
    // Still three files: Esci wrote to the existing luca.ini, not to a new LUCA.ini, which a
    // case-sensitive file system would keep apart.
    EXPECT_EQ(QDir(CartellaUtenti()).entryList(QDir::Files).size(), 3);
}

TEST_F(ConfiguraWindow, WithOnlyTheDefaultPlayerTheListIsEmpty)
{
    writeProfile(QStringLiteral("_predefinito.ini"), [](ProfiloUtente&) {});
    FormConfigura& f = open();
    test::click(f.ctl("OptionUtente", 1));
    EXPECT_EQ(f.control<ListBoxControl>("ListModificaUtente").listCount(), 0);
    EXPECT_EQ(profilo().NomeUtente, QStringLiteral("_predefinito"));
}

TEST_F(ConfiguraWindow, ANewPlayerTakesTheTypedNameAndIsSavedAtEsci)
{
    // Set before the new player exists. Its arrival in Luca.ini shows that a new player starts
    // from the profile in force, not from the defaults.
    profilo().ColoreTessere = 1234;
    FormConfigura& f = open();
    test::click(f.ctl("OptionUtente", 2));
    TextBoxControl& box = f.control<TextBoxControl>("TextNuovoUtente");
    ASSERT_TRUE(box.visible());
    EXPECT_EQ(box.text(), QString());
    EXPECT_FALSE(f.ctl("ListModificaUtente").visible());
    // The design text was emptied: the empty name is refused, like every
    // name that cannot be a player's file, and the player stays.
    EXPECT_EQ(profilo().NomeUtente, QStringLiteral("_predefinito"));
    EXPECT_EQ(profilo().FileUtente, CartellaUtenti() + QStringLiteral("_predefinito.ini"));

    // Each change of the box renames the player at once. A name is taken only when it can be a
    // profile file name.
    test::typeText(box, QStringLiteral("Lu"));
    EXPECT_EQ(profilo().NomeUtente, QStringLiteral("Lu"));
    EXPECT_EQ(f.ctl("Label4").caption(), QStringLiteral("Lu"));
    // "Lu/" cannot be a file name: nobody new while the box shows it.
    test::typeText(box, QStringLiteral("/"));
    EXPECT_EQ(profilo().NomeUtente, QStringLiteral("_predefinito"));
    EXPECT_EQ(f.ctl("Label4").caption(), QStringLiteral("_predefinito"));
    // Backspace removes the '/', so the box reads "Lu" again before "ca" makes it "Luca".
    test::pressKey(box, Qt::Key_Backspace);
    test::typeText(box, QStringLiteral("ca"));
    EXPECT_EQ(profilo().NomeUtente, QStringLiteral("Luca"));
    EXPECT_EQ(profilo().FileUtente, CartellaUtenti() + QStringLiteral("Luca.ini"));
    EXPECT_FALSE(QFile::exists(fileOf(QStringLiteral("Luca.ini")))); // nothing written while typing

    test::click(f.ctl("mnuEsci"));
    // The colour set before the name was typed reaches the new file, and nothing else was written
    // before Esci.
    EXPECT_EQ(readProfile(QStringLiteral("Luca.ini")).ColoreTessere, 1234.0);
}

// The player in force when "Nuovo giocatore" was chosen stays the player
// while the box holds no name a profile file can take, whatever valid name
// the box held before: nobody is made of a name the box does not show.
TEST_F(ConfiguraWindow, ANameThatCannotBeAProfileFileMakesNobody)
{
    // lasciato is the player in force when "Nuovo giocatore" is picked, and nome is the invalid
    // text typed last.
    struct Caso {
        const char* lasciato;
        QString nome;
    };
    // The names cover the empty text, the dot names, path separators, a drive colon, a pipe and
    // 300 characters, which exceed the byte limit. For a non-default player they add the wildcard
    // '*'.
    const Caso casi[] = {
        {"_predefinito", QString()},
        {"_predefinito", QStringLiteral(".")},
        {"_predefinito", QStringLiteral("..")},
        {"_predefinito", QStringLiteral("../x")},
        {"_predefinito", QStringLiteral("a\\b")},
        {"_predefinito", QStringLiteral("a:b")},
        {"_predefinito", QStringLiteral("a|b")},
        {"_predefinito", QString(300, u'x')},
        {"MARA", QString()},
        {"MARA", QStringLiteral("a*b")},
    };
    for (const Caso& c : casi) {
        const QString lasciato = QString::fromLatin1(c.lasciato);
        const std::string caso = lasciato.toStdString() + " / " + c.nome.left(20).toStdString();
        // Each case starts from a folder holding only MARA.ini, so the final listing shows exactly
        // what that case wrote.
        QDir(CartellaUtenti()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(CartellaUtenti()));
        writeProfile(QStringLiteral("MARA.ini"), [](ProfiloUtente& p) { p.ColoreTessere = 77; });
        FormConfigura& f = open();
        // MARA.ini is the only non-default file, so MARA is entry 0. Selecting it makes her the
        // player in force before the new-name option.
        if (lasciato != u"_predefinito") {
            test::click(f.ctl("OptionUtente", 1));
            ListBoxControl& lista = f.control<ListBoxControl>("ListModificaUtente");
            ASSERT_EQ(lista.list(0), lasciato) << caso;
            lista.setListIndex(0);
        }
        test::click(f.ctl("OptionUtente", 2));
        TextBoxControl& box = f.control<TextBoxControl>("TextNuovoUtente");
        // A valid name first, so the check proves that the invalid text returns to the player in
        // force rather than keeping the last valid name.
        box.setText(QStringLiteral("ok"));
        ASSERT_EQ(profilo().NomeUtente, QStringLiteral("ok")) << caso;
        box.setText(c.nome);
        EXPECT_EQ(profilo().NomeUtente, lasciato) << caso;
        EXPECT_EQ(QFileInfo(profilo().FileUtente).fileName(), lasciato + QStringLiteral(".ini")) << caso;
        EXPECT_EQ(f.ctl("Label4").caption(), lasciato) << caso;
        profilo().SpessoreRiquadro = 9; // a change made after the name box, kept by the player in force
        test::click(f.ctl("mnuEsci"));
        // Hidden files are included, so a ".ini" written for the empty name would show. Sorting
        // puts 'M' (0x4D) before '_' (0x5F).
        QStringList profili = QDir(CartellaUtenti()).entryList(QDir::Files | QDir::Hidden);
        profili.sort();
        EXPECT_EQ(profili, (QStringList{QStringLiteral("MARA.ini"), QStringLiteral("_predefinito.ini")})) << caso;
        EXPECT_EQ(readProfile(lasciato + QStringLiteral(".ini")).SpessoreRiquadro, 9) << caso;
        EXPECT_EQ(QDir(CartellaRadice()).entryList(QDir::Files), QStringList{}) << caso; // nothing left the folder
        // Repeats TearDown's reset, since the loop opens the window again in the same test.
        Forms::unloadAll();
        resetProfilo();
        SelezionaGiocatore(QStringLiteral("_predefinito"));
    }
}

// The user's road: "A*B" typed, then Backspace until the box is empty.
TEST_F(ConfiguraWindow, AnEmptiedNameBoxMakesNobody)
{
    FormConfigura& f = open();
    test::click(f.ctl("OptionUtente", 2));
    TextBoxControl& box = f.control<TextBoxControl>("TextNuovoUtente");
    // "A" alone is valid and is briefly the player, then "A*" falls back to _predefinito.
    test::typeText(box, QStringLiteral("A*B"));
    EXPECT_EQ(f.ctl("Label4").caption(), QStringLiteral("_predefinito"));
    // Backspacing passes through "A*" (refused), "A" (valid again, so briefly the player) and the
    // empty text, which returns to _predefinito.
    for (int i = 0; i < 3; ++i)
        test::pressKey(box, Qt::Key_Backspace);
    ASSERT_EQ(box.text(), QString());
    EXPECT_EQ(f.ctl("Label4").caption(), QStringLiteral("_predefinito"));
    test::click(f.ctl("mnuEsci"));
    // "A" was the player only while typing. Nothing is written before Esci, and by then the box no
    // longer holds it.
    EXPECT_FALSE(QFile::exists(fileOf(QStringLiteral("A.ini"))));
    EXPECT_EQ(QDir(CartellaUtenti()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("_predefinito.ini")});
    EXPECT_EQ(profilo().NomeUtente, QStringLiteral("_predefinito"));
}

// ---- input page ------------------------------------------------------------

TEST_F(ConfiguraWindow, EachInputModeShowsItsControls)
{
    // Each row gives a mode, the state of the frame box, and which input-page controls should then
    // be visible. fillStyle belongs to the preview shape.
    struct Case {
        int mode;
        bool frame;
        bool restart, useFrame, width, speed, pointer;
        int fillStyle; // 0 filled, 1 frame only
    };
    const Case cases[] = {
        {0, true, false, false, false, false, true, 0}, {1, false, true, true, false, false, false, 0},
        {1, true, true, true, true, false, false, 1},   {2, false, true, true, false, true, false, 0},
        {2, true, true, true, true, true, false, 1},    {3, false, false, true, false, false, false, 0},
        {3, true, false, true, true, false, false, 1},
    };
    FormConfigura& f = open();
    showTab(f, 3);
    for (const Case& c : cases) {
        // The frame box is set before the mode click, so the refresh triggered by the mode reads
        // both values.
        f.control<CheckControl>("CheckRiquadro").setValue(c.frame ? 1 : 0);
        test::click(f.ctl("Option4", c.mode));
        EXPECT_EQ(profilo().ModalitaInput, c.mode);
        EXPECT_EQ(profilo().UsaRiquadro, c.frame);
        const auto where = ::testing::Message() << "mode " << c.mode << " frame " << c.frame;
        EXPECT_EQ(f.ctl("CheckRiparti").visible(), c.restart) << where;
        EXPECT_EQ(f.ctl("CheckRiquadro").visible(), c.useFrame) << where;
        EXPECT_EQ(f.ctl("HScrollRiquadro").visible(), c.width) << where;
        EXPECT_EQ(f.ctl("HScroll3").visible(), c.speed) << where;
        EXPECT_EQ(f.ctl("Label7").visible(), c.speed) << where;
        EXPECT_EQ(f.ctl("CheckDisabilitaMousePersonalizzato").visible(), c.pointer) << where;
        EXPECT_EQ(f.control<ShapeControl>("ShapeRiquadro").fillStyle(), c.fillStyle) << where;
        // The preview shape and its colour button stay visible in every mode.
        EXPECT_TRUE(f.control<ShapeControl>("ShapeRiquadro").visible()) << where;
        EXPECT_TRUE(f.ctl("CommandScansione").visible()) << where;
    }
}

TEST_F(ConfiguraWindow, UncheckingTheFrameInAScanningModeHidesTheWidthAndFillsThePreview)
{
    profilo().ModalitaInput = 1;
    profilo().UsaRiquadro = true;
    FormConfigura& f = open();
    showTab(f, 3);
    ASSERT_TRUE(f.ctl("HScrollRiquadro").visible());
    ASSERT_EQ(f.control<ShapeControl>("ShapeRiquadro").fillStyle(), 1);

    // The click turns UsaRiquadro off. The width bar hides and the preview goes from frame only
    // (1) to filled (0).
    test::click(f.ctl("CheckRiquadro"));
    EXPECT_FALSE(profilo().UsaRiquadro);
    EXPECT_FALSE(f.ctl("HScrollRiquadro").visible());
    EXPECT_EQ(f.control<ShapeControl>("ShapeRiquadro").fillStyle(), 0);
}

TEST_F(ConfiguraWindow, TheSpeedBarWritesTheSpeedAndItsText)
{
    profilo().ModalitaInput = 2;
    FormConfigura& f = open();
    // Speed counts quarter seconds, so the default 4 reads 4 × 0.25 = 1.00.
    EXPECT_EQ(f.ctl("Label7").caption(), QStringLiteral("Velocità scansione: 1.00 secondi"));
    // Each bar value times 0.25 s: 5 gives 1.25, 60 gives 15.00 and 23 gives 5.75. The value 4
    // brings the text back to the start.
    const std::pair<int, const char*> cases[] = {{5, "1.25"}, {60, "15.00"}, {4, "1.00"}, {23, "5.75"}};
    for (const auto& [value, seconds] : cases) {
        f.control<ScrollControl>("HScroll3").setValue(value);
        EXPECT_EQ(profilo().VelocitaScansione, value);
        EXPECT_EQ(f.ctl("Label7").caption(), QStringLiteral("Velocità scansione: %1 secondi").arg(QLatin1String(seconds)));
    }
}

TEST_F(ConfiguraWindow, TheFrameWidthBarSetsTheWidthOfTheHighlightPreview)
{
    profilo().ModalitaInput = 3;
    profilo().UsaRiquadro = true;
    FormConfigura& f = open();
    // The bar writes straight to the profile and to the preview's border width.
    f.control<ScrollControl>("HScrollRiquadro").setValue(20);
    EXPECT_EQ(profilo().SpessoreRiquadro, 20);
    EXPECT_EQ(f.control<ShapeControl>("ShapeRiquadro").borderWidth(), 20);
}

TEST_F(ConfiguraWindow, ValuesOutOfRangeShowTheNearestValidOne)
{
    // The saved default file holds out-of-range values, checked below after it is loaded.
    writeProfile(QStringLiteral("_predefinito.ini"), [](ProfiloUtente& p) {
        p.ModalitaInput = 2;
        p.VelocitaScansione = 500;
        p.SpessoreRiquadro = -4;
        p.UsaRiquadro = true;
    });
    SelezionaGiocatore(QStringLiteral("MARCO"));
    // The profile in memory is out of range as well: mode 9, speed 0, width 31.
    profilo().ModalitaInput = 9;
    profilo().VelocitaScansione = 0;
    profilo().SpessoreRiquadro = 31;
    FormConfigura& f = open();
    // 31 is shown as 30, the bar's top value, and the shown value is also written back to the
    // profile.
    EXPECT_EQ(f.control<ScrollControl>("HScrollRiquadro").value(), 30);
    EXPECT_EQ(f.control<ShapeControl>("ShapeRiquadro").borderWidth(), 30);
    EXPECT_EQ(profilo().SpessoreRiquadro, 30);
    // Mode 9 must be shown as one of the modes 0 to 3, with that option selected.
    const int mode = profilo().ModalitaInput;
    ASSERT_GE(mode, 0);
    ASSERT_LE(mode, 3);
    EXPECT_EQ(f.control<OptionControl>("Option4", mode).value(), 1);

    // A loaded profile: the same.
    test::click(f.ctl("OptionUtente", 1));
    test::click(f.ctl("OptionUtente", 0));
    EXPECT_EQ(f.control<OptionControl>("Option4", 2).value(), 1);
    EXPECT_EQ(f.control<ScrollControl>("HScroll3").value(), 60);
    EXPECT_EQ(f.ctl("Label7").caption(), QStringLiteral("Velocità scansione: 15.00 secondi"));
    EXPECT_EQ(f.control<ScrollControl>("HScrollRiquadro").value(), 3);
    EXPECT_EQ(profilo().VelocitaScansione, 60);
    EXPECT_EQ(profilo().SpessoreRiquadro, 3);
}

// ---- colours and fonts -------------------------------------------------------

TEST_F(ConfiguraWindow, ColourButtonsStoreTheChosenColourAndKeepTheOldOneWhenCancelled)
{
    // Each colour button with the tab it sits on and the double field it writes.
    struct Case {
        const char* button;
        int tab;
        double ProfiloUtente::*field;
    };
    const Case cases[] = {
        {"CommandSceltaColoreTessere", 2, &ProfiloUtente::ColoreTessere},
        {"Command1", 2, &ProfiloUtente::ColoreSfondo},
        {"CommandSceltaColoreFont1", 2, &ProfiloUtente::ColoreFontPrimaParola},
        {"CommandSceltaColoreFont2", 2, &ProfiloUtente::ColoreFontSecondaParola},
        {"CommandSceltaSfondoTesto1", 2, &ProfiloUtente::ColoreSfondoPrimaParola},
        {"CommandSceltaSfondoTesto2", 2, &ProfiloUtente::ColoreSfondoSecondaParola},
        {"CommandScansione", 3, &ProfiloUtente::ColoreEvidenziate},
    };
    FormConfigura& f = open();
    for (const Case& c : cases) {
        showTab(f, c.tab);
        const double before = profilo().*c.field;
        ScriptedColorDialogs dialogs;
        // Scripted answers are used in order: the first click is cancelled, and the second gets
        // RGB 0x12, 0x34, 0x56.
        dialogs.cancel();
        dialogs.answer(QColor(0x12, 0x34, 0x56));
        test::click(f.ctl(QLatin1String(c.button)));
        EXPECT_EQ(profilo().*c.field, before) << c.button << " cancelled";
        test::click(f.ctl(QLatin1String(c.button)));
        // Colours are stored in BGR order as a double: red 0x12, green 0x34 and blue 0x56 give
        // 0x563412.
        EXPECT_EQ(profilo().*c.field, double(0x563412)) << c.button << " chosen";
        // Each click asked the dialog once, so a cancel still counts as a request.
        EXPECT_EQ(dialogs.requests().size(), 2u) << c.button;
    }
    // The refresh shows them.
    EXPECT_EQ(f.ctl("PicturePosto").backColor(), 0x563412u);
    // After the last case every colour field holds 0x563412, so each preview checked must carry
    // it.
    EXPECT_EQ(f.ctl("PictureSfondoParola", 0).backColor(), 0x563412u);
    EXPECT_EQ(f.ctl("PictureSfondoParola", 1).backColor(), 0x563412u);
    EXPECT_EQ(f.ctl("FramePunt").backColor(), 0x563412u);
    EXPECT_EQ(f.ctl("Option4", 0).backColor(), 0x563412u);
    EXPECT_EQ(f.ctl("LabelFontSelezionato1").foreColor(), 0x563412u);
    EXPECT_EQ(f.control<ShapeControl>("ShapeRiquadro").borderColor(), 0x563412u);
}

TEST_F(ConfiguraWindow, FontButtonsStoreTheChosenFontNameOnly)
{
    FormConfigura& f = open();
    showTab(f, 2);
    struct Case {
        const char* button;
        const char* preview;
        QString ProfiloUtente::*field;
    };
    const Case cases[] = {
        {"CommandSceltaFont1", "LabelFontSelezionato1", &ProfiloUtente::FontPrimaParola},
        {"CommandSceltaFont2", "LabelFontSelezionato2", &ProfiloUtente::FontSecondaParola},
    };
    for (const Case& c : cases) {
        ScriptedFontDialogs dialogs;
        dialogs.cancel();
        // The choice carries more than a name. The profile keeps only the name, while the preview
        // also shows it bold.
        dialogs.answer(FontChoice{QStringLiteral("Courier New"), 120, 700, true, false, false});
        test::click(f.ctl(QLatin1String(c.button)));
        // Arial is the default font of both words, kept when the dialog is cancelled.
        EXPECT_EQ(profilo().*c.field, QStringLiteral("Arial")) << c.button << " cancelled";
        test::click(f.ctl(QLatin1String(c.button)));
        EXPECT_EQ(profilo().*c.field, QStringLiteral("Courier New")) << c.button;
        Control& preview = f.ctl(QLatin1String(c.preview));
        EXPECT_EQ(preview.fontName(), QStringLiteral("Courier New")) << c.button;
        EXPECT_TRUE(preview.fontBold()) << c.button; // shown until the window closes
    }
    test::click(f.ctl("mnuEsci"));
    const ProfiloUtente saved = readProfile(QStringLiteral("_predefinito.ini"));
    EXPECT_EQ(saved.FontPrimaParola, QStringLiteral("Courier New"));
    EXPECT_EQ(saved.FontSecondaParola, QStringLiteral("Courier New"));

    // Reopened after Esci, the preview is rebuilt from the profile, which holds no bold.
    FormConfigura& again = open();
    EXPECT_FALSE(again.ctl("LabelFontSelezionato1").fontBold());
}

// A fault inside the font step (here the dialog layer fails) is counted as
// a fault of the program and written on standard error; the player still
// gets the message that the font was not applied, in the window's language,
// and the profile keeps its font.
TEST_F(ConfiguraWindow, AFaultInTheFontStepIsCountedAndTheUserIsTold)
{
    // A font handler that throws instead of answering, to drive the fault path.
    struct FailingFonts : FontDialogHandler {
        std::optional<FontChoice> ask(const FontRequest&) override { throw std::logic_error("no font layer"); }
    };
    // The language files for the message texts come from the test assets folder.
    paths::setProgramFolder(test::assetsFolder());
    const struct {
        const char* lingua;
        QString testo;
    } casi[] = {
        {"Italiano", QStringLiteral("Non è stato possibile applicare il carattere scelto.")},
        {"English", QStringLiteral("The chosen font could not be applied.")},
    };
    for (const auto& [lingua, testo] : casi) {
        LinguaCorrente() = QLatin1String(lingua);
        FormConfigura& f = open();
        showTab(f, 2);
        const QString prima = profilo().FontPrimaParola;
        // The count is taken before the click, so the check is relative to it. One caught handler
        // error is announced to the test support for this click.
        const int errori = Dispatch::caughtErrors();
        test::expectCaughtHandlerErrors(1);
        FailingFonts fonts;
        ScriptedMessageBoxes boxes;
        // Standard error is captured only around the click, so the line checked comes from this
        // fault.
        testing::internal::CaptureStderr();
        test::click(f.ctl("CommandSceltaFont1"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Dispatch::caughtErrors(), errori + 1) << lingua << ": the fault was not counted";
        // The line names the form, its handler, the exception type and its message.
        EXPECT_NE(err.find("zirvano: caught error in FormConfigura.ScegliFontCampo: std::logic_error: no font layer"),
                  std::string::npos)
            << err;
        ASSERT_EQ(boxes.requests().size(), 1u) << lingua;
        EXPECT_EQ(boxes.requests()[0].prompt, testo) << lingua;
        EXPECT_EQ(boxes.requests()[0].style, vbCritical) << lingua;
        EXPECT_EQ(profilo().FontPrimaParola, prima) << lingua;
        // Unloaded each round, so the next language builds the window again with its own texts.
        f.unload();
    }
}

TEST_F(ConfiguraWindow, WordPreviewsAreFittedAndCentredInTheirBoxes)
{
    // Upper case and a wide font make the second caption the hardest to fit.
    profilo().MaiuscoloSecondaParola = true;
    profilo().FontSecondaParola = QStringLiteral("velto1"); // the wide cursive font
    FormConfigura& f = open();
    for (int i = 0; i < 2; ++i) {
        Control& label = f.ctl(i == 0 ? QStringLiteral("LabelFontSelezionato1") : QStringLiteral("LabelFontSelezionato2"));
        Control& box = f.ctl("PictureSfondoParola", i);
        // The caption shown, capitals included, fills its box without running out of it.
        EXPECT_LE(label.width(), box.width()) << i;
        // More than 60% of the box width shows that the caption was sized to fill the box, not
        // just kept small.
        EXPECT_GT(label.width(), box.width() * 0.6) << i;
        // The free space is truncated, then halved. Box 3000 and label 2500.6 give trunc(499.4) =
        // 499 and 249.5.
        EXPECT_DOUBLE_EQ(label.left(), std::trunc(box.width() - label.width()) / 2) << i;
        EXPECT_DOUBLE_EQ(label.top(), std::trunc(box.height() - label.height()) / 2) << i;
    }
    EXPECT_EQ(f.ctl("LabelFontSelezionato1").caption(), QStringLiteral("prima parola"));
    EXPECT_EQ(f.ctl("LabelFontSelezionato2").caption(), QStringLiteral("SECONDA PAROLA"));
    EXPECT_EQ(f.control<OptionControl>("optMaiuscolo2", 0).value(), 1);

    // The case option changes the flag at once, the preview at the next refresh.
    showTab(f, 2);
    // Sets the flag only. The caption stays lower case until something refreshes the previews.
    test::click(f.ctl("optMaiuscolo1", 0));
    EXPECT_TRUE(profilo().MaiuscoloPrimaParola);
    EXPECT_EQ(f.ctl("LabelFontSelezionato1").caption(), QStringLiteral("prima parola"));
    ScriptedColorDialogs dialogs; // cancelled: only the refresh runs
    // Command1, the background colour button, runs the refresh after its dialog, and the refresh
    // upper-cases the first caption.
    test::click(f.ctl("Command1"));
    EXPECT_EQ(f.ctl("LabelFontSelezionato1").caption(), QStringLiteral("PRIMA PAROLA"));
}

// ---- every setting reaches the file ----------------------------------------

TEST_F(ConfiguraWindow, EverySettingChangedReachesTheProfileFileAtEsci)
{
    // A player with no file yet, so Esci creates Sara.ini.
    SelezionaGiocatore(QStringLiteral("Sara"));
    FormConfigura& f = open();
    showTab(f, 2);
    test::click(f.ctl("CheckSuoni"));
    test::click(f.ctl("optMaiuscolo1", 0));
    test::click(f.ctl("optMaiuscolo2", 0));
    showTab(f, 3);
    // Mode 2 first, so the restart, frame, width and speed controls are shown and clickable.
    test::click(f.ctl("Option4", 2));
    test::click(f.ctl("CheckRiparti"));
    test::click(f.ctl("CheckRiquadro"));
    f.control<ScrollControl>("HScrollRiquadro").setValue(17);
    f.control<ScrollControl>("HScroll3").setValue(13);
    // Mode 0 comes last, so the file saves mode 0 while the values set in mode 2 stay.
    test::click(f.ctl("Option4", 0));
    // The pointer box shows only in mode 0, so it is clicked after switching back.
    test::click(f.ctl("CheckDisabilitaMousePersonalizzato"));
    test::click(f.ctl("mnuEsci"));

    const ProfiloUtente p = readProfile(QStringLiteral("Sara.ini"));
    EXPECT_FALSE(p.SuoniAttivi);
    EXPECT_TRUE(p.MaiuscoloPrimaParola);
    EXPECT_TRUE(p.MaiuscoloSecondaParola);
    EXPECT_EQ(p.ModalitaInput, 0);
    EXPECT_TRUE(p.RipartiDallInizio);
    EXPECT_TRUE(p.UsaRiquadro);
    EXPECT_EQ(p.SpessoreRiquadro, 17);
    EXPECT_EQ(p.VelocitaScansione, 13);
    EXPECT_TRUE(p.MouseDiSistema);
}

// ---- language files -----------------------------------------------------------

TEST(ConfiguraLanguages, EveryShippedLanguageTranslatesTheWindowAndTheFontMessage)
{
    // Not in the fixture, so it builds its own temporary environment.
    test::TempEnvironment env;
    paths::setProgramFolder(test::assetsFolder());
    // Captions that the window sets itself are not looked up.
    const QStringList byCode = {QStringLiteral("Label4"), QStringLiteral("LabelDimensionaFont"), QStringLiteral("LabelPerColore"),
                                QStringLiteral("Label7")};
    // Each *.lng file in the program folder is one language.
    const QStringList languages = QDir(paths::programFolder()).entryList({QStringLiteral("*.lng")}, QDir::Files);
    ASSERT_FALSE(languages.isEmpty());
    for (const QString& file : languages) {
        // chopped(4) drops ".lng", leaving the language name.
        LinguaCorrente() = file.chopped(4);
        const QString lng = FileLingua();
        // The same text key must be non-empty in every language.
        EXPECT_NE(TestoLingua(QStringLiteral("0028")), QString()) << file.toStdString();
        EXPECT_NE(LeggiIni(lng, QStringLiteral("FormConfigura"), QStringLiteral("FormConfigura.Caption")), QString())
            << file.toStdString();
        // Every design control with a caption needs a translation in the FormConfigura section.
        // Captions set in code and the tab strip are skipped.
        for (const ControlSpec& c : FormConfigura::get().design().controls) {
            if (!c.captionText || byCode.contains(c.name) || c.kind == Kind::TabStrip)
                continue;
            // Array controls use keys like Option4(2).Caption, and single controls use keys like
            // Label7.Caption.
            const QString key =
                c.index >= 0 ? QStringLiteral("%1(%2).Caption").arg(c.name).arg(c.index) : c.name + QStringLiteral(".Caption");
            const QString text = LeggiIni(lng, QStringLiteral("FormConfigura"), key);
            EXPECT_NE(text, QString()) << file.toStdString() << " " << key.toStdString();
            if (file == QStringLiteral("Italiano.lng")) { // the design language: the same texts, blanks included
                EXPECT_EQ(text, *c.captionText) << key.toStdString();
            }
        }
    }
    // Cleared so later tests get the design texts.
    LinguaCorrente().clear();
}

} // namespace
