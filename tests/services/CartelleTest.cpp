#include "services/Cartelle.h"

#include "platform/system/AnsiText.h"
#include "ServiziFixture.h"

#include <QDir>
#include <QFile>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

class Cartelle : public zv::test::ServiziTest {
protected:
    void SetUp() override
    {
        ServiziTest::SetUp();
        scriviLingua();
        // A stand-in font file is enough: only its copy is looked at.
        TempEnvironment::write(env->program() + "velto1.ttf", "font bytes");
    }
    QString fontInstallato() const { return env->home() + "/.local/share/fonts/velto1.ttf"; }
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
    EXPECT_EQ(box.prompt.split("\r\n").size(), 4) << "title line, separator, two credit lines";
}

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

    PreparaCartelle();
    EXPECT_EQ(TempEnvironment::read(fontInstallato()), "font bytes");
    EXPECT_EQ(messaggiFont(), 1);
}

TEST_F(Cartelle, MissingFontFileIsNotClaimedAsInstalled)
{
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
    EXPECT_EQ(TempEnvironment::read(FileLeggimi()), "\r\n \r\n\r\n \r\n\r\n");
}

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CartellaEsiste(c.path), c.cartella) << c.path.toStdString();
        EXPECT_EQ(FileEsiste(c.path), c.file) << c.path.toStdString();
    }
}
