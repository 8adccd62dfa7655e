#include "board/BoardEngine.h"

#include "board/BoardInput.h"
#include "platform/forms/Dispatch.h"

#include <algorithm>

namespace zv::board {

namespace {

//                       window          missing  one     more    cover  words  wait   hide   show1  show2  srch1  srch2
constexpr Variante kVarianti[] = {
    {Codice::SS, "FormmemSS", "0024", "0025", "0026", true, false, true, true, true, true, false, false},
    {Codice::PS, "FormmemPS", "0030", "0031", "0031", true, true, false, false, true, true, false, false},
    {Codice::GGCS, "FormmemGGCS", "0061", "0062", "0063", false, false, false, true, true, true, false, false},
    {Codice::GG, "FormmemGG", "0078", "0079", "0080", true, false, true, true, false, false, true, true},
    {Codice::PG, "FormmemPG", "0081", "0082", "0082", true, true, true, false, true, false, false, true},
};

} // namespace

const Variante& variante(Codice codice)
{
    for (const Variante& v : kVarianti)
        if (v.codice == codice)
            return v;
    // Every board has its row: a code without one is a fault of the
    // program, counted as one; the first board stands in for it.
    Dispatch::fault(QStringLiteral("BoardEngine"), QStringLiteral("variante"),
                    QStringLiteral("no board has the code %1").arg(static_cast<int>(codice)));
    return kVarianti[0];
}

BoardEngine::BoardEngine(Codice codice, VistaTavolo& vista) : var_(variante(codice)), vista_(vista) {}

void BoardEngine::aggiornaTessera(int p, int lato)
{
    const Tessera& t = tessere[static_cast<std::size_t>(p)][static_cast<std::size_t>(lato)];
    const Rettangolo r = t.posto >= 0 ? posti[static_cast<std::size_t>(t.posto)].r : Rettangolo{};
    vista_.tessera(p, lato, t, r);
}

// ---- Activation -------------------------------------------------------------

void BoardEngine::activate()
{
    const Sentinella guardia(epoca, false);
    smazzataInVista_ = false;
    imp = vista_.impostazioni();
    imp.NumeroGiocatori = giocatoriAmmessi(imp.NumeroGiocatori);
    imp.VelocitaScansione = std::clamp(imp.VelocitaScansione, 4, 60);

    vista_.riempiSchermo();
    if (var_.parole)
        vista_.abilitaRiavvia(false);
    if (var_.nascondePrima)
        Nascondi();
    punteggio.GiocatoreCorrente = 0;
    vista_.preparaPannelli(imp.NumeroGiocatori, imp.NomiGiocatori);
    AggiornaMosse();
    if (var_.parole) {
        Nascondi();
        vista_.preparaParole();
    }
    vista_.preparaInput();
    PostoCorrente = 0;
    if (imp.ModalitaInput == ModoInput::Tastiera && (var_.codice == Codice::SS || var_.codice == Codice::PS))
        vista_.evidenzia(PostoCorrente);
    vista_.coloraSfondo();
    if (var_.parole)
        vista_.misuraParola(LarghezzaParola, AltezzaParola);
    if (var_.attesaAttivazione) {
        vista_.attendiSecondi(1);
        if (!guardia.valida())
            return;
    }
    CaricaMemory();
}

void BoardEngine::close()
{
    ++epoca.caricamento;
    smazzataInVista_ = false;
    // No key is taken until the next deal: a board opened again starts
    // without places in view.
    InputAbilitato = false;
}

// ---- Reading the set and dealing ---------------------------------------------

void BoardEngine::CaricaMemory()
{
    NumeroCoppie = 0;
    std::optional<std::vector<Record>> letti = vista_.leggiSet(imp.FileMemoryScelto);
    if (!letti) {
        vista_.messaggioFileMancante(vista_.testo(var_.chiaveFileMancante));
        return;
    }
    if (static_cast<int>(letti->size()) > kRecordMassimi)
        letti->resize(kRecordMassimi);
    for (Record& r : *letti) {
        r[0] = r[0].toLower();
        r[1] = r[1].toLower();
    }
    ElencoCoppie = std::move(*letti);
    NumeroCoppie = static_cast<int>(ElencoCoppie.size());
    vista_.abilitaRiavvia(true);
    Disponi();
    if (imp.ModalitaInput == ModoInput::Tastiera)
        primaEvidenzaTastiera();
}

// Keyboard mode: the cursor goes to the first place in view and is
// highlighted.
void BoardEngine::primaEvidenzaTastiera()
{
    PostoCorrente = 0;
    if (var_.codice != Codice::GGCS) {
        while (PostoCorrente < kPosti && !posti[static_cast<std::size_t>(PostoCorrente)].Visible)
            ++PostoCorrente;
        if (PostoCorrente == kPosti) {
            // No place in view (no deal): the cursor stays on place 0.
            PostoCorrente = 0;
            return;
        }
    }
    vista_.evidenzia(PostoCorrente);
}

// "Riavvia" deals anew from the set in memory; the new deal starts with the
// highlight where a game read afresh has it: on the place the next key acts
// on, and nowhere else.
void BoardEngine::redeal()
{
    Disponi();
    if (NumeroCoppie >= 2 && imp.ModalitaInput == ModoInput::Tastiera)
        primaEvidenzaTastiera();
}

void BoardEngine::Disponi()
{
    if (var_.codice == Codice::GGCS)
        vista_.preparaPostiTrasparenti();
    if (NumeroCoppie < 2)
        return;
    ++epoca.smazzata;
    // A new deal discards an open turn, and with it the frame of its pick.
    if (var_.codice == Codice::GGCS)
        vista_.cornicePrimaScelta(-1);
    TagPrimaScelta = kNessunaScelta;
    TagSecondaScelta = kNessunaScelta;
    // No highlight of the last deal stays in view.
    vista_.togliEvidenza();
    Nascondi();
    for (int k = 0; k < kPosti; ++k) {
        posti[static_cast<std::size_t>(k)].Enabled = true;
        aggiornaPosto(k);
    }
    const int n = abbassaNumeroTessere(imp.NumeroTessere, NumeroCoppie);
    if (n != imp.NumeroTessere) {
        imp.NumeroTessere = n;
        vista_.numeroTessereCambiato(n);
    }
    griglia = vista_.disponi(n);
    Colonne = griglia.Colonne;
    for (int k = 0; k < n && k < static_cast<int>(griglia.places.size()); ++k) {
        Posto& p = posti[static_cast<std::size_t>(k)];
        p.Visible = true;
        p.r = griglia.places[static_cast<std::size_t>(k)];
        aggiornaPosto(k);
    }
    Carica();
    mescola();
    smazzataInVista_ = true;
}

void BoardEngine::relayout() { Ridisponi(); }

void BoardEngine::Ridisponi()
{
    const int n = imp.NumeroTessere;
    if (!smazzataInVista_ || NumeroCoppie < 2 || griglia.tileCount != n || n <= 0)
        return;
    const Griglia g = vista_.disponi(n);
    if (static_cast<int>(g.places.size()) < n)
        return;
    griglia = g;
    for (int k = 0; k < n; ++k) {
        posti[static_cast<std::size_t>(k)].r = g.places[static_cast<std::size_t>(k)];
        aggiornaPosto(k);
    }
    for (int p = 0; p < n / 2 && p < kCoppieMassime; ++p)
        for (int lato = 0; lato < 2; ++lato)
            aggiornaTessera(p, lato);
    if (var_.parole) {
        vista_.misuraParola(LarghezzaParola, AltezzaParola);
        vista_.adattaParole(LarghezzaParola, AltezzaParola);
    }
    vista_.segueEvidenza();
}

void BoardEngine::Nascondi()
{
    for (int k = 0; k < kPosti; ++k) {
        posti[static_cast<std::size_t>(k)].Visible = false;
        aggiornaPosto(k);
    }
    for (int p = 0; p < kCoppieMassime; ++p)
        for (int lato = 0; lato < 2; ++lato) {
            Tessera& t = tessere[static_cast<std::size_t>(p)][static_cast<std::size_t>(lato)];
            t.Visible = false;
            t.AnimazioneVisibile = false;
            aggiornaTessera(p, lato);
        }
}

void BoardEngine::Carica()
{
    const int n = imp.NumeroTessere / 2;
    const std::vector<int> scelti = scegliRecord(n, NumeroCoppie);
    for (int i = 0; i < static_cast<int>(scelti.size()); ++i) {
        const Record& r = ElencoCoppie[static_cast<std::size_t>(scelti[static_cast<std::size_t>(i)])];
        vista_.caricaCoppia(i, r, imp.MaiuscoloPrimaParola);
        Suoni[static_cast<std::size_t>(i)] = {r[2], r[3]};
    }
    TempoAttesa = tempoAttesa(Suoni[1][0]);
    if (var_.parole)
        vista_.adattaParole(LarghezzaParola, AltezzaParola);
}

void BoardEngine::mescola()
{
    TessereTrovate = 0;
    punteggio.azzera();
    AggiornaMosse();
    for (int k = 0; k < kPosti; ++k) {
        posti[static_cast<std::size_t>(k)].Tag.clear();
        SuonoPosto[static_cast<std::size_t>(k)].clear();
        aggiornaPosto(k);
    }
    const int N = imp.NumeroTessere;
    const int n = N / 2;
    std::vector<std::pair<QString, QString>> suoni;
    for (int p = 0; p < n; ++p)
        suoni.emplace_back(Suoni[static_cast<std::size_t>(p)][0], Suoni[static_cast<std::size_t>(p)][1]);
    const Disposizione d = board::mescola(N, suoni);
    for (int t = 0; t < static_cast<int>(d.postoDellaTessera.size()); ++t) {
        const int k = d.postoDellaTessera[static_cast<std::size_t>(t)];
        const int lato = t < n ? 0 : 1;
        const int p = t < n ? t : t - n;
        Posto& posto = posti[static_cast<std::size_t>(k)];
        posto.Tag = d.Tag[static_cast<std::size_t>(k)];
        aggiornaPosto(k);
        Tessera& tessera = tessere[static_cast<std::size_t>(p)][static_cast<std::size_t>(lato)];
        tessera.posto = k;
        if (lato == 0 ? var_.mostraPrima : var_.mostraSeconda)
            tessera.Visible = true;
        aggiornaTessera(p, lato);
        SuonoPosto[static_cast<std::size_t>(k)] = d.SuonoPosto[static_cast<std::size_t>(k)];
        vista_.postoDavanti(k);
    }
    SecondaScelta = false;
    PostoCorrente = 0;
    if (imp.ModalitaInput == ModoInput::ScansioneManuale)
        vista_.evidenzia(PostoCorrente);
    InputAbilitato = true;
    if (imp.ModalitaInput == ModoInput::ScansioneAutomatica) {
        PostoCorrente = N - 1;
        vista_.timerScansione(true, imp.VelocitaScansione * 250);
    }
}

// ---- Counts and the end of a game ----------------------------------------------

void BoardEngine::AggiornaMosse()
{
    const char* chiave = imp.NumeroGiocatori == 1 ? var_.chiaveUnGiocatore : var_.chiavePiuGiocatori;
    const QString testo = vista_.testo(chiave);
    std::array<QString, 3> testi;
    for (std::size_t i = 0; i < 3; ++i)
        testi[i] = testoPannello(imp.NomiGiocatori[i], testo, punteggio.Mosse[i]);
    vista_.pannelli(testi, punteggio.GiocatoreCorrente);
}

void BoardEngine::ControllaFine()
{
    const int N = imp.NumeroTessere;
    bool finita = true;
    for (int k = 0; k < N; ++k)
        finita = finita && posti[static_cast<std::size_t>(k)].Tag == kTrovata;
    if (finita) {
        vista_.suonaApplauso();
        // A board closed or dealt anew during the wait shows no prize: the
        // game it belonged to is gone.
        const Sentinella guardia(epoca);
        vista_.attendiSecondi(3);
        if (!guardia.valida())
            return;
        vista_.mostraPremio();
        return;
    }
    if (imp.ModalitaInput != ModoInput::Tastiera)
        return;
    if (var_.codice == Codice::GGCS) {
        ProssimoPiuUno();
    } else {
        vista_.coloraPosti();
        if (!SecondaScelta)
            PostoCorrente = -1;
        ProssimoPiuUno();
    }
    vista_.evidenzia(PostoCorrente);
}

void BoardEngine::stepCursor() { ProssimoPiuUno(); }

void BoardEngine::ProssimoPiuUno()
{
    const int N = std::clamp(imp.NumeroTessere, 1, kPosti);
    auto visibile = [this](int k) { return posti[static_cast<std::size_t>(k)].Visible; };
    // At most one round: with no place in play the cursor stays where it was.
    const int da = PostoCorrente >= N ? -1 : PostoCorrente;
    const int k = passoAvanti(da, N, visibile);
    if (k >= 0 && k < N && visibile(k))
        PostoCorrente = k;
    if (PostoCorrente < 0)
        PostoCorrente = 0;
}

// ---- A turn -------------------------------------------------------------------

void BoardEngine::mostraImmagineSotto(int Index)
{
    bool ok = false;
    const int p = posti[static_cast<std::size_t>(Index)].Tag.toInt(&ok);
    if (!ok || p < 0 || p >= kCoppieMassime)
        return;
    const Rettangolo& qui = posti[static_cast<std::size_t>(Index)].r;
    for (int lato = 0; lato < 2; ++lato) {
        if (!(lato == 0 ? var_.cercaPrima : var_.cercaSeconda))
            continue;
        Tessera& t = tessere[static_cast<std::size_t>(p)][static_cast<std::size_t>(lato)];
        if (t.posto < 0)
            continue;
        const Rettangolo& la = posti[static_cast<std::size_t>(t.posto)].r;
        if (la.left == qui.left && la.top == qui.top && !t.Visible) {
            t.Visible = true;
            aggiornaTessera(p, lato);
        }
    }
}

bool BoardEngine::animaCoppia(int p, const Sentinella& guardia)
{
    auto& coppia = tessere[static_cast<std::size_t>(p)];
    auto mostraAnimazioni = [&](std::initializer_list<int> lati) {
        for (int lato : lati) {
            coppia[static_cast<std::size_t>(lato)].Visible = false;
            coppia[static_cast<std::size_t>(lato)].AnimazioneVisibile = true;
            aggiornaTessera(p, lato);
        }
        for (int lato : lati)
            vista_.avviaAnimazione(p, lato);
    };
    switch (var_.codice) {
    case Codice::SS:
        vista_.riproduci(p, 0);
        vista_.riproduci(p, 1);
        break;
    case Codice::PS:
        vista_.riproduci(p, 1);
        break;
    case Codice::GG:
        mostraAnimazioni({0, 1});
        break;
    case Codice::PG:
        mostraAnimazioni({1});
        break;
    case Codice::GGCS:
        mostraAnimazioni({0, 1});
        vista_.abilitaRiavvia(false);
        vista_.attendiSecondi(3);
        if (!guardia.valida())
            return false;
        vista_.abilitaRiavvia(true);
        for (int lato = 0; lato < 2; ++lato) {
            coppia[static_cast<std::size_t>(lato)].AnimazioneVisibile = false;
            aggiornaTessera(p, lato);
        }
        break;
    }
    return true;
}

void BoardEngine::pick(int Index)
{
    if (Index < 0 || Index >= kPosti || !posti[static_cast<std::size_t>(Index)].Visible)
        return;
    // Set when the board closes or deals anew while this pick waits: the
    // rest of the pick belongs to a game that is gone.
    const Sentinella guardia(epoca);
    const bool automatica = imp.ModalitaInput == ModoInput::ScansioneAutomatica;
    const int N = imp.NumeroTessere;

    if (var_.cercaPrima || var_.cercaSeconda)
        mostraImmagineSotto(Index);
    if (automatica)
        vista_.timerScansione(false, 0);
    posti[static_cast<std::size_t>(Index)].Visible = false;
    aggiornaPosto(Index);
    vista_.suona(SuonoPosto[static_cast<std::size_t>(Index)]);

    if (!SecondaScelta) {
        TagPrimaScelta = posti[static_cast<std::size_t>(Index)].Tag;
        if (var_.codice == Codice::GGCS)
            vista_.cornicePrimaScelta(Index);
    } else {
        TagSecondaScelta = posti[static_cast<std::size_t>(Index)].Tag;
        for (int k = 0; k < N; ++k) {
            posti[static_cast<std::size_t>(k)].Enabled = false;
            aggiornaPosto(k);
        }
        InputAbilitato = false;
        if (var_.codice == Codice::GGCS)
            vista_.cornicePrimaScelta(-1);
        if (punteggio.secondaScelta(imp.NumeroGiocatori))
            AggiornaMosse();
        if (var_.coperte) {
            vista_.abilitaRiavvia(false);
            vista_.attendiSecondi(TempoAttesa);
            if (!guardia.valida())
                return;
            vista_.abilitaRiavvia(true);
        }
        if (TagPrimaScelta == TagSecondaScelta) {
            vista_.suonaSi();
            if (!animaCoppia(TagPrimaScelta.toInt(), guardia))
                return;
            if (punteggio.esito(true, imp.NumeroGiocatori))
                AggiornaMosse();
            TessereTrovate += 2;
            for (int k = 0; k < N; ++k) {
                Posto& p = posti[static_cast<std::size_t>(k)];
                if (p.Tag == TagPrimaScelta) {
                    p.Tag = kTrovata;
                    aggiornaPosto(k);
                }
            }
        } else {
            vista_.suonaNo();
            if (punteggio.esito(false, imp.NumeroGiocatori))
                AggiornaMosse();
        }
        InputAbilitato = true;
        for (int k = 0; k < N; ++k) {
            Posto& p = posti[static_cast<std::size_t>(k)];
            p.Visible = p.Tag != kTrovata;
            p.Enabled = true;
            aggiornaPosto(k);
        }
    }
    SecondaScelta = !SecondaScelta;
    if (automatica)
        vista_.timerScansione(true, imp.VelocitaScansione * 250);
    ControllaFine();
}

} // namespace zv::board
