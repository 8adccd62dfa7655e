// The ready-made sets shipped in the program folder: once copied into a fresh
// data folder, every set reads whole and every file it names is there and
// plays.
#include "services/MemoryPronti.h"

#include "ServiziFixture.h"
#include "editors/SetFile.h"
#include "platform/swf/SwfMovie.h"
#include "platform/system/Paths.h"
#include "services/Cartelle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMovie>

using namespace zv;

namespace {

// Kind of content on one side of a pair; verificaLato chooses its checks by it.
enum class Lato { Parola, Gif, Swf };

// One shipped set file, with the kind of content expected on each of its two sides.
struct Insieme {
    const char* file; // relative to the data folder
    Lato primo;
    Lato secondo;
};

// Each entry becomes its own test instance through INSTANTIATE_TEST_SUITE_P, so the four sets pass
// or fail separately.
const Insieme kInsiemi[] = {
    {"pi/animali e cose.kpg", Lato::Parola, Lato::Gif},
    {"ii/immagini uguali.kgg", Lato::Gif, Lato::Gif},
    {"pi/parole e filmati.kps", Lato::Parola, Lato::Swf},
    {"ii/filmati uguali.kss", Lato::Swf, Lato::Swf},
};

// gtest calls this to print the parameter, so a failure names the set file instead of dumping the
// struct's bytes.
void PrintTo(const Insieme& insieme, std::ostream* os) { *os << insieme.file; }

const QString kRadiceWindows = QStringLiteral("C:\\ImpostazioniProgrammiTevra\\");

class ReadyMadeSets : public zv::test::ServiziTest, public ::testing::WithParamInterface<Insieme> {
protected:
    void SetUp() override
    {
        // The base SetUp comes first: it gives the test its own HOME and program folder, which
        // every later step writes into.
        ServiziTest::SetUp();
        ASSERT_TRUE(PreparaCartelle().ok());
        // The copy into the program folder must come before InstallaMemoryPronti, whose result the
        // test then reads from the data folder.
        copiaPronti();
        // Queues one No for the first message box shown; later boxes get their default button.
        boxes->answer(vbNo);
        InstallaMemoryPronti();
    }

    // The shipped memorypronti/ into this test's own program folder.
    void copiaPronti() const
    {
        const QString origine = zv::test::assetsFolder() + QStringLiteral("/memorypronti");
        ASSERT_TRUE(QDir(origine).exists()) << origine.toStdString();
        QDirIterator it(origine, QDir::Files, QDirIterator::Subdirectories);
        int copiati = 0;
        while (it.hasNext()) {
            const QString sorgente = it.next();
            // The relative path keeps subfolders, so a file under memorypronti/gif lands under the
            // same subfolder of the test's program folder.
            const QString relativo = QDir(origine).relativeFilePath(sorgente);
            ASSERT_TRUE(zv::test::TempEnvironment::write(env->program() + "memorypronti/" + relativo,
                                                         zv::test::TempEnvironment::read(sorgente)))
                << relativo.toStdString();
            ++copiati;
        }
        // Stops an empty or misplaced assets folder from passing with nothing copied.
        ASSERT_GT(copiati, 0);
    }

    // A media or sound field: written in the Windows form of the settings
    // root, naming a file that the copy put in place.
    static QString fileEsistente(const QString& campo, const char* estensione)
    {
        // EXPECT rather than ASSERT, so every wrong field is reported, and the native path is
        // returned even when a check fails.
        EXPECT_TRUE(campo.startsWith(kRadiceWindows, Qt::CaseInsensitive)) << campo.toStdString();
        EXPECT_TRUE(campo.endsWith(QLatin1String(estensione), Qt::CaseInsensitive)) << campo.toStdString();
        // toNative maps the Windows settings root under the home folder, as the Servizi tests show
        // for sounds and documents.
        const QString nativo = paths::toNative(campo);
        EXPECT_TRUE(nativo.startsWith(CartellaDati())) << nativo.toStdString();
        EXPECT_TRUE(QFileInfo(nativo).isFile()) << campo.toStdString() << " -> " << nativo.toStdString();
        return nativo;
    }

    static void verificaLato(const QString& campo, Lato lato)
    {
        switch (lato) {
        case Lato::Parola:
            // A word side must hold text and no backslash, so it cannot be a path.
            EXPECT_FALSE(campo.trimmed().isEmpty());
            EXPECT_FALSE(campo.contains(u'\\')) << campo.toStdString();
            break;
        case Lato::Gif: {
            QMovie gif(fileEsistente(campo, ".gif"));
            EXPECT_TRUE(gif.isValid()) << campo.toStdString();
            // More than one frame: the picture is animated, not a still.
            EXPECT_GT(gif.frameCount(), 1) << campo.toStdString();
            EXPECT_TRUE(gif.jumpToFrame(0)) << campo.toStdString();
            // The first frame is 160 x 160.
            EXPECT_EQ(gif.currentImage().size(), QSize(160, 160)) << campo.toStdString();
            break;
        }
        case Lato::Swf: {
            const auto filmato = swf::Movie::load(fileEsistente(campo, ".swf"));
            ASSERT_NE(filmato, nullptr);
            // The loader's own error text is added, so a broken movie says why it failed.
            EXPECT_TRUE(filmato->isValid()) << campo.toStdString() << ": " << filmato->error().toStdString();
            EXPECT_GT(filmato->frameCount(), 1) << campo.toStdString();
            break;
        }
        }
    }
};

} // namespace

TEST_P(ReadyMadeSets, ReadsTwelvePairsWhoseFilesAreCopiedAndPlay)
{
    const Insieme insieme = GetParam();
    const QString percorso = CartellaDati() + QLatin1String(insieme.file);
    ASSERT_TRUE(QFileInfo(percorso).isFile()) << percorso.toStdString();

    // Set files are Windows text: CR LF after every line, four per pair.
    const QByteArray grezzo = zv::test::TempEnvironment::read(percorso);
    // 12 pairs times 4 lines gives 48 CR LF; counting bare '\n' as 48 as well proves that no line
    // ends in a lone LF.
    EXPECT_EQ(grezzo.count("\r\n"), 48);
    EXPECT_EQ(grezzo.count('\n'), 48);
    EXPECT_TRUE(grezzo.endsWith("\r\n"));

    const auto letti = setfile::readRecordsOfFile(percorso, setfile::kBoardRecords);
    ASSERT_TRUE(letti.has_value());
    // No records are left past those one board reads.
    EXPECT_FALSE(letti->moreInFile);
    ASSERT_EQ(letti->records.size(), 12u);
    QStringList primi;
    for (const CoppiaMemory& c : letti->records) {
        verificaLato(c.PrimoElemento, insieme.primo);
        verificaLato(c.SecondoElemento, insieme.secondo);
        // The sound fields are checked the same way as the media: Windows root, .wav ending, file
        // present.
        fileEsistente(c.PrimoSuono, ".wav");
        fileEsistente(c.SecondoSuono, ".wav");
        primi << c.PrimoElemento;
    }
    // Twelve different pairs, enough for a board of 24 tiles.
    primi.removeDuplicates();
    // Pairs are told apart by their first element only.
    EXPECT_EQ(primi.size(), 12);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ReadyMadeSets, ::testing::ValuesIn(kInsiemi));

TEST(ReadyMadeSetsAssets, GifsStaySmall)
{
    const QDir gif(zv::test::assetsFolder() + QStringLiteral("/memorypronti/gif"));
    const QFileInfoList files = gif.entryInfoList({QStringLiteral("*.gif")}, QDir::Files);
    // Exactly 12 GIFs, each under 60 KiB (61440 bytes).
    ASSERT_EQ(files.size(), 12);
    for (const QFileInfo& f : files)
        EXPECT_LT(f.size(), 60 * 1024) << f.fileName().toStdString();
}
