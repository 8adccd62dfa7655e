// Sounds, the copy option and subfolders, the Flash movie chooser and the GIF
// picture choosers and browser of the editors.
#include "EditoriFixture.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/ListViewControls.h"
#include "platform/forms/PictureControls.h"
#include "platform/forms/RangeControls.h"

#include "platform/forms/Widgets.h"
#include "platform/system/Paths.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <sys/stat.h>

using namespace zv;
using namespace zv::test;

namespace {

// Adds to EditoriTest two helpers that work an editor's controls through clicks and dialogs, and
// one that checks the copy option's caption against the subfolder in force.
class EditorMediaTest : public EditoriTest {
protected:
    // Checks the copy option of a shown editor, as the user does.
    static void attivaCopia(EditorMemory& e)
    {
        // The click goes through the same handlers a user's click does, instead of setting the
        // value directly. A fatal failure here only leaves this helper, and the calling test goes
        // on.
        click(e.ctl("CheckCopiaFile"));
        ASSERT_EQ(e.control<CheckControl>("CheckCopiaFile").value(), 1);
    }
    // quale 1 picks the first sound button and any other value picks the second. The dialog's
    // answer, or a cancel for an empty path, has to be queued before the click, because the click
    // is what opens the dialog.
    static void scegliSuono(EditorMemory& e, int quale, ScriptedFileDialogs& d, const QString& path)
    {
        if (path.isEmpty())
            d.cancel();
        else
            d.answer(path);
        Control& b = e.ctl(quale == 1 ? "CommandSuono1" : "CommandSuono2");
        // The button is enabled first so the click reaches it even when the editor's state has
        // greyed it out.
        b.setEnabled(true);
        click(b);
    }
    // The copy option names the subfolder in force as the sets store it
    // (C:\ImpostazioniProgrammiTevra\...), whole or without characters from
    // its middle, ending with the subfolder, and its caption fits the box.
    static void didascaliaSottocartella(EditorMemory& e, const QString& chiave, const QString& cartella)
    {
        const QString testo = TestoLingua(chiave);
        // The full caption is the language text for chiave followed by the folder in the Windows
        // form the sets store.
        const QString intera = testo + paths::toWindowsForm(cartella);
        // Whatever the real data folder is, its Windows form must start at this fixed root, or the
        // remaining checks would compare against the wrong text.
        ASSERT_TRUE(intera.startsWith(testo + "C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\")) << intera.toStdString();
        Control& copia = e.ctl("CheckCopiaFile");
        const QString shown = copia.caption();
        // U+2026 is the ellipsis the caption gets when it is shortened. When there is none, the
        // caption must be the full text.
        const qsizetype puntini = shown.indexOf(QChar(0x2026));
        if (puntini < 0) {
            EXPECT_EQ(shown, intera);
        } else {
            // With an ellipsis, the text before it must be a prefix of the full caption and the
            // text after it a suffix. Only characters from the middle may be dropped.
            EXPECT_TRUE(intera.startsWith(shown.left(puntini))) << shown.toStdString();
            EXPECT_TRUE(intera.endsWith(shown.mid(puntini + 1))) << shown.toStdString();
        }
        // The caption keeps the drive root even when it is shortened.
        EXPECT_TRUE(shown.startsWith(testo + "C:\\")) << shown.toStdString();
        const QString sotto = QDir(cartella).dirName();
        // Only the last 8 characters of the subfolder's name and its backslash are required at the
        // end. For "aaa…a_ultimo" the caption must end in "a_ultimo\\".
        EXPECT_TRUE(shown.endsWith(sotto.right(8) + "\\")) << shown.toStdString();
        QWidget* box = copia.widget();
        ASSERT_NE(box, nullptr);
        // The label's room is the box width less the check indicator and the gap before the text.
        // Both values come from the widget's own style, so the check holds under any style.
        const int segno = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                          + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        EXPECT_LE(segno + QFontMetrics(box->font()).horizontalAdvance(shown), box->width()) << shown.toStdString();
    }
};

} // namespace

// ---- sounds and the copy rule ---------------------------------------------------

TEST_F(EditorMediaTest, SoundChoicesFollowTheCopyRule)
{
    // The source lies outside the data folder, so a copy shows up as a new file under suoni.
    const QString suono = file("altrove/gatto.wav", "RIFF-gatto");
    struct Caso {
        const char* nome;
        bool copia;
        bool annulla;
        const char* attesoRelativo;
    };
    // An attesoRelativo of nullptr means the chosen path is stored as is, "" means the element
    // stays empty, and anything else is a path under the data folder.
    const std::vector<Caso> casi = {
        {"no copy", false, false, nullptr},
        {"copy", true, false, "suoni/gatto.wav"},
        {"copy, cancelled", true, true, ""},
    };
    for (const Caso& c : casi) {
        FormPS& e = FormPS::get();
        // Each case starts from reset fields and with no copy left over from an earlier case, so
        // the file check at the end holds for this case alone.
        e.reimpostaCampi();
        QFile::remove(CartellaDatiSuoni() + "gatto.wav");
        e.show();
        if (c.copia)
            attivaCopia(e);
        ScriptedFileDialogs d;
        scegliSuono(e, 2, d, c.annulla ? QString() : suono);
        const QString atteso = !c.attesoRelativo                     ? suono
                               : QString(c.attesoRelativo).isEmpty() ? QString()
                                                                     : CartellaDati() + c.attesoRelativo;
        // Column 4 of element 1 holds the second sound, which is the one scegliSuono(e, 2, …)
        // fills. The first sound goes in column 3.
        EXPECT_EQ(e.elenco()[1][4], atteso) << c.nome;
        EXPECT_EQ(e.ctl("Label6").caption(), atteso) << c.nome;
        // After the dialog the copy option is disabled in every case, a cancelled one included.
        EXPECT_FALSE(e.ctl("CheckCopiaFile").enabled()) << c.nome;
        // A copy exists only when the option was on and the dialog was answered.
        EXPECT_EQ(QFileInfo::exists(CartellaDatiSuoni() + "gatto.wav"), c.copia && !c.annulla) << c.nome;
        if (c.copia && !c.annulla) {
            EXPECT_EQ(TempEnvironment::read(CartellaDatiSuoni() + "gatto.wav"), "RIFF-gatto") << c.nome;
        }
        e.unload();
    }
}

TEST_F(EditorMediaTest, ACopyReplacesAFileOfTheSameNameAndAFileFromItsOwnDestinationIsKept)
{
    const QString suono = file("altrove/cane.wav", "nuovo");
    // A file of the same name already exists in the sounds folder and must be overwritten.
    ASSERT_TRUE(TempEnvironment::write(CartellaDatiSuoni() + "cane.wav", "vecchio"));
    const QString proprio = CartellaDatiSuoni() + "proprio.wav";
    ASSERT_TRUE(TempEnvironment::write(proprio, "mio"));
    FormSS& e = FormSS::get();
    e.show();
    attivaCopia(e);
    ScriptedFileDialogs d;
    scegliSuono(e, 1, d, suono);
    EXPECT_EQ(TempEnvironment::read(CartellaDatiSuoni() + "cane.wav"), "nuovo");
    // A file chosen from inside the sounds folder itself is stored by its own path and its content
    // stays "mio", so it is never copied onto itself.
    scegliSuono(e, 2, d, proprio);
    EXPECT_EQ(e.elenco()[1][4], proprio);
    EXPECT_EQ(TempEnvironment::read(proprio), "mio");
}

TEST_F(EditorMediaTest, AFailedCopyKeepsTheChosenFileAndSaysSo)
{
    const QString suono = file("altrove/rana.wav");
    // Because CopiaFile makes no folders, removing the sounds folder makes the copy fail.
    QDir(CartellaDatiSuoni()).removeRecursively(); // no folder to copy into
    Formpg& e = Formpg::get();
    e.show();
    attivaCopia(e);
    ScriptedMessageBoxes risposte;
    ScriptedFileDialogs d;
    scegliSuono(e, 1, d, suono);
    // When the copy fails, the element keeps the path of the original file.
    EXPECT_EQ(e.elenco()[1][3], suono);
    ASSERT_EQ(risposte.requests().size(), 1u);
    // Exactly one message box is shown, compared through riquadro by its style value and the text
    // for key 0094.
    EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(16, TestoLingua("0094")));
}

TEST_F(EditorMediaTest, WithCheck1TheFirstSoundIsCopiedOnceIntoBothSounds)
{
    // The same rule is checked on both editors that have Check1.
    for (const char* nome : {"FormSS", "Formgg"}) {
        const QString suono = file("altrove/uno.wav");
        QFile::remove(CartellaDatiSuoni() + "uno.wav");
        EditorMemory& e = static_cast<EditorMemory&>(*Forms::byName(nome));
        e.show();
        attivaCopia(e);
        // Check1 ties the second sound to the first, which disables the second sound button. One
        // answered dialog then fills columns 3 and 4 with the same copy.
        click(e.ctl("Check1"));
        EXPECT_FALSE(e.ctl("CommandSuono2").enabled()) << nome;
        ScriptedFileDialogs d;
        scegliSuono(e, 1, d, suono);
        const QString copia = CartellaDatiSuoni() + "uno.wav";
        EXPECT_EQ(e.elenco()[1][3], copia) << nome;
        EXPECT_EQ(e.elenco()[1][4], copia) << nome;
        EXPECT_EQ(e.ctl("Label6").caption(), copia) << nome;
        EXPECT_EQ(d.requests().size(), 1u) << nome;
        e.unload();
    }
}

// ---- subfolders -------------------------------------------------------------------

TEST_F(EditorMediaTest, ASubfolderIsCreatedUnderSoundsAndMediaAndLaterCopiesGoThere)
{
    struct Caso {
        const char* editore;
        const char* media;
        const char* chiaveDidascalia;
    };
    // Each editor pairs the sounds folder with its own media kind: swf for FormPS and gif for
    // Formgg. Each also has its own caption key.
    for (const Caso& c : {Caso{"FormPS", "swf", "0014"}, Caso{"Formgg", "gif", "0054"}}) {
        EditorMemory& e = static_cast<EditorMemory&>(*Forms::byName(c.editore));
        e.show();
        attivaCopia(e);
        EXPECT_TRUE(e.ctl("CommandSottocartella").visible()) << c.editore;
        ScriptedInputBoxes nomi;
        const QString nome = QStringLiteral("animali_") + c.media;
        nomi.answer(nome);
        ScriptedMessageBoxes risposte;
        click(e.ctl("CommandSottocartella"));
        const QString m = CartellaDati() + c.media + u'/' + nome + u'/';
        // One click makes the subfolder under both the sounds folder and the media folder.
        EXPECT_TRUE(CartellaEsiste(CartellaDatiSuoni() + nome + u'/')) << c.editore;
        EXPECT_TRUE(CartellaEsiste(m)) << c.editore;
        EXPECT_EQ(e.sottocartella(), nome + u'/') << c.editore;
        didascaliaSottocartella(e, c.chiaveDidascalia, m);
        // Neither folder existed before, so no message is shown.
        EXPECT_TRUE(risposte.requests().empty()) << c.editore;

        const QString suono = file("altrove/bue.wav");
        ScriptedFileDialogs d;
        scegliSuono(e, 1, d, suono);
        // Once a subfolder is in force, a later sound copy lands inside it.
        EXPECT_EQ(e.elenco()[1][3], CartellaDatiSuoni() + nome + "/bue.wav") << c.editore;
        EXPECT_TRUE(QFileInfo::exists(CartellaDatiSuoni() + nome + "/bue.wav")) << c.editore;
        e.unload();
    }
}

// A long subfolder name: the caption keeps the root's form and the name's
// end, and still fits its box (the button beside it is not written over).
TEST_F(EditorMediaTest, ALongSubfolderKeepsItsEndInTheCaption)
{
    Formgg& e = Formgg::get();
    e.show();
    attivaCopia(e);
    ScriptedInputBoxes nomi;
    // 127 characters is far more than the box can show, so the caption has to be shortened while
    // still ending in "a_ultimo\\".
    const QString nome = QString(120, u'a') + QStringLiteral("_ultimo");
    nomi.answer(nome);
    ScriptedMessageBoxes risposte;
    click(e.ctl("CommandSottocartella"));
    ASSERT_EQ(e.sottocartella(), nome + u'/');
    didascaliaSottocartella(e, "0054", CartellaDatiGif() + nome + u'/');
    EXPECT_TRUE(e.ctl("CheckCopiaFile").caption().contains(QChar(0x2026)));
}

TEST_F(EditorMediaTest, ASubfolderThatExistsIsReportedTwiceAndUsed)
{
    // Both folders exist already, and each is reported by its own message, sound first (0038) and
    // then media (0039). The name is still adopted.
    QDir().mkpath(CartellaDatiSuoni() + "mare");
    QDir().mkpath(CartellaDatiSwf() + "mare");
    FormSS& e = FormSS::get();
    e.show();
    attivaCopia(e);
    ScriptedInputBoxes nomi;
    nomi.answer("mare");
    ScriptedMessageBoxes risposte;
    click(e.ctl("CommandSottocartella"));
    ASSERT_EQ(risposte.requests().size(), 2u);
    EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(16, TestoLingua("0038")));
    EXPECT_EQ(riquadro(risposte.requests()[1]), riquadro(16, TestoLingua("0039")));
    EXPECT_EQ(e.sottocartella(), "mare/");
    // Only one input box is shown, so an existing name is not asked for again.
    ASSERT_EQ(nomi.requests().size(), 1u);
    EXPECT_EQ(nomi.requests()[0].prompt, TestoLingua("0037"));
}

TEST_F(EditorMediaTest, ASubfolderNameThatWouldLeaveTheDataFolderIsRefused)
{
    Formpg& e = Formpg::get();
    e.show();
    attivaCopia(e);
    {
        ScriptedInputBoxes nomi;
        nomi.answer("buono");
        click(e.ctl("CommandSottocartella"));
    }
    const QString didascalia = e.ctl("CheckCopiaFile").caption();
    // Each name either climbs out of the data folder or holds a character a folder name may not
    // have. Each one gets message 0072 under the product caption and leaves the subfolder and
    // caption as they were.
    for (const char* nome : {"..", ".", "../fuori", "a/b", "a\\b", "due:punti", "vir\"golette"}) {
        ScriptedInputBoxes nomi;
        nomi.answer(nome);
        ScriptedMessageBoxes risposte;
        click(e.ctl("CommandSottocartella"));
        ASSERT_EQ(risposte.requests().size(), 1u) << nome;
        EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(16, TestoLingua("0072"), productCaption())) << nome;
        EXPECT_EQ(e.sottocartella(), "buono/") << nome;
        EXPECT_EQ(e.ctl("CheckCopiaFile").caption(), didascalia) << nome;
    }
    // No refused name made any folder, outside the data folder or under sounds.
    EXPECT_FALSE(QFileInfo::exists(CartellaDati() + "fuori"));
    EXPECT_FALSE(QFileInfo::exists(CartellaDatiSuoni() + "a"));
    // A cancelled box changes nothing and says nothing.
    ScriptedInputBoxes nomi;
    // The scripted box answers with a cancel.
    nomi.cancel();
    ScriptedMessageBoxes risposte;
    click(e.ctl("CommandSottocartella"));
    EXPECT_TRUE(risposte.requests().empty());
    EXPECT_EQ(e.sottocartella(), "buono/");
}

// A name too long for the file system is told as too long, whatever its
// characters, and nothing is made.
TEST_F(EditorMediaTest, ASubfolderNameTooLongIsToldAsTooLong)
{
    struct Caso {
        const char* editore;
        QString nome;
    };
    // The limit is in bytes on disk and not in characters. 128 'è' is 256 bytes in UTF-8, so a
    // count of characters alone would let it through.
    const Caso casi[] = {
        {"Formpg", QString(300, u'a')},
        {"FormSS", QString(256, u'b')},
        {"Formgg", QString(128, QChar(0xE8))}, // two bytes each on disk
    };
    for (const Caso& c : casi) {
        EditorMemory& e = static_cast<EditorMemory&>(*Forms::byName(c.editore));
        e.show();
        attivaCopia(e);
        ScriptedInputBoxes nomi;
        nomi.answer(c.nome);
        ScriptedMessageBoxes risposte;
        click(e.ctl("CommandSottocartella"));
        ASSERT_EQ(risposte.requests().size(), 1u) << c.editore;
        EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(16, TestoLingua("0098"), productCaption())) << c.editore;
        EXPECT_TRUE(e.sottocartella().isEmpty()) << c.editore;
        // A name that is too long leaves no subfolder at all under the sounds folder.
        EXPECT_TRUE(QDir(CartellaDatiSuoni()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << c.editore;
        e.unload();
    }
    // The longest name the file system takes is made.
    Formpg& e = Formpg::get();
    e.show();
    attivaCopia(e);
    ScriptedInputBoxes nomi;
    // The limit is read from the sounds folder's file system. Each 'c' is one byte, so the name's
    // length equals that limit exactly.
    const QString massimo(paths::maxFileNameBytes(CartellaDatiSuoni()), u'c');
    nomi.answer(massimo);
    ScriptedMessageBoxes risposte;
    click(e.ctl("CommandSottocartella"));
    EXPECT_TRUE(risposte.requests().empty());
    EXPECT_EQ(e.sottocartella(), massimo + u'/');
    EXPECT_TRUE(QFileInfo(CartellaDatiSuoni() + massimo).isDir());
}

// Turning the copy option off hides the subfolder button, and turning it on shows it again. The
// subfolder chosen before is kept throughout.
TEST_F(EditorMediaTest, TheSubfolderButtonFollowsTheCopyOptionAndTheSubfolderStays)
{
    FormPS& e = FormPS::get();
    e.show();
    attivaCopia(e);
    ScriptedInputBoxes nomi;
    nomi.answer("prima");
    click(e.ctl("CommandSottocartella"));
    click(e.ctl("CheckCopiaFile"));
    EXPECT_FALSE(e.ctl("CommandSottocartella").visible());
    click(e.ctl("CheckCopiaFile"));
    EXPECT_TRUE(e.ctl("CommandSottocartella").visible());
    EXPECT_EQ(e.sottocartella(), "prima/");
}

// ---- Flash movie chooser -------------------------------------------------------------

TEST_F(EditorMediaTest, FormPSBrowseAndConfirmStoresTheMovie)
{
    // Each pass loads a fresh movie file and removes any copy, so the copy and no-copy cases don't
    // see each other's files.
    for (bool copia : {false, true}) {
        const QString filmato = file("film/volo.swf", "FWS");
        QFile::remove(CartellaDatiSwf() + "volo.swf");
        FormPS& e = FormPS::get();
        e.reimpostaCampi();
        e.show();
        if (copia)
            attivaCopia(e);
        // Command3 opens the chooser panel, Frame1, with the element's preview.
        click(e.ctl("Command3"));
        EXPECT_TRUE(e.ctl("Frame1").visible());
        EXPECT_TRUE(e.ctl("ShockwaveFlash1").visible());
        ScriptedFileDialogs d;
        d.answer(filmato);
        // Command5 opens the file dialog, filtered to *.swf. The chosen movie is held in nomeFile
        // and plays in the chooser's ShockwaveFlash3, but nothing is stored yet.
        click(e.ctl("Command5"));
        EXPECT_EQ(e.nomeFile(), filmato);
        EXPECT_EQ(e.control<FlashControl>("ShockwaveFlash3").movie(), filmato);
        EXPECT_TRUE(e.control<FlashControl>("ShockwaveFlash3").playing());
        ASSERT_EQ(d.requests().size(), 1u);
        EXPECT_EQ(d.requests()[0].initialName, "*.swf");
        // Command6 confirms: it stores the path (or the copy's path), closes the panel and stops
        // the chooser's preview.
        click(e.ctl("Command6"));
        const QString atteso = copia ? CartellaDatiSwf() + "volo.swf" : filmato;
        EXPECT_EQ(e.elenco()[1][2], atteso) << copia;
        EXPECT_EQ(e.ctl("Label4").caption(), atteso) << copia;
        // The preview plays the original file even when the stored path is the copy.
        EXPECT_EQ(e.control<FlashControl>("ShockwaveFlash1").movie(), filmato) << copia; // the preview plays the chosen file
        EXPECT_TRUE(e.ctl("CommandSuono2").enabled());
        // The navigator reads "1..1 @1" while the element is empty and "1..2 @1" once it holds a
        // movie.
        EXPECT_EQ(navigatore(e), "1..2 @1");
        EXPECT_FALSE(e.ctl("CheckCopiaFile").enabled());
        EXPECT_FALSE(e.ctl("Frame1").visible());
        EXPECT_FALSE(e.control<FlashControl>("ShockwaveFlash3").playing());
        EXPECT_EQ(QFileInfo::exists(CartellaDatiSwf() + "volo.swf"), copia);
        e.unload();
    }
}

TEST_F(EditorMediaTest, ThePickStaysForALaterConfirmAndACancelledPickEmptiesTheElement)
{
    const QString filmato = file("film/salto.swf");
    FormPS& e = FormPS::get();
    e.show();
    ScriptedFileDialogs d;
    ScriptedMessageBoxes risposte;
    click(e.ctl("Command3"));
    d.answer(filmato);
    click(e.ctl("Command5"));
    // Command7 closes the panel without storing anything, but the pick stays, so reopening and
    // pressing Command6 stores it.
    click(e.ctl("Command7")); // close: nothing stored
    EXPECT_EQ(e.elenco()[1][2], "");
    EXPECT_FALSE(e.ctl("Frame1").visible());
    click(e.ctl("Command3"));
    click(e.ctl("Command6"));
    EXPECT_EQ(e.elenco()[1][2], filmato);

    click(e.ctl("Command3"));
    // A cancelled dialog shows message 0009 and leaves the chooser's movie in place. The following
    // confirm still empties the element, so the cancel cleared the pick.
    d.cancel();
    click(e.ctl("Command5"));
    ASSERT_EQ(risposte.requests().size(), 1u);
    EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(16, TestoLingua("0009")));
    EXPECT_EQ(e.control<FlashControl>("ShockwaveFlash3").movie(), filmato);
    click(e.ctl("Command6"));
    EXPECT_EQ(e.elenco()[1][2], "");
}

TEST_F(EditorMediaTest, FormSSWithCheck1FillsBothMoviesFromOneCopy)
{
    const QString filmato = file("film/gira.swf");
    FormSS& e = FormSS::get();
    e.show();
    attivaCopia(e);
    // On FormSS, Check1 disables the second movie button and the second sound button, so the first
    // movie stands for both.
    click(e.ctl("Check1"));
    EXPECT_FALSE(e.ctl("Command4").enabled());
    EXPECT_FALSE(e.ctl("CommandSuono2").enabled());
    click(e.ctl("Command3"));
    // qualeElemento tells which movie slot the open panel fills: 1 after Command3 and 2 after
    // Command4.
    EXPECT_EQ(e.qualeElemento(), 1);
    ScriptedFileDialogs d;
    d.answer(filmato);
    click(e.ctl("Command5"));
    click(e.ctl("Command6"));
    const QString copia = CartellaDatiSwf() + "gira.swf";
    EXPECT_EQ(e.elenco()[1][1], copia);
    EXPECT_EQ(e.elenco()[1][2], copia);
    EXPECT_EQ(e.ctl("Label3").caption(), copia);
    EXPECT_EQ(e.ctl("Label4").caption(), copia);
    for (const char* anteprima : {"ShockwaveFlash1", "ShockwaveFlash2"}) {
        EXPECT_TRUE(e.ctl(anteprima).visible()) << anteprima;
        EXPECT_EQ(e.control<FlashControl>(anteprima).movie(), filmato) << anteprima;
        EXPECT_TRUE(e.control<FlashControl>(anteprima).playing()) << anteprima;
    }
    EXPECT_TRUE(e.ctl("CommandSuono1").enabled());
    click(e.ctl("Check1"));
    EXPECT_TRUE(e.ctl("Command4").enabled());
    EXPECT_TRUE(e.ctl("CommandSuono2").enabled());
}

TEST_F(EditorMediaTest, FormSSSecondMovieAndNavigationShowTheStoredMovies)
{
    const QString filmato = file("film/due.swf");
    FormSS& e = FormSS::get();
    // The second element is preset with a movie in column 2 only, so navigating to it shows only
    // the second preview.
    e.elenco()[2] = {QString(), "", "/m/b.swf", "", ""};
    e.show();
    // Command4 fills the second movie, and storing it enables only the second sound button.
    click(e.ctl("Command4"));
    EXPECT_EQ(e.qualeElemento(), 2);
    ScriptedFileDialogs d;
    d.answer(filmato);
    click(e.ctl("Command5"));
    click(e.ctl("Command6"));
    EXPECT_EQ(e.elenco()[1][2], filmato);
    EXPECT_EQ(e.elenco()[1][1], "");
    EXPECT_TRUE(e.ctl("CommandSuono2").enabled());
    EXPECT_FALSE(e.ctl("CommandSuono1").enabled());
    // Moving the navigator to element 2 loads that element's stored movie into the previews.
    e.control<ScrollControl>("HScroll1").setValue(2);
    EXPECT_FALSE(e.ctl("ShockwaveFlash1").visible());
    EXPECT_TRUE(e.ctl("ShockwaveFlash2").visible());
    EXPECT_EQ(e.control<FlashControl>("ShockwaveFlash2").movie(), "/m/b.swf");
}

// ---- GIF picture choosers ------------------------------------------------------------

TEST_F(EditorMediaTest, FormggPictureByDialogFollowsThePairTableRuleAndTheCopyRule)
{
    for (bool copia : {false, true}) {
        const QString gif = file("foto/sole.gif", gifValida());
        QFile::remove(CartellaDatiGif() + "sole.gif");
        Formgg& e = Formgg::get();
        e.reimpostaCampi();
        e.show();
        if (copia)
            attivaCopia(e);
        ScriptedFileDialogs d;
        d.answer(gif);
        // In Formgg, a click on Image1 opens the *.gif dialog directly, with no panel. The chosen
        // path, or its copy, goes in column 1.
        click(e.ctl("Image1"));
        ASSERT_EQ(d.requests().size(), 1u);
        EXPECT_EQ(d.requests()[0].initialName, "*.gif");
        const QString atteso = copia ? CartellaDatiGif() + "sole.gif" : gif;
        EXPECT_EQ(e.elenco()[1][1], atteso) << copia;
        EXPECT_EQ(e.ctl("Label3").caption(), atteso) << copia;
        EXPECT_FALSE(e.ctl("Image1").picture().isNull()) << copia;
        EXPECT_TRUE(e.ctl("CommandSuono1").enabled()) << copia;
        EXPECT_EQ(navigatore(e), "1..2 @1") << copia;
        EXPECT_FALSE(e.ctl("CheckCopiaFile").enabled()) << copia;
        e.unload();
    }
}

// From the keyboard: the pictures of the GIF editors are Tab stops, and
// Enter or Space on one chooses its picture as a click does.
TEST_F(EditorMediaTest, PicturesTakeTheFocusAndChooseOnEnterAndSpace)
{
    struct Caso {
        const char* editore;
        const char* immagine;
        int colonna;
        int tasto;
        const char* testo;
    };
    const Caso casi[] = {
        {"Formgg", "Image1", 1, Qt::Key_Return, "\r"}, {"Formgg", "Image2", 2, Qt::Key_Space, " "},
        {"Formgg", "Image1", 1, Qt::Key_Enter, "\r"},  {"Formpg", "Image2", 2, Qt::Key_Return, "\r"},
        {"Formpg", "Image2", 2, Qt::Key_Space, " "},
    };
    for (const Caso& c : casi) {
        const std::string dove = std::string(c.editore) + " " + c.immagine + " key " + std::to_string(c.tasto);
        const QString gif = file("foto/luna.gif", gifValida());
        EditorMemory& e = static_cast<EditorMemory&>(*Forms::byName(c.editore));
        e.reimpostaCampi();
        e.show();
        Control& img = e.ctl(c.immagine);
        ASSERT_NE(img.widget(), nullptr);
        // Tab reaches the picture.
        auto* finestra = qobject_cast<FormWindow*>(e.window());
        ASSERT_NE(finestra, nullptr);
        // The picture's widget must be in the form window's Tab order.
        EXPECT_TRUE(finestra->isTabStop(img.widget())) << dove;
        img.setFocus();
        ASSERT_TRUE(img.hasFocus()) << dove;
        ScriptedFileDialogs d;
        d.answer(gif);
        // The dialog's answer is queued before the key, because the key is what opens the dialog.
        pressKey(e, c.tasto, QString::fromLatin1(c.testo));
        ASSERT_EQ(d.requests().size(), 1u) << dove;
        EXPECT_EQ(e.elenco()[1][c.colonna], gif) << dove;
        EXPECT_FALSE(img.picture().isNull()) << dove;
        e.unload();
    }
    // Other keys choose nothing.
    Formgg& e = Formgg::get();
    e.reimpostaCampi();
    e.show();
    e.ctl("Image1").setFocus();
    ScriptedFileDialogs d;
    // A letter, an arrow and Escape open no dialog.
    for (int k : {Qt::Key_A, Qt::Key_Left, Qt::Key_Escape})
        pressKey(e, k);
    EXPECT_TRUE(d.requests().empty());
    e.unload();
}

// Escape closes an open chooser panel, the Flash chooser and the GIF browser,
// as their close buttons do; with no panel open it does nothing.
TEST_F(EditorMediaTest, EscapeClosesTheChooserPanel)
{
    struct Caso {
        const char* editore;
        const char* apre; // the control whose click opens the panel
    };
    for (const Caso& c :
         {Caso{"FormPS", "Command3"}, Caso{"FormSS", "Command4"}, Caso{"Formgg", "Image2"}, Caso{"Formpg", "Image2"}}) {
        EditorMemory& e = static_cast<EditorMemory&>(*Forms::byName(c.editore));
        e.reimpostaCampi();
        e.show();
        // Ticking CheckAnteprima in a GIF editor makes a click on a picture open the browser panel
        // instead of the dialog. The Flash editors have no such box.
        if (e.find("CheckAnteprima"))
            click(e.ctl("CheckAnteprima"));
        click(e.ctl(c.apre));
        ASSERT_TRUE(e.ctl("Frame1").visible()) << c.editore;
        // Only the Flash editors have ShockwaveFlash3. It is started so that Escape can be seen to
        // stop it.
        if (auto* anteprima = qobject_cast<FlashControl*>(e.find("ShockwaveFlash3")))
            anteprima->play();
        pressKey(e, Qt::Key_Escape);
        EXPECT_FALSE(e.ctl("Frame1").visible()) << c.editore;
        if (auto* anteprima = qobject_cast<FlashControl*>(e.find("ShockwaveFlash3"))) {
            EXPECT_FALSE(anteprima->playing()) << c.editore << ": the preview goes on behind the closed panel";
        }
        EXPECT_TRUE(e.isLoaded()) << c.editore;
        // A second Escape, with no panel open, must neither unload the form nor open the panel.
        pressKey(e, Qt::Key_Escape);
        EXPECT_TRUE(e.isLoaded()) << c.editore;
        EXPECT_FALSE(e.ctl("Frame1").visible()) << c.editore;
        e.unload();
    }
}

TEST_F(EditorMediaTest, CancellingThePictureDialogOnlyShowsTheMessage)
{
    struct Caso {
        const char* editore;
        const char* immagine;
        const char* chiave;
    };
    // Each picture has its own message key for a cancelled dialog.
    for (const Caso& c : {Caso{"Formgg", "Image1", "0058"}, Caso{"Formgg", "Image2", "0059"}, Caso{"Formpg", "Image2", "0076"}}) {
        EditorMemory& e = static_cast<EditorMemory&>(*Forms::byName(c.editore));
        e.show();
        ScriptedFileDialogs d;
        d.cancel();
        ScriptedMessageBoxes risposte;
        click(e.ctl(c.immagine));
        ASSERT_EQ(risposte.requests().size(), 1u) << c.editore << c.immagine;
        EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(16, TestoLingua(c.chiave))) << c.editore;
        // Nothing was chosen, so the copy option stays enabled and the navigator stays at "1..1
        // @1".
        EXPECT_TRUE(e.ctl("CheckCopiaFile").enabled()) << c.editore;
        EXPECT_EQ(navigatore(e), "1..1 @1") << c.editore;
        e.unload();
    }
}

TEST_F(EditorMediaTest, FormggCheck1MakesTheSecondPictureFollowTheFirst)
{
    const QString gif = file("foto/luna.gif", gifValida());
    Formgg& e = Formgg::get();
    e.show();
    click(e.ctl("Check1"));
    EXPECT_FALSE(e.ctl("Image2").enabled());
    EXPECT_FALSE(e.ctl("CommandSuono2").enabled());
    ScriptedFileDialogs d;
    d.answer(gif);
    click(e.ctl("Image1"));
    EXPECT_EQ(e.elenco()[1][1], gif);
    EXPECT_EQ(e.elenco()[1][2], gif);
    EXPECT_EQ(e.ctl("Label4").caption(), gif);
    EXPECT_FALSE(e.ctl("Image2").picture().isNull());
    // A disabled picture opens no dialog, so the count stays at one.
    click(e.ctl("Image2")); // disabled: no dialog
    EXPECT_EQ(d.requests().size(), 1u);
}

TEST_F(EditorMediaTest, APicturePathThatCannotBeLoadedShowsNothingAndKeepsThePath)
{
    const QString rotta = file("foto/rotta.gif", "non una gif");
    const QString buona = file("foto/buona.gif", gifValida());
    Formgg& e = Formgg::get();
    // Element 1 holds good pictures. Element 2 holds one file that is not a GIF and one path that
    // does not exist.
    e.elenco()[1] = {QString(), buona, buona, "", ""};
    e.elenco()[2] = {QString(), rotta, "/non/esiste.gif", "", ""};
    e.show();
    EXPECT_FALSE(e.ctl("Image1").picture().isNull());
    // The navigator's range is widened to 2 so that it can reach element 2.
    e.control<ScrollControl>("HScroll1").setMax(2);
    e.control<ScrollControl>("HScroll1").setValue(2);
    EXPECT_TRUE(e.ctl("Image1").picture().isNull());
    EXPECT_TRUE(e.ctl("Image2").picture().isNull());
    // Even when its picture cannot be loaded, the path stays stored.
    EXPECT_EQ(e.elenco()[2][1], rotta);
}

// ---- GIF browser ------------------------------------------------------------------------

TEST_F(EditorMediaTest, TheBrowserBuildsThumbnailsOnceAndTakesThePictureDoubleClicked)
{
    const QString cartella = env.root() + "/galleria";
    // Only a.gif and b.GIF end up listed. The extension matches in either case, while the broken
    // c.gif and the text file are left out.
    file("galleria/a.gif", gifValida());
    file("galleria/b.GIF", gifValida());
    file("galleria/c.gif", "rotta");
    file("galleria/nota.txt", "testo");
    // The browser lists the current directory, so the test moves into the gallery folder.
    QDir::setCurrent(cartella);
    Formgg& e = Formgg::get();
    e.show();
    // anteprimeCaricate goes from 0 to -1 once the thumbnails are built.
    EXPECT_EQ(e.anteprimeCaricate(), 0);
    click(e.ctl("CheckAnteprima"));
    click(e.ctl("Image2"));
    EXPECT_EQ(e.anteprimeCaricate(), -1);
    ListViewControl& lista = e.control<ListViewControl>("ListView1");
    ASSERT_EQ(lista.listViewCount(), 2);
    EXPECT_EQ(lista.listViewText(0), cartella + "/a.gif");
    EXPECT_EQ(lista.listViewText(1), cartella + "/b.GIF");
    EXPECT_EQ(e.control<ImageListControl>("ImageList1").imageListCount(), 2);
    // The progress bar's maximum equals the number of thumbnails. When building ends the bar is
    // hidden and no override cursor is left.
    EXPECT_EQ(e.control<ProgressControl>("barr1").max(), 2);
    EXPECT_FALSE(e.ctl("barr1").visible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(e.ctl("Frame1").visible());
    // The browser panel spans the whole width of the form.
    EXPECT_DOUBLE_EQ(e.ctl("Frame1").width(), e.width());
    EXPECT_EQ(e.qualeElemento(), 2);

    // The browser was opened from Image2, so double-clicking row 1 stores b.GIF in column 2,
    // closes the panel and leaves column 1 empty.
    doubleClick(lista, 1);
    EXPECT_FALSE(e.ctl("Frame1").visible());
    EXPECT_EQ(e.elenco()[1][2], cartella + "/b.GIF");
    EXPECT_EQ(e.elenco()[1][1], "");
    EXPECT_EQ(e.ctl("Label4").caption(), cartella + "/b.GIF");
    EXPECT_TRUE(e.ctl("CommandSuono2").enabled());
    EXPECT_FALSE(e.ctl("Image2").picture().isNull());
    EXPECT_EQ(navigatore(e), "1..2 @1");

    // A second opening reuses the list, even when the folder has changed.
    file("galleria/d.gif", gifValida());
    // Opening from Image1 reuses the two-item list without reading d.gif, and the panel now fills
    // element slot 1.
    click(e.ctl("Image1"));
    EXPECT_EQ(lista.listViewCount(), 2);
    EXPECT_EQ(e.qualeElemento(), 1);
    // Command3 closes the browser panel.
    click(e.ctl("Command3"));
    EXPECT_FALSE(e.ctl("Frame1").visible());
}

TEST_F(EditorMediaTest, AnotherFolderAndBackListsTheFirstFolderAgain)
{
    const QString prima = env.root() + "/prima", seconda = env.root() + "/seconda", vuota = env.root() + "/vuota";
    file("prima/1.gif", gifValida());
    file("prima/2.gif", gifValida());
    file("seconda/3.gif", gifValida());
    QDir().mkpath(vuota);
    QDir::setCurrent(prima);
    Formpg& e = Formpg::get();
    e.show();
    click(e.ctl("CheckAnteprima"));
    click(e.ctl("Image2"));
    ListViewControl& lista = e.control<ListViewControl>("ListView1");
    EXPECT_EQ(lista.listViewCount(), 2);
    // Setting Dir1 lists that folder's pictures again. A folder with no pictures keeps the
    // previous list.
    e.control<DirListControl>("Dir1").setPath(seconda);
    EXPECT_EQ(lista.listViewCount(), 1);
    e.control<DirListControl>("Dir1").setPath(vuota); // no pictures: the thumbnails stay
    EXPECT_EQ(lista.listViewCount(), 1);
    e.control<DirListControl>("Dir1").setPath(prima);
    EXPECT_EQ(lista.listViewCount(), 2);
    // After three folders, ImageList1 holds 3 images, one for each different picture listed during
    // the run.
    EXPECT_EQ(e.control<ImageListControl>("ImageList1").imageListCount(), 3);
}

TEST_F(EditorMediaTest, FormpgBrowserWithCopyStoresTheCopyAndLeavesTheWord)
{
    file("galleria/fiore.gif", gifValida());
    QDir::setCurrent(env.root() + "/galleria");
    Formpg& e = Formpg::get();
    e.show();
    attivaCopia(e);
    // Formpg keeps the typed word in column 1, and the browsed picture, here the copy, goes in
    // column 2.
    e.control<TextBoxControl>("Text1").setText("fiore");
    click(e.ctl("CheckAnteprima"));
    click(e.ctl("Image2"));
    doubleClick(e.ctl("ListView1"), 0);
    const QString copia = CartellaDatiGif() + "fiore.gif";
    EXPECT_EQ(e.elenco()[1][2], copia);
    EXPECT_EQ(e.ctl("Label4").caption(), copia);
    EXPECT_EQ(e.elenco()[1][1], "fiore");
    EXPECT_TRUE(QFileInfo::exists(copia));
}

TEST_F(EditorMediaTest, ADoubleClickWithoutASelectionTakesNothing)
{
    file("galleria/x.gif", gifValida());
    QDir::setCurrent(env.root() + "/galleria");
    Formgg& e = Formgg::get();
    e.show();
    click(e.ctl("CheckAnteprima"));
    click(e.ctl("Image1"));
    // With the selection cleared, a fired double click stores nothing and leaves the panel open.
    e.control<ListViewControl>("ListView1").selectListViewItem(-1);
    e.fire(Event::DblClick, e.ctl("ListView1"));
    EXPECT_TRUE(e.ctl("Frame1").visible());
    EXPECT_EQ(e.elenco()[1][1], "");
}

// Names compare without regard to case: a subfolder typed in other letters
// is the folder that exists, and copies land in it.
TEST_F(EditorMediaTest, ASubfolderTypedInOtherLettersIsTheOneThatExists)
{
    // The two kinds exist in different spellings. Each kind uses its own existing folder: the gif
    // folder's "Animali" becomes sottocartella, and sound copies go to "ANIMALI".
    QDir().mkpath(CartellaDatiGif() + "Animali");
    QDir().mkpath(CartellaDatiSuoni() + "ANIMALI");
    Formgg& e = Formgg::get();
    e.show();
    attivaCopia(e);
    ScriptedInputBoxes nomi;
    nomi.answer("animali");
    ScriptedMessageBoxes risposte;
    click(e.ctl("CommandSottocartella"));
    ASSERT_EQ(risposte.requests().size(), 2u) << "both folders exist: both are reported";
    EXPECT_EQ(riquadro(risposte.requests()[0]), riquadro(16, TestoLingua("0052")));
    EXPECT_EQ(riquadro(risposte.requests()[1]), riquadro(16, TestoLingua("0053")));
    EXPECT_EQ(e.sottocartella(), "Animali/");
    didascaliaSottocartella(e, "0054", CartellaDatiGif() + "Animali/");
    // No folder is made in the typed spelling in either place.
    EXPECT_EQ(QDir(CartellaDatiGif()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Animali"});
    EXPECT_EQ(QDir(CartellaDatiSuoni()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"ANIMALI"});

    ScriptedMessageBoxes copie;
    ScriptedFileDialogs d;
    scegliSuono(e, 1, d, file("altrove/bue.wav"));
    EXPECT_EQ(e.elenco()[1][3], CartellaDatiSuoni() + "ANIMALI/bue.wav");
    EXPECT_TRUE(QFileInfo(CartellaDatiSuoni() + "ANIMALI/bue.wav").isFile());
    d.answer(file("altrove/gatto.gif", gifValida()));
    click(e.ctl("Image1"));
    EXPECT_EQ(e.elenco()[1][1], CartellaDatiGif() + "Animali/gatto.gif");
    EXPECT_TRUE(QFileInfo(CartellaDatiGif() + "Animali/gatto.gif").isFile());
    EXPECT_TRUE(copie.requests().empty()) << "no copy failed";
}

// The media open dialogs start in the data folder's media folder of their
// kind, and then in the folder of the file last chosen in that dialog.
TEST_F(EditorMediaTest, OpenDialogsStartWhereTheLastFileOfTheirKindWasChosen)
{
    // Each kind of file lies in a folder of its own, so the starting folder of every dialog shows
    // which kind it followed.
    const QString suono = file("suoni scelti/bue.wav");
    const QString immagine = file("immagini scelte/gatto.gif", gifValida());
    const QString filmato = file("filmati scelti/m.swf", TempEnvironment::read(assetsFolder() + "/swf/stars.swf"));
    ScriptedMessageBoxes risposte;
    {
        Formgg& e = Formgg::get();
        e.show();
        ScriptedFileDialogs d;
        scegliSuono(e, 1, d, suono);
        d.answer(immagine);
        click(e.ctl("Image1"));
        // The requests in order are: sound from the sounds data folder, picture from the gif data
        // folder, a cancelled sound dialog and a sound dialog that both start where the sound came
        // from, and Image2's dialog, which starts where Image1's picture came from.
        scegliSuono(e, 2, d, QString()); // a cancelled dialog changes no folder
        scegliSuono(e, 1, d, suono);
        d.answer(immagine);
        click(e.ctl("Image2"));
        ASSERT_EQ(d.requests().size(), 5u);
        EXPECT_EQ(d.requests()[0].initialDir, CartellaDatiSuoni());
        EXPECT_EQ(d.requests()[1].initialDir, CartellaDatiGif());
        EXPECT_EQ(d.requests()[2].initialDir, env.root() + "/suoni scelti");
        EXPECT_EQ(d.requests()[3].initialDir, env.root() + "/suoni scelti");
        EXPECT_EQ(d.requests()[4].initialDir, env.root() + "/immagini scelte");
        e.unload();
        // The folder remembered for sounds outlasts unloading and showing the form again.
        e.show();
        scegliSuono(e, 1, d, suono);
        EXPECT_EQ(d.requests().back().initialDir, env.root() + "/suoni scelti") << "the folder is kept for the run";
        e.unload();
    }
    {
        FormPS& e = FormPS::get();
        e.show();
        ScriptedFileDialogs d;
        // The first movie dialog starts in the swf data folder and the second in the folder of the
        // movie chosen first.
        d.answer(filmato);
        click(e.ctl("Command5"));
        d.answer(filmato);
        click(e.ctl("Command5"));
        ASSERT_EQ(d.requests().size(), 2u);
        EXPECT_EQ(d.requests()[0].initialDir, CartellaDatiSwf());
        EXPECT_EQ(d.requests()[1].initialDir, env.root() + "/filmati scelti");
        e.unload();
    }
}

// A set naming a device, a pipe or a folder where a picture should be: the
// editor shows no picture, and nothing hangs.
TEST_F(EditorMediaTest, PicturesThatAreNoPlainFilesAreNotLoaded)
{
    const QString fifo = env.root() + "/tubo.gif";
    // mkfifo makes a named pipe. Reading it blocks while no writer exists, so the editor would
    // hang if it opened the pipe as a picture.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString buona = file("buona.gif", gifValida());
    // The three paths are a device with no end, the pipe and a folder.
    for (const QString& p : {QStringLiteral("/dev/zero"), fifo, env.root()}) {
        Formgg& e = Formgg::get();
        e.show();
        e.elenco()[1] = {QString(), p, buona, "", ""};
        e.elenco()[2] = {QString(), buona, buona, "", ""};
        ScrollControl& nav = e.control<ScrollControl>("HScroll1");
        // Moving to element 2 and back makes the editor load element 1's pictures, the odd path
        // among them, after the form is shown.
        nav.setMax(2);
        nav.setValue(2);
        nav.setValue(1);
        EXPECT_TRUE(e.ctl("Image1").picture().isNull()) << p.toStdString();
        EXPECT_FALSE(e.ctl("Image2").picture().isNull()) << p.toStdString();
        e.unload();
    }
}
