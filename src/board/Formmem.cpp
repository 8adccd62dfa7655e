#include "board/Formmem.h"

#include "board/FormPremio.h"
#include "board/layout/GridLayout.h"
#include "editors/SetFile.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/AccessibleGrid.h"
#include "platform/forms/Units.h"
#include "platform/media/BrokenPicture.h"
#include "platform/system/Paths.h"
#include "services/ApplicaLingua.h"
#include "services/Cartelle.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace zv {

using board::Codice;

namespace {

constexpr double kLatoProgetto = 1200; // design side of a place and a tile
constexpr double kPassoProgetto = 1350;

// The picture that marks the player to move, and the custom pointer of the
// places; both in the program folder.
const QString kIconaGiocatore = QStringLiteral("giocatore.png");
const QString kCursore = QStringLiteral("cursore.png");

// How long the activation waits for the window system to make the window
// full screen.
constexpr qint64 kAttesaSchermoMs = 2000;

} // namespace

Formmem::Formmem(const QString& name, Codice codice) : Form(name), motore(codice, *this), input(motore, *this, *this)
{
    onClick("FramePosto", [this](int Index) { FramePosto_Click(Index); });
    onClick("mnuAvvia", [this] { mnuAvvia_Click(); });
    onClick("mnuEsci", [this] { mnuEsci_Click(); });
    registraInput();
}

Design Formmem::progetto(const std::vector<ControlSpec>& tessere, double larghezza, double altezza) const
{
    const board::Variante& v = motore.var();
    const bool facciaInSu = !v.coperte;
    Design d;
    for (int k = 0; k < board::kPosti; ++k) {
        const double l = 120 + (k % 6) * kPassoProgetto;
        const double t = 120 + (k / 6) * kPassoProgetto;
        if (facciaInSu) {
            d.add(label("FramePosto", k).caption(QStringLiteral(" ")).at(l, t, kLatoProgetto, kLatoProgetto));
        } else {
            ControlSpec posto = frame("FramePosto", k)
                                    .caption(QString())
                                    .at(l, t, kLatoProgetto, kLatoProgetto)
                                    .backColor(0xFFFF)
                                    .mousePointer(vbCustom);
            if (k == 0)
                posto.mouseIcon(kCursore);
            d.add(posto);
        }
    }
    for (const ControlSpec& s : tessere)
        d.add(s);
    if (const board::Scansione& s = v.scansione; s.presente)
        d.add(pictureBox("PictureScansione").at(s.left, s.top, s.width, s.height).borderStyle(s.bordo));
    d.add(pictureBox("Picture1").at(120, altezza - 700, 480, 480).picture(kIconaGiocatore).hidden());
    d.add(statusBar("StatusBar1")
              .list({QString(), QString(), QString()})
              .at(0, altezza - 495, larghezza, 495)
              .font(QStringLiteral("Arial"), 14.25));
    d.add(timer("Timer1").interval(0));
    if (const board::FocusTimer& t = v.timer2; t.presente) {
        ControlSpec timer2 = timer("Timer2").interval(t.intervallo);
        if (!t.attivo)
            timer2.disabled();
        d.add(timer2);
    }
    d.add(shapeControl("ShapeRiquadro").at(0, 0, kLatoProgetto, kLatoProgetto).borderColor(255).borderWidth(4).hidden());
    if (facciaInSu)
        d.add(shapeControl("Shape1").at(0, 0, kLatoProgetto, kLatoProgetto).borderColor(255).borderWidth(4).hidden());
    d.add(label("LabelDimensionaFont")
              .caption(QStringLiteral("dimensiona font"))
              .at(120, 120, 1500, 330)
              .font(QStringLiteral("Arial"), 14.25)
              .autoSize()
              .hidden());
    for (const ControlSpec& s : progettoUscita(v.uscita))
        d.add(s);
    d.add(menu("mnuAvvia").caption(QStringLiteral("&Riavvia")));
    d.add(menu("mnuEsci").caption(QStringLiteral("&Esci")));
    d.client(larghezza, altezza).backColor(0xFFFFC0).keyPreview().caption(QStringLiteral("Zirvano"));
    return d;
}

// ---- Handlers ----------------------------------------------------------------

void Formmem::Form_Load()
{
    ApplicaLingua(*this);
    postoPrimaScelta_ = -1;
    tastoUscita_ = 0;
    // The focus timer's tick that finds the focus where it belongs has
    // nothing to do: on the scanning picture, or in the exit confirmation
    // while it is shown.
    if (Timer2_ && PictureScansione_)
        Timer2_->setTimerIdleWhile(
            [p = QPointer<Control>(PictureScansione_.ptr()), uscita = QPointer<Control>(&uscita_.frame())] {
                return (p && p->hasFocus()) || (uscita && uscita->visible());
            });
    preparaGriglia();
    Ridimensionatore.attach(*this);
    Ridimensionatore.SizeFormToScreen(75);
}

void Formmem::Form_Activate()
{
    partita().CambioUtenteAbilitato = true;
    motore.activate();
}

void Formmem::Form_Resize()
{
    Ridimensionatore.ResizeControls();
    // The resizer puts every control back on its scaled design place; the
    // places and tiles of a deal belong to the grid of the new size.
    motore.relayout();
}

void Formmem::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Only a hold of this window's own is let go.
    uscita_.releaseWithWindow();
    motore.close();
}

Control& Formmem::controlloTessera(int coppia, int lato) { return arrayTessere(lato)[coppia]; }

FlashControl& Formmem::filmatoTessera(int coppia, int lato)
{
    return dynamic_cast<FlashControl&>(controlloTessera(coppia, lato));
}

AnimationControl* Formmem::animazioneTessera(int coppia, int lato) { return arrayAnimazioni(lato).member(coppia); }

// ---- The controls used often ---------------------------------------------------

board::ModoInput Formmem::modoDelProfilo() { return static_cast<board::ModoInput>(ModalitaInputValida(profilo().ModalitaInput)); }

// ---- Settings and the set ------------------------------------------------------

board::Impostazioni Formmem::impostazioni()
{
    const ProfiloUtente& p = profilo();
    board::Impostazioni i;
    i.NumeroTessere = p.NumeroTessere;
    i.ModalitaInput = modoDelProfilo();
    i.VelocitaScansione = p.VelocitaScansione;
    i.MaiuscoloPrimaParola = p.MaiuscoloPrimaParola;
    i.NumeroGiocatori = partita().NumeroGiocatori;
    i.NomiGiocatori = partita().NomiGiocatori;
    i.FileMemoryScelto = partita().FileMemoryScelto;
    return i;
}

std::optional<std::vector<board::Record>> Formmem::leggiSet(const QString& file)
{
    if (!FileEsiste(file))
        return std::nullopt;
    const std::optional<setfile::Records> letti = setfile::readRecordsOfFile(file, board::kRecordMassimi);
    if (!letti)
        return std::nullopt;
    std::vector<board::Record> r;
    r.reserve(letti->records.size());
    for (const CoppiaMemory& c : letti->records)
        r.push_back({c.PrimoElemento, c.SecondoElemento, c.PrimoSuono, c.SecondoSuono});
    return r;
}

void Formmem::numeroTessereCambiato(int numeroTessere) { profilo().NumeroTessere = static_cast<qint16>(numeroTessere); }

board::Griglia Formmem::disponi(int numeroTessere)
{
    const std::optional<layout::GridLayout> griglia = layout::layoutFor(numeroTessere, width(), height());
    if (!griglia)
        return {};
    const board::Variante& v = motore.var();
    layout::TileControls controlli;
    // The member of each name's array.
    std::vector<std::pair<const char*, std::function<Control&(int)>>> array;
    for (int lato = 0; lato < 2; ++lato) {
        const auto l = static_cast<std::size_t>(lato);
        std::vector<const char*>& lista = lato == 0 ? controlli.first : controlli.second;
        lista.push_back(v.tessera[l]);
        array.emplace_back(v.tessera[l], [this, lato](int i) -> Control& { return arrayTessere(lato)[i]; });
        if (v.animazione[l]) {
            lista.push_back(v.animazione[l]);
            array.emplace_back(v.animazione[l], [this, lato](int i) -> Control& { return arrayAnimazioni(lato)[i]; });
        }
    }
    for (const layout::TileSize& s : layout::tileSizes(controlli, *griglia)) {
        const auto a =
            std::find_if(array.begin(), array.end(), [&s](const auto& n) { return std::strcmp(n.first, s.control) == 0; });
        if (a == array.end())
            throw std::out_of_range(std::string("the board has no tiles ") + s.control);
        Control& c = a->second(s.index);
        c.setWidth(s.side);
        c.setHeight(s.side);
    }
    return *griglia;
}

void Formmem::preparaPostiTrasparenti()
{
    for (int k = 0; k < board::kPosti; ++k) {
        Control& p = FramePosto_[k];
        p.setBackColor(profilo().ColoreTessere);
        p.setBackStyle(0);
        p.setBorderStyle(0);
        p.zOrder(0);
    }
    uscita_.keepInFront();
}

// ---- Activation ----------------------------------------------------------------

void Formmem::riempiSchermo()
{
    setTop(0);
    setLeft(0);
    setHeight(screenHeightTwips());
    setWidth(screenWidthTwips());
    // The window system may give the window its full-screen size a moment
    // later; the deal is laid out on that size, so wait for it (bounded).
    QElapsedTimer attesa;
    attesa.start();
    while (isShown() && (width() != screenWidthTwips() || height() != screenHeightTwips())
           && attesa.elapsed() < kAttesaSchermoMs) {
        QEventLoop ciclo;
        QTimer::singleShot(10, &ciclo, &QEventLoop::quit);
        ciclo.exec();
    }
}

void Formmem::preparaPannelli(int numeroGiocatori, const std::array<QString, 3>& nomi)
{
    StatusBarControl& barra = *StatusBar1_;
    for (int i = 1; i <= 3; ++i)
        barra.setPanelVisible(i, false);
    for (int i = 1; i <= numeroGiocatori; ++i) {
        barra.setPanelVisible(i, true);
        barra.setPanelText(i, nomi[static_cast<std::size_t>(i - 1)]);
    }
}

void Formmem::preparaParole()
{
    const ProfiloUtente& p = profilo();
    for (int i = 0; i < board::kCoppieMassime; ++i) {
        Control& parola = LabelParola1_[i];
        parola.setForeColor(p.ColoreFontPrimaParola);
        FrameTessera1_[i].setBackColor(p.ColoreSfondoPrimaParola);
        parola.setFontName(p.FontPrimaParola);
        parola.setCaption(QString());
    }
}

void Formmem::preparaInput()
{
    using board::ModoInput;
    const ProfiloUtente& p = profilo();
    const std::vector<Control*> posti = FramePosto_.all();
    const board::Variante& v = motore.var();
    const bool coperte = v.coperte;
    const ModoInput modo = modoDelProfilo();
    auto colora = [&] {
        if (coperte)
            for (Control* posto : posti)
                posto->setBackColor(p.ColoreTessere);
    };
    auto puntatore = [&](bool personale) {
        const QPixmap icona = FramePosto_[0].mouseIcon();
        for (Control* posto : posti) {
            if (personale && !p.MouseDiSistema && coperte) {
                posto->setMouseIcon(icona);
                posto->setMousePointer(vbCustom);
            } else {
                posto->setMousePointer(vbDefault);
            }
        }
    };
    // The focus timer as the input mode wants it.
    if (v.timer2.presente) {
        const board::Interruttore i = v.timer2.perModo.at(static_cast<std::size_t>(modo));
        if (i != board::Interruttore::Lascia)
            Timer2_->setEnabled(i == board::Interruttore::Accendi);
    }
    if (modo == ModoInput::Mouse) {
        Timer1_->setEnabled(false);
        colora();
        puntatore(true);
    }
    if (!coperte || p.UsaRiquadro) {
        if (!coperte) {
            ShapeControl& s1 = *Shape1_;
            s1.setBorderWidth(p.SpessoreRiquadro);
            s1.setBorderColor(p.ColoreTessere);
            s1.setVisible(false);
        }
        ShapeControl& riquadro = *ShapeRiquadro_;
        riquadro.setBorderWidth(p.SpessoreRiquadro);
        riquadro.setBorderColor(p.ColoreEvidenziate);
    }
    if (modo == ModoInput::ScansioneManuale) {
        Timer1_->setEnabled(false);
        colora();
        puntatore(false);
    } else if (modo == ModoInput::ScansioneAutomatica) {
        colora();
        puntatore(false);
    } else if (modo == ModoInput::Tastiera) {
        Timer1_->setEnabled(false);
        colora();
        puntatore(false);
    }
}

void Formmem::coloraSfondo()
{
    const double sfondo = profilo().ColoreSfondo;
    if (motore.var().scansione.sfondo)
        PictureScansione_->setBackColor(sfondo);
    setBackColor(sfondo);
}

void Formmem::misuraParola(int& larghezza, int& altezza)
{
    // The reference is the design size of the last word label as the
    // resizer scales it to the window, whatever a deal fitted it to.
    Control& rif = LabelParola1_[11];
    rif.setAutoSize(false);
    const Design d = design();
    const double sx = d.clientWidth > 0 ? scaleWidth() / d.clientWidth : 1.0;
    const double sy = d.clientHeight > 0 ? scaleHeight() / d.clientHeight : 1.0;
    larghezza = static_cast<int>(roundHalfEven(rif.designRow().width * sx));
    altezza = static_cast<int>(roundHalfEven(rif.designRow().height * sy));
}

// ---- Places and tiles ------------------------------------------------------------

void Formmem::posto(int k, const board::Posto& p)
{
    Control& c = FramePosto_[k];
    if (p.r.width > 0) {
        c.setHeight(p.r.height);
        c.setWidth(p.r.width);
        c.setTop(p.r.top);
        c.setLeft(p.r.left);
    }
    c.setTag(board::tagDelPosto(p));
    c.setEnabled(p.Enabled);
    c.setVisible(p.Visible);
    aggiornaGriglia();
}

void Formmem::postoDavanti(int k)
{
    FramePosto_[k].zOrder(0);
    uscita_.keepInFront();
}

void Formmem::tessera(int coppia, int lato, const board::Tessera& t, const board::Rettangolo& r)
{
    Control& c = controlloTessera(coppia, lato);
    AnimationControl* ani = animazioneTessera(coppia, lato);
    if (t.posto >= 0) {
        c.setTop(r.top);
        c.setLeft(r.left);
        if (ani) {
            ani->setTop(r.top);
            ani->setLeft(r.left);
        }
    }
    c.setVisible(t.Visible);
    if (ani)
        ani->setVisible(t.AnimazioneVisibile);
    aggiornaGriglia();
}

void Formmem::caricaImmagine(Control& immagine, const QString& file)
{
    const auto broken = [&immagine] { immagine.setPicture(brokenPicture(QSize(96, 96), toQColor(profilo().ColoreSfondo))); };
    // A large picture comes from a worker: the broken-picture mark, if it
    // cannot be read, then too.
    if (!file.isEmpty() && paths::isMediaFile(file) && immagine.loadPicture(file, broken))
        return;
    broken();
}

void Formmem::caricaCoppia(int coppia, const board::Record& r, bool maiuscolo)
{
    const auto i = static_cast<std::size_t>(coppia);
    fileCoppie_.at(i) = QStringList{r[0], r[1]};
    auto parola = [&] {
        Control& l = LabelParola1_[coppia];
        l.setCaption(r[0]);
        if (maiuscolo)
            l.setCaption(l.caption().toUpper());
    };
    const board::Variante& v = motore.var();
    for (std::size_t lato = 0; lato < 2; ++lato) {
        Control& t = controlloTessera(coppia, static_cast<int>(lato));
        const QString& file = r[lato];
        switch (v.contenuto[lato]) {
        case board::Contenuto::Filmato: {
            // A movie that cannot be played shows the broken-picture mark on
            // the board's background, never the colour of a covered tile.
            t.setBackColor(profilo().ColoreSfondo);
            FlashControl& filmato = filmatoTessera(coppia, static_cast<int>(lato));
            filmato.setMovie(file);
            filmato.stopPlay();
            break;
        }
        case board::Contenuto::Parola:
            parola();
            break;
        case board::Contenuto::Immagine:
            caricaImmagine(t, file);
            if (AnimationControl* ani = animazioneTessera(coppia, static_cast<int>(lato))) {
                if (v.gifAllaScoperta)
                    ani->setTag(file);
                else
                    ani->setFileAnimazione(file);
            }
            break;
        }
    }
}

board::MisuraTesto Formmem::misuraTesto(const QString& parola, int punti)
{
    QFont font = LabelParola1_[0].font();
    font.setPointSize(punti);
    const QFontMetricsF fm(font);
    // A word label is as wide as the advance of its text and is centred in
    // its tile by that width; what the drawing reaches past the advance on
    // either side needs the same room on both sides.
    const double avanzo = std::ceil(fm.horizontalAdvance(parola));
    const QRectF disegno = fm.boundingRect(parola);
    const double sporge = std::ceil(std::max({0.0, -disegno.left(), disegno.right() - avanzo}));
    const double tpp = twipsPerPixel();
    return {static_cast<int>(std::lround((avanzo + 2 * sporge) * tpp)),
            static_cast<int>(std::lround(std::ceil(fm.height()) * tpp))};
}

void Formmem::adattaParole(int larghezza, int altezza)
{
    Control& rif = LabelParola1_[11];
    rif.setAutoSize(false);
    rif.setWidth(larghezza);
    rif.setHeight(altezza);
    Control& misura = *LabelDimensionaFont_;
    misura.setFontName(profilo().FontPrimaParola);
    misura.setFontSize(board::kFontIniziale);
    QStringList parole;
    for (const Control* l : LabelParola1_.all())
        parole.append(l->caption());
    misura.setCaption(parole.value(board::indiceParolaPiuLunga(parole)));
    // Every word stands inside its tile, clear of its border by a margin:
    // the reference alone is the same for every tile count, and a small tile
    // of a large grid is narrower than it.
    const Control& tessera = FrameTessera1_[0];
    const double bordo = tessera.borderStyle() != 0 ? twipsPerPixel() : 0;
    const int larghezzaInterna = static_cast<int>(tessera.width() - 2 * bordo);
    const int altezzaInterna = static_cast<int>(tessera.height() - 2 * bordo);
    board::LimitiParole limiti;
    limiti.riferimento = larghezza;
    limiti.larghezzaUtile = larghezzaInterna - 2 * board::margineParola(larghezzaInterna, twipsPerPixel());
    limiti.altezzaUtile = altezzaInterna - 2 * board::margineParola(altezzaInterna, twipsPerPixel());
    const int punti = board::adattaFont(parole, limiti, [this](const QString& p, int pt) { return misuraTesto(p, pt); });
    misura.setFontSize(punti);
    rif.setAutoSize(true);
    for (int i = 0; i < board::kCoppieMassime; ++i) {
        Control& l = LabelParola1_[i];
        const Control& cornice = FrameTessera1_[i];
        l.setFontSize(punti);
        l.setLeft(board::centra(static_cast<int>(cornice.width()), static_cast<int>(l.width())));
        l.setTop(board::centra(static_cast<int>(cornice.height()), static_cast<int>(l.height())));
    }
}

void Formmem::riproduci(int coppia, int lato) { filmatoTessera(coppia, lato).play(); }

void Formmem::avviaAnimazione(int coppia, int lato)
{
    AnimationControl* ani = animazioneTessera(coppia, lato);
    if (!ani)
        return;
    // GG and GGCS load the GIF only now, from the path the deal kept in the
    // player's Tag; PG's player got its file at the deal.
    if (motore.var().gifAllaScoperta)
        ani->setFileAnimazione(ani->tag());
    ani->avviaAnimazione();
    // A GIF that cannot be played leaves the still face beneath in view.
    if (!ani->animazioneAvviata())
        controlloTessera(coppia, lato).setVisible(true);
}

void Formmem::cornicePrimaScelta(int k)
{
    ShapeControl& s = *Shape1_;
    postoPrimaScelta_ = k;
    if (k < 0) {
        s.setVisible(false);
        return;
    }
    const Control& p = FramePosto_[k];
    s.setWidth(p.width());
    s.setHeight(p.height());
    s.setTop(p.top());
    s.setLeft(p.left());
    s.setVisible(true);
}

// ---- Highlight, timers, menu, status bar -------------------------------------------

void Formmem::SistemaRiquadro()
{
    const int k = motore.cursor();
    if (k < 0 || k >= board::kPosti)
        return;
    ShapeControl& s = *ShapeRiquadro_;
    const Control& p = FramePosto_[k];
    s.setVisible(p.visible());
    // A ring of the border width in pixels, all round the place and just
    // outside it; the shape draws its border inside its own rectangle.
    const double w = s.borderWidth() * twipsPerPixel();
    s.setTop(p.top() - w);
    s.setLeft(p.left() - w);
    s.setWidth(p.width() + 2 * w);
    s.setHeight(p.height() + 2 * w);
    riquadroDavanti();
}

void Formmem::riquadroDavanti()
{
    // The frame stands in front of every place and tile (a shape would lie
    // beneath the frames of the places), and behind the exit confirmation.
    if (QWidget* w = ShapeRiquadro_->widget())
        w->raise();
    uscita_.keepInFront();
}

void Formmem::segueEvidenza()
{
    if (ShapeRiquadro_->visible())
        SistemaRiquadro();
    if (!motore.var().coperte && postoPrimaScelta_ >= 0)
        cornicePrimaScelta(postoPrimaScelta_);
}

void Formmem::togliEvidenza()
{
    if (motore.var().coperte)
        for (Control* posto : FramePosto_.all())
            posto->setBackColor(profilo().ColoreTessere);
    ShapeRiquadro_->setVisible(false);
}

void Formmem::evidenzia(int k)
{
    if (!motore.var().coperte || profilo().UsaRiquadro)
        SistemaRiquadro();
    else if (k >= 0 && k < board::kPosti)
        FramePosto_[k].setBackColor(profilo().ColoreEvidenziate);
    if (griglia_)
        griglia_->highlightMoved();
}

void Formmem::coloraPosti()
{
    for (Control* p : FramePosto_.all()) {
        p->setBackColor(profilo().ColoreTessere);
        p->setMousePointer(vbDefault);
    }
}

void Formmem::timerScansione(bool attivo, int intervalloMs)
{
    TimerControl& t = *Timer1_;
    if (attivo)
        t.setInterval(intervalloMs);
    t.setEnabled(attivo);
}

void Formmem::abilitaRiavvia(bool abilitato) { mnuAvvia_->setEnabled(abilitato); }

void Formmem::pannelli(const std::array<QString, 3>& testi, int conIcona)
{
    StatusBarControl& barra = *StatusBar1_;
    for (int i = 1; i <= 3; ++i) {
        barra.setPanelPicture(i, QPixmap());
        barra.setPanelText(i, testi[static_cast<std::size_t>(i - 1)]);
    }
    barra.setPanelPicture(conIcona + 1, Picture1_->picture());
}

QString Formmem::testo(const char* chiave) { return TestoLingua(QString::fromLatin1(chiave)); }

void Formmem::messaggioFileMancante(const QString& testo) { MsgBox(testo, vbCritical + vbOKOnly, QStringLiteral("Zirvano")); }

void Formmem::suona(const QString& file) { SuonaFile(file); }
void Formmem::suonaSi() { SuonaSi(); }
void Formmem::suonaNo() { SuonaNo(); }
void Formmem::suonaApplauso() { SuonaApplauso(); }
void Formmem::attendiSecondi(double secondi) { AttendiSecondi(secondi); }
void Formmem::mostraPremio()
{
    // The game is over: an exit question opened during the applause is
    // answered "No", so that the pointer is no longer held in its frame and
    // reaches the prize's button.
    if (uscita_.shown())
        CommandNo_Click();
    FormPremio::get().showModal();
}

} // namespace zv
