// On the face-up board a found pair comes alive and is then taken off the
// board: its animation players, hidden, do no more work and hold no frames.
#include "platform/media/AnimatedPicture.h"
#include "platform/media/GifFrames.h"
#include "support/RgbGif.h"

#include "TavoloTastiFixture.h"

using namespace zv;
using zv::board::Codice;
using zv::test::postiDi;
using zv::test::TavoloTasti;

namespace {

AnimatedPicture* giocatore(Formmem& f, int coppia, int lato)
{
    Control* c = f.animazioneTessera(coppia, lato);
    return c ? qobject_cast<AnimatedPicture*>(c->widget()) : nullptr;
}

} // namespace

TEST_F(TavoloTasti, AFoundPairTakenOffTheFaceUpBoardLeavesItsPlayersIdleAndEmpty)
{
    // Six pairs of two animated GIFs each, every file of its own.
    QStringList righe;
    for (int i = 0; i < 6; ++i) {
        for (const char* lato : {"a", "b"}) {
            const QString file = env.home() + QStringLiteral("/%1%2.gif").arg(QLatin1String(lato)).arg(i);
            ASSERT_TRUE(test::TempEnvironment::write(file, test::rgbGif(0)));
            righe << file;
        }
        righe << QString() << QString();
    }
    const QString set = env.home() + "/animati.kgg";
    ASSERT_TRUE(test::TempEnvironment::write(set, toAnsi(joinCrLf(righe))));
    partita().FileMemoryScelto = set;
    partita().NumeroGiocatori = 1;
    profilo().NumeroTessere = 12;
    profilo().ModalitaInput = 0;
    Formmem& f = FormmemGGCS::get();
    f.show();
    const int voci = GifFrames::liveEntries();

    const auto [primo, secondo] = postiDi(f, 0);
    ASSERT_GE(primo, 0);
    ASSERT_GE(secondo, 0);
    // While the found pair plays (the board's wait), its players run.
    bool vistiAllOpera = false;
    duranteAttesa = [&] {
        for (int lato = 0; lato < 2; ++lato) {
            AnimatedPicture* p = giocatore(f, 0, lato);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->isVisible());
            EXPECT_TRUE(p->running());
            EXPECT_GE(p->nextStepDue(), 0);
            EXPECT_TRUE(p->holdsFrames());
        }
        EXPECT_GT(GifFrames::liveEntries(), voci);
        vistiAllOpera = true;
    };
    test::click(f.ctl("FramePosto", primo));
    test::click(f.ctl("FramePosto", secondo));
    ASSERT_TRUE(vistiAllOpera) << "the found pair was not animated";
    EXPECT_EQ(f.ctl("FramePosto", primo).tag(), QStringLiteral("trovata"));

    // Taken off the board: hidden, no timer, no frames.
    for (int lato = 0; lato < 2; ++lato) {
        AnimatedPicture* p = giocatore(f, 0, lato);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(p->nextStepDue(), -1) << "side " << lato << " still wakes up for its frames";
        EXPECT_FALSE(p->holdsFrames()) << "side " << lato << " still holds its frames";
    }
    EXPECT_EQ(GifFrames::liveEntries(), voci);
    f.unload();
}
