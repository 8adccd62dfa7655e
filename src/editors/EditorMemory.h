#pragma once
// The memory-set editors: one window that holds a set in a table of pairs,
// shows one pair at a time, moves through the pairs with a scroll bar, sets
// words, Flash movies, GIF pictures and sounds, copies chosen media into the
// data folders, and saves and loads set files. Four thin variants give the
// design and the few steps that differ:
//   FormPS  word - Flash movie   ".kps" in dati/pi
//   FormSS  Flash - Flash        ".kss" in dati/ii
//   Formgg  GIF - GIF            ".kgg" in dati/ii
//   Formpg  word - GIF           ".kpg" in dati/pi
//
// The pair table rule that every setter follows: the pair being edited is
// the row at the navigator's value; setting element 1 or 2 writes column 1
// or 2, enables that element's sound button, raises the navigator's maximum
// to UltimaPosizione + 1 and locks the copy option; setting a sound writes
// column 3 or 4 and locks the copy option; only navigation raises
// UltimaPosizione. The table has rows for positions 1 to 100, and the
// navigator never goes past 100.
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListViewControls.h"
#include "platform/forms/PictureControls.h"
#include "platform/forms/RangeControls.h"
#include "platform/forms/TextControls.h"
#include "services/ClsResize.h"

#include <QHash>
#include <QString>
#include <array>
#include <vector>

namespace zv {

class EditorMemory : public Form {
public:
    static constexpr int kRighe = 100; // positions 1 to 100

    enum class Elemento { Parola, Filmato, Immagine };

    // What differs between the four editors: the contents of a pair, the
    // set file and the language keys of their texts.
    struct Variante {
        Elemento elemento1 = Elemento::Parola;
        Elemento elemento2 = Elemento::Filmato;
        QString estensione;               // "kps", without the dot
        bool cartellaPI = true;           // dati/pi, else dati/ii
        bool secondoSegueIlPrimo = false; // Check1: the second element and sound follow the first
        // Language keys.
        QString nomeSet, separatore, domandaSvuota, didascaliaCopia, domandaEsci;
        QString promptSottocartella, suoniEsiste, mediaEsiste, didascaliaSottocartella, erroreSottocartella;
        QString annullato1, annullato2; // no movie/picture picked for element 1 / 2
        QString setCorto, nessunFile;
    };

    // Keys of the editors' own notices (shared by the four).
    static const QString kChiaveCampoNonScrivibile; // a pair holds text the set file cannot carry
    static const QString kChiaveNonScritto;         // the set file could not be written
    static const QString kChiaveTroppeCoppie;       // the file holds more pairs than the table
    static const QString kChiaveNonLetto;           // the set file could not be read
    static const QString kChiaveCopiaFallita;       // a chosen file could not be copied
    static const QString kChiaveNomeTroppoLungo;    // a subfolder name too long for the file system

    // The editors' open dialogs for media, named after the data folder each
    // starts in the first time: "suoni", "swf", "gif".
    static const QString kDialogoSuoni, kDialogoFilmati, kDialogoImmagini;
    // Where an open dialog starts: the folder of the file last chosen in it,
    // or the data folder's media folder of its kind the first time.
    QString CartellaIniziale(const QString& dialogo) const;

    // The set: row r holds position r (1 to 100), columns 1 to 4 the first and
    // second element, first and second sound; row 0 and column 0 are unused.
    using Tabella = std::array<std::array<QString, 5>, kRighe + 1>;
    const Tabella& elenco() const { return Elenco; }
    Tabella& elenco() { return Elenco; }
    int posizione() const { return Posizione; }
    int ultimaPosizione() const { return UltimaPosizione; }
    const QString& sottocartella() const { return Sottocartella; }
    const QString& nomeFile() const { return NomeFile; }
    int qualeElemento() const { return QualeElemento; }
    int anteprimeCaricate() const { return AnteprimeCaricate; }
    const Variante& variante() const { return variante_; }

    // Tests: empties the fields that live for the whole run (the table, the
    // movie last picked, the subfolder, the element of the last chooser).
    void reimpostaCampi();

    // The kind's folder of set files (dati/pi or dati/ii).
    QString CartellaSet() const;
    // The kind folder of the pairs' media: "swf" or "gif".
    QString CartellaTipoMedia() const;

protected:
    EditorMemory(const QString& name, Variante v);

    // The controls every editor shares, in creation order, then the
    // variant's own.
    Design designComune(const std::vector<ControlSpec>& proprie) const;
    // The Flash movie chooser panel (FormPS, FormSS) and the GIF browser
    // panel (Formgg, Formpg), both Frame1.
    static std::vector<ControlSpec> pannelloFilmati();
    static std::vector<ControlSpec> pannelloImmagini();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Shows the elements of row r after navigation, and after clearing.
    virtual void MostraElementi(int r) = 0;
    virtual void RinfrescaDopoSvuota(int r) = 0;

    // Handlers shared by every editor.
    void HScroll1_Change();
    void Text1_Change();
    void Command1_Click();
    void CommandModificaLista_Click();
    void Command2_Click();
    void mnuEsci_Click();
    void CommandSuono_Click(int quale);
    void CheckCopiaFile_Click();
    void CommandSottocartella_Click();
    // The copy option's caption with the subfolder in force, fitted to it.
    void MostraSottocartella();

    // Flash movie chooser (FormPS, FormSS).
    void ApriSceltaFilmato(int elemento);
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Riempi1();
    void Riempi2();

    // GIF picture choosers and browser (Formgg, Formpg).
    void Immagine_Click(int elemento);
    void ScegliImmagineConDialogo(int elemento);
    void impostaImmagine(int r, int c, const QString& p);
    void ApriSfoglia(int elemento);
    void Dir1_Change();
    void Drive1_Change();
    void AddImg(const QString& path);
    void ListView1_DblClick();
    void ChiudiSfoglia();

    // Check1: the second element follows the first.
    void Check1_Click();

    // Helpers of the pair table rule.
    int rigaCorrente() const;          // the navigator's value
    QString cella(int r, int c) const; // "" outside the table
    void impostaCella(int r, int c, const QString& v);
    void SvuotaTabella(); // empties every row of the table
    void alzaMassimo();   // navigator maximum = UltimaPosizione + 1 (at most 100)
    void bloccaCopia();
    // The copy rule on cell (r, c): with the copy option on, the chosen file
    // is copied into the kind folder and the cell takes the copy's path.
    // Answers whether the cell changed.
    bool applicaCopia(int r, int c, const QString& cartellaTipo);
    // A picture into an image control; one that cannot be loaded empties it.
    void caricaImmagine(Control& immagine, const QString& path);
    // The label of the stored path of element 1 or 2 (Label3 / Label4).
    Control& etichettaElemento(int elemento) const;

    Tabella Elenco;
    qint16 Posizione = 1;
    qint16 UltimaPosizione = 1;
    QString Sottocartella;
    qint16 AnteprimeCaricate = 0;
    qint16 QualeElemento = 1;
    QString NomeFile;
    QHash<QString, QString> UltimeCartelle; // dialog -> folder of the file last chosen in it

private:
    void RicordaCartella(const QString& dialogo, const QString& scelto);
    Variante variante_;
    clsResize Ridimensionatore;
    int navigazioni_ = 0; // runs of the navigation handler, to tell whether a value change ran it

    // A control that only some editors have is required on those and
    // optional elsewhere.
    static Presence presenteSe(bool presente) { return presente ? Presence::required : Presence::optional; }
    bool parola1() const { return variante_.elemento1 == Elemento::Parola; }
    bool filmati() const { return variante_.elemento2 == Elemento::Filmato; } // the movie chooser, else the picture browser

protected:
    // The controls of the editors: every editor's, then those of some.
    ControlRef<ScrollControl> HScroll1_{*this, QStringLiteral("HScroll1")};
    ControlRef<> CommandSuono1_{*this, QStringLiteral("CommandSuono1")};
    ControlRef<> CommandSuono2_{*this, QStringLiteral("CommandSuono2")};
    ControlRef<CheckControl> CheckCopiaFile_{*this, QStringLiteral("CheckCopiaFile")};
    ControlRef<> CommandSottocartella_{*this, QStringLiteral("CommandSottocartella")};
    ControlRef<> Label1_{*this, QStringLiteral("Label1")};
    ControlRef<> Label2_{*this, QStringLiteral("Label2")};
    ControlRef<> Label4_{*this, QStringLiteral("Label4")};
    ControlRef<> Label5_{*this, QStringLiteral("Label5")};
    ControlRef<> Label6_{*this, QStringLiteral("Label6")};
    ControlRef<> Frame1_{*this, QStringLiteral("Frame1")};
    ControlRef<TextBoxControl> Text1_{*this, QStringLiteral("Text1"), presenteSe(parola1())};
    ControlRef<> Label3_{*this, QStringLiteral("Label3"), presenteSe(!parola1())};
    ControlRef<CheckControl> Check1_{*this, QStringLiteral("Check1"), presenteSe(variante_.secondoSegueIlPrimo)};
    // The movies (FormPS, FormSS).
    ControlRef<FlashControl> ShockwaveFlash1_{*this, QStringLiteral("ShockwaveFlash1"), presenteSe(filmati())};
    ControlRef<FlashControl> ShockwaveFlash2_{*this, QStringLiteral("ShockwaveFlash2"),
                                              presenteSe(variante_.elemento1 == Elemento::Filmato)};
    ControlRef<> Command4_{*this, QStringLiteral("Command4"), presenteSe(variante_.elemento1 == Elemento::Filmato)};
    ControlRef<FlashControl> ShockwaveFlash3_{*this, QStringLiteral("ShockwaveFlash3"), presenteSe(filmati())};
    // The pictures and the browser (Formgg, Formpg).
    ControlRef<> Image1_{*this, QStringLiteral("Image1"), presenteSe(variante_.elemento1 == Elemento::Immagine)};
    ControlRef<> Image2_{*this, QStringLiteral("Image2"), presenteSe(!filmati())};
    ControlRef<CheckControl> CheckAnteprima_{*this, QStringLiteral("CheckAnteprima"), presenteSe(!filmati())};
    ControlRef<DriveListControl> Drive1_{*this, QStringLiteral("Drive1"), presenteSe(!filmati())};
    ControlRef<DirListControl> Dir1_{*this, QStringLiteral("Dir1"), presenteSe(!filmati())};
    ControlRef<FileListControl> File1_{*this, QStringLiteral("File1"), presenteSe(!filmati())};
    ControlRef<ListViewControl> ListView1_{*this, QStringLiteral("ListView1"), presenteSe(!filmati())};
    ControlRef<ImageListControl> ImageList1_{*this, QStringLiteral("ImageList1"), presenteSe(!filmati())};
    ControlRef<> ImageAnteprima_{*this, QStringLiteral("ImageAnteprima"), presenteSe(!filmati())};
    ControlRef<ProgressControl> barr1_{*this, QStringLiteral("barr1"), presenteSe(!filmati())};
};

// Base of a variant: one instance per class, reached by get().
template <class T> class EditorOf : public FormOf<T, EditorMemory> {
public:
    using FormOf<T, EditorMemory>::FormOf;
};

} // namespace zv
