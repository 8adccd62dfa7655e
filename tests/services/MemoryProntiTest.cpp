#include "services/MemoryPronti.h"

#include "ServiziFixture.h"
#include "platform/system/AtomicFile.h"
#include "services/Cartelle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
        for (const char* f : {"gif/gatto.gif", "swf/cane.swf", "suoni/miao.wav", "ii/film.kss", "pi/parole.kps", "ii/figure.KGG",
                              "pi/parole.kpg"})
            metti(f, QByteArray("contenuto di ") + f);
        metti("gif/leggimi.txt");
        metti("gif/sotto/profondo.gif");
        metti("suoni/gatto.gif");
    }
    const QStringList copiati = {"gif/gatto.gif", "swf/cane.swf",  "suoni/miao.wav", "ii/film.kss",
                                 "pi/parole.kps", "ii/figure.KGG", "pi/parole.kpg"};
    void verificaDomanda() const
    {
        ASSERT_EQ(boxes->requests().size(), 1u);
        EXPECT_EQ(boxes->requests()[0].prompt, kDomanda);
        EXPECT_EQ(boxes->requests()[0].style, vbYesNo + vbCritical);
        EXPECT_EQ(boxes->requests()[0].title, "Zirvano");
    }
};

// A folder whose entries cannot be deleted, as a program folder installed
// by another user is: marked immutable, which holds for root too, or, where
// that mark is not available, without write permission (which holds for
// anyone but root).
class CartellaBloccata {
public:
    explicit CartellaBloccata(const QString& cartella) : cartella_(cartella)
    {
        if (imposta(true)) {
            immutabile_ = true;
            ok_ = true;
        } else if (::geteuid() != 0) {
            QFile::setPermissions(cartella_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            ok_ = true;
        }
    }
    ~CartellaBloccata()
    {
        if (immutabile_)
            imposta(false);
        else if (ok_)
            QFile::setPermissions(cartella_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool ok() const { return ok_; }

private:
    bool imposta(bool su)
    {
        const int fd = ::open(QFile::encodeName(cartella_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool fatto = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (fatto) {
            flags = su ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            fatto = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return fatto;
    }
    QString cartella_;
    bool immutabile_ = false, ok_ = false;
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

// The copies are made off the window's thread, which meanwhile handles its
// events (a disk that syncs slowly must not freeze the window): an event
// posted before is handled before the copies end.
TEST_F(MemoryPronti, TheWindowsThreadHandlesItsEventsWhileTheFilesAreCopied)
{
    riempi();
    boxes->answer(vbNo);
    bool handled = false;
    QMetaObject::invokeMethod(
        qApp, [&] { handled = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(InstallaMemoryPronti());
    EXPECT_TRUE(handled) << "the window's thread was held until the copies ended";
    for (const QString& f : copiati)
        EXPECT_EQ(TempEnvironment::read(CartellaDati() + f), "contenuto di " + f.toUtf8()) << f.toStdString();
    QCoreApplication::processEvents();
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

// Yes, in a program folder the user cannot write: every set is copied, the
// sources stay, and one message says that they stay and where, in the
// language of the language file.
TEST_F(MemoryPronti, YesInAFolderThatCannotBeWrittenCopiesAndSaysTheFilesStay)
{
    riempi();
    TempEnvironment::write(env->program() + "LangSetting.ini", "[Language]\r\nCurrentLanguage=Prova\r\n");
    TempEnvironment::write(env->program() + "Prova.lng", "[Strings]\r\n0099=\"Restano nella cartella:\"\r\n");
    std::vector<std::unique_ptr<CartellaBloccata>> bloccate;
    for (const char* c : {"gif", "swf", "suoni", "ii", "pi"}) {
        bloccate.push_back(std::make_unique<CartellaBloccata>(sorgente(QLatin1String(c))));
        if (!bloccate.back()->ok())
            GTEST_SKIP() << "no way to make a folder that root cannot write here";
    }
    boxes->answer(vbYes);
    EXPECT_TRUE(InstallaMemoryPronti());
    EXPECT_TRUE(profilo().MemoryProntiInstallati);
    for (const QString& f : copiati) {
        EXPECT_EQ(TempEnvironment::read(CartellaDati() + f), "contenuto di " + f.toUtf8()) << f.toStdString();
        EXPECT_TRUE(QFileInfo::exists(sorgente(f))) << f.toStdString();
    }
    ASSERT_EQ(boxes->requests().size(), 2u);
    const auto& avviso = boxes->requests()[1];
    EXPECT_EQ(avviso.prompt, "Restano nella cartella:\n" + QDir::cleanPath(env->program() + "memorypronti") + "/");
    EXPECT_EQ(avviso.style, vbExclamation);
    EXPECT_EQ(avviso.title, "Zirvano");
}

// No: nothing is to be deleted, so a folder that cannot be written is no
// matter and nothing more is said.
TEST_F(MemoryPronti, NoInAFolderThatCannotBeWrittenSaysNothingMore)
{
    riempi();
    CartellaBloccata bloccata(sorgente("gif"));
    if (!bloccata.ok())
        GTEST_SKIP() << "no way to make a folder that root cannot write here";
    boxes->answer(vbNo);
    EXPECT_TRUE(InstallaMemoryPronti());
    EXPECT_EQ(boxes->requests().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(CartellaDatiGif() + "gatto.gif"));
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
