/*
 * Builds and runs the settings window, whose three overlapping pages (players, colours and sounds,
 * input modes) are switched by a tab strip, only one visible at a time. Every handler writes its
 * value into the shared profile returned by profilo(), and most then call ImpostaConfigurazioni,
 * which clamps the profile and repaints all three pages from it. The profile is therefore the one
 * source of truth, and the controls are only its mirror. Choosing another player first hands the
 * current profile to SalvaProfiloAvvisando and then loads the new one, so edits stay with the
 * player they were made for. Closing through the menu also hands the profile to
 * SalvaProfiloAvvisando before the main menu comes back.
 */
#include "menu/FormConfigura.h"

#include "menu/FormMenu.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Accessibility.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/FitText.h"
#include "platform/forms/Units.h"
#include "platform/system/Paths.h"
#include "services/ApplicaLingua.h"
#include "services/Cartelle.h"
#include "services/Chiavi.h"
#include "services/CommDlgs.h"
#include "services/Lingua.h"
#include "services/ProfiloUtente.h"

#include <cmath>

namespace zv {

namespace {

// The default player's name, also the stem of its file: choosing it points the profile at
// "_predefinito.ini" in CartellaUtenti().
const QString kGiocatorePredefinito = QStringLiteral("_predefinito");
// The margin measured at each end of a word preview's caption.
const QString kMargineMisura = QStringLiteral("  ");

// A colour as the profile keeps it: the signed reading of the reference.
double comeCampo(ColorRef c) { return double(qint32(c)); }

} // namespace

// Every handler is registered here, once per window object; the handlers of control arrays
// (OptionUtente, Option4, optMaiuscolo1/2) receive the index of the clicked element.
FormConfigura::FormConfigura() : FormOf(QLatin1String(kNome))
{
    onClick("TabStrip1", [this] { TabStrip1_Click(); });
    onClick("OptionUtente", [this](int i) { OptionUtente_Click(i); });
    onClick("ListModificaUtente", [this] { ListModificaUtente_Click(); });
    onChange("TextNuovoUtente", [this] { TextNuovoUtente_Change(); });
    onClick("mnuEsci", [this] { mnuEsci_Click(); });

    onClick("CommandSceltaColoreTessere", [this] { CommandSceltaColoreTessere_Click(); });
    onClick("Command1", [this] { Command1_Click(); });
    onClick("CommandScansione", [this] { CommandScansione_Click(); });
    onClick("CommandSceltaColoreFont1", [this] { CommandSceltaColoreFont1_Click(); });
    onClick("CommandSceltaColoreFont2", [this] { CommandSceltaColoreFont2_Click(); });
    onClick("CommandSceltaSfondoTesto1", [this] { CommandSceltaSfondoTesto1_Click(); });
    onClick("CommandSceltaSfondoTesto2", [this] { CommandSceltaSfondoTesto2_Click(); });
    onClick("CommandSceltaFont1", [this] { CommandSceltaFont1_Click(); });
    onClick("CommandSceltaFont2", [this] { CommandSceltaFont2_Click(); });
    onClick("CheckSuoni", [this] { CheckSuoni_Click(); });
    onClick("CheckRiquadro", [this] { CheckRiquadro_Click(); });
    onClick("CheckRiparti", [this] { CheckRiparti_Click(); });
    onClick("CheckDisabilitaMousePersonalizzato", [this] { CheckDisabilitaMousePersonalizzato_Click(); });
    onClick("Option4", [this](int i) { Option4_Click(i); });
    onClick("optMaiuscolo1", [this](int i) { optMaiuscolo1_Click(i); });
    onClick("optMaiuscolo2", [this](int i) { optMaiuscolo2_Click(i); });
    onChange("HScroll3", [this] { HScroll3_Change(); });
    onChange("HScrollRiquadro", [this] { HScrollRiquadro_Change(); });
}

// Positions and sizes are given as left, top, width, height. FrameUtente, FrameParole and
// FramePunt share one rectangle, which is why showing a page always starts by hiding all three.
// LabelDimensionaFont and LabelPerColore are hidden helpers: the first measures text for font
// fitting, the second only carries the highlight colour through the colour dialog.
Design FormConfigura::design() const
{
    const QString arial = QStringLiteral("Arial");
    const QString hint = QStringLiteral("Per il corsivo selezionare \"velto1\"");
    return Design{
        tabStrip("TabStrip1")
            .at(120, 720, 11640, 7560)
            .font(arial, 12)
            .list({QStringLiteral("Giocatori"), QStringLiteral("Colori e suoni"), QStringLiteral("Modalità di input")}),
        label("Label4").caption("Label4").at(120, 120, 11640, 495).font(arial, 15.75).backColor(0xFFFFFF).borderStyle(1),
        label("LabelDimensionaFont").caption("dimensiona font ").at(120, 8400, 1440, 255).autoSize().hidden(),
        menu("mnuEsci").caption("&Esci"),

        // Players.
        frame("FrameUtente").at(240, 1200, 11400, 6960).borderStyle(0),
        option("OptionUtente", 0)
            .in("FrameUtente")
            .caption("Giocatore predefinito")
            .at(600, 600, 4800, 615)
            .font(arial, 14)
            .value(1),
        option("OptionUtente", 1).in("FrameUtente").caption("Modifica giocatore ").at(600, 1560, 4800, 615).font(arial, 14),
        option("OptionUtente", 2).in("FrameUtente").caption("Nuovo giocatore ").at(600, 2520, 4800, 615).font(arial, 14),
        listBox("ListModificaUtente").in("FrameUtente").at(5880, 600, 4920, 5760).font(arial, 14).hidden(),
        textBox("TextNuovoUtente").in("FrameUtente").textValue("Text1").at(5880, 2520, 4920, 615).font(arial, 14).hidden(),

        // Colours and sounds.
        frame("FrameParole").at(240, 1200, 11400, 6960).borderStyle(0),
        button("CommandSceltaColoreTessere").in("FrameParole").caption("Tessere").at(360, 240, 2400, 615).font(arial, 12),
        pictureBox("PicturePosto").in("FrameParole").at(2940, 240, 1335, 1335),
        button("Command1").in("FrameParole").caption("Sfondo").at(360, 960, 2400, 615).font(arial, 12),
        checkBox("CheckSuoni").in("FrameParole").caption("Attiva suoni").at(4800, 240, 3600, 615).font(arial, 12),
        frame("Frame1", 0).in("FrameParole").caption("Prima parola").at(240, 1800, 5400, 4920).font(arial, 12),
        frame("Frame1", 1).in("FrameParole").caption("Seconda parola").at(5760, 1800, 5400, 4920).font(arial, 12),
        option("optMaiuscolo1", 0).in("Frame1", 0).caption("MAIUSCOLO").at(240, 480, 2400, 495).font(arial, 11),
        option("optMaiuscolo1", 1).in("Frame1", 0).caption("invariato").at(240, 1020, 2400, 495).font(arial, 11),
        option("optMaiuscolo2", 0).in("Frame1", 1).caption("MAIUSCOLO").at(240, 480, 2400, 495).font(arial, 11),
        option("optMaiuscolo2", 1).in("Frame1", 1).caption("invariato").at(240, 1020, 2400, 495).font(arial, 11),
        button("CommandSceltaFont1").in("Frame1", 0).caption("Font").at(240, 1680, 2400, 615).font(arial, 11),
        button("CommandSceltaFont2").in("Frame1", 1).caption("Font").at(240, 1680, 2400, 615).font(arial, 11),
        button("CommandSceltaColoreFont1").in("Frame1", 0).caption("Colore font").at(240, 2400, 2400, 615).font(arial, 11),
        button("CommandSceltaColoreFont2").in("Frame1", 1).caption("Colore font").at(240, 2400, 2400, 615).font(arial, 11),
        button("CommandSceltaSfondoTesto1").in("Frame1", 0).caption("Sfondo testo").at(240, 3120, 2400, 615).font(arial, 11),
        button("CommandSceltaSfondoTesto2").in("Frame1", 1).caption("Sfondo testo").at(240, 3120, 2400, 615).font(arial, 11),
        pictureBox("PictureSfondoParola", 0).in("Frame1", 0).at(2880, 480, 2280, 2280),
        pictureBox("PictureSfondoParola", 1).in("Frame1", 1).at(2880, 480, 2280, 2280),
        label("LabelFontSelezionato1")
            .in("PictureSfondoParola", 0)
            .caption("Prima parola")
            .at(120, 960, 1800, 375)
            .font(arial, 14.25)
            .autoSize()
            .transparentBack(),
        label("LabelFontSelezionato2")
            .in("PictureSfondoParola", 1)
            .caption("Seconda parola")
            .at(120, 960, 1800, 375)
            .font(arial, 14.25)
            .autoSize()
            .transparentBack(),
        label("Label1").in("Frame1", 0).caption(hint).at(240, 3960, 4920, 735).font(arial, 11).wordWrap(),
        label("Label2").in("Frame1", 1).caption(hint).at(240, 3960, 4920, 735).font(arial, 11).wordWrap(),

        // Input modes.
        frame("FramePunt").at(240, 1200, 11400, 6960).borderStyle(0),
        option("Option4", 0).in("FramePunt").caption("Mouse").at(360, 240, 5400, 495).font(arial, 12),
        option("Option4", 1)
            .in("FramePunt")
            .caption("Scansione manuale - spazio e invio ")
            .at(360, 840, 5400, 495)
            .font(arial, 12),
        option("Option4", 2).in("FramePunt").caption("Scansione automatica - spazio").at(360, 1440, 5400, 495).font(arial, 12),
        option("Option4", 3).in("FramePunt").caption("Tastiera").at(360, 2040, 5400, 495).font(arial, 12),
        button("CommandScansione").in("FramePunt").caption("Colore Tessere evidenziate").at(6120, 240, 4800, 615).font(arial, 12),
        label("LabelPerColore").in("FramePunt").caption("LabelPerColore").at(6120, 960, 1800, 255).hidden(),
        shapeControl("ShapeRiquadro").in("FramePunt").at(6960, 1080, 3120, 1680).borderWidth(9),
        checkBox("CheckRiquadro").in("FramePunt").caption("Usa riquadro").at(6120, 3120, 4800, 495).font(arial, 12),
        hScroll("HScrollRiquadro").in("FramePunt").at(6120, 3720, 4800, 375).range(3, 30).steps(1, 1).value(3),
        checkBox("CheckRiparti")
            .in("FramePunt")
            .caption("Riparti dall'inizio dopo la selezione")
            .at(360, 3120, 5400, 495)
            .font(arial, 12),
        hScroll("HScroll3").in("FramePunt").at(360, 4320, 5400, 375).range(4, 60).steps(1, 4).value(4),
        label("Label7").in("FramePunt").caption("Label7").at(360, 4800, 5400, 495).font(arial, 12),
        checkBox("CheckDisabilitaMousePersonalizzato")
            .in("FramePunt")
            .caption("Usa mouse di sistema")
            .at(6120, 4320, 4800, 495)
            .font(arial, 12),
    }
        .caption(QStringLiteral("Configurazioni"))
        .client(11880, 8760);
}

// ---- window life cycle -----------------------------------------------------

void FormConfigura::Form_Load()
{
    // Captions are set in the user's language first, before the accessible names below and before
    // the resizer records the controls.
    ApplicaLingua(*this);
    // Controls no caption or label of the window names.
    setAccessibleText(*HScroll3_, TestoLingua(chiave::VelocitaScansione));
    setAccessibleText(*HScrollRiquadro_, TestoLingua(chiave::SpessoreRiquadro));
    setAccessibleText(*ListModificaUtente_, TestoLingua(chiave::Giocatori));
    setAccessibleText(*TextNuovoUtente_, TestoLingua(chiave::NomeNuovoGiocatore));
    // The resizer is attached before it sizes the window, and Form_Resize relies on it being
    // attached whenever a resize arrives.
    Ridimensionatore.attach(*this);
    Ridimensionatore.SizeFormToScreen(75);
}

void FormConfigura::Form_Resize() { Ridimensionatore.ResizeControls(); }

void FormConfigura::Form_Activate()
{
    // The window is stretched over the whole screen each time it is activated, whatever size
    // Form_Load gave it.
    move(0, 0, screenWidthTwips(), screenHeightTwips());
    // No option is selected in the design, so this runs Option4_Click.
    Option4_[ModalitaInputValida(profilo().ModalitaInput)].setValue(1);
    // The title label shows the profile's player name, as every player change below also does.
    Label4_->setCaption(profilo().NomeUtente);
    NascondiFrame();
    // This refresh runs even when selecting the input mode option ran no click (the option was
    // already set), so the pages always match the profile.
    ImpostaConfigurazioni();
    // Activation always opens on the players page, whichever tab was chosen last.
    MostraPagina(*FrameUtente_);
}

void FormConfigura::NascondiFrame()
{
    FrameUtente_->setVisible(false);
    FrameParole_->setVisible(false);
    FramePunt_->setVisible(false);
}

// Bringing the page to the front (zOrder 0) keeps it above the other page frames it overlaps.
void FormConfigura::MostraPagina(Control& f)
{
    f.setVisible(true);
    f.zOrder(0);
}

// Tabs are numbered from 1 in the order of the design list: 1 players, 2 colours and sounds, 3
// input modes; any other value leaves all pages hidden.
void FormConfigura::TabStrip1_Click()
{
    NascondiFrame();
    switch (TabStrip1_->selectedTab()) {
    case 1:
        MostraPagina(*FrameUtente_);
        break;
    case 2:
        MostraPagina(*FrameParole_);
        break;
    case 3:
        MostraPagina(*FramePunt_);
        break;
    default:
        break;
    }
}

// The menu is shown before this window unloads, so an application window is always open.
void FormConfigura::mnuEsci_Click()
{
    SalvaProfiloAvvisando();
    FormMenu::get().show();
    unload();
}

// ---- players ---------------------------------------------------------------

void FormConfigura::MostraProfiloCaricato()
{
    // Selecting the loaded profile's input mode runs Option4_Click when the option changes; the
    // refresh after it covers the case where it does not.
    Option4_[ModalitaInputValida(profilo().ModalitaInput)].setValue(1);
    ImpostaConfigurazioni();
}

void FormConfigura::OptionUtente_Click(int Index)
{
    // The profile in force is passed to SalvaProfiloAvvisando before any switch, so its pending
    // changes are not lost when another file is loaded.
    SalvaProfiloAvvisando();
    ProfiloUtente& p = profilo();
    ListBoxControl& lista = ListModificaUtente_;
    TextBoxControl& nuovo = TextNuovoUtente_;
    switch (Index) {
    case 0:
        // The default player's name and file are set first, then CaricaProfilo reads that file
        // into the profile.
        p.NomeUtente = kGiocatorePredefinito;
        Label4_->setCaption(p.NomeUtente);
        p.FileUtente = paths::join(CartellaUtenti(), kGiocatorePredefinito + QStringLiteral(".ini"));
        CaricaProfilo();
        MostraProfiloCaricato();
        nuovo.setVisible(false);
        lista.setVisible(false);
        break;
    case 1:
        lista.setVisible(true);
        lista.clear();
        // The list keeps the order of GiocatoriElencati, so a list index is also an index into
        // that vector for ListModificaUtente_Click.
        GiocatoriElencati = configura::listExistingPlayers(CartellaUtenti());
        for (const auto& g : GiocatoriElencati)
            lista.addItem(g.name);
        nuovo.setVisible(false);
        break;
    case 2:
        // The current name and file are remembered before the box is cleared: if clearing it runs
        // TextNuovoUtente_Change, the empty name falls back to these values and the player stays
        // the same.
        NomeLasciato = p.NomeUtente;
        FileLasciato = p.FileUtente;
        nuovo.setText(QString());
        nuovo.setVisible(true);
        nuovo.setFocus();
        lista.setVisible(false);
        break;
    default:
        break;
    }
}

void FormConfigura::ListModificaUtente_Click()
{
    // A negative index (no selection) or one past the stored vector is ignored, so nothing is
    // saved or loaded.
    const int i = ListModificaUtente_->listIndex();
    if (i < 0 || i >= GiocatoriElencati.size())
        return;
    SalvaProfiloAvvisando();
    ProfiloUtente& p = profilo();
    // File and name come from the same entry, then the profile is loaded from that file and every
    // page is refreshed.
    p.FileUtente = GiocatoriElencati[i].file;
    p.NomeUtente = GiocatoriElencati[i].name;
    Label4_->setCaption(p.NomeUtente);
    CaricaProfilo();
    MostraProfiloCaricato();
}

void FormConfigura::TextNuovoUtente_Change()
{
    // The new player is always the name the box shows. While the box holds
    // no name that can be a profile file (empty, or with a character a file
    // name cannot hold), nobody new is made: the player in force when "Nuovo
    // giocatore" was chosen is the player again, and the next save writes
    // that player's file.
    const QString nome = TextNuovoUtente_->text();
    const QString cartella = CartellaUtenti();
    ProfiloUtente& p = profilo();
    // Each keystroke re-derives the player: for example typing "Anna" with an accepted name sets
    // the file to "Anna.ini" in the players folder and the name to "Anna".
    if (configura::playerNameAccepted(nome, cartella)) {
        p.FileUtente = paths::join(cartella, nome + QStringLiteral(".ini"));
        p.NomeUtente = nome;
    } else if (!FileLasciato.isEmpty()) {
        p.FileUtente = FileLasciato;
        p.NomeUtente = NomeLasciato;
    }
    Label4_->setCaption(p.NomeUtente);
}

// ---- colours, fonts, sounds ------------------------------------------------

void FormConfigura::ScegliColoreCampo(Control& carrier, double& campo)
{
    // The profile field changes only when the dialog reports a choice; the colour is read back
    // from the carrier control's fore colour and kept in its signed form.
    if (ScegliColore(this, carrier))
        campo = comeCampo(carrier.foreColor());
    // The refresh runs even on a cancelled dialog, repainting every swatch and preview from the
    // profile.
    ImpostaConfigurazioni();
}

void FormConfigura::CommandSceltaColoreTessere_Click() { ScegliColoreCampo(PicturePosto_, profilo().ColoreTessere); }
// The background colour goes to ColoreSfondo, which ColoraSfondoPagine then paints on all pages.
void FormConfigura::Command1_Click() { ScegliColoreCampo(FrameParole_, profilo().ColoreSfondo); }
// The hidden LabelPerColore only carries the highlight colour; the visible result is the
// ShapeRiquadro preview.
void FormConfigura::CommandScansione_Click() { ScegliColoreCampo(LabelPerColore_, profilo().ColoreEvidenziate); }
void FormConfigura::CommandSceltaColoreFont1_Click()
{
    ScegliColoreCampo(LabelFontSelezionato1_, profilo().ColoreFontPrimaParola);
}
void FormConfigura::CommandSceltaColoreFont2_Click()
{
    ScegliColoreCampo(LabelFontSelezionato2_, profilo().ColoreFontSecondaParola);
}
void FormConfigura::CommandSceltaSfondoTesto1_Click()
{
    ScegliColoreCampo(PictureSfondoParola_[0], profilo().ColoreSfondoPrimaParola);
}
void FormConfigura::CommandSceltaSfondoTesto2_Click()
{
    ScegliColoreCampo(PictureSfondoParola_[1], profilo().ColoreSfondoSecondaParola);
}

void FormConfigura::ScegliFontCampo(Control& anteprima, QString& campo)
{
    // A failure here is a fault of the program (a preview the design lacks):
    // it is written and counted as one, and the user is told that the font
    // was not applied.
    const bool fatto = Dispatch::attempt(name(), QStringLiteral("ScegliFontCampo"), [&] {
        ScegliFont(this, anteprima);
        // The field takes the preview's font name after the dialog, so it holds whatever font the
        // preview ends with, chosen or not.
        campo = anteprima.fontName();
        ImpostaConfigurazioni();
    });
    if (!fatto)
        MsgBox(TestoLingua(chiave::FontNonApplicato), vbCritical, QStringLiteral("Zirvano"));
}

void FormConfigura::CommandSceltaFont1_Click() { ScegliFontCampo(LabelFontSelezionato1_, profilo().FontPrimaParola); }
void FormConfigura::CommandSceltaFont2_Click() { ScegliFontCampo(LabelFontSelezionato2_, profilo().FontSecondaParola); }

// Only a checked box (value 1) turns the setting on; any other value turns it off, and the same
// holds for the check boxes below.
void FormConfigura::CheckSuoni_Click() { profilo().SuoniAttivi = CheckSuoni_->value() == 1; }

void FormConfigura::CheckRiquadro_Click()
{
    profilo().UsaRiquadro = CheckRiquadro_->value() == 1;
    ImpostaConfigurazioni();
}

void FormConfigura::CheckRiparti_Click() { profilo().RipartiDallInizio = CheckRiparti_->value() == 1; }

void FormConfigura::CheckDisabilitaMousePersonalizzato_Click()
{
    profilo().MouseDiSistema = CheckDisabilitaMousePersonalizzato_->value() == 1;
}

void FormConfigura::Option4_Click(int Index)
{
    // The index is stored as the mode as it is; ModalitaInputValida in the refresh brings an index
    // it does not accept to the nearest valid mode.
    profilo().ModalitaInput = qint16(Index);
    ImpostaConfigurazioni();
}

// Index 0 is the "MAIUSCOLO" option, index 1 "invariato".
void FormConfigura::optMaiuscolo1_Click(int Index) { profilo().MaiuscoloPrimaParola = Index == 0; }
void FormConfigura::optMaiuscolo2_Click(int Index) { profilo().MaiuscoloSecondaParola = Index == 0; }

void FormConfigura::HScrollRiquadro_Change()
{
    // The refresh that follows writes the same value back into the scroll bar through
    // ImpostaRiquadroERipartenza.
    profilo().SpessoreRiquadro = qint16(HScrollRiquadro_->value());
    ImpostaConfigurazioni();
}

// Only the speed and its text change here; no full refresh runs, as nothing else depends on the
// speed.
void FormConfigura::HScroll3_Change()
{
    profilo().VelocitaScansione = qint16(HScroll3_->value());
    Label7_->setCaption(configura::speedText(profilo().VelocitaScansione));
}

// ---- the refresh -----------------------------------------------------------

void FormConfigura::AdattaAnteprima(Control& anteprima, const QString& fontName, int box)
{
    // The measuring label takes the caption the preview shows (in its upper
    // or lower case), with two blanks at each end for a margin, and the
    // largest size at which it fits inside the first box's border, in width
    // and in height, is the preview's: a word in a wide font or in capitals
    // is not cut. Both boxes have the same size.
    Control& misura = LabelDimensionaFont_;
    // The measuring label takes the preview's font, so the size found is the one for that font,
    // not for the preview's current font.
    misura.setFontName(fontName);
    const Control& primo = PictureSfondoParola0_;
    // A bordered box loses one pixel on each side: with 15 twips per pixel and the box's 2280
    // twips, the caption must fit in 2250 by 2250.
    const double bordo = primo.borderStyle() != 0 ? 2 * twipsPerPixel() : 0;
    // The first box is measured for both previews, which the design gives the same size.
    const double dimensione = fitFontSize(misura, kMargineMisura + anteprima.caption() + kMargineMisura,
                                          QSizeF(primo.width() - bordo, primo.height() - bordo), configura::kPreviewDesignSize);

    anteprima.setFontSize(dimensione);
    Control& riquadro = PictureSfondoParola_[box];
    // The preview is centred in its own box after the resize: a 2280 twip box and a 375 twip label
    // give a top of 952.5.
    anteprima.setTop(std::trunc(riquadro.height() - anteprima.height()) / 2);
    anteprima.setLeft(std::trunc(riquadro.width() - anteprima.width()) / 2);
}

void FormConfigura::ImpostaConfigurazioni()
{
    // Clamping comes first, so every step below shows values the controls can hold and the profile
    // keeps the corrected ones.
    ProfiloUtente& p = profilo();
    // A profile written elsewhere may hold values the pages cannot show:
    // the nearest one is shown and kept.
    p.ModalitaInput = ModalitaInputValida(p.ModalitaInput);
    p.VelocitaScansione = VelocitaScansioneValida(p.VelocitaScansione);
    p.SpessoreRiquadro = SpessoreRiquadroValido(p.SpessoreRiquadro);

    // ApplicaMaiuscolo must run before AdattaAnteprima, since the fitted size is measured on the
    // caption in its final case.
    MostraCampioni();
    ColoraSfondoPagine();
    ImpostaFontAnteprime();
    ImpostaRiquadroERipartenza();
    MostraAnteprimaRiquadro();
    ApplicaMaiuscolo();
    AdattaAnteprima(LabelFontSelezionato1_, p.FontPrimaParola, 0);
    AdattaAnteprima(LabelFontSelezionato2_, p.FontSecondaParola, 1);
    MostraSuoniEPuntatore();
    MostraControlliModalita();
}

// The colour swatches.
void FormConfigura::MostraCampioni()
{
    const ProfiloUtente& p = profilo();
    // Each swatch shows the profile colour that its button edits.
    PicturePosto_->setBackColor(p.ColoreTessere);
    PictureSfondoParola0_->setBackColor(p.ColoreSfondoPrimaParola);
    PictureSfondoParola_[1].setBackColor(p.ColoreSfondoSecondaParola);
}

// The pages and what stands on them take the board background.
void FormConfigura::ColoraSfondoPagine()
{
    // Every page, and each control on a page that paints its own background, follows the board
    // background ColoreSfondo.
    for (Control* c : std::initializer_list<Control*>{&*FrameParole_,     &*FrameUtente_,
                                                      &*FramePunt_,       &*CheckRiparti_,
                                                      &Frame1_[0],        &Frame1_[1],
                                                      &optMaiuscolo1_[0], &optMaiuscolo1_[1],
                                                      &optMaiuscolo2_[0], &optMaiuscolo2_[1],
                                                      &OptionUtente_[0],  &OptionUtente_[1],
                                                      &OptionUtente_[2],  &Option4_[0],
                                                      &Option4_[1],       &Option4_[2],
                                                      &Option4_[3],       &*CheckRiquadro_,
                                                      &*Label1_,          &*Label2_,
                                                      &*CheckSuoni_,      &*CheckDisabilitaMousePersonalizzato_})
        c->setBackColor(profilo().ColoreSfondo);
}

// The word previews: font and colour.
void FormConfigura::ImpostaFontAnteprime()
{
    const ProfiloUtente& p = profilo();
    LabelFontSelezionato1_->setFontName(p.FontPrimaParola);
    LabelFontSelezionato2_->setFontName(p.FontSecondaParola);
    LabelFontSelezionato1_->setForeColor(p.ColoreFontPrimaParola);
    LabelFontSelezionato2_->setForeColor(p.ColoreFontSecondaParola);
}

// Frame width, restart, frame: setting them may refresh the pages once more.
void FormConfigura::ImpostaRiquadroERipartenza()
{
    const ProfiloUtente& p = profilo();
    // Setting these controls can run their change and click handlers, which write the same values
    // back into the profile.
    HScrollRiquadro_->setValue(p.SpessoreRiquadro);
    CheckRiparti_->setValue(p.RipartiDallInizio ? 1 : 0);
    CheckRiquadro_->setValue(p.UsaRiquadro ? 1 : 0);
}

// The highlight preview.
void FormConfigura::MostraAnteprimaRiquadro()
{
    const ProfiloUtente& p = profilo();
    ShapeRiquadro_->setBorderWidth(p.SpessoreRiquadro);
    ShapeRiquadro_->setBorderColor(p.ColoreEvidenziate);
    ShapeRiquadro_->setFillColor(p.ColoreEvidenziate);
}

// Upper or lower case of the previews, and the options that say it.
void FormConfigura::ApplicaMaiuscolo()
{
    const ProfiloUtente& p = profilo();
    Control& parola1 = LabelFontSelezionato1_;
    Control& parola2 = LabelFontSelezionato2_;
    // The case is converted in place, so the original mixed case is lost: "Prima parola" becomes
    // "PRIMA PAROLA", and then "prima parola" on the way back.
    parola1.setCaption(p.MaiuscoloPrimaParola ? parola1.caption().toUpper() : parola1.caption().toLower());
    // The option that matches the profile is selected, and its click handler then stores the same
    // value again.
    optMaiuscolo1_[p.MaiuscoloPrimaParola ? 0 : 1].setValue(1);
    parola2.setCaption(p.MaiuscoloSecondaParola ? parola2.caption().toUpper() : parola2.caption().toLower());
    optMaiuscolo2_[p.MaiuscoloSecondaParola ? 0 : 1].setValue(1);
}

// Sound effects and the system pointer.
void FormConfigura::MostraSuoniEPuntatore()
{
    const ProfiloUtente& p = profilo();
    CheckSuoni_->setValue(p.SuoniAttivi ? 1 : 0);
    CheckDisabilitaMousePersonalizzato_->setValue(p.MouseDiSistema ? 1 : 0);
}

// The controls that the input mode uses are shown, the others hidden.
void FormConfigura::MostraControlliModalita()
{
    const ProfiloUtente& p = profilo();
    // configura::inputModeControls decides from the mode and the frame setting which controls the
    // page needs.
    const configura::InputModeControls modo = configura::inputModeControls(p.ModalitaInput, p.UsaRiquadro);
    CheckRiparti_->setVisible(modo.restart);
    CheckRiquadro_->setVisible(modo.useFrame);
    // Fill style 0 shows the highlight preview filled, 1 shows only its border.
    ShapeRiquadro_->setFillStyle(modo.previewFilled ? 0 : 1);
    HScrollRiquadro_->setVisible(modo.frameWidth);
    HScroll3_->setVisible(modo.speed);
    Label7_->setVisible(modo.speed);
    // The speed controls are updated only while visible; HScroll3_Change sets the text whenever
    // the bar itself moves.
    if (modo.speed) {
        HScroll3_->setValue(p.VelocitaScansione);
        Label7_->setCaption(configura::speedText(p.VelocitaScansione));
    }
    CheckDisabilitaMousePersonalizzato_->setVisible(modo.systemPointer);
}

} // namespace zv
