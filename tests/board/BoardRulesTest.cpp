/*
 * Checks the board's pure rules one group at a time: lowering the tile count to what the record
 * set can fill, dealing distinct records, shuffling tiles onto places with their sounds, fitting
 * caption font sizes, counting moves and passing turns, listing prize movies, and guards that
 * expire with the board's epoch. Each random group seeds zv::Random first, so the draws and the
 * statistical bounds repeat on every run. The groups share no state; the only order that matters
 * is seeding before drawing.
 */
#include "board/BoardRules.h"

#include "platform/system/Random.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace zv::board;

// ---- Tile counts -------------------------------------------------------------

TEST(TileCount, OutOfTableCountFallsToNearestValidBelowOr4)
{
    // Valid counts are kept and others drop to the nearest valid count below, so 20 becomes 18 and
    // 100 becomes 24. Anything under 4, including 0 and negatives, becomes 4. With kRecordMassimi
    // pairs the record set never forces a lower count.
    const std::vector<std::pair<int, int>> cases = {
        {4, 4},  {6, 6},   {8, 8},   {12, 12}, {16, 16},  {18, 18}, {24, 24}, {5, 4},  {7, 6},
        {10, 8}, {15, 12}, {17, 16}, {20, 18}, {100, 24}, {3, 4},   {0, 4},   {-7, 4},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(abbassaNumeroTessere(in, kRecordMassimi), out) << in;
}

TEST(TileCount, LoweringStepsDownUntilTheSetFillsTheBoard)
{
    struct Case {
        int tessere, coppie, atteso;
    };
    // Traced: 24 tiles with 11 pairs cannot take 24 (needs 12), so it drops to 18 (needs 9). 16
    // tiles with 7 pairs skip 16 (needs 8) and land on 12 (needs 6). 20 is not a valid count, so
    // it first falls to 18.
    const Case cases[] = {
        {12, 5, 8},  // 5 pairs cannot fill 12 tiles
        {12, 6, 12}, // exactly N/2 pairs: no lowering
        {24, 2, 4},  // all the way down
        {24, 12, 24}, {24, 11, 18}, {18, 8, 16},    {16, 7, 12},
        {8, 3, 6},    {6, 2, 4},    {24, 1001, 24}, {20, 9, 18}, // a hand-edited count first falls to 18
        {20, 8, 16},  {2, 2, 4},                                 // below every count: 4
        {4, 0, 4},                                               // never below 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(abbassaNumeroTessere(c.tessere, c.coppie), c.atteso) << c.tessere << " tiles, " << c.coppie << " pairs";
}

// ---- The deal ----------------------------------------------------------------

TEST(Deal, RecordsAreDistinctAndInRange)
{
    zv::Random::seed(11);
    // Deals asking for more pairs than records exist are skipped, since they can never be
    // distinct.
    for (int numeroCoppie : {2, 3, 12, 13, 100, 1001}) {
        for (int coppie : {2, 3, 4, 6, 8, 9, 12}) {
            if (coppie > numeroCoppie)
                continue;
            const std::vector<int> r = scegliRecord(coppie, numeroCoppie);
            ASSERT_EQ(static_cast<int>(r.size()), coppie);
            std::set<int> distinti(r.begin(), r.end());
            // A set the size of the deal proves there are no duplicates. Its smallest and largest
            // members bound every record to [0, numeroCoppie).
            EXPECT_EQ(static_cast<int>(distinti.size()), coppie);
            EXPECT_GE(*distinti.begin(), 0);
            EXPECT_LT(*distinti.rbegin(), numeroCoppie);
        }
    }
}

TEST(Deal, SetOfExactlyNRecordsDealsEveryRecordInRandomOrder)
{
    zv::Random::seed(5);
    std::set<std::vector<int>> ordini;
    // When the deal takes all 6 records, sorting always gives 0..5. More than 10 distinct orders
    // in 50 draws, out of 720 possible, shows the order is shuffled.
    for (int i = 0; i < 50; ++i) {
        std::vector<int> r = scegliRecord(6, 6);
        ordini.insert(r);
        std::sort(r.begin(), r.end());
        EXPECT_EQ(r, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
    EXPECT_GT(ordini.size(), 10u) << "the order of the pairs is random";
}

TEST(Deal, LastOfTheThousandAndOneRecordsCanBeDealt)
{
    zv::Random::seed(3);
    bool ultimo = false;
    // The loop stops at the first of up to 400 deals that includes index kRecordMassimi-1, proving
    // the range reaches its top.
    for (int i = 0; i < 400 && !ultimo; ++i)
        for (int x : scegliRecord(12, kRecordMassimi))
            ultimo = ultimo || x == kRecordMassimi - 1;
    EXPECT_TRUE(ultimo);
}

TEST(Deal, EveryRecordIsEquallyLikely)
{
    zv::Random::seed(17);
    std::map<int, int> volte;
    const int prove = 6000;
    // 6000 deals of 2 out of 4 give 12000 picks, so each record should appear about 3000 times
    // (prove*2/4), within 300 (prove/20).
    for (int i = 0; i < prove; ++i)
        for (int x : scegliRecord(2, 4))
            ++volte[x];
    ASSERT_EQ(volte.size(), 4u);
    for (auto [x, n] : volte)
        EXPECT_NEAR(n, prove * 2 / 4, prove / 20) << "record " << x;
}

TEST(Deal, WaitIsTwoSecondsOnlyWhenTheFirstSoundOfPairOneIsEmpty)
{
    // A null and an empty QString both give 2. A lone space is not empty, so it gives 3.
    EXPECT_EQ(tempoAttesa(QString()), 2);
    EXPECT_EQ(tempoAttesa(QStringLiteral("")), 2);
    EXPECT_EQ(tempoAttesa(QStringLiteral("c:\\suoni\\cane.wav")), 3);
    EXPECT_EQ(tempoAttesa(QStringLiteral(" ")), 3);
}

namespace {

// Pair p's first sound is a<p>.wav. Its second is b<p>.wav except when p%3 is 0, where it is a
// null QString, so some tiles have no sound of their own.
std::vector<std::pair<QString, QString>> suoniDi(int coppie)
{
    std::vector<std::pair<QString, QString>> s;
    for (int p = 0; p < coppie; ++p)
        s.emplace_back(QStringLiteral("a%1.wav").arg(p), p % 3 == 0 ? QString() : QStringLiteral("b%1.wav").arg(p));
    return s;
}

} // namespace

TEST(Shuffle, EveryPairLiesOnExactlyTwoPlacesWithItsSounds)
{
    zv::Random::seed(23);
    for (int n : {4, 6, 8, 12, 16, 18, 24}) {
        const auto suoni = suoniDi(n / 2);
        const Disposizione d = mescola(n, suoni);
        // postoDellaTessera holds one place per tile, while coppia and SuonoPosto cover all kPosti
        // places. Places at n and above must stay unused, with tag -1 and no sound.
        ASSERT_EQ(static_cast<int>(d.postoDellaTessera.size()), n);
        std::map<int, int> perTag;
        for (int k = 0; k < kPosti; ++k) {
            const int tag = d.coppia[static_cast<std::size_t>(k)];
            if (k >= n) {
                EXPECT_EQ(tag, -1) << "place " << k << " outside the deal";
                EXPECT_TRUE(d.SuonoPosto[static_cast<std::size_t>(k)].isEmpty());
                continue;
            }
            ASSERT_GE(tag, 0) << n << " tiles, place " << k;
            ++perTag[tag];
        }
        ASSERT_EQ(static_cast<int>(perTag.size()), n / 2);
        for (int p = 0; p < n / 2; ++p)
            EXPECT_EQ(perTag[p], 2) << "pair " << p;
        // Tile t lies on a place carrying its pair, with its own sound.
        std::set<int> posti;
        for (int t = 0; t < n; ++t) {
            const int k = d.postoDellaTessera[static_cast<std::size_t>(t)];
            posti.insert(k);
            // Tile t belongs to pair t in the first half and to pair t-n/2 in the second. With
            // n=4, tiles 0 and 2 are pair 0 and tiles 1 and 3 are pair 1. First-half tiles carry
            // the pair's first sound, second-half tiles its second.
            const int p = t < n / 2 ? t : t - n / 2;
            EXPECT_EQ(d.coppia[static_cast<std::size_t>(k)], p);
            const auto& s = suoni[static_cast<std::size_t>(p)];
            EXPECT_EQ(d.SuonoPosto[static_cast<std::size_t>(k)], t < n / 2 ? s.first : s.second);
        }
        // n distinct places means no two tiles share a place.
        EXPECT_EQ(static_cast<int>(posti.size()), n) << "one tile a place";
    }
}

TEST(Shuffle, EveryTileCanLandOnEveryPlace)
{
    zv::Random::seed(29);
    std::array<std::array<int, 4>, 4> volte{};
    // 4000 shuffles of 4 tiles: each tile should land on each of the 4 places about 1000 times,
    // within 120.
    for (int i = 0; i < 4000; ++i) {
        const Disposizione d = mescola(4, suoniDi(2));
        for (int t = 0; t < 4; ++t)
            ++volte[static_cast<std::size_t>(t)][static_cast<std::size_t>(d.postoDellaTessera[static_cast<std::size_t>(t)])];
    }
    for (const auto& riga : volte)
        for (int n : riga)
            EXPECT_NEAR(n, 1000, 120);
}

// ---- Word fitting ------------------------------------------------------------

TEST(WordFitting, LongestCaptionCountsCharactersLowestIndexWins)
{
    // Length is the character count, not the drawn width, so "iiii" (4) beats "WWW" (3). Ties,
    // all-empty lists and empty lists give index 0.
    EXPECT_EQ(indiceParolaPiuLunga({"WWW", "iiii"}), 1) << "four narrow letters beat three wide ones";
    EXPECT_EQ(indiceParolaPiuLunga({"gatto", "cane", "mucca", ""}), 0);
    EXPECT_EQ(indiceParolaPiuLunga({"", "", "", ""}), 0);
    EXPECT_EQ(indiceParolaPiuLunga({}), 0);
}

TEST(WordFitting, TakesTheLargestSizeAtWhichEveryWordFits)
{
    // A character is 10 twips per point wide ("W" 30), a line 20 twips per
    // point high.
    auto misura = [](const QString& w, int punti) {
        int larghezza = 0;
        for (QChar c : w)
            larghezza += (c == QLatin1Char('W') ? 30 : 10) * punti;
        return MisuraTesto{larghezza, 20 * punti};
    };
    constexpr int kAmpio = 1000000;
    struct Case {
        QStringList parole;
        LimitiParole limiti;
        int atteso;
        const char* perche;
    };
    // The limits are read here as the reference width for the longest word, then the tile's width
    // and height. Sizes start at 12 and grow while everything fits. For "ab" at a reference of
    // 419, 20 pt is 400 wide and fits, but 21 pt is 420 and does not, so the result is 20. For
    // "WW" in a tile 780 wide, 13 pt is 780 wide and fits.
    const Case cases[] = {
        {{"ab"}, {400, kAmpio, kAmpio}, 20, "20 pt is 400 wide and fits; 21 pt would be 420"},
        {{"ab"}, {419, kAmpio, kAmpio}, 20, "never the first size too wide"},
        {{"ab"}, {420, kAmpio, kAmpio}, 21, "a word as wide as the reference fits"},
        {{"ab"}, {1000, 300, kAmpio}, 15, "the tile's room is narrower than the reference"},
        {{"ab"}, {1000, kAmpio, 500}, 25, "the tile's height bounds a short word"},
        {{"ab"}, {1000, kAmpio, 499}, 24, "a line one twip too high does not fit"},
        {{"iiii", "WW"}, {600, kAmpio, kAmpio}, 15, "the reference is for the longest word only"},
        {{"iiii", "WW"}, {600, 780, kAmpio}, 13, "but every word must stand in its tile"},
        {{"ab", "", "abc"}, {600, kAmpio, kAmpio}, 20, "the longest word sets the size; empty captions take no room"},
        {{"abcdefghij"}, {50, kAmpio, kAmpio}, 12, "too wide already at 12 points: stays 12"},
        {{"ab"}, {1000, 100, kAmpio}, 12, "too wide for the tile at 12 points: stays 12"},
        {{"ab"}, {1000, kAmpio, 200}, 12, "too high for the tile at 12 points: stays 12"},
        {{"ab"}, {1000, kAmpio, 260}, 13, "13 points fit exactly"},
        {{""}, {5000, kAmpio, kAmpio}, 12, "nothing to measure"},
        {{"", "", ""}, {5000, kAmpio, kAmpio}, 12, "nothing to measure"},
        {{}, {5000, kAmpio, kAmpio}, 12, "no captions"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adattaFont(c.parole, c.limiti, misura), c.atteso) << c.perche << ": " << c.parole.join(',').toStdString();
}

TEST(WordFitting, GrowthIsBoundedWhenTheMeasureNeverGrows)
{
    // A measure that is always zero fits at every size, so the growth must stop at kFontMassimo
    // rather than loop forever.
    auto piatta = [](const QString&, int) { return MisuraTesto{}; };
    EXPECT_EQ(adattaFont({QStringLiteral("x")}, {100, 100, 100}, piatta), kFontMassimo);
}

TEST(WordFitting, MarginIsATwentiethOfTheInnerSideAndAtLeastTwoPixels)
{
    // The margin is side/20, truncated, but never below two pixels, i.e. twice the second
    // argument. So 2194/20 = 109.7 gives 109, and 400/20 = 20 is raised to 30 (or 24 with 12).
    EXPECT_EQ(margineParola(2880, 15), 144);
    EXPECT_EQ(margineParola(2194, 15), 109);
    EXPECT_EQ(margineParola(400, 15), 30) << "two pixels";
    EXPECT_EQ(margineParola(0, 15), 30);
    EXPECT_EQ(margineParola(400, 12), 24);
}

TEST(WordFitting, CentringRoundsTowardMinusInfinity)
{
    // The result is floor((a-b)/2): (2010-2115)/2 = -52.5 gives -53, (100-103)/2 = -1.5 gives -2,
    // and (101-100)/2 = 0.5 gives 0.
    EXPECT_EQ(centra(2010, 2115), -53);
    EXPECT_EQ(centra(2010, 1005), 502);
    EXPECT_EQ(centra(100, 100), 0);
    EXPECT_EQ(centra(100, 103), -2);
    EXPECT_EQ(centra(101, 100), 0);
}

// ---- Counts and turn order ---------------------------------------------------

TEST(Counting, OnePlayerCountsEveryTurnAtTheSecondPick)
{
    Punteggio p;
    // With one player the turn is counted at the second pick (true), and esito counts nothing
    // (false). Found or not, Mosse[0] reaches 2 after two turns and the current player stays 0.
    EXPECT_TRUE(p.secondaScelta(1));
    EXPECT_FALSE(p.esito(false, 1));
    EXPECT_TRUE(p.secondaScelta(1));
    EXPECT_FALSE(p.esito(true, 1));
    EXPECT_EQ(p.Mosse, (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(p.GiocatoreCorrente, 0);
}

TEST(Counting, SeveralPlayersCountPairsAndPassTheTurnOnAWrongPair)
{
    struct Case {
        int giocatori;
        std::vector<bool> esiti; // true: found pair
        std::array<int, 3> mosse;
        std::vector<int> turni; // player to move after each outcome
    };
    // With more players the second pick counts nothing. A found pair adds one to the current
    // player and keeps the turn, while a wrong pair passes the turn round modulo the player count.
    // First case: wrong gives player 1, found credits player 1 and keeps the turn, wrong gives
    // player 0, for {0,1,0}.
    const Case cases[] = {
        {2, {false, true, false}, {0, 1, 0}, {1, 1, 0}},
        {2, {true, true, false, false}, {2, 0, 0}, {0, 0, 1, 0}},
        {3, {false, false, false, false}, {0, 0, 0}, {1, 2, 0, 1}},
        {3, {false, true, false, true, false, true}, {1, 1, 1}, {1, 1, 2, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        Punteggio p;
        for (std::size_t i = 0; i < c.esiti.size(); ++i) {
            EXPECT_FALSE(p.secondaScelta(c.giocatori)) << "no count at the second pick";
            EXPECT_TRUE(p.esito(c.esiti[i], c.giocatori));
            EXPECT_EQ(p.GiocatoreCorrente, c.turni[i]) << c.giocatori << " players, outcome " << i;
        }
        EXPECT_EQ(p.Mosse, c.mosse) << c.giocatori << " players";
    }
}

TEST(Counting, PanelTextJoinsNameTextAndCount)
{
    // The format is name, three spaces, text, one space and the count, so an empty text leaves
    // four spaces before the count.
    EXPECT_EQ(testoPannello("Anna", "mosse:", 5), QStringLiteral("Anna   mosse: 5"));
    EXPECT_EQ(testoPannello("Anna", "", 0), QStringLiteral("Anna    0"));
    EXPECT_EQ(testoPannello("", "coppie", 12), QStringLiteral("   coppie 12"));
}

// ---- Prize movie -------------------------------------------------------------

TEST(Prize, MoviesOfTheFolderAnyCaseAtMost101)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty folder, a missing folder and a null path all give an empty list.
    EXPECT_TRUE(filmatiPremio(dir.path()).isEmpty());
    EXPECT_TRUE(filmatiPremio(dir.filePath("manca")).isEmpty());
    EXPECT_TRUE(filmatiPremio(QString()).isEmpty());
    for (const char* n : {"a.swf", "B.SWF", "c.gif", "d.swf.txt"})
        QFile(dir.filePath(n)).open(QIODevice::WriteOnly);
    // Only files ending in .swf are kept, in any case, so B.SWF counts. A .gif, a .swf.txt file
    // and a folder named like a movie are all excluded. Adding 120 more movies caps the list at
    // kFilmatiPremioMassimi.
    QDir(dir.path()).mkdir("cartella.swf");
    const QStringList due = filmatiPremio(dir.path());
    EXPECT_EQ(std::set<QString>(due.begin(), due.end()), (std::set<QString>{"a.swf", "B.SWF"}));
    for (int i = 0; i < 120; ++i)
        QFile(dir.filePath(QStringLiteral("m%1.swf").arg(i, 3, 10, QLatin1Char('0')))).open(QIODevice::WriteOnly);
    EXPECT_EQ(filmatiPremio(dir.path()).size(), kFilmatiPremioMassimi);
}

TEST(Prize, RandomIndexCoversEveryChoiceEvenly)
{
    zv::Random::seed(31);
    // Zero choices give -1 and one choice gives 0. 3000 draws among 3 should give about 1000 each,
    // within 100.
    EXPECT_EQ(indiceCasuale(0), -1);
    EXPECT_EQ(indiceCasuale(1), 0);
    std::array<int, 3> volte{};
    for (int i = 0; i < 3000; ++i)
        ++volte[static_cast<std::size_t>(indiceCasuale(3))];
    for (int n : volte)
        EXPECT_NEAR(n, 1000, 100);
}

// ---- Waits -------------------------------------------------------------------

TEST(Guard, InvalidOnceTheBoardUnloadsOrDealsAgain)
{
    // A Sentinella stays valid only while the smazzata and caricamento counters are unchanged from
    // when it was made. A guard made after a change starts valid again.
    Epoca epoca;
    Sentinella primo(epoca);
    EXPECT_TRUE(primo.valida());
    ++epoca.smazzata;
    EXPECT_FALSE(primo.valida());
    Sentinella secondo(epoca);
    EXPECT_TRUE(secondo.valida());
    ++epoca.caricamento;
    EXPECT_FALSE(secondo.valida());
}

TEST(Guard, ActivationGuardIgnoresDeals)
{
    Epoca epoca;
    // With false as the second argument, only caricamento invalidates the guard, so a new deal
    // leaves it valid.
    Sentinella attivazione(epoca, false);
    ++epoca.smazzata;
    EXPECT_TRUE(attivazione.valida());
    ++epoca.caricamento;
    EXPECT_FALSE(attivazione.valida());
}
