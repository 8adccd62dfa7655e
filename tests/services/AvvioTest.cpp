/*
 * Checks AvvioProgramma, the start-up step: it takes a SingleInstance and returns whether the
 * program goes on. The ServiziTest fixture supplies a temporary environment, scripted message
 * boxes that record each request and take queued answers, and the shared partita() and profilo()
 * state. SetUp writes the language file and a font file and puts the lock path under the test's
 * root. The cases cover four starts: a second instance is refused, a first start builds the folder
 * tree and takes defaults, a saved profile is reloaded, and a home that cannot be written ends the
 * start.
 */
#include "services/Avvio.h"

#include "ServiziFixture.h"
#include "platform/system/SingleInstance.h"
#include "services/Cartelle.h"

#include <QDir>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

class Avvio : public zv::test::ServiziTest {
protected:
    void SetUp() override
    {
        ServiziTest::SetUp();
        scriviLingua();
        TempEnvironment::write(env->program() + "velto1.ttf", "font");
        // Both SingleInstance objects made within one test use this same path.
        lock = env->root() + "/istanza.lock";
    }
    QString lock;
};

} // namespace

TEST_F(Avvio, SecondInstanceIsToldAndMakesNothing)
{
    // prima holds the lock, so seconda cannot hold it inside AvvioProgramma. The single critical
    // box is the only effect: the settings tree is not made and NumeroGiocatori stays 3.
    SingleInstance prima(lock);
    ASSERT_TRUE(prima.acquire());
    SingleInstance seconda(lock);
    partita().NumeroGiocatori = 3;
    EXPECT_FALSE(AvvioProgramma(seconda));
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_EQ(boxes->requests()[0].prompt, QString::fromUtf8("Già in esecuzione"));
    EXPECT_EQ(boxes->requests()[0].title, "Titolo");
    EXPECT_EQ(boxes->requests()[0].style, vbCritical);
    EXPECT_FALSE(QFileInfo::exists(env->home() + "/ImpostazioniProgrammiTevra"));
    EXPECT_EQ(partita().NumeroGiocatori, 3) << "nothing else runs";
}

TEST_F(Avvio, FirstStartMakesTheTreeTakesDefaultsAndOffersTheSets)
{
    SingleInstance istanza(lock);
    partita().NumeroGiocatori = 3;
    // Answers are taken in the order the boxes appear: first the font notice, then the question
    // about deleting.
    boxes->answer(vbOK); // the font notice
    boxes->answer(vbNo); // keep the ready-made sources
    EXPECT_TRUE(AvvioProgramma(istanza));
    EXPECT_TRUE(istanza.held());
    EXPECT_EQ(partita().NumeroGiocatori, 1);
    for (const QString& c : CartelleImpostazioni())
        EXPECT_TRUE(QFileInfo(c).isDir()) << c.toStdString();
    EXPECT_EQ(LinguaCorrente(), "Prova");
    EXPECT_EQ(profilo().NomeUtente, "_predefinito");
    EXPECT_EQ(profilo().FileUtente, CartellaUtenti() + "_predefinito.INI");
    EXPECT_TRUE(profilo().MemoryProntiInstallati) << "the copy was offered";
    ASSERT_EQ(boxes->requests().size(), 2u);
    EXPECT_TRUE(boxes->requests()[0].prompt.startsWith("Ho installato il font"));
    EXPECT_TRUE(boxes->requests()[1].prompt.startsWith("Vuoi cancellare"));
    EXPECT_FALSE(QFileInfo::exists(profilo().FileUtente)) << "nothing saves the profile yet";
}

TEST_F(Avvio, SavedProfileIsLoadedAndTheSetsAreNotOfferedAgain)
{
    {
        SingleInstance istanza(lock);
        ASSERT_TRUE(AvvioProgramma(istanza));
        profilo().NumeroTessere = 18;
        ASSERT_TRUE(SalvaProfilo());
    }
    // The profile and the recorded boxes are reset, so the 18 read back can only come from the
    // saved profile file, and the box list counts only the second start.
    resetProfilo();
    nuoveRisposte();
    SingleInstance istanza(lock);
    ASSERT_TRUE(AvvioProgramma(istanza));
    EXPECT_EQ(profilo().NumeroTessere, 18);
    EXPECT_TRUE(boxes->requests().empty()) << "no font notice, no question";
}

TEST_F(Avvio, StartWithoutAWritableHomeSaysSoAndEnds)
{
    TempEnvironment::write(env->root() + "/file", "x");
    // HOME points below a plain file, so the settings root cannot be made; the critical box names
    // the root folder.
    qputenv("HOME", (env->root() + "/file/home").toLocal8Bit());
    SingleInstance istanza(lock);
    EXPECT_FALSE(AvvioProgramma(istanza));
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_EQ(boxes->requests()[0].style, vbCritical);
    EXPECT_TRUE(boxes->requests()[0].prompt.contains("ImpostazioniProgrammiTevra"));
    EXPECT_FALSE(profilo().MemoryProntiInstallati) << "no profile step ran";
}
