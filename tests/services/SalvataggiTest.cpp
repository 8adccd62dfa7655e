// Every file the program writes, written onto a disk that fills up part-way:
// the profile, a set file, "LangSetting.ini" and a media copy. Whatever the
// point where the disk is full, the old file stays byte for byte, no
// temporary file is left beside it, and the writer reports the failure.
// The disk is filled three ways: the writer's own seam, a file size limit
// of the system in a child process, and a small tmpfs where the test may
// mount one.
#include "ServiziFixture.h"
#include "editors/CopiaFile.h"
#include "editors/SetFile.h"
#include "platform/system/AtomicFile.h"
#include "services/Cartelle.h"
#include "services/Lingua.h"
#include "services/ProfiloUtente.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

struct Scrittura {
    const char* nome;
    QString file;       // the file written
    QByteArray vecchio; // what it holds before
    qint64 dimensione;  // bytes of the new contents
    std::function<bool()> scrivi;
};

QStringList voci(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class Salvataggi : public zv::test::ServiziTest {
protected:
    void SetUp() override
    {
        ServiziTest::SetUp();
        ASSERT_TRUE(PreparaCartelle().ok());
    }

    // The four writers, each with an old file in place.
    std::vector<Scrittura> scritture()
    {
        std::vector<Scrittura> s;

        SelezionaGiocatore(QStringLiteral("Anna"));
        profilo().FontPrimaParola = QString(200, u'F');
        const QString profiloFile = CartellaUtenti() + "Anna.ini";
        s.push_back(
            {"profile", profiloFile, "the old profile\r\n", TestoProfilo(profilo()).size(), [] { return SalvaProfilo(); }});

        const QString set = CartellaDatiPI() + "animali.kpg";
        std::vector<CoppiaMemory> coppie(30, CoppiaMemory{"gatto", CartellaDatiGif() + "gatto.gif", "", ""});
        s.push_back({"set file", set, "old set\r\n\r\n\r\n\r\n", setfile::encode(coppie)->size(),
                     [set, coppie] { return setfile::write(set, coppie).ok(); }});

        const QString ini = FileImpostazioneLingua();
        const QByteArray vecchioIni =
            "; the language of the program\r\n[Language]\r\nCurrentLanguage=Italiano\r\n" + QByteArray(200, ';') + "\r\n";
        s.push_back({"LangSetting.ini", ini, vecchioIni, vecchioIni.size() - 1, // "Italiano" becomes "English"
                     [ini] { return ScriviIni(ini, "Language", "CurrentLanguage", "English") != 0; }});

        const QString sorgente = env->root() + "/scelto/gatto.gif";
        TempEnvironment::write(sorgente, QByteArray(20000, 'g'));
        const QString copia = CartellaDatiGif() + "gatto.gif";
        s.push_back({"media copy", copia, "old picture", 20000, [sorgente, copia] { return CopiaFile(sorgente, copia); }});

        for (const Scrittura& w : s)
            EXPECT_TRUE(TempEnvironment::write(w.file, w.vecchio)) << w.nome;
        return s;
    }

    // The old file whole, nothing else in its folder but what was there.
    static void intatto(const Scrittura& w, const QStringList& prima, const std::string& come)
    {
        EXPECT_EQ(TempEnvironment::read(w.file), w.vecchio) << w.nome << ", " << come;
        EXPECT_EQ(voci(QFileInfo(w.file).absolutePath()), prima) << w.nome << ", " << come << ": a temporary file is left";
    }

    // Runs `f` in a child process; its exit status (-1 when it did not exit).
    static int nelFiglio(const std::function<int()>& f)
    {
        const pid_t figlio = ::fork();
        if (figlio == 0)
            ::_exit(f());
        int stato = 0;
        if (figlio < 0 || ::waitpid(figlio, &stato, 0) != figlio || !WIFEXITED(stato))
            return -1;
        return WEXITSTATUS(stato);
    }
};

} // namespace

TEST_F(Salvataggi, ADiskFullAtAnyPointKeepsEveryOldFile)
{
    for (const Scrittura& w : scritture()) {
        const QStringList prima = voci(QFileInfo(w.file).absolutePath());
        ASSERT_GT(w.dimensione, 100) << w.nome;
        for (const qint64 spazio : {qint64(0), qint64(1), w.dimensione / 2, w.dimensione - 1}) {
            WriteFaults disco(spazio);
            EXPECT_FALSE(w.scrivi()) << w.nome << ": room for " << spazio << " bytes, the failure is reported";
            intatto(w, prima, "room for " + std::to_string(spazio) + " bytes");
        }
        for (const WriteFaults::Step passo : {WriteFaults::Step::Sync, WriteFaults::Step::Close, WriteFaults::Step::Rename}) {
            WriteFaults disco(1 << 30, passo);
            EXPECT_FALSE(w.scrivi()) << w.nome;
            intatto(w, prima, "a failing step after the writes");
        }
        // With room enough the same writer replaces the file.
        EXPECT_TRUE(w.scrivi()) << w.nome;
        EXPECT_NE(TempEnvironment::read(w.file), w.vecchio) << w.nome;
        EXPECT_EQ(voci(QFileInfo(w.file).absolutePath()), prima) << w.nome;
    }
}

TEST_F(Salvataggi, AFileSizeLimitOfTheSystemKeepsEveryOldFile)
{
    for (const Scrittura& w : scritture()) {
        const QStringList prima = voci(QFileInfo(w.file).absolutePath());
        const int esito = nelFiglio([&w] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{64, 64};
            if (::setrlimit(RLIMIT_FSIZE, &limite) != 0)
                return 3;
            return w.scrivi() ? 1 : 0;
        });
        EXPECT_EQ(esito, 0) << w.nome << ": the write past the limit must be reported";
        intatto(w, prima, "file size limit");
    }
}

// A real full file system, where the test may mount one (a mount namespace
// of its own): the part is passed over, with a note, where it cannot.
TEST_F(Salvataggi, AFullTmpfsKeepsEveryOldFile)
{
    const QString punto = env->root() + "/piccolo";
    ASSERT_TRUE(QDir().mkpath(punto));
    const int esito = nelFiglio([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", QFile::encodeName(punto).constData(), "tmpfs", 0, "size=2m") != 0)
            return 77;
        qputenv("HOME", QFile::encodeName(punto));
        QDir().mkpath(punto + "/program");
        paths::setProgramFolder(punto + "/program/");
        if (!PreparaCartelle().ok())
            return 4;
        const std::vector<Scrittura> tutte = scritture();
        // Fill the disk: a filler grows until the file system is full.
        QFile riempi(punto + "/riempitivo");
        if (!riempi.open(QIODevice::WriteOnly))
            return 5;
        const QByteArray blocco(4096, 'x');
        while (riempi.write(blocco) == blocco.size() && riempi.flush()) {
        }
        riempi.close();
        int falliti = 0;
        for (const Scrittura& w : tutte) {
            const QStringList prima = voci(QFileInfo(w.file).absolutePath());
            // The media copy is larger than a page: one page free fills it part-way.
            if (QString(w.nome) == "media copy")
                riempi.resize(riempi.size() - 4096);
            if (w.scrivi() || TempEnvironment::read(w.file) != w.vecchio || voci(QFileInfo(w.file).absolutePath()) != prima)
                ++falliti;
        }
        return falliti == 0 ? 0 : 10 + falliti;
    });
    if (esito == 77) {
        std::cout
            << "[   NOTE   ] no tmpfs could be mounted here: the full-disk part ran with the seam and the size limit only\n";
        return;
    }
    EXPECT_EQ(esito, 0) << "writers that lost an old file, left a temporary file or reported success: " << esito - 10;
}
