/*
 * Implements the editor window of a memory set, configured by a Variante that says what the two
 * elements of a pair are. Its state is the table Elenco: rows 1..kRighe, with columns 1 and 2
 * holding the elements and columns 3 and 4 holding their sounds. The scroll bar HScroll1 walks
 * that table, and UltimaPosizione records the furthest row reached. Files come from dialogs, from
 * a Flash preview panel or from a GIF thumbnail browser in Frame1. Each chosen file fills a cell,
 * may be copied into the data folders by applicaCopia, and locks the copy option. Saving writes
 * the rows up to the first empty one through setfile::write, and loading fills the table from
 * setfile::readRecordsOfFile.
 */
#include "editors/EditorMemory.h"

#include "editors/CopiaFile.h"
#include "editors/Editori.h"
#include "editors/SetFile.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Accessibility.h"
#include "platform/forms/Units.h"
#include "platform/system/Paths.h"
#include "services/ApplicaLingua.h"
#include "services/Cartelle.h"
#include "services/Chiavi.h"
#include "services/CommDlgs.h"
#include "services/Finestre.h"
#include "services/Lingua.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QStyle>

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace zv {

namespace {

// A check box's caption of a text and a folder, fitted to the box: the
// folder loses characters from its middle as far as needed.
QString didascaliaConCartella(const QWidget& box, const QString& testo, const QString& cartella)
{
    // The space left for the folder is the box width minus the check indicator, the gap after it
    // and the fixed text. It is clamped at 0, so that a very narrow box elides the folder entirely
    // rather than passing a negative width.
    const QFontMetrics fm(box.font());
    const QStyle* stile = box.style();
    const int spazio = box.width() - stile->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box)
                       - stile->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &box) - fm.horizontalAdvance(testo);
    return testo + fm.elidedText(cartella, Qt::ElideMiddle, std::max(0, spazio));
}

// These two captions are fixed: the message boxes' title and the set name shown after the table
// has been cleared.
const QString kZirvano = QStringLiteral("Zirvano");
const QString kSenzaNome = QStringLiteral("Senza nome");

// The hourglass over the whole program while thumbnails are built.
class Clessidra {
public:
    // The override cursor is tied to the object's lifetime, so it is restored when the scope ends,
    // whichever way the scope ends.
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

} // namespace

// The language keys and the dialog names are built once. The dialog names also key UltimeCartelle
// and name the data subfolders that CartellaIniziale falls back to.
const QString EditorMemory::kChiaveCampoNonScrivibile = QLatin1String(chiave::CampoNonScrivibile);
const QString EditorMemory::kChiaveNonScritto = QLatin1String(chiave::NonScritto);
const QString EditorMemory::kChiaveTroppeCoppie = QLatin1String(chiave::TroppeCoppie);
const QString EditorMemory::kChiaveNonLetto = QLatin1String(chiave::NonLetto);
const QString EditorMemory::kChiaveCopiaFallita = QLatin1String(chiave::CopiaFallita);
const QString EditorMemory::kChiaveNomeTroppoLungo = QLatin1String(chiave::NomeTroppoLungo);
const QString EditorMemory::kDialogoSuoni = QStringLiteral("suoni");
const QString EditorMemory::kDialogoFilmati = QStringLiteral("swf");
const QString EditorMemory::kDialogoImmagini = QStringLiteral("gif");

// Handlers for controls shared by every editor are wired unconditionally. The rest follow the
// variant. A movie second element wires the Flash chooser buttons Command5, Command6 and Command7.
// Otherwise the picture boxes, the drive and folder lists and the thumbnail list are wired.
EditorMemory::EditorMemory(const QString& name, Variante v) : Form(name), variante_(std::move(v))
{
    onChange(QStringLiteral("HScroll1"), [this] { HScroll1_Change(); });
    onClick(QStringLiteral("Command1"), [this] { Command1_Click(); });
    onClick(QStringLiteral("CommandModificaLista"), [this] { CommandModificaLista_Click(); });
    onClick(QStringLiteral("Command2"), [this] { Command2_Click(); });
    onClick(QStringLiteral("mnuEsci"), [this] { mnuEsci_Click(); });
    onClick(QStringLiteral("CommandSuono1"), [this] { CommandSuono_Click(1); });
    onClick(QStringLiteral("CommandSuono2"), [this] { CommandSuono_Click(2); });
    onClick(QStringLiteral("CheckCopiaFile"), [this] { CheckCopiaFile_Click(); });
    onClick(QStringLiteral("CommandSottocartella"), [this] { CommandSottocartella_Click(); });
    // Only a word first element has the text box Text1, whose edits go straight into column 1.
    if (variante_.elemento1 == Elemento::Parola)
        onChange(QStringLiteral("Text1"), [this] { Text1_Change(); });
    // Check1 exists only on editors where the second element can follow the first.
    if (variante_.secondoSegueIlPrimo)
        onClick(QStringLiteral("Check1"), [this] { Check1_Click(); });
    if (variante_.elemento2 == Elemento::Filmato) {
        onClick(QStringLiteral("Command5"), [this] { Command5_Click(); });
        onClick(QStringLiteral("Command6"), [this] { Command6_Click(); });
        onClick(QStringLiteral("Command7"), [this] { Command7_Click(); });
    } else {
        // The first element's picture, unless the first element is a word.
        if (variante_.elemento1 != Elemento::Parola)
            onClick(QStringLiteral("Image1"), [this] { Immagine_Click(1); });
        onClick(QStringLiteral("Image2"), [this] { Immagine_Click(2); });
        onChange(QStringLiteral("Dir1"), [this] { Dir1_Change(); });
        onChange(QStringLiteral("Drive1"), [this] { Drive1_Change(); });
        onDblClick(QStringLiteral("ListView1"), [this] { ListView1_DblClick(); });
        onClick(QStringLiteral("Command3"), [this] { ChiudiSfoglia(); });
    }
}

// Builds the design shared by every editor and appends the variant's own controls. For example,
// pannelloFilmati or pannelloImmagini may be among them.
Design EditorMemory::designComune(const std::vector<ControlSpec>& proprie) const
{
    const bool conParola = variante_.elemento1 == Elemento::Parola;
    Design d{
        label("Label1").caption("Nome file").at(240, 120, 11520, 375).centred().font("Arial", 12, Bold),
        hScroll("HScroll1").at(240, 6480, 8880, 375).range(0, 32767).value(0),
        label("Label2").caption("Label2").at(9240, 6480, 2520, 375).centred().font("Arial", 11, Bold),
        button("CommandSuono1").caption("Inserisci suono").at(480, 4800, 2400, 495),
        label("Label5").caption("primo suono").at(240, 5340, 5520, 495).wordWrap(),
        button("CommandSuono2").caption("Inserisci suono").at(6480, 4800, 2400, 495),
        label("Label6").caption("secondo suono").at(6240, 5340, 5520, 495).wordWrap(),
        checkBox("CheckCopiaFile")
            .caption("Copia file selezionati nella cartella c:\\impostazioniprogrammitevra\\memory\\dati\\")
            .at(240, 6960, 7200, 495),
        button("CommandSottocartella")
            .caption(conParola ? "Crea sottocartella per i suoni" : "Crea sottocartella")
            .at(7560, 6960, 4200, 495)
            .hidden(),
        button("Command1").caption("salva").at(240, 7560, 3600, 555).font("Arial", 12, Bold),
        button("CommandModificaLista").caption("Modifica memory").at(4200, 7560, 3600, 555).font("Arial", 12, Bold),
        button("Command2").caption("Svuota elenco").at(8160, 7560, 3600, 555).font("Arial", 12, Bold),
        menu("mnuEsci").caption("Esci"),
    };
    for (const ControlSpec& c : proprie)
        d.add(c);
    // The client area is 12000 × 8280 twips. Key preview sends keys to the form first, which is
    // what lets Form_KeyDown catch Escape while the panel is open.
    return d.client(12000, 8280).caption(QString()).keyPreview();
}

// Escape closes an open chooser panel, as its close button does.
void EditorMemory::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    // ifLoaded avoids creating Frame1 just to test it. A hidden or absent panel leaves Escape to
    // the focused control.
    Control* pannello = Frame1_.ifLoaded();
    if (KeyCode != vbKeyEscape || !pannello || !pannello->visible())
        return;
    // Setting KeyCode to 0 consumes the key, so it reaches no other control.
    KeyCode = 0;
    if (variante_.elemento2 == Elemento::Filmato)
        Command7_Click();
    else
        ChiudiSfoglia();
}

// The movie panel covers the whole client area and starts hidden. ShockwaveFlash3 is the preview
// that Command5 loads and that Command6 and Command7 stop.
std::vector<ControlSpec> EditorMemory::pannelloFilmati()
{
    return {
        frame("Frame1").at(0, 0, 12000, 8280).hidden(),
        flashMovie("ShockwaveFlash3").in("Frame1").at(1200, 360, 9600, 6240).flash(false, true),
        button("Command5").caption("Sfoglia").in("Frame1").at(1200, 7080, 2880, 615).font("Arial", 12, Bold),
        button("Command6").caption("Conferma").in("Frame1").at(4560, 7080, 2880, 615).font("Arial", 12, Bold),
        button("Command7").caption("Chiudi").in("Frame1").at(7920, 7080, 2880, 615).font("Arial", 12, Bold),
    };
}

// The picture browser also starts hidden. File1 and ImageAnteprima stay hidden and serve only to
// list the GIF files and to test whether each one loads.
std::vector<ControlSpec> EditorMemory::pannelloImmagini()
{
    return {
        frame("Frame1").caption("Seleziona l'immagine da inserire").at(0, 0, 12000, 8280).hidden(),
        driveList("Drive1").in("Frame1").at(240, 360, 3000, 315),
        dirList("Dir1").in("Frame1").at(240, 780, 3000, 6540),
        fileList("File1").in("Frame1").at(240, 7440, 3000, 300).filePattern("*.gif").hidden(),
        listView("ListView1").in("Frame1").at(3480, 360, 8280, 6960).icons("ImageList1"),
        imageList("ImageList1").images(100),
        image("ImageAnteprima").in("Frame1").at(240, 7440, 1500, 300).hidden(),
        progressBar("barr1").in("Frame1").at(3480, 7500, 5160, 300).hidden(),
        button("Command3").caption("chiudi").in("Frame1").at(9000, 7440, 2760, 555).font("Arial", 12, Bold),
    };
}

// Clears every cell and the editor's working state. QualeElemento goes back to element 1, and the
// remembered dialog folders are forgotten.
void EditorMemory::reimpostaCampi()
{
    for (auto& riga : Elenco)
        for (QString& c : riga)
            c.clear();
    NomeFile.clear();
    Sottocartella.clear();
    QualeElemento = 1;
    UltimeCartelle.clear();
}

// Sets are saved to and read from one of two data folders, chosen by the variant's cartellaPI
// flag.
QString EditorMemory::CartellaSet() const { return variante_.cartellaPI ? CartellaDatiPI() : CartellaDatiII(); }

// The last folder used with this dialog is reused while it still exists. Otherwise the dialog
// opens in the data folder's subfolder of the same name, for example "gif/". Without a data folder
// it gets "".
QString EditorMemory::CartellaIniziale(const QString& dialogo) const
{
    const QString ultima = UltimeCartelle.value(dialogo);
    if (!ultima.isEmpty() && CartellaEsiste(ultima))
        return ultima;
    const QString dati = CartellaDati();
    return dati.isEmpty() ? QString() : paths::toNative(dati + dialogo + u'/');
}

// The folder of the chosen file is stored, not the file itself. An empty choice, such as a
// cancelled dialog, keeps the folder already remembered.
void EditorMemory::RicordaCartella(const QString& dialogo, const QString& scelto)
{
    if (!scelto.isEmpty())
        UltimeCartelle[dialogo] = QFileInfo(paths::toNative(scelto)).absolutePath();
}

QString EditorMemory::CartellaTipoMedia() const
{
    // This is the kind folder that media copies and new subfolders go into. Sounds have their own
    // folder, CartellaDatiSuoni.
    return variante_.elemento2 == Elemento::Filmato ? QStringLiteral("swf") : QStringLiteral("gif");
}

// ---- window life cycle -----------------------------------------------------

void EditorMemory::Form_Load()
{
    // Applies the language file to the window's texts before the accessible names are set from it.
    ApplicaLingua(*this);
    // The window has no caption, nor has the pairs' scroll bar a label:
    // the language file names them.
    auto e = [this](const char* nome) { return name().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; };
    // The window name is compared without regard to case. Any name other than the GG, SS and PG
    // editors takes the PS title.
    const char* titolo = e(Formgg::kNome)   ? chiave::EditorGG
                         : e(FormSS::kNome) ? chiave::EditorSS
                         : e(Formpg::kNome) ? chiave::EditorPG
                                            : chiave::EditorPS;
    setAccessibleText(*this, TestoLingua(titolo));
    setAccessibleText(*HScroll1_, TestoLingua(chiave::CoppieDelMemory));
    Ridimensionatore.attach(*this);
    Ridimensionatore.SizeFormToScreen(75);
    // Both counters start at row 1, and row 0 of Elenco is never navigated to.
    Posizione = 1;
    UltimaPosizione = 1;
    // The sound buttons stay off until an element of the row has been chosen or a set has been
    // loaded.
    CommandSuono1_->setEnabled(false);
    CommandSuono2_->setEnabled(false);
    // 0 means no thumbnails have been built yet, so the first opening of the browser scans the
    // folder.
    AnteprimeCaricate = 0;
    // ptr() is null on editors without the file list, such as movie editors.
    if (FileListControl* f = File1_.ptr())
        f->setPattern(QStringLiteral("*.gif"));
}

void EditorMemory::Form_Activate()
{
    // Every activation puts the window at the top-left corner and sizes it to the whole screen.
    setTop(0);
    setLeft(0);
    setHeight(screenHeightTwips());
    setWidth(screenWidthTwips());
    Label1_->setCaption(TestoLingua(variante_.nomeSet));
    ScrollControl& nav = *HScroll1_;
    // The maximum is set first, so that the range is 1..1 when the minimum forces the value up.
    nav.setMax(1);
    nav.setMin(1); // a fresh navigator (value 0) moves to 1 and shows pair 1
    // The copy option is unlocked again at each activation, and the subfolder in force is dropped.
    // The check box's caption is not reset here.
    CheckCopiaFile_->setEnabled(true);
    CommandSottocartella_->setVisible(false);
    Sottocartella.clear();
}

void EditorMemory::Form_Resize()
{
    Ridimensionatore.ResizeControls();
    MostraSottocartella();
}

// ---- the pair table ----------------------------------------------------------

int EditorMemory::rigaCorrente() const
{
    // Before the scroll bar exists, the last position it reported stands in for it.
    const ScrollControl* nav = HScroll1_.ifLoaded();
    return nav ? nav->value() : Posizione;
}

QString EditorMemory::cella(int r, int c) const
{
    // Reading accepts row 0 and column 0 and returns them as they are. Outside the table it gives
    // "".
    if (r < 0 || r > kRighe || c < 0 || c > 4)
        return {};
    return Elenco[r][c];
}

void EditorMemory::impostaCella(int r, int c, const QString& v)
{
    // Writing is limited to rows 1..kRighe and columns 1..4, so column 0 and row 0 are never
    // filled through this method.
    if (r >= 1 && r <= kRighe && c >= 1 && c <= 4)
        Elenco[r][c] = v;
}

void EditorMemory::SvuotaTabella()
{
    for (auto& riga : Elenco)
        for (QString& c : riga)
            c.clear();
}

// The navigator may go one row past the furthest one reached, up to kRighe. For example,
// UltimaPosizione 5 gives a maximum of 6, which opens the next empty row.
void EditorMemory::alzaMassimo() { HScroll1_->setMax(std::min<int>(UltimaPosizione + 1, kRighe)); }

// The copy option locks once a file has been taken, so a set's files are either all copied or none
// are. Command2_Click and Form_Activate unlock it.
void EditorMemory::bloccaCopia() { CheckCopiaFile_->setEnabled(false); }

// Returns true when the cell now names a file in the data folder. This happens when the copy
// succeeds, or when the source already is that destination. The cell is then rewritten to the
// destination.
bool EditorMemory::applicaCopia(int r, int c, const QString& cartellaTipo)
{
    const QString p = cella(r, c);
    // A value of 1 means checked. With the box unchecked, or with an empty cell, the chosen path
    // stays as picked.
    if (CheckCopiaFile_->value() != 1 || p.isEmpty())
        return false;
    const QString d = DestinazioneCopia(cartellaTipo, Sottocartella, p);
    if (d.isEmpty())
        return false;
    if (CopiaFile(p, d) || StessoFile(p, d)) {
        impostaCella(r, c, paths::toNative(d)); // the folder as it exists, in its own letter case
        return true;
    }
    // The pair keeps the file that exists rather than the name of a copy
    // that was not made.
    MsgBox(TestoLingua(kChiaveCopiaFallita), vbCritical, kZirvano);
    return false;
}

void EditorMemory::caricaImmagine(Control& img, const QString& path)
{
    // A path that is not a media file, or that fails to load, blanks the picture instead of
    // leaving the previous row's one.
    if (!paths::isMediaFile(path) || !img.loadPicture(path))
        img.setPicture(QPixmap());
}

Control& EditorMemory::etichettaElemento(int elemento) const { return elemento == 1 ? *Label3_ : *Label4_; }

// ---- navigation and the word box ------------------------------------------

void EditorMemory::HScroll1_Change()
{
    // Counts every change event, so that CommandModificaLista_Click can tell whether its setValue
    // calls fired this handler.
    ++navigazioni_;
    const int v = HScroll1_->value();
    // Positions are stored in 16 bits. The scroll bar's values stay within 1..kRighe.
    Posizione = qint16(v);
    if (UltimaPosizione < v)
        UltimaPosizione = qint16(v);
    MostraElementi(v);
    // MostraElementi runs even before the window is loaded. The labels are only touched once it
    // is.
    if (!isLoaded())
        return;
    Label5_->setCaption(cella(v, 3));
    Label6_->setCaption(cella(v, 4));
    // The caption reads as position, separator, furthest position. For example, 3 and 7 give "3"
    // followed by the language's separator and then "7".
    Label2_->setCaption(QString::number(Posizione) + TestoLingua(variante_.separatore) + QString::number(UltimaPosizione));
}

void EditorMemory::Text1_Change()
{
    // Every keystroke rewrites column 1 of the current row, and the first one also allows the next
    // row and locks the copy option.
    impostaCella(rigaCorrente(), 1, Text1_->text());
    CommandSuono1_->setEnabled(true);
    alzaMassimo();
    bloccaCopia();
}

// ---- clearing and leaving ----------------------------------------------------

void EditorMemory::Command2_Click()
{
    // Only a Yes answer clears. Any other answer leaves the table untouched.
    if (MsgBox(TestoLingua(variante_.domandaSvuota), vbYesNo | vbCritical, kZirvano) != vbYes)
        return;
    // Every row goes, not only those this opening has visited: after the
    // editor is opened again the table still holds the last set's pairs
    // beyond UltimaPosizione, and they would come back in the new list.
    SvuotaTabella();
    // After the reset the navigator's range is 1..1.
    UltimaPosizione = 1;
    HScroll1_->setMax(1);
    Label1_->setCaption(kSenzaNome);
    const int r = rigaCorrente();
    // RinfrescaDopoSvuota refreshes the elements shown for that row, and the sound captions come
    // from the now empty cells.
    RinfrescaDopoSvuota(r);
    Label5_->setCaption(cella(r, 3));
    Label6_->setCaption(cella(r, 4));
    Control& copia = *CheckCopiaFile_;
    copia.setEnabled(true);
    Sottocartella.clear();
    // The caption goes back to the plain copy text, replacing any subfolder shown by
    // MostraSottocartella.
    copia.setCaption(TestoLingua(variante_.didascaliaCopia));
}

void EditorMemory::mnuEsci_Click()
{
    if (MsgBox(TestoLingua(variante_.domandaEsci), vbYesNo | vbQuestion, kZirvano) != vbYes)
        return;
    // The menu window is shown before this window unloads. If there is no menu window, the editor
    // still closes.
    if (Form* menu = Forms::byName(QLatin1String(finestre::FormMenu)))
        menu->show();
    unload();
}

// ---- sounds, the copy option and subfolders ------------------------------

void EditorMemory::CommandSuono_Click(int quale)
{
    const int r = rigaCorrente();
    // Sound 1 goes to column 3 and sound 2 to column 4.
    const int colonna = 2 + quale;
    const ControlRef<>& etichetta = quale == 1 ? Label5_ : Label6_;
    const QString p =
        ScegliFile(this, 1, QStringLiteral("Open"), QStringLiteral("*.wav"),
                   {{QStringLiteral("*.wav"), QStringLiteral("*.wav")}, {QStringLiteral("Tutti i files"), QStringLiteral("*.*")}},
                   CartellaIniziale(kDialogoSuoni), QStringLiteral("wav"));
    // The dialog is modal, and the window may have been unloaded while it was open. Nothing is
    // touched then.
    if (!isLoaded())
        return;
    RicordaCartella(kDialogoSuoni, p);
    impostaCella(r, colonna, p);
    // The lock only disables the box. applicaCopia reads the box's value, so the copy still
    // follows the setting chosen before.
    bloccaCopia();
    applicaCopia(r, colonna, QStringLiteral("suoni"));
    etichetta->setCaption(cella(r, colonna));
    // With Check1 ticked, the second sound is a copy of the first, taken after any copy to the
    // data folder has rewritten it.
    if (quale == 1 && variante_.secondoSegueIlPrimo && Check1_->value() == 1) {
        impostaCella(r, 4, cella(r, 3));
        Label6_->setCaption(cella(r, 4));
    }
}

// The subfolder button is offered only while copying is chosen.
void EditorMemory::CheckCopiaFile_Click() { CommandSottocartella_->setVisible(CheckCopiaFile_->value() == 1); }

void EditorMemory::CommandSottocartella_Click()
{
    QString a = InputBox(TestoLingua(variante_.promptSottocartella));
    if (a.isEmpty())
        return; // cancelled, or nothing typed: the subfolder in force stays
    auto fallita = [this] { MsgBox(TestoLingua(variante_.erroreSottocartella), vbCritical); };
    // The name becomes a folder name: it must stay one folder inside the
    // kind folders of the data folder, valid on every system the sets
    // travel to, and short enough for the file system.
    const paths::NameCheck nome = paths::checkFileName(a, CartellaDatiSuoni());
    if (nome == paths::NameCheck::TooLong) {
        MsgBox(TestoLingua(kChiaveNomeTroppoLungo), vbCritical);
        return;
    }
    if (nome != paths::NameCheck::Accepted || CartellaDati().isEmpty()) {
        fallita();
        return;
    }
    // Names compare without regard to case: a folder that exists in other
    // letters is that folder (the media one first, whose path the caption shows).
    a = NomeSottocartellaEsistente(a, {CartellaDati() + CartellaTipoMedia() + u'/', CartellaDatiSuoni()});
    const QString s = CartellaDatiSuoni() + a + u'/';
    // An existing folder is reported but still used. Only a failed creation stops before the
    // subfolder is set.
    if (CartellaEsiste(s))
        MsgBox(TestoLingua(variante_.suoniEsiste), vbCritical, kZirvano);
    else if (!CreaCartella(s)) {
        fallita();
        return;
    }
    const QString m = CartellaDati() + CartellaTipoMedia() + u'/' + a + u'/';
    if (CartellaEsiste(m))
        MsgBox(TestoLingua(variante_.mediaEsiste), vbCritical, kZirvano);
    else if (!CreaCartella(m)) {
        fallita();
        return;
    }
    // The message boxes above are modal, so the window may be gone by now.
    if (!isLoaded())
        return;
    // The trailing '/' is the form DestinazioneCopia expects for the subfolder part.
    Sottocartella = a + u'/';
    MostraSottocartella();
}

void EditorMemory::MostraSottocartella()
{
    Control* copia = CheckCopiaFile_.ifLoaded();
    // This does nothing without a subfolder in force, or before the check box has a widget to
    // measure. Form_Resize calls it so the caption is fitted again to the new width.
    if (Sottocartella.isEmpty() || !copia || !copia->widget())
        return;
    // The folder as the sets store it (the settings root in its Windows
    // form); what does not fit the check box goes from its middle, so the
    // root and the subfolder in force stay in view.
    const QString cartella = paths::toWindowsForm(CartellaDati() + CartellaTipoMedia() + u'/' + Sottocartella);
    copia->setCaption(didascaliaConCartella(*copia->widget(), TestoLingua(variante_.didascaliaSottocartella), cartella));
}

// ---- saving and loading -----------------------------------------------------

void EditorMemory::Command1_Click()
{
    // The set folder is created on demand. A failure is not reported.
    const QString cartella = CartellaSet();
    if (!CartellaEsiste(cartella))
        CreaCartella(cartella); // a folder that cannot be made leaves the choice to the dialog
    // Below 12 positions the set is short, and saving goes on only on a Yes.
    if (UltimaPosizione < 12 && MsgBox(TestoLingua(variante_.setCorto), vbYesNo | vbInformation, kZirvano) != vbYes)
        return;
    const QString estensione = variante_.estensione;
    const QString path = ScegliFile(this, 2, QStringLiteral("Salva"), QString(), {{QString(), QStringLiteral("*.") + estensione}},
                                    cartella, estensione);
    if (path.isEmpty())
        return;
    std::vector<CoppiaMemory> coppie;
    // Rows are written from 1 up to the first row with all four cells empty. Filled rows after
    // that gap are not saved.
    for (int r = 1; r <= std::min<int>(UltimaPosizione, kRighe); ++r) {
        const auto& riga = Elenco[r];
        if (riga[1].isEmpty() && riga[2].isEmpty() && riga[3].isEmpty() && riga[4].isEmpty())
            break;
        // Media inside the settings root are written in the root's Windows
        // form, so the set works for any account, system or copy of the program.
        const bool parola = variante_.elemento1 == Elemento::Parola;
        // A word is written as typed. Paths are converted to the settings root's Windows form.
        coppie.push_back({parola ? riga[1] : paths::toWindowsForm(riga[1]), paths::toWindowsForm(riga[2]),
                          paths::toWindowsForm(riga[3]), paths::toWindowsForm(riga[4])});
    }
    const setfile::WriteResult esito = setfile::write(path, coppie);
    // failedRecord counts from 0, while the message counts pairs from 1.
    if (esito.status == setfile::WriteResult::Status::FieldNotWritable)
        MsgBox(TestoLingua(kChiaveCampoNonScrivibile) + QString::number(esito.failedRecord + 1), vbCritical, kZirvano);
    else if (esito.status == setfile::WriteResult::Status::CannotWrite)
        MsgBox(TestoLingua(kChiaveNonScritto) + QStringLiteral("\n") + path, vbCritical, kZirvano);
}

void EditorMemory::CommandModificaLista_Click()
{
    const QString estensione = variante_.estensione;
    const QString path =
        ScegliFile(this, 1, QStringLiteral("Open"), QString(),
                   {{QString(), QStringLiteral("*.") + estensione}, {QStringLiteral("Tutti i files"), QStringLiteral("*.*")}},
                   CartellaSet(), estensione);
    if (!isLoaded())
        return;
    if (path.isEmpty()) {
        MsgBox(TestoLingua(variante_.nessunFile), vbCritical, kZirvano);
        return;
    }
    // At most kRighe records are read. moreInFile reports whether the file held more.
    const std::optional<setfile::Records> letti = setfile::readRecordsOfFile(path, kRighe);
    if (!letti) {
        MsgBox(TestoLingua(kChiaveNonLetto), vbCritical, kZirvano);
        return;
    }
    // A file that cannot be read leaves the table as it was. Only a successful read clears and
    // refills it.
    SvuotaTabella();
    Label1_->setCaption(path);
    int n = 0;
    for (const CoppiaMemory& coppia : letti->records) {
        ++n;
        // Records fill rows 1..n in file order, with column 0 left empty.
        Elenco[n] = {QString(), coppia.PrimoElemento, coppia.SecondoElemento, coppia.PrimoSuono, coppia.SecondoSuono};
    }
    // The navigator may reach one row past the last loaded pair. For example, 10 pairs give
    // UltimaPosizione 11.
    UltimaPosizione = qint16(n + 1);
    ScrollControl& nav = *HScroll1_;
    const int prima = navigazioni_;
    const int fine = std::min<int>(UltimaPosizione, kRighe);
    // Moving to the end and back to 1 makes the value change at least once whenever the range
    // exceeds 1. The value then ends on the first loaded pair.
    nav.setMax(fine);
    nav.setValue(fine);
    nav.setValue(1);
    // When the navigator stood at 1 all along, the pair shown is still the
    // old one: show the loaded pair 1.
    if (navigazioni_ == prima)
        HScroll1_Change();
    // A loaded set enables both sound buttons without checking that the row has its elements.
    CommandSuono1_->setEnabled(true);
    CommandSuono2_->setEnabled(true);
    if (letti->moreInFile)
        MsgBox(TestoLingua(kChiaveTroppeCoppie), vbExclamation, kZirvano);
}

// ---- Flash movie chooser ------------------------------------------------------

void EditorMemory::ApriSceltaFilmato(int elemento)
{
    // The panel is brought over the whole client area. The preview is chosen with Command5 and
    // taken with Command6.
    Control& frame = *Frame1_;
    frame.setTop(0);
    frame.setLeft(0);
    frame.setVisible(true);
    frame.zOrder(0);
    // On a word editor the chooser serves only the second element, the movie, and ShockwaveFlash1
    // shows it. Otherwise QualeElemento records which element Command6 fills.
    if (variante_.elemento1 == Elemento::Parola)
        ShockwaveFlash1_->setVisible(true);
    else
        QualeElemento = qint16(elemento);
}

void EditorMemory::Command5_Click()
{
    // NomeFile keeps the choice until Command6 takes it. A cancelled dialog leaves it empty.
    NomeFile =
        ScegliFile(this, 1, QStringLiteral("Open"), QStringLiteral("*.swf"),
                   {{QStringLiteral("*.swf"), QStringLiteral("*.swf")}, {QStringLiteral("Tutti i files"), QStringLiteral("*.*")}},
                   CartellaIniziale(kDialogoFilmati), QStringLiteral("swf"));
    if (!isLoaded())
        return;
    RicordaCartella(kDialogoFilmati, NomeFile);
    if (!NomeFile.isEmpty()) {
        FlashControl& anteprima = *ShockwaveFlash3_;
        anteprima.setMovie(NomeFile);
        anteprima.play();
    } else {
        MsgBox(TestoLingua(variante_.annullato1), vbCritical, kZirvano);
    }
}

void EditorMemory::Command7_Click()
{
    // The preview is stopped before the panel hides, so it does not keep playing unseen.
    ShockwaveFlash3_->stop();
    Frame1_->setVisible(false);
}

void EditorMemory::Command6_Click()
{
    // Word editor: the movie is the second element, whose copy goes into the "swf" folder.
    if (variante_.elemento1 == Elemento::Parola) {
        const int r = rigaCorrente();
        impostaCella(r, 2, NomeFile);
        ShockwaveFlash1_->setMovie(NomeFile);
        CommandSuono2_->setEnabled(true);
        applicaCopia(r, 2, QStringLiteral("swf"));
        Label4_->setCaption(cella(r, 2));
        alzaMassimo();
        bloccaCopia();
        ShockwaveFlash3_->stopPlay();
        Frame1_->setVisible(false);
        return;
    }
    ShockwaveFlash3_->stopPlay();
    Frame1_->setVisible(false);
    // The element chosen when the panel opened decides which cell and player take the movie.
    if (QualeElemento == 1)
        Riempi1();
    else if (QualeElemento == 2)
        Riempi2();
}

void EditorMemory::Riempi1()
{
    const int r = rigaCorrente();
    impostaCella(r, 1, NomeFile);
    CommandSuono1_->setEnabled(true);
    FlashControl& primo = *ShockwaveFlash1_;
    primo.setVisible(true);
    primo.setMovie(NomeFile);
    primo.play();
    applicaCopia(r, 1, QStringLiteral("swf"));
    Label3_->setCaption(cella(r, 1));
    // With Check1 ticked, the second element becomes the same movie, path included after any copy.
    if (Check1_->value() == 1) {
        FlashControl& secondo = *ShockwaveFlash2_;
        secondo.setVisible(true);
        secondo.setMovie(NomeFile);
        secondo.play();
        impostaCella(r, 2, cella(r, 1));
        Label4_->setCaption(cella(r, 2));
    }
    alzaMassimo();
    bloccaCopia();
}

void EditorMemory::Riempi2()
{
    const int r = rigaCorrente();
    impostaCella(r, 2, NomeFile);
    FlashControl& secondo = *ShockwaveFlash2_;
    secondo.setVisible(true);
    secondo.setMovie(NomeFile);
    secondo.play();
    CommandSuono2_->setEnabled(true);
    applicaCopia(r, 2, QStringLiteral("swf"));
    Label4_->setCaption(cella(r, 2));
    alzaMassimo();
    bloccaCopia();
}

// ---- GIF picture choosers and browser ----------------------------------------

void EditorMemory::Immagine_Click(int elemento)
{
    // Formpg has no picture for its word; a disabled picture takes no click.
    Control* img = elemento == 1 ? Image1_.ptr() : Image2_.ptr();
    // Image1's pointer is null on an editor without a first picture, and a disabled picture
    // follows Check1.
    if (!img || !img->enabled())
        return;
    // A ticked CheckAnteprima opens the thumbnail browser instead of the file dialog.
    if (CheckAnteprima_->value() == 1)
        ApriSfoglia(elemento);
    else
        ScegliImmagineConDialogo(elemento);
}

void EditorMemory::ScegliImmagineConDialogo(int elemento)
{
    const int r = rigaCorrente();
    const QString p =
        ScegliFile(this, 1, QStringLiteral("Open"), QStringLiteral("*.gif"),
                   {{QStringLiteral("*.gif"), QStringLiteral("*.gif")}, {QStringLiteral("Tutti i files"), QStringLiteral("*.*")}},
                   CartellaIniziale(kDialogoImmagini), QStringLiteral("gif"));
    if (!isLoaded())
        return;
    RicordaCartella(kDialogoImmagini, p);
    if (p.isEmpty()) {
        MsgBox(TestoLingua(elemento == 1 ? variante_.annullato1 : variante_.annullato2), vbCritical, kZirvano);
        return;
    }
    impostaImmagine(r, elemento, p);
}

// A picture chosen for element c of row r, by dialog or from the browser.
void EditorMemory::impostaImmagine(int r, int c, const QString& p)
{
    // The cell is written first, so that applicaCopia copies this path and may rewrite it before
    // the label shows it.
    impostaCella(r, c, p);
    (c == 1 ? CommandSuono1_ : CommandSuono2_)->setEnabled(true);
    caricaImmagine(c == 1 ? *Image1_ : *Image2_, p);
    applicaCopia(r, c, QStringLiteral("gif"));
    etichettaElemento(c).setCaption(cella(r, c));
    // The second picture takes the first one's image and path when Check1 ties them.
    if (c == 1 && variante_.secondoSegueIlPrimo && Check1_->value() == 1) {
        Image2_->setPicture(Image1_->picture());
        impostaCella(r, 2, cella(r, 1));
        Label4_->setCaption(cella(r, 2));
    }
    alzaMassimo();
    bloccaCopia();
}

void EditorMemory::ApriSfoglia(int elemento)
{
    // The folder is scanned only on the first opening. Dir1_Change sets the counter to -1, so
    // later openings reuse the thumbnails.
    if (AnteprimeCaricate == 0)
        Dir1_Change();
    Control& frame = *Frame1_;
    frame.setWidth(width());
    frame.setHeight(height());
    frame.setTop(0);
    frame.setLeft(0);
    frame.setVisible(true);
    frame.zOrder(0);
    // With a word first element, the browser always fills element 2.
    QualeElemento = qint16(variante_.elemento1 == Elemento::Immagine ? elemento : 2);
}

void EditorMemory::Dir1_Change()
{
    AnteprimeCaricate = -1;
    DirListControl& dir = *Dir1_;
    FileListControl& files = *File1_;
    files.setPath(dir.path());
    // An empty folder leaves the list and the progress bar untouched.
    const int n = files.listCount();
    if (n == 0)
        return; // the browser keeps the thumbnails it showed
    ProgressControl& barra = *barr1_;
    ListViewControl& lista = *ListView1_;
    barra.setVisible(true);
    {
        // The hourglass ends with this block, before the bar hides.
        Clessidra clessidra;
        lista.listViewClear();
        barra.setMin(0);
        // The bar's maximum is n - 1 because it counts files from 0.
        barra.setMax(n - 1);
        const QString cartella = dir.path();
        for (int i = 0; i < n; ++i) {
            AddImg(cartella + u'/' + files.list(i));
            // Each thumbnail is painted as it is added, since the loop keeps the event loop from
            // redrawing.
            if (QWidget* w = lista.widget())
                w->repaint();
            barra.setValue(i);
        }
    }
    barra.setVisible(false);
    barra.setValue(0);
}

void EditorMemory::AddImg(const QString& path)
{
    // The hidden picture tests that the file loads, so broken files get no thumbnail.
    if (!paths::isMediaFile(path) || !ImageAnteprima_->loadPicture(path))
        return; // not a picture: no thumbnail
    ImageListControl& immagini = *ImageList1_;
    // A path already in the image list from an earlier scan reuses its image, and only a failed
    // addition drops the item.
    if (!immagini.imageListHas(path) && !immagini.imageListAdd(path, path))
        return;
    ListView1_->listViewAdd(path, path);
}

// Changing the drive moves the folder list, whose change event then rescans the thumbnails.
void EditorMemory::Drive1_Change() { Dir1_->setPath(Drive1_->drive()); }

void EditorMemory::ListView1_DblClick()
{
    const QString p = ListView1_->selectedItemText();
    if (p.isEmpty())
        return; // no thumbnail selected: nothing to take
    const int r = rigaCorrente();
    // This follows ApriSfoglia's choice of element, with element 2 for a word editor.
    const int c = variante_.elemento1 == Elemento::Immagine ? QualeElemento : 2;
    if (c != 1 && c != 2)
        return;
    // The browser closes before the picture is taken, as with its close button.
    Frame1_->setVisible(false);
    impostaImmagine(r, c, p);
}

void EditorMemory::ChiudiSfoglia() { Frame1_->setVisible(false); }

void EditorMemory::Check1_Click()
{
    // With Check1 ticked the second element and its sound follow the first, so their controls are
    // disabled.
    const bool libero = Check1_->value() != 1;
    // The movie editor's second element is chosen with Command4, and the picture editor's with
    // Image2.
    Control& secondo = variante_.elemento2 == Elemento::Filmato ? *Command4_ : *Image2_;
    secondo.setEnabled(libero);
    CommandSuono2_->setEnabled(libero);
}

} // namespace zv
