#pragma once
// The window side shared by the five game boards: the controls every board
// has, the handlers, and the VistaTavolo through which the engine acts on
// the controls. Each board (Tavoli.h) adds its tiles to the design.
//
// Leaving the board while one of its handlers waits (a turn, the end of a
// game, the activation): the engine checks after every wait that the board
// is still loaded and still on the same deal (board::Sentinella) and
// otherwise ends the handler at once, so that nothing touches, reloads or
// shows again a board that has been closed, and no prize follows a game that
// was dealt anew during the wait.
#include "board/BoardEngine.h"
#include "board/BoardInput.h"
#include "menu/ExitConfirmation.h"
#include "platform/forms/BarControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureControls.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TimerControl.h"
#include "services/ClsResize.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace zv {

class AccessibleGrid;

class Formmem : public Form, public board::VistaTavolo, public board::VistaInput {
public:
    Formmem(const QString& name, board::Codice codice);

    board::BoardEngine motore;
    board::InputTavolo input;

    // Handlers.
    void FramePosto_Click(int Index) { motore.pick(Index); }
    void mnuAvvia_Click() { motore.redeal(); }

    // Keyboard and scanning input (FormmemInput.cpp).
    void PictureScansione_KeyUp(int& KeyCode, int Shift);
    void Timer1_Timer() { input.Timer1_Timer(); }
    void Timer2_Timer();

    // The exit confirmation (FormmemUscita.cpp).
    void mnuEsci_Click();
    void PresentaFinestraUscita();
    void CommandSi_Click();
    void CommandNo_Click();
    // Runs one step of the opening of the exit confirmation (mnuEsci_Click).
    void passoUscita(const std::function<void()>& passo);

    // The controls of tile `lato` (0 first, 1 second) of pair `coppia`: the
    // tile itself (movie, word frame or still picture), the same as a movie
    // (a tile of another kind throws std::bad_cast) and its animated player
    // (nullptr on the movie and word tiles).
    Control& controlloTessera(int coppia, int lato);
    FlashControl& filmatoTessera(int coppia, int lato);
    AnimationControl* animazioneTessera(int coppia, int lato);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;

    // The design of a board: the places, then the board's tiles, then the
    // controls every board has.
    Design progetto(const std::vector<ControlSpec>& tessere, double larghezza, double altezza) const;

    // VistaTavolo.
    board::Impostazioni impostazioni() override;
    std::optional<std::vector<board::Record>> leggiSet(const QString& file) override;
    void numeroTessereCambiato(int numeroTessere) override;
    board::Griglia disponi(int numeroTessere) override;
    void preparaPostiTrasparenti() override;
    void riempiSchermo() override;
    void preparaPannelli(int numeroGiocatori, const std::array<QString, 3>& nomi) override;
    void preparaParole() override;
    void preparaInput() override;
    void coloraSfondo() override;
    void misuraParola(int& larghezza, int& altezza) override;
    void posto(int k, const board::Posto& p) override;
    void postoDavanti(int k) override;
    void tessera(int coppia, int lato, const board::Tessera& t, const board::Rettangolo& r) override;
    void caricaCoppia(int coppia, const board::Record& r, bool maiuscolo) override;
    void adattaParole(int larghezza, int altezza) override;
    void riproduci(int coppia, int lato) override;
    void avviaAnimazione(int coppia, int lato) override;
    void cornicePrimaScelta(int k) override;
    void evidenzia(int k) override;
    void coloraPosti() override;
    void timerScansione(bool attivo, int intervalloMs) override;
    void abilitaRiavvia(bool abilitato) override;
    void pannelli(const std::array<QString, 3>& testi, int conIcona) override;
    QString testo(const char* chiave) override;
    void messaggioFileMancante(const QString& testo) override;
    void suona(const QString& file) override;
    void suonaSi() override;
    void suonaNo() override;
    void suonaApplauso() override;
    void attendiSecondi(double secondi) override;
    void mostraPremio() override;

    // VistaInput.
    void spegni(int k) override;
    bool ripartiDallInizio() override;

    // The highlight frame around place PostoCorrente.
    void SistemaRiquadro();
    void togliEvidenza() override;
    void segueEvidenza() override;

    // The exit confirmation's controls, after the board's own.
    static std::vector<ControlSpec> progettoUscita(const board::Uscita& uscita);

    clsResize Ridimensionatore;

private:
    // A control that only some boards have is required on those and
    // optional elsewhere.
    static Presence presenteSe(bool presente) { return presente ? Presence::required : Presence::optional; }
    // The arrays of the two sides of the pairs (an empty name: the board has
    // none on that side).
    template <class T> struct Lati {
        Lati(Formmem& f, const std::array<const char*, 2>& nomi)
            : prima(f, nomeDi(nomi[0]), presenteSe(nomi[0] != nullptr)),
              seconda(f, nomeDi(nomi[1]), presenteSe(nomi[1] != nullptr))
        {
        }
        const ControlArray<T>& lato(int l) const // 0 first, 1 second
        {
            if (l == 0)
                return prima;
            if (l == 1)
                return seconda;
            throw std::out_of_range("a tile has sides 0 and 1");
        }
        ControlArray<T> prima, seconda;
    };
    static QString nomeDi(const char* nome) { return nome ? QString::fromLatin1(nome) : QString(); }
    const ControlArray<>& arrayTessere(int lato) const { return Tessere_.lato(lato); }
    const ControlArray<AnimationControl>& arrayAnimazioni(int lato) const { return Animazioni_.lato(lato); }

    // The controls the board uses, found once a load: the places, the tiles
    // and their animated players, the word labels and their frames (PS, PG),
    // the scanning picture, the timers, the status bar and the frames.
    ControlArray<> FramePosto_{*this, QStringLiteral("FramePosto")};
    Lati<Control> Tessere_{*this, motore.var().tessera};
    Lati<AnimationControl> Animazioni_{*this, motore.var().animazione};
    ControlArray<> LabelParola1_{*this, QStringLiteral("LabelParola1"), presenteSe(motore.var().parole())};
    ControlArray<> FrameTessera1_{*this, QStringLiteral("FrameTessera1"), presenteSe(motore.var().parole())};
    ControlRef<> PictureScansione_{*this, QStringLiteral("PictureScansione"), presenteSe(motore.var().scansione.presente)};
    ControlRef<TimerControl> Timer1_{*this, QStringLiteral("Timer1")};
    ControlRef<TimerControl> Timer2_{*this, QStringLiteral("Timer2"), presenteSe(motore.var().timer2.presente)};
    ControlRef<StatusBarControl> StatusBar1_{*this, QStringLiteral("StatusBar1")};
    ControlRef<> Picture1_{*this, QStringLiteral("Picture1")};
    ControlRef<ShapeControl> ShapeRiquadro_{*this, QStringLiteral("ShapeRiquadro")};
    ControlRef<ShapeControl> Shape1_{*this, QStringLiteral("Shape1"),
                                     presenteSe(!motore.var().coperte)}; // the first pick's frame
    ControlRef<> LabelDimensionaFont_{*this, QStringLiteral("LabelDimensionaFont")};
    ControlRef<> mnuAvvia_{*this, QStringLiteral("mnuAvvia")};
    // The input mode of the profile, which stores it as 0 to 3.
    static board::ModoInput modoDelProfilo();

    void registraInput();
    void riquadroDavanti();
    // What a screen reader reads of the board (FormmemAccessibile.cpp): the
    // places as a grid, each named by what is seen on it.
    void preparaGriglia();
    void aggiornaGriglia();
    QString nomePosto(int k);
    QString contenutoPosto(int k);
    QPointer<AccessibleGrid> griglia_;
    // The media files of the pairs of this deal, for the places' names.
    std::array<QStringList, board::kCoppieMassime> fileCoppie_{};
    // "covered", "found" and the grid's name, read once a load.
    QString testoCoperta_, testoTrovata_, testoTessere_;
    int postoPrimaScelta_ = -1; // GGCS: the place the first pick's frame is around
    int tastoUscita_ = 0;       // a key pressed in the exit confirmation, until its release
    ExitConfirmation uscita_{*this, ExitConfirmation::Faces::YesButtonsPointer, [this] { CommandSi_Click(); },
                             [this] { CommandNo_Click(); }};
    // A still picture that cannot be loaded shows an empty face of the tile
    // colour.
    void caricaImmagine(Control& immagine, const QString& file);
    // The room a word takes in the word labels' font at `punti` points.
    board::MisuraTesto misuraTesto(const QString& parola, int punti);
};

} // namespace zv
