/*
 * Checks the settings folder tree: the path getters, PreparaCartelle, CreaCartella, the existence
 * tests and the removal of leftovers from interrupted saves. PreparaCartelle makes the missing
 * folders in tree order and returns an EsitoCartelle holding the folders it made, the folder that
 * failed and ok(). When it makes a folder it also rewrites the read-me; when the product folder is
 * among them it also installs velto1.ttf and shows a notice. HOME comes from the fixture's
 * temporary environment, and message boxes are recorded rather than shown.
 */
#include "services/Cartelle.h"

#include "ServiziFixture.h"
#include "platform/system/AnsiText.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/time.h>
#include <utility>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

class Cartelle : public zv::test::ServiziTest {
protected:
    void SetUp() override
    {
        ServiziTest::SetUp();
        // The language file supplies the read-me lines; without it those lines come out empty.
        scriviLingua();
        // A stand-in font file is enough: only its copy is looked at.
        TempEnvironment::write(env->program() + "velto1.ttf", "font bytes");
    }
    QString fontInstallato() const { return env->home() + "/.local/share/fonts/velto1.ttf"; }
    // Counts only the font notices, so a count of 1 fails if the notice appears twice, whatever
    // other boxes appear.
    int messaggiFont() const
    {
        int n = 0;
        for (const auto& r : boxes->requests())
            n += r.prompt.startsWith("Ho installato il font per il corsivo 'velto1.ttf'") ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(Cartelle, TreeFolders)
{
    // Every path ends in a slash; the tree is the root, the product folder brivale/, and its seven
    // folders below.
    const QString root = env->home() + "/ImpostazioniProgrammiTevra/";
    const QStringList atteso = {root,
                                root + "brivale/",
                                root + "brivale/utenti/",
                                root + "brivale/dati/",
                                root + "brivale/dati/ii/",
                                root + "brivale/dati/pi/",
                                root + "brivale/dati/suoni/",
                                root + "brivale/dati/gif/",
                                root + "brivale/dati/swf/"};
    EXPECT_EQ(CartelleImpostazioni(), atteso);
    EXPECT_EQ(FileLeggimi(), root + "leggimi.txt");
    EXPECT_EQ(CartellaFont(), env->home() + "/.local/share/fonts/");
}

// On an empty home all nine folders are made, listed in tree order. The read-me matches
// leggimiAtteso(), the font is copied byte for byte, and exactly one OK-only box is shown under
// the product caption.
TEST_F(Cartelle, FreshMachineCreatesNineFoldersInOrderAndInstallsTheFont)
{
    const EsitoCartelle esito = PreparaCartelle();
    EXPECT_TRUE(esito.ok());
    EXPECT_EQ(esito.create, CartelleImpostazioni());
    for (const QString& c : CartelleImpostazioni())
        EXPECT_TRUE(QFileInfo(c).isDir()) << c.toStdString();
    EXPECT_EQ(fromAnsi(TempEnvironment::read(FileLeggimi())), leggimiAtteso());
    EXPECT_EQ(TempEnvironment::read(fontInstallato()), "font bytes");
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_EQ(messaggiFont(), 1);
    const auto& box = boxes->requests()[0];
    EXPECT_EQ(box.style, vbOKOnly);
    EXPECT_EQ(box.title, productCaption());
    EXPECT_TRUE(box.prompt.contains("\r\n ----------------------- \r\n"));
    // Splitting on CRLF gives four parts: a title line, " ----------------------- ", and two
    // credit lines.
    EXPECT_EQ(box.prompt.split("\r\n").size(), 4) << "title line, separator, two credit lines";
}

// With every folder present, nothing is made. The deleted read-me and font stay deleted and no box
// appears, because both are written only when a folder is made.
TEST_F(Cartelle, WholeTreePresentTouchesNothing)
{
    ASSERT_TRUE(PreparaCartelle().ok());
    QFile::remove(FileLeggimi());
    QFile::remove(fontInstallato());
    nuoveRisposte();

    const EsitoCartelle esito = PreparaCartelle();
    EXPECT_TRUE(esito.ok());
    EXPECT_TRUE(esito.create.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(FileLeggimi())) << "the read-me is not rewritten";
    EXPECT_FALSE(QFileInfo::exists(fontInstallato())) << "the font is not looked at";
    EXPECT_TRUE(boxes->requests().empty());
}

TEST_F(Cartelle, OnlyTheDeletedGifFolderIsMadeAgain)
{
    ASSERT_TRUE(PreparaCartelle().ok());
    ASSERT_TRUE(QDir(CartellaDatiGif()).removeRecursively());
    QFile::remove(FileLeggimi());
    QFile::remove(fontInstallato());
    nuoveRisposte();

    const EsitoCartelle esito = PreparaCartelle();
    // Only the gif folder is made again, so the read-me is rewritten. The font stays uninstalled
    // because the product folder survived.
    EXPECT_EQ(esito.create, QStringList{CartellaDatiGif()});
    EXPECT_EQ(fromAnsi(TempEnvironment::read(FileLeggimi())), leggimiAtteso());
    EXPECT_FALSE(QFileInfo::exists(fontInstallato()));
    EXPECT_TRUE(boxes->requests().empty());
}

TEST_F(Cartelle, DeletedProductFolderWithTheFontInPlace)
{
    ASSERT_TRUE(PreparaCartelle().ok());
    ASSERT_TRUE(QDir(CartellaProdotto()).removeRecursively());
    TempEnvironment::write(fontInstallato(), "already there");
    nuoveRisposte();

    const EsitoCartelle esito = PreparaCartelle();
    // mid(1) drops the root, which still exists: the product folder and the seven below it are
    // made again. The font already in place is not overwritten, and no notice appears.
    EXPECT_EQ(esito.create, CartelleImpostazioni().mid(1));
    EXPECT_EQ(TempEnvironment::read(fontInstallato()), "already there") << "nothing copied";
    EXPECT_TRUE(boxes->requests().empty()) << "no message";
}

TEST_F(Cartelle, DeletedProductFolderWithoutTheFontInstallsItAgain)
{
    ASSERT_TRUE(PreparaCartelle().ok());
    ASSERT_TRUE(QDir(CartellaProdotto()).removeRecursively());
    QFile::remove(fontInstallato());
    nuoveRisposte();

    // The product folder is made again and the font is missing, so the copy and its notice come
    // back.
    PreparaCartelle();
    EXPECT_EQ(TempEnvironment::read(fontInstallato()), "font bytes");
    EXPECT_EQ(messaggiFont(), 1);
}

TEST_F(Cartelle, MissingFontFileIsNotClaimedAsInstalled)
{
    // With no source font nothing is copied and no notice is shown, but the tree is still made and
    // ok() stays true.
    QFile::remove(env->program() + "velto1.ttf");
    const EsitoCartelle esito = PreparaCartelle();
    EXPECT_TRUE(esito.ok()) << "the tree is made all the same";
    EXPECT_FALSE(QFileInfo::exists(fontInstallato()));
    EXPECT_TRUE(boxes->requests().empty());
}

TEST_F(Cartelle, TreeThatCannotBeMadeIsReported)
{
    // HOME below a plain file: no folder can be made there.
    TempEnvironment::write(env->root() + "/plain", "x");
    // No folder can be made below a plain file, so the root is reported as the failed folder and
    // nothing is listed as made. An empty HOME fails as well.
    qputenv("HOME", (env->root() + "/plain/home").toLocal8Bit());
    const EsitoCartelle esito = PreparaCartelle();
    EXPECT_FALSE(esito.ok());
    EXPECT_EQ(esito.fallita, CartellaRadice());
    EXPECT_TRUE(esito.create.isEmpty());

    qputenv("HOME", "");
    EXPECT_FALSE(PreparaCartelle().ok());
}

TEST_F(Cartelle, CreaCartellaMakesOneFolderAndRewritesTheReadMe)
{
    ASSERT_TRUE(PreparaCartelle().ok());
    QFile::remove(FileLeggimi());
    const QString sub = CartellaDatiGif() + "animali";
    EXPECT_TRUE(CreaCartella(sub));
    EXPECT_TRUE(QFileInfo(sub).isDir());
    EXPECT_EQ(fromAnsi(TempEnvironment::read(FileLeggimi())), leggimiAtteso());

    QFile::remove(FileLeggimi());
    EXPECT_FALSE(CreaCartella(sub)) << "exists already";
    EXPECT_FALSE(CreaCartella(CartellaDatiGif() + "a/b")) << "parent missing";
    EXPECT_FALSE(CreaCartella(""));
    EXPECT_FALSE(QFileInfo::exists(FileLeggimi())) << "a failure writes nothing";

    // The Windows form of the settings root names the same folder.
    EXPECT_TRUE(CreaCartella("C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\swf\\Nuova\\"));
    EXPECT_TRUE(QFileInfo(CartellaDatiSwf() + "Nuova").isDir());
}

TEST_F(Cartelle, ReadMeLinesOfMissingKeysAreEmpty)
{
    QFile::remove(env->program() + "Prova.lng");
    ASSERT_TRUE(CreaCartella(env->home() + "/ImpostazioniProgrammiTevra"));
    // With no language file every looked-up line is empty, leaving only line breaks and single
    // spaces.
    EXPECT_EQ(TempEnvironment::read(FileLeggimi()), "\r\n \r\n\r\n \r\n\r\n");
}

// CartellaEsiste accepts a path with or without its trailing slash, and the Windows form in any
// letter case. FileEsiste matches names in any case and follows a link to a regular file. It gives
// false for hidden files, a fifo, a link to /dev/zero, a dangling link, a missing file and a path
// holding a NUL.
TEST_F(Cartelle, ExistenceTests)
{
    ASSERT_TRUE(PreparaCartelle().ok());
    TempEnvironment::write(CartellaUtenti() + "Anna.ini", "x");
    TempEnvironment::write(CartellaUtenti() + ".nascosto.ini", "x");
    const struct {
        QString path;
        bool cartella;
        bool file;
    } cases[] = {
        {"", false, false},
        {CartellaDati(), true, false},
        {CartellaDati().chopped(1), true, false},
        {"C:\\ImpostazioniProgrammiTevra\\BRIVALE\\Dati\\", true, false},
        {"Z:\\nessuna\\cartella\\", false, false},
        {CartellaUtenti() + "Anna.ini", false, true},
        {CartellaUtenti() + "anna.INI", false, true},
        {"C:\\ImpostazioniProgrammiTevra\\brivale\\utenti\\anna.ini", false, true},
        {CartellaUtenti() + ".nascosto.ini", false, false},
        {CartellaUtenti() + "Bruno.ini", false, false},
        {QString::fromLatin1("/\0bad", 5), false, false},
        {CartellaUtenti() + "fifo.ini", false, false},
        {CartellaUtenti() + "zero.ini", false, false},
        {CartellaUtenti() + "to-anna.ini", false, true},
        {CartellaUtenti() + "dangling.ini", false, false},
    };
    // The table holds only paths; the fifo and the links are made here, before the loop tests
    // them.
    ASSERT_EQ(::mkfifo(QFile::encodeName(CartellaUtenti() + "fifo.ini").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", CartellaUtenti() + "zero.ini"));
    ASSERT_TRUE(QFile::link(CartellaUtenti() + "Anna.ini", CartellaUtenti() + "to-anna.ini"));
    ASSERT_TRUE(QFile::link(CartellaUtenti() + "nessuno.ini", CartellaUtenti() + "dangling.ini"));
    for (const auto& c : cases) {
        EXPECT_EQ(CartellaEsiste(c.path), c.cartella) << c.path.toStdString();
        EXPECT_EQ(FileEsiste(c.path), c.file) << c.path.toStdString();
    }
}

// What a save cut short by a kill leaves beside its file goes at the next
// start, in every folder the program writes; what is newer than the start,
// what only looks alike, links and folders stay.
TEST_F(Cartelle, LeftoversOfSavesCutShortGoAtTheNextStart)
{
    ASSERT_TRUE(PreparaCartelle().ok());
    ASSERT_TRUE(QDir().mkpath(CartellaDatiGif() + "animali"));
    // A file outside the program's folders, named like a leftover; the link made further down
    // points at it.
    const QString lontano = env->root() + "/altrove.ini.Zx81Qa";
    // Each entry pairs a path with whether it must be removed. A leftover is a file the program
    // writes in that folder, followed by a dot and six letters or digits, such as
    // "Anna.ini.000000".
    const std::pair<QString, bool> voci[] = {
        {CartellaUtenti() + "_predefinito.INI.iFZexk", true},
        {CartellaUtenti() + "Anna.ini.000000", true},
        {CartellaDatiII() + "animali.kgg.AbCdEf", true},
        {CartellaDatiPI() + "frutta.kpg.q1W2e3", true},
        {CartellaDatiGif() + "animali/cane.gif.Rt5yU7", true},
        {CartellaDatiSwf() + "film.swf.a1b2c3", true},
        {CartellaDatiSuoni() + "miao.wav.ZZZZZZ", true},
        {CartellaRadice() + "leggimi.txt.Leggi1", true},
        {env->program() + "LangSetting.ini.Lang12", true},
        {CartellaUtenti() + "Anna.ini", false},          // a profile
        {CartellaUtenti() + "nota.txt.AbCdEf", false},   // not beside a file the program writes there
        {CartellaUtenti() + "Anna.ini.abc", false},      // not six characters
        {CartellaUtenti() + "Anna.ini.ab-cde", false},   // not letters and digits
        {CartellaDatiII() + "frutta.kpg.q1W2e3", false}, // a word set's name in the other folder
        {CartellaDatiGif() + "cane.wav.Rt5yU7", false},  // a sound's name among the pictures
        {lontano, false},                                // outside the program's folders
    };
    // invecchia sets the access and modification times to 60 seconds ago, well before the cutoff
    // of one second ago used further down.
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-60);
    const auto invecchia = [&](const QString& path) {
        const timeval t[2] = {{prima.toSecsSinceEpoch(), 0}, {prima.toSecsSinceEpoch(), 0}};
        return ::utimes(QFile::encodeName(path).constData(), t) == 0;
    };
    for (const auto& [path, via] : voci) {
        ASSERT_TRUE(TempEnvironment::write(path, "resto")) << path.toStdString();
        ASSERT_TRUE(invecchia(path));
    }
    // Named as a leftover, but newer than the start, a link, a folder.
    const QString nuovo = CartellaUtenti() + "Bruno.ini.N3wN3w";
    ASSERT_TRUE(TempEnvironment::write(nuovo, "in corso"));
    const QString link = CartellaUtenti() + "Carla.ini.L1nkL1";
    ASSERT_TRUE(QFile::link(lontano, link));
    const QString cartella = CartellaUtenti() + "Dario.ini.D1rD1r";
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_TRUE(invecchia(cartella));

    // Worked case: an aged entry is 60 s old, older than the one-second cutoff, so it goes when
    // its name qualifies; nuovo, written just now, is newer and stays.
    RimuoviSalvataggiInterrotti(QDateTime::currentDateTime().addSecs(-1));
    for (const auto& [path, via] : voci)
        EXPECT_EQ(QFileInfo::exists(path), !via) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(nuovo));
    // The link itself stays, and so does the file it points to.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(lontano).isFile());
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}
