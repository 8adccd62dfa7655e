// The flow of a game on the board engine, with a window double that records
// what the engine asks of its controls.
#include "board/BoardEngine.h"

#include "platform/forms/Dispatch.h"
#include "platform/system/Random.h"
#include "support/HandlerErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

using namespace zv::board;

namespace {

// Implements every `VistaTavolo` hook by recording into public fields that the tests read.
// `duranteAttesa` and `duranteIlPremio` let a test run code while the engine is inside a wait or
// the prize, such as closing or reactivating the board.
class VistaFinta : public VistaTavolo {
public:
    Impostazioni imp;
    // Returned for any path. `reset()` makes `leggiSet` answer with no value, as for a missing
    // file.
    std::optional<std::vector<Record>> set;
    std::vector<QString> eventi; // what happened, in order
    std::vector<double> attese;
    // One-shot: cleared before it runs, so the callback may install a new one for the next wait.
    std::function<void()> duranteAttesa; // runs inside the next wait
    std::function<void()> duranteIlPremio;
    std::array<QString, 3> testiPannelli;
    int pannelloConIcona = -1;
    bool riavviaAbilitato = true;
    int numeroTessereSalvato = 0;
    std::vector<int> evidenziati;
    int cornice = -1;
    // Keyed by (pair, side). `operator[]` inserts a default `Tessera`, so reading a tile the
    // engine never set gives default fields.
    std::map<std::pair<int, int>, Tessera> tessere;
    std::map<int, Posto> posti;
    std::vector<std::pair<int, int>> animazioni, film;
    std::vector<QString> suoni;
    int premi = 0;
    std::vector<QString> messaggi;
    std::vector<int> caricate; // pair index of every load
    std::vector<Record> recordCaricati;
    bool timerAttivo = false;
    int intervallo = 0;

    Tessera& tile(int coppia, int lato) { return tessere[{coppia, lato}]; }
    Tessera& tile(std::pair<int, int> t) { return tessere[t]; }

    Impostazioni impostazioni() override { return imp; }
    std::optional<std::vector<Record>> leggiSet(const QString&) override { return set; }
    void numeroTessereCambiato(int n) override { numeroTessereSalvato = n; }
    Griglia disponi(int n) override
    {
        // `at` throws for a count not in this table. Example: n=12 gives 4 columns, and place 5
        // sits at x=(5%4)*100=100, y=(5/4)*100=100, 90 wide.
        const std::map<int, int> colonne{{4, 2}, {6, 3}, {8, 4}, {12, 4}, {16, 4}, {18, 6}, {24, 6}};
        Griglia g;
        g.Colonne = colonne.at(n);
        g.Lato = 90;
        for (int k = 0; k < n; ++k)
            g.places.push_back({(k % g.Colonne) * 100, (k / g.Colonne) * 100, 90, 90});
        eventi.push_back(QStringLiteral("disponi %1").arg(n));
        return g;
    }
    void riempiSchermo() override { eventi.push_back("schermo"); }
    void preparaPannelli(int, const std::array<QString, 3>&) override {}
    void preparaInput() override {}
    void coloraSfondo() override {}
    void misuraParola(int& l, int& a) override
    {
        l = 1500;
        a = 200;
    }
    void posto(int k, const Posto& p) override { posti[k] = p; }
    void postoDavanti(int) override {}
    void tessera(int c, int lato, const Tessera& t, const Rettangolo&) override { tessere[{c, lato}] = t; }
    void caricaCoppia(int c, const Record& r, bool) override
    {
        caricate.push_back(c);
        recordCaricati.push_back(r);
    }
    void riproduci(int c, int lato) override { film.emplace_back(c, lato); }
    void avviaAnimazione(int c, int lato) override { animazioni.emplace_back(c, lato); }
    void cornicePrimaScelta(int k) override { cornice = k; }
    void evidenzia(int k) override { evidenziati.push_back(k); }
    void coloraPosti() override {}
    // Switching the timer off keeps the last interval, so `intervallo` still shows the value set
    // when scanning started.
    void timerScansione(bool attivo, int ms) override
    {
        timerAttivo = attivo;
        if (attivo)
            intervallo = ms;
    }
    void abilitaRiavvia(bool a) override { riavviaAbilitato = a; }
    void pannelli(const std::array<QString, 3>& t, int icona) override
    {
        testiPannelli = t;
        pannelloConIcona = icona;
    }
    // Every text is the key with a "k" prefix, which is why tests expect strings such as "k0031".
    QString testo(const char* chiave) override { return QStringLiteral("k") + QLatin1String(chiave); }
    void messaggioFileMancante(const QString& t) override { messaggi.push_back(t); }
    void suona(const QString& f) override { suoni.push_back(f); }
    void suonaSi() override { suoni.push_back("si"); }
    void suonaNo() override { suoni.push_back("no"); }
    void suonaApplauso() override { suoni.push_back("applauso"); }
    // The wait is logged before the callback runs, so anything the callback triggers appears after
    // "attesa" in `eventi`. The callback is moved out and cleared first, so it can set the next
    // one.
    void attendiSecondi(double s) override
    {
        attese.push_back(s);
        eventi.push_back(QStringLiteral("attesa %1").arg(s));
        if (duranteAttesa) {
            auto f = std::move(duranteAttesa);
            duranteAttesa = nullptr;
            f();
        }
    }
    // Counted and logged before the callback, so `premi` is already 1 when the callback runs.
    void mostraPremio() override
    {
        ++premi;
        eventi.push_back("premio");
        if (duranteIlPremio) {
            auto f = std::move(duranteIlPremio);
            duranteIlPremio = nullptr;
            f();
        }
    }
};

// A set of `coppie` records; record r shows "Parola r" and "file r.gif" and
// sounds "a r.wav" / "b r.wav" (empty when `suoni` is false).
std::vector<Record> setDi(int coppie, bool suoni = true)
{
    std::vector<Record> s;
    // Field 0 is the word, 1 the picture path, and 2 and 3 the two sides' sounds. Tests compare
    // `placeSound` and `pairSounds` against fields 2 and 3.
    for (int r = 0; r < coppie; ++r)
        s.push_back({QStringLiteral("Parola %1").arg(r), QStringLiteral("C:\\GIF\\File %1.GIF").arg(r),
                     suoni ? QStringLiteral("a%1.wav").arg(r) : QString(), suoni ? QStringLiteral("b%1.wav").arg(r) : QString()});
    return s;
}

// `vista` is declared before `motore`, so it exists when the engine is given a reference to it.
// Settings and the set are filled in the body and take effect when a test calls `activate`. Seed
// 99 makes every deal repeatable.
struct Tavolo {
    VistaFinta vista;
    BoardEngine motore;

    explicit Tavolo(Codice c, int tessere = 4, int coppie = 6, int giocatori = 1) : motore(c, vista)
    {
        zv::Random::seed(99);
        vista.imp.NumeroTessere = tessere;
        vista.imp.NumeroGiocatori = giocatori;
        vista.imp.NomiGiocatori = {"Anna", "Bruno", "Carla"};
        vista.set = setDi(coppie);
    }

    // The two places of pair p.
    std::pair<int, int> postiDi(int p) const
    {
        // Found places are skipped, so asking for a pair already found fails the count check, and
        // `at` throws when fewer than two remain.
        std::vector<int> k;
        for (int i = 0; i < kPosti; ++i)
            if (motore.place(i).pair == p && !motore.place(i).found)
                k.push_back(i);
        EXPECT_EQ(k.size(), 2u) << "pair " << p;
        return {k.at(0), k.at(1)};
    }
    // Two places of different pairs.
    std::pair<int, int> coppiaSbagliata() const { return {postiDi(0).first, postiDi(1).first}; }
    void scegli(std::pair<int, int> k)
    {
        motore.pick(k.first);
        motore.pick(k.second);
    }
};

// The five board codes; most tests run once per board.
constexpr Codice kTutti[] = {Codice::SS, Codice::PS, Codice::GGCS, Codice::GG, Codice::PG};

} // namespace

// ---- Activation, reading and the deal ---------------------------------------

TEST(BoardVariants, EveryBoardHasItsOwnRowAndAnUnknownCodeIsACountedFault)
{
    const struct {
        Codice codice;
        const char* finestra;
    } boards[] = {{Codice::SS, "FormmemSS"},
                  {Codice::PS, "FormmemPS"},
                  {Codice::GG, "FormmemGG"},
                  {Codice::PG, "FormmemPG"},
                  {Codice::GGCS, "FormmemGGCS"}};
    // Baseline error count. Looking up the five known codes must add none.
    const int prima = zv::Dispatch::caughtErrors();
    for (const auto& b : boards) {
        EXPECT_EQ(variante(b.codice).codice, b.codice) << b.finestra;
        EXPECT_STREQ(variante(b.codice).finestra, b.finestra);
    }
    EXPECT_EQ(zv::Dispatch::caughtErrors(), prima);

    // One caught handler error is expected. Stderr is captured to check the message the lookup
    // prints.
    zv::test::expectCaughtHandlerErrors(1);
    testing::internal::CaptureStderr();
    // Code 99 matches no row; the test expects the SS row back and one counted error.
    const Variante& ignota = variante(static_cast<Codice>(99));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(zv::Dispatch::caughtErrors(), prima + 1) << "an unknown board passed unnoticed";
    EXPECT_NE(err.find("zirvano: caught error in BoardEngine.variante: programming error: no board has the code 99"),
              std::string::npos)
        << err;
    EXPECT_EQ(ignota.codice, Codice::SS) << "the stand-in row";
}

TEST(BoardDeal, EveryPairOnExactlyTwoPlacesWithItsTilesAndSounds)
{
    for (Codice c : kTutti) {
        for (int n : {4, 12, 24}) {
            // 20 pairs are read but only n/2 are dealt. Pair p is the p-th loaded record, so its
            // sounds are compared with `recordCaricati[p]`.
            Tavolo t(c, n, 20);
            t.motore.activate();
            const auto& m = t.motore;
            ASSERT_EQ(m.tileCount(), n);
            EXPECT_EQ(m.pairsRead(), 20);
            EXPECT_EQ(t.vista.caricate.size(), static_cast<std::size_t>(n / 2));
            for (int p = 0; p < n / 2; ++p) {
                const auto [k1, k2] = t.postiDi(p);
                const Record& r = t.vista.recordCaricati[static_cast<std::size_t>(p)];
                // Each tile lies on a place of its pair, with its own sound.
                std::set<int> dove{m.tile(p, 0).posto, m.tile(p, 1).posto};
                EXPECT_EQ(dove, (std::set<int>{k1, k2}));
                EXPECT_EQ(m.placeSound(m.tile(p, 0).posto), r[2]);
                EXPECT_EQ(m.placeSound(m.tile(p, 1).posto), r[3]);
                EXPECT_EQ(m.pairSounds(p)[0], r[2]);
            }
            // Places from n up are hidden and carry pair -1, an empty tag and no sound.
            for (int k = 0; k < kPosti; ++k) {
                EXPECT_EQ(t.vista.posti[k].Visible, k < n) << "place " << k;
                if (k >= n) {
                    EXPECT_EQ(m.place(k).pair, -1);
                    EXPECT_TRUE(tagDelPosto(m.place(k)).isEmpty());
                    EXPECT_TRUE(m.placeSound(k).isEmpty());
                }
            }
            // Matches the `disponi` table: 4 tiles give 2 columns, 12 give 4, 24 give 6.
            EXPECT_EQ(m.columns(), n == 4 ? 2 : n == 12 ? 4 : 6);
            EXPECT_FALSE(m.turnOpen());
            EXPECT_TRUE(m.takingInput());
            EXPECT_FALSE(m.firstPick().has_value());
            EXPECT_TRUE(t.vista.film.empty() && t.vista.animazioni.empty()) << "nothing alive after a deal";
        }
    }
}

TEST(BoardDeal, PlacesOutsideASmallerDealLoseTheirTags)
{
    Tavolo t(Codice::SS, 24, 12);
    t.motore.activate();
    // The second deal is smaller, so places 4 to 23 left from the 24-tile deal must be cleared,
    // not just hidden.
    t.vista.imp.NumeroTessere = 4;
    t.motore.activate();
    for (int k = 4; k < kPosti; ++k) {
        EXPECT_EQ(t.vista.posti[k].pair, -1) << "place " << k;
        EXPECT_FALSE(t.vista.posti[k].Visible);
    }
}

TEST(BoardDeal, TilesShownByTheDealByBoard)
{
    struct Case {
        Codice c;
        bool prima, seconda;
    };
    // Which side of each dealt pair is visible right after the deal. With 8 tiles only pairs 0 to
    // 3 are dealt, and every later pair must show neither side.
    const Case cases[] = {{Codice::SS, true, true},
                          {Codice::PS, true, true},
                          {Codice::GGCS, true, true},
                          {Codice::GG, false, false},
                          {Codice::PG, true, false}};
    for (const Case& k : cases) {
        Tavolo t(k.c, 8);
        t.motore.activate();
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(t.vista.tile(p, 0).Visible, k.prima);
            EXPECT_EQ(t.vista.tile(p, 1).Visible, k.seconda);
            EXPECT_FALSE(t.vista.tile(p, 0).AnimazioneVisibile);
            EXPECT_FALSE(t.vista.tile(p, 1).AnimazioneVisibile);
        }
        for (int p = 4; p < kCoppieMassime; ++p)
            EXPECT_FALSE(t.vista.tile(p, 0).Visible || t.vista.tile(p, 1).Visible);
    }
}

TEST(BoardDeal, ContentsHeldInLowerCaseSoundsAsRead)
{
    Tavolo t(Codice::PG, 4, 2);
    t.vista.set = std::vector<Record>{{"CANE", "C:\\X\\Cane.GIF", "C:\\S\\Cane.WAV", ""},
                                      {"Gatto", "C:\\X\\GATTO.gif", "", "C:\\S\\Miao.WAV"}};
    t.motore.activate();
    // Word and picture path come back lower-cased; both sound paths keep their case.
    EXPECT_EQ(t.motore.records()[0], (Record{"cane", "c:\\x\\cane.gif", "C:\\S\\Cane.WAV", ""}));
    EXPECT_EQ(t.motore.records()[1], (Record{"gatto", "c:\\x\\gatto.gif", "", "C:\\S\\Miao.WAV"}));
}

TEST(BoardDeal, ActivationWaitsOneSecondOnlyOnSsGgPg)
{
    for (Codice c : kTutti) {
        Tavolo t(c);
        t.motore.activate();
        const bool attende = c == Codice::SS || c == Codice::GG || c == Codice::PG;
        // Only SS, GG and PG wait, and exactly once for one second.
        EXPECT_EQ(t.vista.attese, attende ? std::vector<double>{1} : std::vector<double>{});
        // The wait comes before the set is read and dealt.
        if (attende) {
            // Exactly one logged event precedes the wait, so the "disponi" of the deal comes after
            // it.
            EXPECT_EQ(t.vista.eventi.at(1), "attesa 1");
        }
    }
}

TEST(BoardDeal, TileCountIsLoweredAndKept)
{
    struct Case {
        int tessere, coppie, atteso;
    };
    // Worked cases: 5 pairs allow at most 10 tiles and 8 is expected; 20 asked with 12 pairs gives
    // 18; 2 asked gives 4. The view is told the count only when it changed; otherwise
    // `numeroTessereSalvato` stays 0.
    for (const Case c : {Case{12, 5, 8}, Case{12, 6, 12}, Case{24, 2, 4}, Case{20, 12, 18}, Case{2, 9, 4}}) {
        Tavolo t(Codice::SS, c.tessere, c.coppie);
        t.motore.activate();
        EXPECT_EQ(t.motore.tileCount(), c.atteso);
        EXPECT_EQ(t.vista.numeroTessereSalvato, c.atteso == c.tessere ? 0 : c.atteso);
        EXPECT_EQ(t.vista.eventi.back(), QStringLiteral("disponi %1").arg(c.atteso));
        // Riavvia keeps the lowered count.
        t.motore.redeal();
        EXPECT_EQ(t.motore.tileCount(), c.atteso);
    }
}

TEST(BoardDeal, MissingSetFileShowsTheBoardsMessageAndDealsNothing)
{
    // Each board has its own message key, shown exactly once.
    const std::map<Codice, QString> chiavi{
        {Codice::SS, "k0024"}, {Codice::PS, "k0030"}, {Codice::GGCS, "k0061"}, {Codice::GG, "k0078"}, {Codice::PG, "k0081"}};
    for (Codice c : kTutti) {
        Tavolo t(c);
        t.vista.set.reset();
        t.motore.activate();
        EXPECT_EQ(t.vista.messaggi, std::vector<QString>{chiavi.at(c)});
        EXPECT_EQ(t.motore.pairsRead(), 0);
        for (int k = 0; k < kPosti; ++k)
            EXPECT_FALSE(t.vista.posti[k].Visible);
        // The words' boards keep Riavvia disabled; it deals nothing anyway.
        if (c == Codice::PS || c == Codice::PG) {
            EXPECT_FALSE(t.vista.riavviaAbilitato);
        }
        // With nothing read, a redeal loads no pair.
        t.motore.redeal();
        EXPECT_TRUE(t.vista.caricate.empty());
    }
}

TEST(BoardDeal, FewerThanTwoRecordsReadButNotDealt)
{
    // One record is read and counted, but no pair is loaded, no place is shown, and Riavvia stays
    // enabled.
    Tavolo t(Codice::PS, 4, 1);
    t.motore.activate();
    EXPECT_EQ(t.motore.pairsRead(), 1);
    EXPECT_TRUE(t.vista.riavviaAbilitato);
    EXPECT_TRUE(t.vista.caricate.empty());
    for (int k = 0; k < kPosti; ++k)
        EXPECT_FALSE(t.vista.posti[k].Visible);
}

TEST(BoardDeal, NoMoreThan1001RecordsAreHeld)
{
    // 1500 records offered. Only `kRecordMassimi` are held, and the last one kept is index 1000
    // (lower-cased), which makes 1001 records.
    Tavolo t(Codice::SS, 24, 1500);
    t.motore.activate();
    EXPECT_EQ(t.motore.pairsRead(), kRecordMassimi);
    EXPECT_EQ(t.motore.records().back()[0], "parola 1000");
}

TEST(BoardDeal, RiavviaDealsFromMemoryWithoutReadingAgainAndKeepsThePlayer)
{
    Tavolo t(Codice::GG, 8, 10, 2);
    t.motore.activate();
    // A miss passes the turn from index 0 to 1. The pair then found is counted in `Mosse[1]`.
    t.scegli(t.coppiaSbagliata());
    ASSERT_EQ(t.motore.score().GiocatoreCorrente, 1);
    t.scegli(t.postiDi(0)); // player 2 finds a pair
    ASSERT_EQ(t.motore.score().Mosse[1], 1);
    // The set is gone before the redeal. No message and eight loads show that the redeal dealt
    // from the records in memory.
    t.vista.set.reset(); // the file has gone: Riavvia does not notice
    t.motore.redeal();
    EXPECT_TRUE(t.vista.messaggi.empty());
    EXPECT_EQ(t.vista.caricate.size(), 8u);
    // Scores and found tiles go back to zero, but the current player stays 1, and the icon follows
    // on panel 1.
    EXPECT_EQ(t.motore.score().GiocatoreCorrente, 1);
    EXPECT_EQ(t.motore.score().Mosse, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(t.motore.tilesFound(), 0);
    EXPECT_EQ(t.vista.pannelloConIcona, 1);
}

TEST(BoardDeal, WaitOfATurnFollowsTheFirstSoundOfPairOne)
{
    for (bool suoni : {false, true}) {
        Tavolo t(Codice::SS, 4, 4);
        t.vista.set = setDi(4, suoni);
        t.motore.activate();
        // Pair one's first sound present gives a 3-second turn wait, absent gives 2. A wrong pair
        // then waits exactly that long.
        EXPECT_EQ(t.motore.turnWait(), suoni ? 3 : 2);
        t.vista.attese.clear();
        t.scegli(t.coppiaSbagliata());
        EXPECT_EQ(t.vista.attese, std::vector<double>{suoni ? 3.0 : 2.0});
    }
}

TEST(BoardDeal, InputModesStartTheCursorAsTheDealSays)
{
    struct Case {
        int modo;
        int posto;
        std::vector<int> evidenziati;
        bool timer;
    };
    // Mode 0: cursor 0, nothing highlighted. Mode 1: one highlight on 0. Mode 2: cursor on 11 (the
    // last of 12 places) with the scan timer on. Mode 3: place 0 highlighted twice. Scan speed 6
    // is expected to give 1500 ms.
    const Case cases[] = {{0, 0, {}, false}, {1, 0, {0}, false}, {2, 11, {}, true}, {3, 0, {0, 0}, false}};
    for (const Case& c : cases) {
        Tavolo t(Codice::PS, 12, 6);
        t.vista.imp.ModalitaInput = static_cast<ModoInput>(c.modo);
        t.vista.imp.VelocitaScansione = 6;
        t.motore.activate();
        EXPECT_EQ(t.motore.cursor(), c.posto) << "mode " << c.modo;
        // PS in keyboard mode highlights place 0 at the activation and again after the deal.
        EXPECT_EQ(t.vista.evidenziati, c.evidenziati) << "mode " << c.modo;
        EXPECT_EQ(t.vista.timerAttivo, c.timer);
        if (c.timer) {
            EXPECT_EQ(t.vista.intervallo, 1500);
        }
    }
}

// ---- A turn -----------------------------------------------------------------

TEST(BoardTurn, FirstPickUncoversAndPlaysTheTilesSound)
{
    Tavolo t(Codice::SS, 4, 2);
    t.motore.activate();
    // Side 1 of pair 1. The picked place is hidden and only its own sound plays, and `firstPick`
    // reports the pair index, not the place.
    const int k = t.postiDi(1).second;
    t.motore.pick(k);
    EXPECT_FALSE(t.vista.posti[k].Visible);
    EXPECT_EQ(t.vista.suoni, std::vector<QString>{t.motore.placeSound(k)});
    EXPECT_TRUE(t.motore.turnOpen());
    EXPECT_EQ(t.motore.firstPick(), 1);
    // Picked again: nothing at all.
    t.motore.pick(k);
    EXPECT_EQ(t.vista.suoni.size(), 1u);
    EXPECT_TRUE(t.motore.turnOpen());
    // A place outside the deal or outside the array: nothing.
    t.motore.pick(5);
    t.motore.pick(-1);
    t.motore.pick(24);
    EXPECT_EQ(t.vista.suoni.size(), 1u);
}

TEST(BoardTurn, WrongPairOnACoveredBoardCountsBeforeTheWaitAndCoversBothAgain)
{
    Tavolo t(Codice::PS, 8, 6);
    t.motore.activate();
    const auto k = t.coppiaSbagliata();
    t.motore.pick(k.first);
    // Set after the first pick, so it runs during the second pick's wait. By then the miss is
    // already counted and shown, Riavvia and input are off, and every dealt place is disabled.
    t.vista.duranteAttesa = [&] {
        EXPECT_EQ(t.vista.testiPannelli[0], "Anna   k0031 1") << "count shown during the wait";
        EXPECT_FALSE(t.vista.riavviaAbilitato);
        EXPECT_FALSE(t.motore.takingInput());
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE(t.vista.posti[i].Enabled);
    };
    t.motore.pick(k.second);
    EXPECT_EQ(t.vista.attese.back(), t.motore.turnWait());
    EXPECT_EQ(t.vista.suoni.back(), "no");
    EXPECT_TRUE(t.vista.riavviaAbilitato);
    EXPECT_TRUE(t.motore.takingInput());
    EXPECT_FALSE(t.motore.turnOpen());
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(t.vista.posti[i].Visible);
        EXPECT_TRUE(t.vista.posti[i].Enabled);
    }
    EXPECT_EQ(t.motore.score().Mosse[0], 1);
}

TEST(BoardTurn, FoundPairComesAliveByBoard)
{
    struct Case {
        Codice c;
        std::vector<std::pair<int, int>> film, animazioni;
        bool immagine0, immagine1; // still pictures in view afterwards
    };
    // What comes alive when pair 0 is found, by board: `film` lists `riproduci` calls and
    // `animazioni` lists `avviaAnimazione` calls, each as (pair, side).
    const Case cases[] = {
        {Codice::SS, {{0, 0}, {0, 1}}, {}, true, true},     {Codice::PS, {{0, 1}}, {}, true, true},
        {Codice::GG, {}, {{0, 0}, {0, 1}}, false, false},   {Codice::PG, {}, {{0, 1}}, true, false},
        {Codice::GGCS, {}, {{0, 0}, {0, 1}}, false, false},
    };
    for (const Case& c : cases) {
        Tavolo t(c.c, 4, 2);
        t.motore.activate();
        const auto k = t.postiDi(0);
        t.scegli(k);
        EXPECT_EQ(t.vista.film, c.film);
        EXPECT_EQ(t.vista.animazioni, c.animazioni);
        EXPECT_EQ(t.vista.suoni.back(), "si");
        EXPECT_TRUE(t.motore.place(k.first).found);
        EXPECT_EQ(tagDelPosto(t.motore.place(k.first)), kTrovata);
        EXPECT_TRUE(t.motore.place(k.second).found);
        EXPECT_FALSE(t.vista.posti[k.first].Visible);
        EXPECT_FALSE(t.vista.posti[k.second].Visible);
        EXPECT_TRUE(t.vista.posti[k.first].Enabled) << "found places are enabled again";
        EXPECT_EQ(t.motore.tilesFound(), 2);
        EXPECT_TRUE(t.vista.riavviaAbilitato);
        EXPECT_EQ(t.vista.tile(0, 0).Visible, c.immagine0);
        EXPECT_EQ(t.vista.tile(0, 1).Visible, c.immagine1);
        // Only GG and PG leave side 1's animation showing after the pair is found.
        const bool animazioniRestano = c.c == Codice::GG || c.c == Codice::PG;
        EXPECT_EQ(t.vista.tile(0, 1).AnimazioneVisibile, animazioniRestano);
    }
}

TEST(BoardTurn, TwoAndThreePlayersCountPairsAndPassTheTurn)
{
    for (int giocatori : {2, 3}) {
        Tavolo t(Codice::GG, 12, 6, giocatori);
        t.motore.activate();
        // Player index 0 misses and the turn passes to 1. A found pair keeps the turn and adds to
        // `Mosse[1]`.
        t.scegli(t.coppiaSbagliata()); // player 1 misses
        EXPECT_EQ(t.motore.score().GiocatoreCorrente, 1);
        EXPECT_EQ(t.vista.pannelloConIcona, 1);
        t.scegli(t.postiDi(2)); // player 2 finds a pair and keeps the turn
        EXPECT_EQ(t.motore.score().GiocatoreCorrente, 1);
        EXPECT_EQ(t.vista.testiPannelli[1], "Bruno   k0080 1");
        t.scegli(t.coppiaSbagliata()); // player 2 misses
        // After player 2's miss the turn wraps to 0 with two players and goes to 2 with three.
        EXPECT_EQ(t.motore.score().GiocatoreCorrente, giocatori == 2 ? 0 : 2);
        EXPECT_EQ(t.motore.score().Mosse, (std::array<int, 3>{0, 1, 0}));
        EXPECT_EQ(t.vista.testiPannelli[2], "Carla   k0080 0") << "panel 3 is written even when hidden";
    }
}

TEST(BoardTurn, OnePlayerUsesTheOnePlayerKey)
{
    const std::map<Codice, QString> chiavi{
        {Codice::SS, "k0025"}, {Codice::PS, "k0031"}, {Codice::GGCS, "k0062"}, {Codice::GG, "k0079"}, {Codice::PG, "k0082"}};
    for (Codice c : kTutti) {
        Tavolo t(c, 4, 2, 1);
        t.motore.activate();
        t.scegli(t.coppiaSbagliata());
        EXPECT_EQ(t.vista.testiPannelli[0], "Anna   " + chiavi.at(c) + " 1");
        EXPECT_EQ(t.vista.pannelloConIcona, 0);
    }
}

TEST(BoardTurn, GgShowsThePictureUnderThePickAndKeepsItAfterAWrongPair)
{
    Tavolo t(Codice::GG, 4, 2);
    t.motore.activate();
    const auto [a, b] = t.coppiaSbagliata();
    // Finds the (pair, side) of the tile lying on place k among the two dealt pairs, or (-1,-1)
    // when none does.
    auto tesseraSotto = [&](int k) {
        for (int p = 0; p < 2; ++p)
            for (int l = 0; l < 2; ++l)
                if (t.motore.tile(p, l).posto == k)
                    return std::pair<int, int>{p, l};
        return std::pair<int, int>{-1, -1};
    };
    t.motore.pick(a);
    EXPECT_TRUE(t.vista.tile(tesseraSotto(a)).Visible);
    EXPECT_FALSE(t.vista.tile(tesseraSotto(b)).Visible);
    t.motore.pick(b);
    EXPECT_TRUE(t.vista.tile(tesseraSotto(a)).Visible);
    EXPECT_TRUE(t.vista.tile(tesseraSotto(b)).Visible);
    EXPECT_TRUE(t.vista.posti[a].Visible) << "covered again over its picture";
}

TEST(BoardTurn, PgWordPlaceShowsNothingNew)
{
    Tavolo t(Codice::PG, 4, 2);
    t.motore.activate();
    // Side 0 of pair 0 is taken as the word place and side 1 as the picture. Picking the word
    // leaves the hidden picture hidden.
    const int parola = t.motore.tile(0, 0).posto;
    const int immagine = t.motore.tile(0, 1).posto;
    t.motore.pick(parola);
    EXPECT_FALSE(t.vista.tile(0, 1).Visible);
    t.motore.pick(immagine);
    // A found pair: the picture gives way to its animation beside the word.
    EXPECT_FALSE(t.vista.tile(0, 1).Visible);
    EXPECT_TRUE(t.vista.tile(0, 1).AnimazioneVisibile);
    EXPECT_TRUE(t.vista.tile(0, 0).Visible);
}

TEST(BoardTurn, FaceUpBoardFramesTheFirstPickAndJudgesAtOnce)
{
    Tavolo t(Codice::GGCS, 4, 2);
    t.motore.activate();
    const auto [a, b] = t.coppiaSbagliata();
    // The first pick only draws a frame. The second removes it and judges a wrong pair at once,
    // with no wait and everything left in view.
    t.motore.pick(a);
    EXPECT_EQ(t.vista.cornice, a);
    t.motore.pick(b);
    EXPECT_EQ(t.vista.cornice, -1);
    EXPECT_TRUE(t.vista.attese.empty()) << "no wait before judging";
    EXPECT_EQ(t.vista.suoni.back(), "no");
    EXPECT_TRUE(t.vista.posti[a].Visible && t.vista.posti[b].Visible);
    for (int p = 0; p < 2; ++p)
        EXPECT_TRUE(t.vista.tile(p, 0).Visible && t.vista.tile(p, 1).Visible) << "pictures untouched";

    const auto k = t.postiDi(1);
    t.motore.pick(k.first);
    // During the single 3-second wait of a right pair the animation shows in place of the picture,
    // and the pair is not yet counted.
    t.vista.duranteAttesa = [&] {
        EXPECT_FALSE(t.vista.riavviaAbilitato);
        EXPECT_TRUE(t.vista.tile(1, 0).AnimazioneVisibile);
        EXPECT_FALSE(t.vista.tile(1, 0).Visible);
        EXPECT_EQ(t.motore.tilesFound(), 0) << "counted after the animation";
    };
    t.motore.pick(k.second);
    EXPECT_EQ(t.vista.attese, std::vector<double>{3});
    EXPECT_TRUE(t.vista.riavviaAbilitato);
    EXPECT_FALSE(t.vista.tile(1, 0).AnimazioneVisibile || t.vista.tile(1, 1).AnimazioneVisibile);
    EXPECT_FALSE(t.vista.tile(1, 0).Visible || t.vista.tile(1, 1).Visible) << "both places empty";
    EXPECT_EQ(t.motore.tilesFound(), 2);
}

TEST(BoardTurn, FaceUpRestartAfterAFirstPickDropsTheFrame)
{
    Tavolo t(Codice::GGCS, 4, 2);
    t.motore.activate();
    t.motore.pick(t.postiDi(0).first);
    ASSERT_NE(t.vista.cornice, -1);
    // A redeal after a first pick removes the frame and closes the turn.
    t.motore.redeal();
    EXPECT_EQ(t.vista.cornice, -1);
    EXPECT_FALSE(t.motore.turnOpen());
}

TEST(BoardTurn, NoInputIsTakenAfterTheBoardCloses)
{
    Tavolo t(Codice::SS, 4, 2);
    t.motore.activate();
    ASSERT_TRUE(t.motore.takingInput());
    t.motore.close();
    EXPECT_FALSE(t.motore.takingInput());
}

// ---- End of a game -------------------------------------------------------------

TEST(BoardEnd, LastPairPlaysApplauseWaitsAndShowsThePrizeThenANewDealStands)
{
    for (Codice c : kTutti) {
        Tavolo t(c, 4, 2, 2);
        t.motore.activate();
        t.scegli(t.coppiaSbagliata()); // player 2 to move
        t.scegli(t.postiDi(0));
        t.vista.attese.clear();
        // Reactivates the board from inside the prize, so the checks below verify that the end
        // sequence does not overwrite the new deal.
        t.vista.duranteIlPremio = [&] { t.motore.activate(); }; // the board is activated again
        t.scegli(t.postiDi(1));
        EXPECT_EQ(t.vista.premi, 1);
        const auto fine = std::find(t.vista.suoni.begin(), t.vista.suoni.end(), QString("applauso"));
        EXPECT_NE(fine, t.vista.suoni.end());
        // A 3-second wait belongs to the end sequence; it is searched for because the turn's own
        // wait may also be listed.
        EXPECT_NE(std::find(t.vista.attese.begin(), t.vista.attese.end(), 3.0), t.vista.attese.end());
        // The new deal stands as dealt.
        const auto& m = t.motore;
        EXPECT_FALSE(m.turnOpen());
        EXPECT_EQ(m.tilesFound(), 0);
        EXPECT_EQ(m.score().Mosse, (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(m.score().GiocatoreCorrente, 0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FALSE(m.place(k).found);
            EXPECT_TRUE(t.vista.posti[k].Visible);
        }
    }
}

TEST(BoardEnd, KeyboardModeMovesTheCursorAfterEachPick)
{
    Tavolo t(Codice::SS, 12, 6);
    t.vista.imp.ModalitaInput = ModoInput::Tastiera;
    t.motore.activate();
    const auto [a, b] = t.coppiaSbagliata();
    t.vista.evidenziati.clear();
    t.motore.moveCursor(a);
    // `(a + 1) % 12` wraps the cursor to 0 when a is the last place. After the turn ends the
    // cursor returns to 0, so two highlights are logged.
    t.motore.pick(a); // opens a turn: the next covered place after it
    int atteso = (a + 1) % 12;
    EXPECT_EQ(t.motore.cursor(), atteso);
    t.motore.pick(b); // ends a turn: the first covered place from 0
    EXPECT_EQ(t.motore.cursor(), 0);
    EXPECT_EQ(t.vista.evidenziati, (std::vector<int>{atteso, 0}));
}

// ---- Leaving while a handler waits -------------------------------------------------

TEST(BoardGuard, ClosingDuringTheTurnsWaitLeavesTheBoardAlone)
{
    for (Codice c : {Codice::SS, Codice::GG, Codice::GGCS}) {
        Tavolo t(c, 4, 2);
        t.motore.activate();
        const auto k = t.postiDi(0);
        t.motore.pick(k.first);
        std::size_t suoniPrima = 0;
        // The callback closes the board and clears the recorded places, tiles and animations, so
        // any later write by the engine would show up in them.
        t.vista.duranteAttesa = [&] {
            t.motore.close();
            suoniPrima = t.vista.suoni.size();
            t.vista.posti.clear();
            t.vista.tessere.clear();
            t.vista.animazioni.clear();
        };
        t.motore.pick(k.second);
        EXPECT_EQ(t.vista.suoni.size(), suoniPrima) << "no effect after the board closed";
        EXPECT_TRUE(t.vista.posti.empty()) << "no place touched";
        EXPECT_TRUE(t.vista.tessere.empty());
        EXPECT_EQ(t.vista.premi, 0);
    }
}

TEST(BoardGuard, ClosingOrRestartingDuringTheEndWaitShowsNoPrize)
{
    for (bool chiudi : {true, false}) {
        Tavolo t(Codice::PS, 4, 2);
        t.motore.activate();
        t.scegli(t.postiDi(0));
        const auto k = t.postiDi(1);
        t.motore.pick(k.first);
        // The first wait is the turn's, the second the one before the prize.
        t.vista.duranteAttesa = [&] {
            t.vista.duranteAttesa = [&] {
                if (chiudi)
                    t.motore.close();
                else
                    t.motore.redeal();
            };
        };
        t.motore.pick(k.second);
        EXPECT_EQ(t.vista.premi, 0);
        if (!chiudi) {
            EXPECT_EQ(t.motore.tilesFound(), 0) << "the new deal stands";
            EXPECT_FALSE(t.motore.turnOpen());
        }
    }
}

TEST(BoardGuard, ReopenedDuringTheWaitTheOldPickDoesNotTouchTheNewGame)
{
    Tavolo t(Codice::SS, 4, 2);
    t.motore.activate();
    const auto k = t.postiDi(0);
    t.motore.pick(k.first);
    // Closing and reopening during the wait gives a fresh deal, on which the pending second pick
    // must mark no pair as found.
    t.vista.duranteAttesa = [&] {
        t.motore.close();
        t.motore.activate(); // the menu opens the board again
    };
    t.motore.pick(k.second);
    EXPECT_EQ(t.motore.tilesFound(), 0);
    EXPECT_FALSE(t.motore.turnOpen());
    EXPECT_TRUE(t.motore.takingInput());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(t.motore.place(i).found);
}

TEST(BoardGuard, ClosingDuringTheActivationWaitReadsNothing)
{
    Tavolo t(Codice::GG, 4, 2);
    // Closing during the activation's one-second wait must stop the set from being read and dealt.
    t.vista.duranteAttesa = [&] { t.motore.close(); };
    t.motore.activate();
    EXPECT_TRUE(t.vista.caricate.empty());
    EXPECT_EQ(t.motore.pairsRead(), 0);
}

TEST(BoardPlace, TheDesignsTagTellsNoTileThePairOrFound)
{
    struct Case {
        int pair;
        bool found;
        QString tag;
    };
    // Pair -1 gives an empty tag, a pair gives its index in decimal, and a found place gives
    // "trovata" whatever its pair.
    const Case cases[] = {{-1, false, ""}, {0, false, "0"}, {11, false, "11"}, {3, true, "trovata"}};
    for (const Case& c : cases) {
        Posto p;
        p.pair = c.pair;
        p.found = c.found;
        EXPECT_EQ(tagDelPosto(p), c.tag) << c.pair;
    }
}

TEST(BoardPlace, APlaceOrTileOutsideTheBoardIsRefused)
{
    Tavolo t(Codice::GG, 4, 2);
    t.motore.activate();
    // `kPosti - 1` is the last valid place. Access one past either end throws `std::out_of_range`,
    // and a tile side other than 0 or 1 throws too.
    EXPECT_NO_THROW((void)t.motore.place(kPosti - 1));
    EXPECT_THROW((void)t.motore.place(kPosti), std::out_of_range);
    EXPECT_THROW((void)t.motore.place(-1), std::out_of_range);
    EXPECT_THROW((void)t.motore.tile(kCoppieMassime, 0), std::out_of_range);
    EXPECT_THROW((void)t.motore.tile(0, 2), std::out_of_range);
    EXPECT_THROW((void)t.motore.placeSound(-1), std::out_of_range);
    // A pick outside the board changes nothing.
    t.motore.pick(kPosti);
    t.motore.pick(-1);
    EXPECT_FALSE(t.motore.turnOpen());
}

TEST(BoardPlace, AFoundPairsPlacesCarryFoundAndStayOutOfView)
{
    Tavolo t(Codice::SS, 4, 2);
    t.motore.activate();
    const auto [a, b] = t.postiDi(1);
    t.motore.pick(a);
    ASSERT_EQ(t.motore.firstPick(), 1);
    t.motore.pick(b);
    // Both places keep pair 1 along with the found flag and stay hidden. The untouched pair 0
    // keeps a visible place.
    for (int k : {a, b}) {
        EXPECT_TRUE(t.motore.place(k).found) << k;
        EXPECT_EQ(t.motore.place(k).pair, 1) << k;
        EXPECT_FALSE(t.motore.place(k).Visible) << k;
        EXPECT_EQ(tagDelPosto(t.vista.posti[k]), kTrovata) << k;
    }
    const auto [c, d] = t.postiDi(0);
    EXPECT_FALSE(t.motore.place(c).found);
    EXPECT_TRUE(t.motore.place(d).Visible);
}
