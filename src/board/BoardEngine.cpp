/*
 * Runs one game board from activation to the prize. activate() reads and clamps the settings and
 * prepares the view, then CaricaMemory reads the set. Disponi then deals: it hides everything,
 * lays out the grid, and calls Carica to load the chosen pairs and mescola to place the tiles.
 * pick() plays the two picks of a turn and ends with ControllaFine. Every change to a place or
 * tile is pushed to vista_ through aggiornaPosto or aggiornaTessera. close() bumps the epoca
 * counter and each new deal bumps another one, so any Sentinella taken before a wait finds itself
 * invalid afterwards and stops the rest of the step.
 */
#include "board/BoardEngine.h"

#include "board/BoardInput.h"
#include "platform/forms/Dispatch.h"

#include <algorithm>

namespace zv::board {

QString tagDelPosto(const Posto& p)
{
    // A found pair takes precedence over the pair number. A place with pair -1 gets an empty tag,
    // and pair 3 not yet found gives "3".
    if (p.found)
        return kTrovata;
    return p.pair < 0 ? QString() : QString::number(p.pair);
}

BoardEngine::BoardEngine(Codice codice, VistaTavolo& vista) : var_(variante(codice)), vista_(vista) {}

void BoardEngine::aggiornaTessera(int p, int lato)
{
    const Tessera& t = tesseraDi(p, lato);
    // A tile not yet dealt (posto -1) is sent with an empty rectangle.
    const Rettangolo r = t.posto >= 0 ? postoDi(t.posto).r : Rettangolo{};
    vista_.tessera(p, lato, t, r);
}

// ---- Activation -------------------------------------------------------------

void BoardEngine::activate()
{
    // If the board is closed during the one-second activation wait, this guard fails and the set
    // is not read.
    const Sentinella guardia(epoca, false);
    smazzataInVista_ = false;
    imp = vista_.impostazioni();
    imp.NumeroGiocatori = giocatoriAmmessi(imp.NumeroGiocatori);
    // The scanning timer fires every VelocitaScansione * 250 ms, so this clamp keeps it between 1
    // and 15 seconds (4 gives 1000 ms).
    imp.VelocitaScansione = std::clamp(imp.VelocitaScansione, 4, 60);

    vista_.riempiSchermo();
    // Word boards keep Riavvia disabled until CaricaMemory has read a set and enables it again.
    if (var_.parole())
        vista_.abilitaRiavvia(false);
    if (var_.nascondePrima)
        Nascondi();
    punteggio.GiocatoreCorrente = 0;
    vista_.preparaPannelli(imp.NumeroGiocatori, imp.NomiGiocatori);
    AggiornaMosse();
    if (var_.parole()) {
        Nascondi();
        vista_.preparaParole();
    }
    vista_.preparaInput();
    PostoCorrente = 0;
    if (imp.ModalitaInput == ModoInput::Tastiera && var_.evidenzaAllAttivazione)
        vista_.evidenzia(PostoCorrente);
    vista_.coloraSfondo();
    if (var_.parole())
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
    // Raising caricamento invalidates every guard taken earlier, so waits still pending in
    // activate, pick or ControllaFine return without acting.
    ++epoca.caricamento;
    smazzataInVista_ = false;
    // No key is taken until the next deal: a board opened again starts
    // without places in view.
    InputAbilitato = false;
}

// ---- Reading the set and dealing ---------------------------------------------

void BoardEngine::CaricaMemory()
{
    // The pair count is cleared first, so a missing file leaves the board with no pairs and any
    // later Disponi deals nothing.
    NumeroCoppie = 0;
    std::optional<std::vector<Record>> letti = vista_.leggiSet(imp.FileMemoryScelto);
    if (!letti) {
        vista_.messaggioFileMancante(vista_.testo(var_.chiaveFileMancante));
        return;
    }
    // The set is trimmed to kRecordMassimi records even if the view returns more.
    if (static_cast<int>(letti->size()) > kRecordMassimi)
        letti->resize(kRecordMassimi);
    // Only the two contents are lower-cased; the sound file names stay as read.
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
    if (var_.coperte) {
        // Covered boards skip hidden places; a face-up board highlights place 0 as it is.
        while (PostoCorrente < kPosti && !postoDi(PostoCorrente).Visible)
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
    // With fewer than two pairs Disponi dealt nothing, so no highlight is placed.
    if (NumeroCoppie >= 2 && imp.ModalitaInput == ModoInput::Tastiera)
        primaEvidenzaTastiera();
}

void BoardEngine::Disponi()
{
    // The transparent labels are prepared even when too few pairs mean no deal follows.
    if (!var_.coperte)
        vista_.preparaPostiTrasparenti();
    if (NumeroCoppie < 2)
        return;
    // Raising smazzata invalidates guards held by a pick still waiting from the previous deal.
    ++epoca.smazzata;
    // A new deal discards an open turn, and with it the frame of its pick.
    if (!var_.coperte)
        vista_.cornicePrimaScelta(-1);
    PrimaScelta.reset();
    SecondaSceltaCoppia.reset();
    // No highlight of the last deal stays in view.
    vista_.togliEvidenza();
    Nascondi();
    // Every place is enabled again, so places disabled by an interrupted turn take clicks in the
    // new deal.
    for (int k = 0; k < kPosti; ++k) {
        postoDi(k).Enabled = true;
        aggiornaPosto(k);
    }
    // abbassaNumeroTessere may lower the tile count to suit the pairs read; the view is told so
    // the profile keeps the new count.
    const int n = abbassaNumeroTessere(imp.NumeroTessere, NumeroCoppie);
    if (n != imp.NumeroTessere) {
        imp.NumeroTessere = n;
        vista_.numeroTessereCambiato(n);
    }
    griglia = vista_.disponi(n);
    Colonne = griglia.Colonne;
    // Only places that both the tile count and the grid provide become visible.
    for (int k = 0; k < n && k < static_cast<int>(griglia.places.size()); ++k) {
        Posto& p = postoDi(k);
        p.Visible = true;
        p.r = griglia.places[static_cast<std::size_t>(k)];
        aggiornaPosto(k);
    }
    // Carica must run before mescola, because mescola builds the deal from the Suoni that Carica
    // fills.
    Carica();
    mescola();
    smazzataInVista_ = true;
}

void BoardEngine::relayout() { Ridisponi(); }

void BoardEngine::Ridisponi()
{
    const int n = imp.NumeroTessere;
    // Nothing is laid out again unless a deal of this activation is in view and the current grid
    // was built for the same tile count.
    if (!smazzataInVista_ || NumeroCoppie < 2 || griglia.tileCount != n || n <= 0)
        return;
    const Griglia g = vista_.disponi(n);
    // A grid with fewer places than tiles leaves the old layout in place.
    if (static_cast<int>(g.places.size()) < n)
        return;
    griglia = g;
    for (int k = 0; k < n; ++k) {
        postoDi(k).r = g.places[static_cast<std::size_t>(k)];
        aggiornaPosto(k);
    }
    // Tiles follow their places: 12 tiles give 6 pairs, so 12 tiles are updated.
    for (int p = 0; p < n / 2 && p < kCoppieMassime; ++p)
        for (int lato = 0; lato < 2; ++lato)
            aggiornaTessera(p, lato);
    if (var_.parole()) {
        vista_.misuraParola(LarghezzaParola, AltezzaParola);
        vista_.adattaParole(LarghezzaParola, AltezzaParola);
    }
    vista_.segueEvidenza();
}

void BoardEngine::Nascondi()
{
    for (int k = 0; k < kPosti; ++k) {
        postoDi(k).Visible = false;
        aggiornaPosto(k);
    }
    // Every pair slot up to kCoppieMassime is hidden, including slots this deal does not use.
    for (int p = 0; p < kCoppieMassime; ++p)
        for (int lato = 0; lato < 2; ++lato) {
            Tessera& t = tesseraDi(p, lato);
            t.Visible = false;
            t.AnimazioneVisibile = false;
            aggiornaTessera(p, lato);
        }
}

void BoardEngine::Carica()
{
    const int n = imp.NumeroTessere / 2;
    // scegliRecord returns indices into ElencoCoppie for n pairs; pair i takes that record's
    // contents and its two sounds.
    const std::vector<int> scelti = scegliRecord(n, NumeroCoppie);
    for (int i = 0; i < static_cast<int>(scelti.size()); ++i) {
        const Record& r = ElencoCoppie[static_cast<std::size_t>(scelti[static_cast<std::size_t>(i)])];
        vista_.caricaCoppia(i, r, imp.MaiuscoloPrimaParola);
        Suoni.at(indice(i)) = {r[2], r[3]};
    }
    // The turn wait is computed by tempoAttesa from the first sound of pair 1.
    TempoAttesa = tempoAttesa(Suoni[1][0]);
    if (var_.parole())
        vista_.adattaParole(LarghezzaParola, AltezzaParola);
}

void BoardEngine::mescola()
{
    TessereTrovate = 0;
    punteggio.azzera();
    AggiornaMosse();
    for (int k = 0; k < kPosti; ++k) {
        // Every place, including those beyond the tile count, loses its pair and its sound, so
        // unused places keep pair -1.
        postoDi(k).pair = -1;
        postoDi(k).found = false;
        SuonoPosto.at(indice(k)).clear();
        aggiornaPosto(k);
    }
    const int N = imp.NumeroTessere;
    const int n = N / 2;
    std::vector<std::pair<QString, QString>> suoni;
    for (int p = 0; p < n; ++p)
        suoni.emplace_back(Suoni.at(indice(p))[0], Suoni.at(indice(p))[1]);
    const Disposizione d = board::mescola(N, suoni);
    // Tiles 0 .. n-1 are the first sides of pairs 0 .. n-1, and tiles n .. N-1 are the second
    // sides. With N=12 and n=6, tile 8 is side 1 of pair 2, placed at postoDellaTessera[8].
    for (int t = 0; t < static_cast<int>(d.postoDellaTessera.size()); ++t) {
        const int k = d.postoDellaTessera[static_cast<std::size_t>(t)];
        const int lato = t < n ? 0 : 1;
        const int p = t < n ? t : t - n;
        Posto& posto = postoDi(k);
        posto.pair = d.coppia[static_cast<std::size_t>(k)];
        posto.found = false;
        aggiornaPosto(k);
        Tessera& tessera = tesseraDi(p, lato);
        tessera.posto = k;
        // A tile is shown face up from the start only for the sides the variant lists in mostra.
        if (var_.mostra.at(indice(lato)))
            tessera.Visible = true;
        aggiornaTessera(p, lato);
        SuonoPosto.at(indice(k)) = d.SuonoPosto.at(indice(k));
        vista_.postoDavanti(k);
    }
    SecondaScelta = false;
    PostoCorrente = 0;
    if (imp.ModalitaInput == ModoInput::ScansioneManuale)
        vista_.evidenzia(PostoCorrente);
    InputAbilitato = true;
    // Automatic scanning starts the cursor at N-1, so the first timer step wraps to the first
    // covered place from 0. Keys are enabled just before this, once the deal is complete.
    if (imp.ModalitaInput == ModoInput::ScansioneAutomatica) {
        PostoCorrente = N - 1;
        vista_.timerScansione(true, imp.VelocitaScansione * 250);
    }
}

// ---- Counts and the end of a game ----------------------------------------------

void BoardEngine::AggiornaMosse()
{
    // The text key depends on the player count. All three panels are refilled every time, whatever
    // the number of players.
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
    // The game is over only when each of the first N places is marked found.
    for (int k = 0; k < N; ++k)
        finita = finita && postoDi(k).found;
    if (finita) {
        vista_.suonaApplauso();
        // A board closed or dealt anew during the wait shows no prize: the
        // game it belonged to is gone.
        const Sentinella guardia(epoca);
        // The prize shows only if the board was neither closed nor dealt anew during the
        // three-second wait.
        vista_.attendiSecondi(3);
        if (!guardia.valida())
            return;
        vista_.mostraPremio();
        return;
    }
    // Only keyboard mode moves the cursor after a pick.
    if (imp.ModalitaInput != ModoInput::Tastiera)
        return;
    if (!var_.coperte) {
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
    auto visibile = [this](int k) { return postoDi(k).Visible; };
    // At most one round: with no place in play the cursor stays where it was.
    const int da = PostoCorrente >= N ? -1 : PostoCorrente;
    const int k = passoAvanti(da, N, visibile);
    // passoAvanti returns its start when no place is covered, so a start of -1 is rejected here
    // and the cursor falls back to 0.
    if (k >= 0 && k < N && visibile(k))
        PostoCorrente = k;
    if (PostoCorrente < 0)
        PostoCorrente = 0;
}

// ---- A turn -------------------------------------------------------------------

void BoardEngine::mostraImmagineSotto(int Index)
{
    const Posto& posto = postoDi(Index);
    const int p = posto.pair;
    // Found places, and places without a pair, reveal nothing.
    if (posto.found || p < 0 || p >= kCoppieMassime)
        return;
    const Rettangolo& qui = postoDi(Index).r;
    for (int lato = 0; lato < 2; ++lato) {
        if (!var_.cerca.at(indice(lato)))
            continue;
        Tessera& t = tesseraDi(p, lato);
        if (t.posto < 0)
            continue;
        const Rettangolo& la = postoDi(t.posto).r;
        // A tile of the clicked place's pair is shown only on the sides the variant searches, when
        // that tile lies at the same top-left corner and is still hidden.
        if (la.left == qui.left && la.top == qui.top && !t.Visible) {
            t.Visible = true;
            aggiornaTessera(p, lato);
        }
    }
}

bool BoardEngine::animaCoppia(int p, const Sentinella& guardia)
{
    // All pictures are first swapped for their animated players, and only then are the animations
    // started.
    auto mostraAnimazioni = [&](const std::vector<int>& lati) {
        for (int lato : lati) {
            tesseraDi(p, lato).Visible = false;
            tesseraDi(p, lato).AnimazioneVisibile = true;
            aggiornaTessera(p, lato);
        }
        for (int lato : lati)
            vista_.avviaAnimazione(p, lato);
    };
    // Movies play where they lie; pictures give way to their animated
    // players.
    std::vector<int> animate;
    for (int lato = 0; lato < 2; ++lato) {
        const Contenuto c = var_.contenuto.at(indice(lato));
        if (c == Contenuto::Filmato)
            vista_.riproduci(p, lato);
        else if (c == Contenuto::Immagine)
            animate.push_back(lato);
    }
    if (!animate.empty())
        mostraAnimazioni(animate);
    // During the short animation Riavvia is disabled for three seconds. A false return tells pick
    // that the game is gone and it must stop.
    if (var_.animazioneBreve) {
        vista_.abilitaRiavvia(false);
        vista_.attendiSecondi(3);
        if (!guardia.valida())
            return false;
        vista_.abilitaRiavvia(true);
        for (int lato = 0; lato < 2; ++lato) {
            tesseraDi(p, lato).AnimazioneVisibile = false;
            aggiornaTessera(p, lato);
        }
    }
    return true;
}

void BoardEngine::pick(int Index)
{
    // Out-of-range or already opened (hidden) places are ignored, so the same place cannot be
    // picked twice in a turn.
    if (Index < 0 || Index >= kPosti || !postoDi(Index).Visible)
        return;
    // Set when the board closes or deals anew while this pick waits: the
    // rest of the pick belongs to a game that is gone.
    const Sentinella guardia(epoca);
    const bool automatica = imp.ModalitaInput == ModoInput::ScansioneAutomatica;
    const int N = imp.NumeroTessere;

    if (var_.cerca[0] || var_.cerca[1])
        mostraImmagineSotto(Index);
    // The scanning timer is stopped for the duration of the pick and restarted at its end.
    if (automatica)
        vista_.timerScansione(false, 0);
    postoDi(Index).Visible = false;
    aggiornaPosto(Index);
    vista_.suona(SuonoPosto.at(indice(Index)));

    if (!SecondaScelta) {
        PrimaScelta = postoDi(Index).pair;
        if (!var_.coperte)
            vista_.cornicePrimaScelta(Index);
    } else {
        SecondaSceltaCoppia = postoDi(Index).pair;
        // While the turn is judged, every place is disabled and keys are refused.
        for (int k = 0; k < N; ++k) {
            postoDi(k).Enabled = false;
            aggiornaPosto(k);
        }
        InputAbilitato = false;
        if (!var_.coperte)
            vista_.cornicePrimaScelta(-1);
        // secondaScelta and esito report whether the panels need refreshing.
        if (punteggio.secondaScelta(imp.NumeroGiocatori))
            AggiornaMosse();
        if (var_.coperte) {
            vista_.abilitaRiavvia(false);
            // Covered boards leave both tiles open for TempoAttesa seconds. If the board is closed
            // or dealt anew meanwhile, the pick stops here.
            vista_.attendiSecondi(TempoAttesa);
            if (!guardia.valida())
                return;
            vista_.abilitaRiavvia(true);
        }
        if (PrimaScelta == SecondaSceltaCoppia) {
            vista_.suonaSi();
            if (!animaCoppia(*PrimaScelta, guardia))
                return;
            if (punteggio.esito(true, imp.NumeroGiocatori))
                AggiornaMosse();
            TessereTrovate += 2;
            // Every place of the matched pair is marked found, not just the two that were picked.
            for (int k = 0; k < N; ++k) {
                Posto& p = postoDi(k);
                if (!p.found && p.pair == *PrimaScelta) {
                    p.found = true;
                    aggiornaPosto(k);
                }
            }
        } else {
            vista_.suonaNo();
            if (punteggio.esito(false, imp.NumeroGiocatori))
                AggiornaMosse();
        }
        InputAbilitato = true;
        // After judging, unfound places are covered again. For example, picks of pairs 3 and 5
        // cover both places once more, while found places stay open.
        for (int k = 0; k < N; ++k) {
            Posto& p = postoDi(k);
            p.Visible = !p.found;
            p.Enabled = true;
            aggiornaPosto(k);
        }
    }
    // The turn flag flips before ControllaFine, so ControllaFine sees the state that the next pick
    // will start from.
    SecondaScelta = !SecondaScelta;
    if (automatica)
        vista_.timerScansione(true, imp.VelocitaScansione * 250);
    ControllaFine();
}

} // namespace zv::board
