#include "services/MemoryPronti.h"

#include "platform/system/AtomicFile.h"
#include "services/Cartelle.h"
#include "ServiziFixture.h"

#include <QDir>
#include <QFile>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

const char* const kDomanda = "Vuoi cancellare i files dei memory pronti dalla posizione di origine?";

class MemoryPronti : public zv::test::ServiziTest {
protected:
    void SetUp() override
    {
        ServiziTest::SetUp();
        ASSERT_TRUE(PreparaCartelle().ok());
    }
    QString sorgente(const QString& relativo) const { return env->program() + "memorypronti/" + relativo; }
    void metti(const QString& relativo, const QByteArray& dati = "dati") { TempEnvironment::write(sorgente(relativo), dati); }
    // One ready-made file for every step, and files that must stay behind.
    void riempi()
    {
        for (const char* f : {"gif/gatto.gif", "swf/cane.swf", "suoni/miao.wav", "ii/film.kss", "pi/parole.kps",
                              "ii/figure.KGG", "pi/parole.kpg"})
            metti(f, QByteArray("contenuto di ") + f);
        metti("gif/leggimi.txt");
        metti("gif/sotto/profondo.gif");
        metti("suoni/gatto.gif");
    }
    const QStringList copiati = {"gif/gatto.gif", "swf/cane.swf", "suoni/miao.wav", "ii/film.kss",
                                 "pi/parole.kps", "ii/figure.KGG", "pi/parole.kpg"};
    void verificaDomanda() const
    {
        ASSERT_EQ(boxes->requests().size(), 1u);
        EXPECT_EQ(boxes->requests()[0].prompt, kDomanda);
        EXPECT_EQ(boxes->requests()[0].style, vbYesNo + vbCritical);
        EXPECT_EQ(boxes->requests()[0].title, "Zirvano");
    }
};

} // namespace

TEST_F(MemoryPronti, WithoutReadyMadeSetsOnlyAsks)
{
    InstallaMemoryPronti();
    verificaDomanda();
    EXPECT_TRUE(profilo().MemoryProntiInstallati);
    for (const QString& c : {CartellaDatiGif(), CartellaDatiSwf(), CartellaDatiSuoni(), CartellaDatiII(), CartellaDatiPI()})
        EXPECT_TRUE(QDir(c).isEmpty()) << c.toStdString();
}

TEST_F(MemoryPronti, NoCopiesAndKeepsTheSources)
{
    riempi();
    boxes->answer(vbNo);
    InstallaMemoryPronti();
    verificaDomanda();
    for (const QString& f : copiati) {
        EXPECT_EQ(TempEnvironment::read(CartellaDati() + f), "contenuto di " + f.toUtf8()) << f.toStdString();
        EXPECT_TRUE(QFileInfo::exists(sorgente(f))) << f.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(CartellaDatiGif() + "leggimi.txt")) << "only files of the step's kind";
    EXPECT_FALSE(QFileInfo::exists(CartellaDatiGif() + "sotto")) << "deeper folders are not visited";
    EXPECT_FALSE(QFileInfo::exists(CartellaDatiGif() + "profondo.gif"));
    EXPECT_FALSE(QFileInfo::exists(CartellaDatiSuoni() + "gatto.gif"));
}

TEST_F(MemoryPronti, YesDeletesCopiedSourcesButNotReadOnlyOnes)
{
    riempi();
    QFile::setPermissions(sorgente("swf/cane.swf"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    boxes->answer(vbYes);
    InstallaMemoryPronti();
    for (const QString& f : copiati)
        EXPECT_EQ(TempEnvironment::read(CartellaDati() + f), "contenuto di " + f.toUtf8()) << f.toStdString();
    for (const QString& f : copiati)
        EXPECT_EQ(QFileInfo::exists(sorgente(f)), f == "swf/cane.swf") << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(sorgente("gif/leggimi.txt")));
    EXPECT_TRUE(QFileInfo::exists(sorgente("gif/sotto/profondo.gif")));
}

TEST_F(MemoryPronti, ReplacesFilesOfTheSameName)
{
    metti("gif/gatto.gif", "nuovo");
    TempEnvironment::write(CartellaDatiGif() + "Gatto.GIF", "vecchio");
    InstallaMemoryPronti();
    EXPECT_EQ(TempEnvironment::read(CartellaDatiGif() + "Gatto.GIF"), "nuovo");
    EXPECT_EQ(QDir(CartellaDatiGif()).entryList(QDir::Files).size(), 1);
}

TEST_F(MemoryPronti, SourceThatCannotBeReadIsKept)
{
    metti("gif/a.gif");
    // A name that is a folder in the destination cannot be replaced by a file.
    QDir().mkpath(CartellaDatiGif() + "a.gif");
    boxes->answer(vbYes);
    InstallaMemoryPronti();
    EXPECT_TRUE(QFileInfo::exists(sorgente("gif/a.gif"))) << "a failed copy never deletes its source";
}

// A disk that fills during the copy (five of six sounds fit): the sets are
// not marked installed, so the next start offers the copy again; sources of
// the copies that failed stay; a later copy with room marks them.
TEST_F(MemoryPronti, ACopyCutShortLeavesTheSetsNotInstalled)
{
    for (int i = 1; i <= 6; ++i)
        metti(QStringLiteral("suoni/suono%1.wav").arg(i), QByteArray(1000, char('0' + i)));
    boxes->answer(vbYes);
    {
        WriteFaults disco(5 * 1000 + 500);
        EXPECT_FALSE(InstallaMemoryPronti());
    }
    EXPECT_FALSE(profilo().MemoryProntiInstallati);
    EXPECT_TRUE(QFileInfo::exists(sorgente("suoni/suono6.wav"))) << "the source of the failed copy stays";
    EXPECT_FALSE(QFileInfo::exists(CartellaDatiSuoni() + "suono6.wav"));
    EXPECT_EQ(QDir(CartellaDatiSuoni()).entryList(QDir::Files | QDir::Hidden).size(), 5) << "no temporary file left";

    nuoveRisposte();
    boxes->answer(vbNo);
    EXPECT_TRUE(InstallaMemoryPronti());
    EXPECT_TRUE(profilo().MemoryProntiInstallati);
    EXPECT_EQ(TempEnvironment::read(CartellaDatiSuoni() + "suono6.wav"), QByteArray(1000, '6'));
}
