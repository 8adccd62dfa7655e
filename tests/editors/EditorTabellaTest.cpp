// The editors' window, pair table and navigation, clearing, leaving, saving
// and loading.
#include "EditoriFixture.h"
#include "platform/forms/PictureControls.h"
#include "platform/forms/RangeControls.h"

#include "editors/SetFile.h"
#include "support/ScriptedDialogs.h"

using namespace zv;
using namespace zv::test;

namespace {

// One row per editor kind, used by the loops that run a check on every editor: the form name, the
// extension of its set files, whether its folder is CartellaDatiPI (true) or CartellaDatiII
// (false), and three language keys, used for the untitled caption, the short-set question and the
// message shown when no file is chosen.
struct Tipo {
    const char* editore;
    const char* estensione;
    bool cartellaPI;
    const char *chiaveNome, *chiaveSetCorto, *chiaveNessunFile;
};

// These four entries drive every table-driven test below. Each key string is passed to TestoLingua
// and compared with a caption or a message-box text.
const std::vector<Tipo> kTipi = {
    {"FormPS", "kps", true, "0016", "0006", "0010"},
    {"FormSS", "kss", false, "0042", "0032", "0036"},
    {"Formgg", "kgg", false, "0056", "0047", "0050"},
    {"Formpg", "kpg", true, "0073", "0064", "0067"},
};

// The static_cast is unchecked, so only names of forms that derive from EditorMemory may be passed
// here; the names in kTipi are the ones used.
EditorMemory& editore(const char* nome) { return static_cast<EditorMemory&>(*Forms::byName(QLatin1String(nome))); }

// Moves the navigator as the user would.
void vaiA(EditorMemory& e, int posizione) { e.control<ScrollControl>("HScroll1").setValue(posizione); }

// An empty subclass that gives these tests their own suite name while reusing the EditoriTest
// fixture.
class EditorTabellaTest : public EditoriTest {};

} // namespace

TEST_F(EditorTabellaTest, FirstOpeningShowsPairOneOfOneAndCannotMove)
{
    for (const Tipo& t : kTipi) {
        EditorMemory& e = editore(t.editore);
        e.show();
        EXPECT_DOUBLE_EQ(e.width(), screenWidthTwips()) << t.editore;
        EXPECT_DOUBLE_EQ(e.height(), screenHeightTwips()) << t.editore;
        EXPECT_EQ(e.ctl("Label1").caption(), TestoLingua(t.chiaveNome)) << t.editore;
        EXPECT_EQ(e.ctl("Label1").caption(), "Senza nome") << t.editore;
        EXPECT_EQ(e.ctl("Label2").caption(), "1 di 1") << t.editore;
        // The navigator holds a single position and sits on it, so there is nowhere to move until
        // a word is set.
        EXPECT_EQ(navigatore(e), "1..1 @1") << t.editore;
        EXPECT_FALSE(e.ctl("CommandSuono1").enabled()) << t.editore;
        EXPECT_FALSE(e.ctl("CommandSuono2").enabled()) << t.editore;
        EXPECT_TRUE(e.ctl("CheckCopiaFile").enabled()) << t.editore;
        EXPECT_FALSE(e.ctl("CommandSottocartella").visible()) << t.editore;
        EXPECT_FALSE(e.ctl("Frame1").visible()) << t.editore;
        // Translated from the editor's own section of the language file.
        EXPECT_EQ(e.ctl("CheckCopiaFile").caption(), "Copia i file scelti nella cartella dei dati del programma") << t.editore;
        // Each kind is unloaded before the loop shows the next one.
        e.unload();
    }
}

TEST_F(EditorTabellaTest, TypingAWordRaisesTheMaximumAndNavigationRaisesUltimaPosizione)
{
    // Only the two editors with cartellaPI set are looped over here. They take their word in
    // Text1.
    for (const char* nome : {"FormPS", "Formpg"}) {
        EditorMemory& e = editore(nome);
        e.show();
        // typeText goes through the box as user input, so the change handler runs. It stores the
        // word in column 1 of row 1 and opens position 2 on the navigator.
        typeText(e.ctl("Text1"), "cane");
        EXPECT_EQ(e.elenco()[1][1], "cane") << nome;
        EXPECT_EQ(navigatore(e), "1..2 @1") << nome;
        EXPECT_TRUE(e.ctl("CommandSuono1").enabled()) << nome;
        // Once the table holds a word, the copy option is locked.
        EXPECT_FALSE(e.ctl("CheckCopiaFile").enabled()) << nome;

        // Position 2 is empty: the word box empties, which counts as setting
        // the word, so the maximum goes one further.
        vaiA(e, 2);
        // Visiting 2 raises ultimaPosizione from 1 to 2. Emptying the box there raises the
        // navigator's top from 2 to 3, giving "1..3 @2".
        EXPECT_EQ(e.ultimaPosizione(), 2) << nome;
        EXPECT_EQ(e.ctl("Label2").caption(), "2 di 2") << nome;
        EXPECT_EQ(e.control<TextBoxControl>("Text1").text(), "") << nome;
        EXPECT_EQ(navigatore(e), "1..3 @2") << nome;

        vaiA(e, 1);
        // Going back to 1 leaves ultimaPosizione at 2; moving down does not lower it.
        EXPECT_EQ(e.ultimaPosizione(), 2) << nome;
        EXPECT_EQ(e.control<TextBoxControl>("Text1").text(), "cane") << nome;
        EXPECT_EQ(e.ctl("Label2").caption(), "1 di 2") << nome;
        e.unload();
    }
}

TEST_F(EditorTabellaTest, ASoundAloneDoesNotLetTheNavigatorMove)
{
    const QString suono = file("a/miao.wav");
    Formgg& e = Formgg::get();
    e.show();
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(suono);
    // A fresh editor starts with this button disabled, as the first test shows, so it is enabled
    // directly to reach its click handler.
    e.ctl("CommandSuono1").setEnabled(true);
    click(e.ctl("CommandSuono1"));
    // The chosen path goes to column 3 of row 1 and to Label5. The navigator still holds only
    // position 1, because a sound alone does not open position 2.
    EXPECT_EQ(e.elenco()[1][3], suono);
    EXPECT_EQ(e.ctl("Label5").caption(), suono);
    EXPECT_EQ(navigatore(e), "1..1 @1");
    EXPECT_FALSE(e.ctl("CheckCopiaFile").enabled());
    // Exactly one open dialog is requested, with a .wav default and two filters; the second filter
    // is the catch-all.
    ASSERT_EQ(dialoghi.requests().size(), 1u);
    EXPECT_EQ(dialoghi.requests()[0].title, "Open");
    EXPECT_EQ(dialoghi.requests()[0].initialName, "*.wav");
    EXPECT_EQ(dialoghi.requests()[0].defaultExt, "wav");
    ASSERT_EQ(dialoghi.requests()[0].filters.size(), 2u);
    EXPECT_EQ(dialoghi.requests()[0].filters[1].description, "Tutti i files");
}

TEST_F(EditorTabellaTest, ChangingAnEarlierWordOpensThePositionAfterUltimaPosizioneAndTheSaveStopsAtTheGap)
{
    FormPS& e = FormPS::get();
    e.show();
    // Setting words at 1, 2 and 3 takes ultimaPosizione to 3.
    for (int p = 1; p <= 3; ++p) {
        vaiA(e, p);
        e.control<TextBoxControl>("Text1").setText(QStringLiteral("parola%1").arg(p));
    }
    // Visiting 4 raises ultimaPosizione to 4 but leaves the row empty.
    vaiA(e, 4); // empty
    vaiA(e, 2);
    e.control<TextBoxControl>("Text1").setText("nuova");
    // Changing the word at 2 opens the position after ultimaPosizione: 4 + 1 = 5, giving "1..5
    // @2".
    EXPECT_EQ(navigatore(e), "1..5 @2");
    vaiA(e, 5);
    e.control<TextBoxControl>("Text1").setText("quinta");

    ScriptedMessageBoxes risposte;
    // The set holds fewer than twelve pairs, so the short-set question comes first and is answered
    // yes.
    risposte.answer(vbYes); // short set
    ScriptedFileDialogs dialoghi;
    const QString path = CartellaDatiPI() + "prova.kps";
    dialoghi.answer(path);
    click(e.ctl("Command1"));
    const auto letti = setfile::readRecordsOfFile(path, 100);
    ASSERT_TRUE(letti.has_value());
    // Only rows 1 to 3 are written, because the empty row 4 ends the saved set. The word at 5 lies
    // past that gap.
    ASSERT_EQ(letti->records.size(), 3u);
    EXPECT_EQ(letti->records[1].PrimoElemento, "nuova");
    EXPECT_EQ(e.elenco()[5][1], "quinta"); // still in the table
}

TEST_F(EditorTabellaTest, TheNavigatorStopsAtTheLastRowOfTheTable)
{
    // Writes 100 pairs that carry only a word, then loads them through CommandModificaLista.
    std::vector<CoppiaMemory> cento;
    for (int i = 1; i <= 100; ++i)
        cento.push_back({QStringLiteral("p%1").arg(i), QString(), QString(), QString()});
    const QString path = CartellaDatiPI() + "cento.kps";
    ASSERT_TRUE(setfile::write(path, cento).ok());
    FormPS& e = FormPS::get();
    e.show();
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(path);
    click(e.ctl("CommandModificaLista"));
    // Loading 100 pairs sets ultimaPosizione to 101. HScroll1 is capped at 100, the table's last
    // row.
    EXPECT_EQ(e.ultimaPosizione(), 101);
    EXPECT_EQ(e.control<ScrollControl>("HScroll1").max(), 100);
    vaiA(e, 100);
    e.control<TextBoxControl>("Text1").setText("ultima");
    // Setting the word on the last row does not push the maximum past 100.
    EXPECT_EQ(e.control<ScrollControl>("HScroll1").max(), 100);
    EXPECT_EQ(e.elenco()[100][1], "ultima");
}

// ---- clearing and leaving ---------------------------------------------------

TEST_F(EditorTabellaTest, ClearingAnsweredNoChangesNothing)
{
    FormPS& e = FormPS::get();
    e.show();
    e.control<TextBoxControl>("Text1").setText("gatto");
    ScriptedMessageBoxes risposte;
    // Answering No to the clear question (Command2) must leave the word, the range and the locked
    // copy option as they were.
    risposte.answer(vbNo);
    click(e.ctl("Command2"));
    ASSERT_EQ(risposte.requests().size(), 1u);
    // riquadro pairs a box's style number with its text. The question asked here uses key "0007".
    EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(20, TestoLingua("0007")));
    EXPECT_EQ(e.elenco()[1][1], "gatto");
    EXPECT_EQ(navigatore(e), "1..2 @1");
    EXPECT_FALSE(e.ctl("CheckCopiaFile").enabled());
}

TEST_F(EditorTabellaTest, ClearingEmptiesEveryRowAndFreesTheCopyOption)
{
    // Pairs each editor with the language key that CheckCopiaFile's caption must show after
    // clearing.
    struct Caso {
        const char* editore;
        const char* chiaveDidascalia;
    };
    for (const Caso& c : {Caso{"FormPS", "0008"}, Caso{"FormSS", "0034"}, Caso{"Formgg", "0049"}, Caso{"Formpg", "0066"}}) {
        EditorMemory& e = editore(c.editore);
        // Rows 1 to 4 are filled in all four columns before the form is shown.
        for (int r = 1; r <= 4; ++r)
            e.elenco()[r] = {QString(), "a", "b", "c", "d"};
        e.show();
        vaiA(e, 1);
        // Raising the maximum to 3 and moving there sets ultimaPosizione to 3, so row 4 lies
        // outside the navigable range.
        e.control<ScrollControl>("HScroll1").setMax(3);
        vaiA(e, 3); // UltimaPosizione 3; row 4 lies beyond it
        ScriptedMessageBoxes risposte;
        risposte.answer(vbYes);
        click(e.ctl("Command2"));
        // Rows beyond UltimaPosizione go too: the question asks to empty the list.
        for (int r = 0; r <= EditorMemory::kRighe; ++r)
            EXPECT_EQ(e.elenco()[r][1] + e.elenco()[r][2] + e.elenco()[r][3] + e.elenco()[r][4], "") << c.editore << r;
        // After clearing, the navigator is back on 1, the captions are reset and the subfolder is
        // empty.
        EXPECT_EQ(e.ultimaPosizione(), 1) << c.editore;
        EXPECT_EQ(e.control<ScrollControl>("HScroll1").value(), 1) << c.editore;
        EXPECT_EQ(e.ctl("Label1").caption(), "Senza nome") << c.editore;
        EXPECT_EQ(e.ctl("Label5").caption(), "") << c.editore;
        EXPECT_TRUE(e.ctl("CheckCopiaFile").enabled()) << c.editore;
        EXPECT_EQ(e.ctl("CheckCopiaFile").caption(), TestoLingua(c.chiaveDidascalia)) << c.editore;
        // Clearing also empties the subfolder setting, which the next save would otherwise use.
        EXPECT_TRUE(e.sottocartella().isEmpty()) << c.editore;
        e.unload();
    }
}

TEST_F(EditorTabellaTest, ExitAsksAndYesShowsTheMenuKeepingTheTable)
{
    Form* menu = Forms::byName("FormMenu");
    // The menu form must exist, because leaving with Yes shows it.
    ASSERT_NE(menu, nullptr);
    FormPS& e = FormPS::get();
    e.show();
    e.control<TextBoxControl>("Text1").setText("topo");
    {
        ScriptedMessageBoxes risposte;
        risposte.answer(vbNo);
        click(e.ctl("mnuEsci"));
        ASSERT_EQ(risposte.requests().size(), 1u);
        // Esci asks exactly once, using key "0019". Answering No keeps the editor loaded.
        EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(36, TestoLingua("0019")));
        EXPECT_TRUE(e.isLoaded());
    }
    ScriptedMessageBoxes risposte;
    risposte.answer(vbYes);
    click(e.ctl("mnuEsci"));
    EXPECT_FALSE(e.isLoaded());
    EXPECT_TRUE(menu->isShown());
    // The table outlives unloading: the word is still in row 1.
    EXPECT_EQ(e.elenco()[1][1], "topo");
    // The menu is closed so that only the editor is shown again below.
    menu->unload();

    // Opened again: pair 1 with its word, and the word box opens position 2.
    e.show();
    EXPECT_EQ(e.control<TextBoxControl>("Text1").text(), "topo");
    // On reopening, ultimaPosizione restarts at 1 even though the table still holds the word.
    EXPECT_EQ(e.ultimaPosizione(), 1);
    EXPECT_EQ(navigatore(e), "1..2 @1");
}

// The editor left with "Esci" and opened again shows pair 1 of 1 with the
// old pairs still in its table; clearing then empties them all, and the
// next save writes only the pairs made after it.
TEST_F(EditorTabellaTest, ClearingAfterReopeningSavesOnlyTheNewPairs)
{
    for (const Tipo& t : kTipi) {
        const bool parola = t.cartellaPI; // the word editors keep their sets in "pi"
        EditorMemory& e = editore(t.editore);
        e.show();
        // Three old rows are filled with paths, so any row left over after clearing would show up
        // in pair 2 or in the saved file.
        for (int r = 1; r <= 3; ++r)
            e.elenco()[r] = {QString(), QStringLiteral("/m/vecchio%1").arg(r), QStringLiteral("/m/altro%1").arg(r),
                             QStringLiteral("/s/vecchio%1.wav").arg(r), QString()};
        e.control<ScrollControl>("HScroll1").setMax(3);
        // ultimaPosizione reaches 3 before leaving.
        vaiA(e, 3);
        {
            ScriptedMessageBoxes risposte;
            risposte.answer(vbYes);
            click(e.ctl("mnuEsci"));
        }
        ASSERT_FALSE(e.isLoaded()) << t.editore;
        Forms::byName("FormMenu")->unload();
        e.show();
        // The reopened editor starts on pair 1 of 1 while the old rows are still in the table.
        ASSERT_EQ(e.ultimaPosizione(), 1) << t.editore;
        {
            ScriptedMessageBoxes risposte;
            risposte.answer(vbYes);
            click(e.ctl("Command2"));
        }
        // The word editors take the value through Text1, so the change handler runs. The other
        // kinds have column 1 written straight into the table.
        if (parola)
            e.control<TextBoxControl>("Text1").setText("nuova");
        else
            e.elenco()[1][1] = "/m/nuova";
        e.elenco()[1][2] = "/m/nuova2";
        // The maximum is widened to 2 and the editor moves there. Pair 2 must show nothing from
        // the cleared row 2.
        e.control<ScrollControl>("HScroll1").setMax(2);
        vaiA(e, 2);
        if (parola) {
            EXPECT_EQ(e.control<TextBoxControl>("Text1").text(), "") << t.editore << ": pair 2 shows an old word";
        }
        EXPECT_EQ(e.ctl("Label5").caption(), "") << t.editore << ": pair 2 shows an old sound";
        vaiA(e, 1);
        ScriptedMessageBoxes risposte;
        risposte.answer(vbYes); // the short set is wanted
        ScriptedFileDialogs dialoghi;
        // The file goes into the kind's own folder with the kind's extension.
        const QString path = (parola ? CartellaDatiPI() : CartellaDatiII()) + "nuovo." + t.estensione;
        dialoghi.answer(path);
        click(e.ctl("Command1"));
        const QByteArray primo = parola ? "nuova" : "/m/nuova";
        // Each pair is four lines, each ending in CRLF. Only pair 1 is written, because row 2 is
        // empty; the two last lines are empty because the sound columns were cleared.
        EXPECT_EQ(TempEnvironment::read(path), primo + "\r\n/m/nuova2\r\n\r\n\r\n") << t.editore;
        e.unload();
    }
}

// ---- saving -------------------------------------------------------------------

TEST_F(EditorTabellaTest, AShortSetAsksFirstAndNoWritesNothing)
{
    for (const Tipo& t : kTipi) {
        EditorMemory& e = editore(t.editore);
        // A single pair with two fields makes the set short.
        e.elenco()[1] = {QString(), "uno", "due", "", ""};
        e.show();
        ScriptedMessageBoxes risposte;
        risposte.answer(vbNo);
        ScriptedFileDialogs dialoghi;
        click(e.ctl("Command1"));
        ASSERT_EQ(risposte.requests().size(), 1u) << t.editore;
        EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(68, TestoLingua(t.chiaveSetCorto))) << t.editore;
        // Answering No to the short-set question stops the save before any file dialog opens.
        EXPECT_TRUE(dialoghi.requests().empty()) << t.editore;
        e.unload();
    }
}

TEST_F(EditorTabellaTest, SavingWritesTheRowsInTheKindsFolderWithTheKindsDialog)
{
    for (const Tipo& t : kTipi) {
        EditorMemory& e = editore(t.editore);
        // Row 1 fills columns 1 to 3, and row 2 fills only column 4.
        e.elenco()[1] = {QString(), "uno", "due", "/s/1.wav", ""};
        e.elenco()[2] = {QString(), "", "", "", "/s/2.wav"};
        e.show();
        ScriptedMessageBoxes risposte;
        risposte.answer(vbYes);
        ScriptedFileDialogs dialoghi;
        const QString cartella = t.cartellaPI ? CartellaDatiPI() : CartellaDatiII();
        const QString path = cartella + "set." + t.estensione;
        dialoghi.answer(path);
        e.control<ScrollControl>("HScroll1").setMax(2);
        // Moving to 2 and back to 1 sets ultimaPosizione to 2, so both rows are part of the save.
        vaiA(e, 2);
        vaiA(e, 1);
        click(e.ctl("Command1"));
        ASSERT_EQ(dialoghi.requests().size(), 1u) << t.editore;
        const FileRequest& r = dialoghi.requests()[0];
        EXPECT_TRUE(r.save) << t.editore;
        EXPECT_EQ(r.title, "Salva") << t.editore;
        EXPECT_EQ(r.initialName, "") << t.editore;
        // The save dialog starts in the kind's folder with no name, and offers only the kind's
        // pattern under an empty description.
        EXPECT_EQ(r.initialDir, cartella) << t.editore;
        EXPECT_EQ(r.defaultExt, t.estensione) << t.editore;
        ASSERT_EQ(r.filters.size(), 1u) << t.editore;
        EXPECT_EQ(r.filters[0].description, "") << t.editore;
        EXPECT_EQ(r.filters[0].patterns, QStringLiteral("*.") + t.estensione) << t.editore;
        // Two pairs are written as eight CRLF-ended lines. Row 2's empty first three fields come
        // out as empty lines.
        EXPECT_EQ(TempEnvironment::read(path), QByteArray("uno\r\ndue\r\n/s/1.wav\r\n\r\n\r\n\r\n\r\n/s/2.wav\r\n")) << t.editore;
        // Saving does not put the chosen path into Label1.
        EXPECT_EQ(e.ctl("Label1").caption(), "Senza nome") << t.editore;
        e.unload();
    }
}

TEST_F(EditorTabellaTest, SavingCreatesAMissingKindFolderAndSkipsTheQuestionFromTwelve)
{
    // The folder for this kind is removed first, so the save has to create it.
    QDir(CartellaDatiII()).removeRecursively();
    FormSS& e = FormSS::get();
    for (int r = 1; r <= 12; ++r)
        e.elenco()[r] = {QString(), QStringLiteral("/m/%1.swf").arg(r), "", "", ""};
    e.show();
    e.control<ScrollControl>("HScroll1").setMax(12);
    // Twelve rows with ultimaPosizione at 12 mean the short-set question is not asked.
    vaiA(e, 12);
    ScriptedMessageBoxes risposte;
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(CartellaDatiII() + "dodici.kss");
    click(e.ctl("Command1"));
    // No message box at all appears, not even for the missing folder.
    EXPECT_TRUE(risposte.requests().empty());
    EXPECT_TRUE(CartellaEsiste(CartellaDatiII()));
    const auto letti = setfile::readRecordsOfFile(CartellaDatiII() + "dodici.kss", 100);
    ASSERT_TRUE(letti.has_value());
    EXPECT_EQ(letti->records.size(), 12u);
}

TEST_F(EditorTabellaTest, ARowOneEmptySavesZeroBytesAndLoadsBackAsAnEmptyTable)
{
    FormPS& e = FormPS::get();
    // Row 1 is empty and row 2 holds a word, so the save stops at row 1.
    e.elenco()[2] = {QString(), "dopo", "", "", ""};
    e.show();
    const QString path = CartellaDatiPI() + "vuoto.kps";
    ScriptedMessageBoxes risposte;
    risposte.answer(vbYes);
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(path);
    click(e.ctl("Command1"));
    ASSERT_TRUE(QFileInfo::exists(path));
    // Stopping at row 1 writes nothing, leaving a file of zero bytes.
    EXPECT_EQ(QFileInfo(path).size(), 0);

    e.control<TextBoxControl>("Text1").setText("prima"); // shown at 1, then the empty file is loaded
    dialoghi.answer(path);
    click(e.ctl("CommandModificaLista"));
    // Loading the empty file empties the whole table, including row 2 and the word box, and
    // restarts at 1.
    EXPECT_EQ(e.ultimaPosizione(), 1);
    EXPECT_EQ(e.elenco()[1][1], "");
    EXPECT_EQ(e.elenco()[2][1], "");
    EXPECT_EQ(e.control<TextBoxControl>("Text1").text(), "");
}

TEST_F(EditorTabellaTest, AFieldTheFileCannotCarryIsRefusedWithAMessage)
{
    FormPS& e = FormPS::get();
    e.show();
    // A field that starts with a double quote cannot be stored in the file.
    e.control<TextBoxControl>("Text1").setText("\"virgolette");
    const QString path = CartellaDatiPI() + "no.kps";
    ScriptedMessageBoxes risposte;
    risposte.answer(vbYes);
    risposte.answer(vbOK);
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(path);
    click(e.ctl("Command1"));
    // The first box is the short-set question. The second, built from key "0090", is the refusal,
    // and no file is created at path.
    ASSERT_EQ(risposte.requests().size(), 2u);
    EXPECT_EQ(riquadro(risposte.requests()[1]), riquadro(16, TestoLingua("0090") + "1"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(EditorTabellaTest, AFileThatCannotBeWrittenIsReported)
{
    FormPS& e = FormPS::get();
    e.show();
    e.control<TextBoxControl>("Text1").setText("parola");
    // A folder stands where the file should go: the dialog asks to replace
    // it, and the file cannot be written.
    const QString path = CartellaDatiPI() + "cartella.kps";
    // mkpath makes a directory at the very path chosen for the file.
    ASSERT_TRUE(QDir().mkpath(path));
    ScriptedMessageBoxes risposte;
    risposte.answer(vbYes); // short set
    risposte.answer(vbYes); // replace
    // The answers come in order: short set, replace, then acknowledging the error.
    risposte.answer(vbOK);
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(path);
    click(e.ctl("Command1"));
    ASSERT_EQ(risposte.requests().size(), 3u);
    // The message names the file where the set was not saved.
    EXPECT_EQ(riquadro(risposte.requests()[2]), riquadro(16, TestoLingua("0091") + "\n" + path));
    // The directory is left in place.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// ---- loading --------------------------------------------------------------------

TEST_F(EditorTabellaTest, CancellingTheOpenDialogShowsTheNoFileMessageAndKeepsEverything)
{
    for (const Tipo& t : kTipi) {
        EditorMemory& e = editore(t.editore);
        e.elenco()[1] = {QString(), "x", "y", "", ""};
        e.show();
        ScriptedMessageBoxes risposte;
        ScriptedFileDialogs dialoghi;
        // Cancelling the open dialog must leave the table and the caption untouched.
        dialoghi.cancel();
        click(e.ctl("CommandModificaLista"));
        ASSERT_EQ(dialoghi.requests().size(), 1u) << t.editore;
        const FileRequest& r = dialoghi.requests()[0];
        EXPECT_FALSE(r.save) << t.editore;
        EXPECT_EQ(r.title, "Open") << t.editore;
        // The open dialog starts in the kind's folder and offers two filters: the kind's pattern
        // and all files.
        EXPECT_EQ(r.initialDir, t.cartellaPI ? CartellaDatiPI() : CartellaDatiII()) << t.editore;
        ASSERT_EQ(r.filters.size(), 2u) << t.editore;
        EXPECT_EQ(r.filters[0].patterns, QStringLiteral("*.") + t.estensione) << t.editore;
        EXPECT_EQ(r.filters[1].description, "Tutti i files") << t.editore;
        EXPECT_EQ(r.filters[1].patterns, "*.*") << t.editore;
        ASSERT_EQ(risposte.requests().size(), 1u) << t.editore;
        // After the cancel, a single message box appears, using the kind's no-file key.
        EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(16, TestoLingua(t.chiaveNessunFile))) << t.editore;
        EXPECT_EQ(e.elenco()[1][1], "x") << t.editore;
        EXPECT_EQ(e.ctl("Label1").caption(), "Senza nome") << t.editore;
        e.unload();
    }
}

TEST_F(EditorTabellaTest, LoadingFillsTheTableAndShowsPairOne)
{
    const QString path = CartellaDatiPI() + "tre.kpg";
    // Four lines make one pair. "  uno" has leading blanks, and the third pair ends after three
    // lines, so it has no fourth line and no final line end.
    ASSERT_TRUE(
        TempEnvironment::write(path, "  uno\r\n/g/1.gif\r\n/s/1.wav\r\n\r\ndue\r\n\r\n\r\n/s/2.wav\r\ntre\r\n/g/3.gif\r\n\r\n"));
    Formpg& e = Formpg::get();
    // A stale word in row 7 shows whether loading empties the table first.
    e.elenco()[7][1] = "vecchia";
    e.show();
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(path);
    click(e.ctl("CommandModificaLista"));
    EXPECT_EQ(e.ctl("Label1").caption(), path);
    // Three pairs are loaded, so ultimaPosizione is 3 + 1 = 4.
    EXPECT_EQ(e.ultimaPosizione(), 4);
    EXPECT_EQ(e.elenco()[1][1], "uno"); // leading blanks dropped
    EXPECT_EQ(e.elenco()[2][4], "/s/2.wav");
    EXPECT_EQ(e.elenco()[3][2], "/g/3.gif");
    EXPECT_EQ(e.elenco()[3][4], ""); // the last line without its line end
    EXPECT_EQ(e.elenco()[7][1], ""); // the table was emptied first
    EXPECT_EQ(e.control<TextBoxControl>("Text1").text(), "uno");
    EXPECT_EQ(e.ctl("Label5").caption(), "/s/1.wav");
    EXPECT_EQ(e.ctl("Label2").caption(), "1 di 4");
    EXPECT_EQ(navigatore(e), "1..5 @1"); // the word shown changed: one further
    // Both sound buttons are enabled once a word is shown.
    EXPECT_TRUE(e.ctl("CommandSuono1").enabled());
    EXPECT_TRUE(e.ctl("CommandSuono2").enabled());
}

TEST_F(EditorTabellaTest, ALongFileLoadsItsFirstHundredPairsAndSaysSo)
{
    QByteArray testo;
    for (int i = 1; i <= 103; ++i)
        testo += "w" + QByteArray::number(i) + "\r\n\r\n\r\n\r\n";
    const QString path = CartellaDatiPI() + "lungo.kps";
    ASSERT_TRUE(TempEnvironment::write(path, testo));
    FormPS& e = FormPS::get();
    e.show();
    ScriptedMessageBoxes risposte;
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(path);
    click(e.ctl("CommandModificaLista"));
    EXPECT_EQ(e.elenco()[100][1], "w100");
    ASSERT_EQ(risposte.requests().size(), 1u);
    // Only the first hundred pairs are kept, and a single box with key "0092" reports it.
    EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(48, TestoLingua("0092")));
}

TEST_F(EditorTabellaTest, AFlashSetOpenedInTheWordEditorGivesItsFirstMovieAsTheWord)
{
    const QString path = CartellaDatiII() + "film.kss";
    // A one-pair set is written with setfile::write into CartellaDatiII, then opened in FormPS.
    ASSERT_TRUE(setfile::write(path, {{"/m/a.swf", "/m/b.swf", "", ""}}).ok());
    FormPS& e = FormPS::get();
    e.show();
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(path);
    click(e.ctl("CommandModificaLista"));
    // Column 1 of the loaded pair appears in the word box, and column 2 becomes the Flash
    // control's movie, which is made visible.
    EXPECT_EQ(e.control<TextBoxControl>("Text1").text(), "/m/a.swf");
    EXPECT_EQ(e.control<FlashControl>("ShockwaveFlash1").movie(), "/m/b.swf");
    EXPECT_TRUE(e.ctl("ShockwaveFlash1").visible());
}

TEST_F(EditorTabellaTest, LoadingWithElevenPairsStillSkipsTheShortSetQuestion)
{
    std::vector<CoppiaMemory> undici;
    for (int i = 1; i <= 11; ++i)
        undici.push_back({QStringLiteral("/g/%1.gif").arg(i), QStringLiteral("/g/b%1.gif").arg(i), QString(), QString()});
    const QString path = CartellaDatiII() + "undici.kgg";
    // Eleven pairs are written with setfile::write, each with columns 1 and 2 set.
    ASSERT_TRUE(setfile::write(path, undici).ok());
    Formgg& e = Formgg::get();
    e.show();
    ScriptedMessageBoxes risposte;
    ScriptedFileDialogs dialoghi;
    dialoghi.answer(path);
    click(e.ctl("CommandModificaLista"));
    // Loading eleven pairs sets ultimaPosizione to 12.
    EXPECT_EQ(e.ultimaPosizione(), 12);
    const QString copia = CartellaDatiII() + "copia.kgg";
    dialoghi.answer(copia);
    click(e.ctl("Command1"));
    // With ultimaPosizione at 12, the save asks nothing, as in the twelve-row case above.
    EXPECT_TRUE(risposte.requests().empty());
    // The copy is byte for byte the same as the file it was loaded from, so loading and saving
    // round-trip.
    EXPECT_EQ(TempEnvironment::read(copia), TempEnvironment::read(path));
}
