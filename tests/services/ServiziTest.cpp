/*
 * Checks the shared services one at a time on a fresh fixture: sound effects gated by the
 * profile's SuoniAttivi, Windows-form paths mapped under the home folder, the colour table and its
 * random pick, waits, and opening documents. Each test creates a recording object (sounds, waits,
 * documents), and the calls made while it lives are captured and compared.
 */
#include "services/Servizi.h"

#include "ServiziFixture.h"
#include "platform/media/SoundPlayer.h"
#include "platform/system/Documents.h"
#include "platform/system/Random.h"

#include <QElapsedTimer>
#include <QTimer>
#include <map>
#include <set>

using namespace zv;

using Servizi = zv::test::ServiziTest;

TEST_F(Servizi, EffectsPlayOnlyWithSoundsOn)
{
    RecordingSoundPlayer suoni;
    const QString p = env->program() + "suoni/";
    profilo().SuoniAttivi = true;
    SuonaSi();
    SuonaNo();
    SuonaApplauso();
    SuonaFile("/tessere/cane.wav");
    // Effects resolve to files in suoni/ under the program folder; a path given to SuonaFile is
    // played as it stands.
    EXPECT_EQ(suoni.played(), (QStringList{p + "si.wav", p + "no.wav", p + "applauso.wav", "/tessere/cane.wav"}));

    suoni.clear();
    profilo().SuoniAttivi = false;
    SuonaSi();
    SuonaNo();
    SuonaApplauso();
    EXPECT_TRUE(suoni.played().isEmpty());
    SuonaFile("/tessere/cane.wav");
    EXPECT_EQ(suoni.played(), QStringList{"/tessere/cane.wav"}) << "the tiles' own sounds play in any case";
}

TEST_F(Servizi, TileSoundsOfWindowsSetsAndTilesWithoutSound)
{
    RecordingSoundPlayer suoni;
    // An empty path plays nothing.
    SuonaFile("");
    EXPECT_TRUE(suoni.played().isEmpty());
    SuonaFile("C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\suoni\\miao.wav");
    EXPECT_EQ(suoni.played(), QStringList{env->home() + "/ImpostazioniProgrammiTevra/brivale/dati/suoni/miao.wav"});
}

TEST_F(Servizi, ColourTable)
{
    const std::array<qint32, 18> atteso{0xC0C0FF, 0x8080FF, 0x0080FF, 0x80C0FF, 0x0080FF, 0xC0FFFF, 0x8080FF, 0x0040C0, 0x80FF80,
                                        0x0040C0, 0xFFFFC0, 0xFFFF00, 0xFFC0C0, 0xFFC0FF, 0xFFC0FF, 0xE0E0E0, 0xFFC0FF, 0xFF00FF};
    EXPECT_EQ(TabellaColori(), atteso);
}

TEST_F(Servizi, RandomColourFollowsTheTable)
{
    // Entry int(r * 18) + 1 of the one sequence.
    Random::seed(11);
    std::vector<double> draws;
    for (int i = 0; i < 50; ++i)
        draws.push_back(Random::unit());
    // Reseeding replays the same draws, so each ColoreCasuale takes exactly one unit() draw; r =
    // 0.5 gives index 9, which holds 0x0040C0.
    Random::seed(11);
    for (double r : draws)
        EXPECT_EQ(ColoreCasuale(), TabellaColori()[static_cast<std::size_t>(r * 18)]);

    Random::seed(12345);
    std::map<qint32, int> conta;
    const int n = 36000;
    for (int i = 0; i < n; ++i)
        ++conta[ColoreCasuale()];
    // The 18 entries hold 13 distinct colours, because some repeat.
    EXPECT_EQ(conta.size(), 13u);
    const int unita = n / 18;
    for (const auto& [colore, volte] : conta) {
        // The expected count is 2000 times the colour's entries: 0xFFC0FF stands at indices 13, 14
        // and 16, so 6000, allowed 12% either way.
        const int attese = unita * int(std::count(TabellaColori().begin(), TabellaColori().end(), colore));
        EXPECT_NEAR(volte, attese, attese * 0.12) << std::hex << colore;
    }
    // Three table entries against one must show in the draws.
    EXPECT_GT(conta[0xFFC0FF], 2.5 * conta[0xC0C0FF]);
}

TEST_F(Servizi, WaitOfZeroReturnsAtOnce)
{
    QElapsedTimer t;
    t.start();
    AttendiSecondi(0);
    // A negative length returns at once, like zero.
    AttendiSecondi(-1);
    EXPECT_LT(t.elapsed(), 50);
}

TEST_F(Servizi, InstantWaitsRunPendingHandlersAndRecordTheLength)
{
    // While this lives, waits return at once but still run pending handlers and record each length
    // asked.
    AttesaIstantanea attesa;
    bool eseguito = false;
    QTimer::singleShot(0, [&] { eseguito = true; });
    AttendiSecondi(3);
    AttendiSecondi(0.5);
    EXPECT_TRUE(eseguito) << "handlers run during the wait";
    EXPECT_EQ(attesa.attese(), (std::vector<double>{3, 0.5}));
}

TEST_F(Servizi, DocumentsGoToTheDesktop)
{
    RecordingDocuments documenti;
    ApriDocumento(env->program() + "brivale.pdf");
    ApriDocumento("C:\\ImpostazioniProgrammiTevra\\nessuno.pdf");
    EXPECT_EQ(documenti.opened(),
              (QStringList{env->program() + "brivale.pdf", env->home() + "/ImpostazioniProgrammiTevra/nessuno.pdf"}));
    EXPECT_TRUE(boxes->requests().empty()) << "nothing is shown";
}
