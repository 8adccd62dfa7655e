// The movies of a Flash board with their own sound: silent while dealt at
// rest, sounding once their pair is found, while the tiles' own sounds and
// the effects still go to the program's sound player.
#include "board/Tavoli.h"
#include "platform/forms/PictureControls.h"

#include "platform/forms/FlashPlayer.h"
#include "platform/forms/Units.h"
#include "platform/media/MovieSound.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/SwfFlashPlayer.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Random.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"
#include "swfwriter/SwfWriter.h"

#include "TavoloTastiFixture.h"

#include <gtest/gtest.h>

using namespace zv;
using zv::test::postiDi;

namespace {

// A movie whose first frame starts a second of sound of the value `level`.
QByteArray soundingMovie(std::int16_t level)
{
    swf::SwfWriter w(QSizeF(100, 100), 10);
    swf::SoundFormat f;
    QByteArray data;
    for (int i = 0; i < 44100; ++i) {
        data.append(char(level & 0xff));
        data.append(char(level >> 8));
    }
    w.startSound(w.defineSound(f, 44100, data));
    w.showFrame();
    return w.finish();
}

class BoardMovieSound : public ::testing::Test {
protected:
    test::TempEnvironment env;
    RecordingSoundPlayer suoni;
    RecordingMovieSoundOutput filmati;

    void SetUp() override
    {
        Random::seed(3);
        installSwfFlashPlayer();
        setScreenSizeOverride(QSize(1024, 768));
        resetProfilo();
        resetPartita();
        profilo().SuoniAttivi = true;
        ImpostaAttesaFinta([](double) {});
        // Two pairs of movies: pair i sounds 100·(i+1) and 1000·(i+1).
        QStringList righe;
        for (int i = 0; i < 2; ++i) {
            const QString a = env.home() + QStringLiteral("/swf/a%1.swf").arg(i);
            const QString b = env.home() + QStringLiteral("/swf/b%1.swf").arg(i);
            test::TempEnvironment::write(a, soundingMovie(std::int16_t(100 * (i + 1))));
            test::TempEnvironment::write(b, soundingMovie(std::int16_t(1000 * (i + 1))));
            righe << a << b << QStringLiteral("/suoni/a%1.wav").arg(i) << QStringLiteral("/suoni/b%1.wav").arg(i);
        }
        const QString file = env.home() + "/filmati.kss";
        test::TempEnvironment::write(file, toAnsi(joinCrLf(righe)));
        partita().FileMemoryScelto = file;
        partita().NumeroGiocatori = 1;
        partita().NomiGiocatori = {"Anna", "Bruno", "Carla"};
        profilo().NumeroTessere = 4;
    }
    void TearDown() override
    {
        Forms::unloadAll();
        ImpostaAttesaFinta({});
        setScreenSizeOverride(QSize());
        setFlashPlayerFactory(nullptr);
    }
    static void clic(Formmem& f, int k) { test::click(f.ctl("FramePosto", k)); }
    int livello()
    {
        const auto s = filmati.pull(1);
        return s[0];
    }
};

} // namespace

TEST_F(BoardMovieSound, FoundMoviesSoundBesideTheTilesOwnSounds)
{
    Formmem& f = FormmemSS::get();
    f.show();
    ASSERT_TRUE(f.isLoaded());
    EXPECT_FALSE(filmati.isOpen()) << "the deal loads every movie at rest";

    const auto p0 = postiDi(f, 0), p1 = postiDi(f, 1);
    // The record dealt as pair 0, by the name of its first movie.
    const QString r = f.control<FlashControl>("ShockwaveFlash1", 0).movie().endsWith("a0.swf") ? "0" : "1";
    const QString altro = r == "0" ? "1" : "0";
    const int suono = r == "0" ? 1100 : 2200;
    clic(f, p0.first);
    EXPECT_FALSE(filmati.isOpen()) << "an uncovered movie stays at rest";
    clic(f, p0.second);
    ASSERT_TRUE(filmati.isOpen()) << "the found pair plays";
    EXPECT_EQ(filmati.joined(), 2u);
    EXPECT_EQ(livello(), suono) << "both movies of pair 0 sound together";
    ASSERT_GE(suoni.played().size(), 3);
    EXPECT_TRUE(suoni.played()[0].endsWith(r + ".wav"));
    EXPECT_TRUE(suoni.played()[1].endsWith(r + ".wav"));
    EXPECT_TRUE(suoni.played()[2].endsWith("si.wav")) << "the effect still plays through the sound player";

    suoni.clear();
    clic(f, p1.first); // a tile's own sound while the found movies sound on
    ASSERT_EQ(suoni.played().size(), 1);
    EXPECT_TRUE(suoni.played()[0].endsWith(altro + ".wav"));
    EXPECT_EQ(livello(), suono);

    f.unload();
    EXPECT_FALSE(filmati.isOpen()) << "closing the board silences its movies";
    EXPECT_EQ(livello(), 0);
}
