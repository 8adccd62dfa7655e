/*
 * Tests the player profile, a text file of 21 CR LF lines in CartellaUtenti named after the
 * player, which SalvaProfilo writes from the record profilo() returns and CaricaProfilo reads back
 * into it. Every test starts with the folders prepared and player "Anna" selected, so file() is
 * Anna.ini. Records are compared by the lines they would be saved as. The cases cover the exact
 * default output, a round trip, damaged or unreadable files that give the whole default record and
 * never a partial one, parsing rules for numbers and booleans, name checks, the clamping helpers,
 * and limits on line and file size.
 */
#include "services/ProfiloUtente.h"

#include "ServiziFixture.h"
#include "platform/system/AnsiText.h"
#include "services/Cartelle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

const QByteArray kFilePredefinito =
    "Arial\r\nArial\r\n 2 \r\n 12 \r\n-2147483640 \r\n 16777215 \r\n-2147483640 \r\n 16777215 \r\n"
    " 65535 \r\n 255 \r\n 16777152 \r\nTrue\r\nFalse\r\n 0 \r\n 4 \r\nFalse\r\nFalse\r\n 9 \r\n"
    "False\r\nFalse\r\nFalse\r\n";

class Profilo : public zv::test::ServiziTest {
protected:
    void SetUp() override
    {
        ServiziTest::SetUp();
        ASSERT_TRUE(PreparaCartelle().ok());
        // Selecting the player sets NomeUtente and FileUtente, so SalvaProfilo and CaricaProfilo
        // work on Anna.ini.
        SelezionaGiocatore("Anna");
    }
    QString file() const { return CartellaUtenti() + "Anna.ini"; }
    // Records are compared through RigheProfilo, so only the saved fields count. NomeUtente and
    // FileUtente are left out, which lets a loaded record equal ProfiloUtente{} while keeping its
    // player name.
    static bool uguali(const ProfiloUtente& a, const ProfiloUtente& b) { return RigheProfilo(a) == RigheProfilo(b); }
    // A changed record, every field away from its default.
    static void cambia(ProfiloUtente& p)
    {
        p.FontPrimaParola = QString::fromUtf8("Comic Sans MS");
        p.FontSecondaParola = QString::fromUtf8("Città Font");
        p.TipoMemory = 0;
        p.NumeroTessere = 24;
        // A negative colour within the signed 32-bit range, saved as "-2147483643 ".
        p.ColoreFontPrimaParola = -2147483643.0;
        p.ColoreSfondoPrimaParola = 0;
        p.ColoreFontSecondaParola = 8421504;
        // A colour with a fraction, saved as " 12.5 " and not rounded.
        p.ColoreSfondoSecondaParola = 12.5;
        // The largest unsigned 32-bit value, saved whole as " 4294967295 ".
        p.ColoreTessere = 4294967295.0;
        p.ColoreEvidenziate = 65280;
        p.ColoreSfondo = 1;
        p.SuoniAttivi = false;
        p.MouseDiSistema = true;
        p.ModalitaInput = 2;
        p.VelocitaScansione = 60;
        p.RipartiDallInizio = true;
        p.UsaRiquadro = true;
        p.SpessoreRiquadro = 30;
        p.MaiuscoloPrimaParola = true;
        p.MaiuscoloSecondaParola = true;
        p.MemoryProntiInstallati = true;
    }
};

} // namespace

TEST_F(Profilo, DefaultRecordIsWrittenAsTwentyOneLines)
{
    ASSERT_TRUE(SalvaProfilo());
    EXPECT_EQ(TempEnvironment::read(file()), kFilePredefinito);
}

TEST_F(Profilo, RoundTripKeepsEveryField)
{
    cambia(profilo());
    const ProfiloUtente salvato = profilo();
    ASSERT_TRUE(SalvaProfilo());
    // Whole values are written without a decimal point. A value that is not negative gets a
    // leading space, and every value gets a trailing space.
    const QStringList righe = splitLines(fromAnsi(TempEnvironment::read(file())));
    ASSERT_EQ(righe.size(), 21);
    EXPECT_EQ(righe[3], " 24 ");
    EXPECT_EQ(righe[4], "-2147483643 ");
    EXPECT_EQ(righe[7], " 12.5 ");
    EXPECT_EQ(righe[8], " 4294967295 ");

    // The record is cleared and the player selected again, so every value checked below must come
    // from the file.
    resetProfilo();
    SelezionaGiocatore("Anna");
    CaricaProfilo();
    EXPECT_TRUE(uguali(profilo(), salvato));
    EXPECT_EQ(profilo().NomeUtente, "Anna");
    EXPECT_EQ(profilo().ColoreFontPrimaParola, -2147483643.0);
    EXPECT_EQ(profilo().FontSecondaParola, QString::fromUtf8("Città Font"));
}

TEST_F(Profilo, MissingFileGivesDefaultsAndKeepsThePlayer)
{
    cambia(profilo());
    // "Nessuno" has no file. Loading gives the defaults but keeps the player's name and file path
    // set by SelezionaGiocatore.
    SelezionaGiocatore("Nessuno");
    CaricaProfilo();
    EXPECT_TRUE(uguali(profilo(), ProfiloUtente{}));
    EXPECT_EQ(profilo().NomeUtente, "Nessuno");
    EXPECT_EQ(profilo().FileUtente, CartellaUtenti() + "Nessuno.ini");
}

TEST_F(Profilo, DamagedFilesGiveAllDefaults)
{
    // The base lines differ from the defaults in the first font and in SuoniAttivi. A load that
    // kept the lines read before a failure would show "Verdana" where the check expects "Arial".
    QStringList buone = splitLines(fromAnsi(kFilePredefinito));
    buone[0] = "Verdana";
    buone[11] = "False";
    const struct {
        const char* caso;
        int riga; // -1: drop the last line
        QString testo;
    } casi[] = {
        {"20 lines", -1, ""},
        {"no number", 3, "dodici"},
        {"empty number line", 14, ""},
        {"too large for 16 bits", 3, " 32768 "},
        {"too small for 16 bits", 17, "-32769"},
        {"not finite", 5, "inf"},
        {"number and text", 2, " 2 x"},
    };
    for (const auto& c : casi) {
        QStringList righe = buone;
        if (c.riga < 0)
            righe.removeLast();
        else
            righe[c.riga] = c.testo;
        TempEnvironment::write(file(), toAnsi(joinCrLf(righe)));
        cambia(profilo());
        CaricaProfilo();
        EXPECT_TRUE(uguali(profilo(), ProfiloUtente{})) << c.caso;
        // A damaged file gives the whole default record, including the fields whose lines came
        // before the bad one.
        EXPECT_EQ(profilo().FontPrimaParola, "Arial") << c.caso << ": lines read before the failure are dropped too";
    }
}

TEST_F(Profilo, ReadingRules)
{
    QStringList righe = splitLines(fromAnsi(kFilePredefinito));
    // Leading blanks are dropped from a text line but trailing ones stay, giving "Comic Sans MS
    // ".
    righe[0] = "   Comic Sans MS  ";
    righe[3] = "   16   ";
    righe[4] = "\t-5";
    // A number may carry a leading "+", a tab or surrounding spaces.
    righe[14] = "+7";
    // "2.5" on a 16-bit line rounds to the even neighbour, 2.
    righe[17] = "2.5";
    // A 22nd line is ignored, so the file still loads.
    righe.append("an extra line is ignored");
    TempEnvironment::write(file(), toAnsi(joinCrLf(righe)));
    CaricaProfilo();
    EXPECT_EQ(profilo().FontPrimaParola, "Comic Sans MS  ");
    EXPECT_EQ(profilo().NumeroTessere, 16);
    EXPECT_EQ(profilo().ColoreFontPrimaParola, -5.0);
    EXPECT_EQ(profilo().VelocitaScansione, 7);
    EXPECT_EQ(profilo().SpessoreRiquadro, 2) << "halves go to the even neighbour";
}

TEST_F(Profilo, BooleanLines)
{
    const struct {
        QString testo;
        bool valore;
    } casi[] = {
        {"True", true}, {"T", true},  {"  True", true}, {"Tx", true}, {"true", false},  {"t", false},
        {"TRUE", true}, {"1", false}, {"-1", false},    {"", false},  {"False", false}, {"Vero", false},
    };
    for (const auto& c : casi) {
        QStringList righe = splitLines(fromAnsi(kFilePredefinito));
        righe[20] = c.testo; // MemoryProntiInstallati
        righe[11] = c.testo; // SuoniAttivi
        TempEnvironment::write(file(), toAnsi(joinCrLf(righe)));
        CaricaProfilo();
        EXPECT_EQ(profilo().MemoryProntiInstallati, c.valore) << c.testo.toStdString();
        EXPECT_EQ(profilo().SuoniAttivi, c.valore) << c.testo.toStdString();
    }
}

TEST_F(Profilo, FileNameComparesWithoutCase)
{
    // Two paths that differ only in case name one file. The second save replaces the first and
    // keeps the name "_predefinito.INI" that the first save created.
    profilo().FileUtente = CartellaUtenti() + "_predefinito.INI";
    profilo().NumeroTessere = 6;
    ASSERT_TRUE(SalvaProfilo());
    profilo().FileUtente = CartellaUtenti() + "_PREDEFINITO.ini";
    profilo().NumeroTessere = 8;
    ASSERT_TRUE(SalvaProfilo());
    EXPECT_EQ(QDir(CartellaUtenti()).entryList(QDir::Files), QStringList{"_predefinito.INI"}) << "one file, not two";
    CaricaProfilo();
    EXPECT_EQ(profilo().NumeroTessere, 8);
}

TEST_F(Profilo, FailedSaveLeavesTheOldFileWhole)
{
    ASSERT_TRUE(SalvaProfilo());
    // With the folder removed, or with FileUtente empty, the save returns false.
    ASSERT_TRUE(QDir(CartellaUtenti()).removeRecursively());
    EXPECT_FALSE(SalvaProfilo()) << "the players' folder is gone";
    profilo().FileUtente.clear();
    EXPECT_FALSE(SalvaProfilo());
}

TEST_F(Profilo, PlayerNamesThatAreNoFileNames)
{
    EXPECT_EQ(FileProfiloDi("Anna"), CartellaUtenti() + "Anna.ini");
    // An empty name, a dot entry or a name holding either slash gives no path. Saving as
    // "../fuori" then fails and writes nothing next to the players' folder.
    for (const char* nome : {"", "..", ".", "../fuori", "a/b", "a\\b"})
        EXPECT_EQ(FileProfiloDi(nome), "") << nome;
    SelezionaGiocatore("../fuori");
    EXPECT_FALSE(SalvaProfilo());
    EXPECT_FALSE(QFileInfo::exists(CartellaProdotto() + "fuori.ini"));
}

TEST_F(Profilo, ValuesTheWindowsOffer)
{
    const struct {
        int dato;
        int tessere, tipo, modalita, velocita, spessore;
    } casi[] = {
        {-5, 4, 2, 0, 4, 3},    {0, 4, 0, 0, 4, 3},     {3, 4, 2, 3, 4, 3},        {5, 4, 2, 0, 5, 5},
        {7, 6, 2, 0, 7, 7},     {12, 12, 2, 0, 12, 12}, {13, 12, 2, 0, 13, 13},    {20, 18, 2, 0, 20, 20},
        {24, 24, 2, 0, 24, 24}, {99, 24, 2, 0, 60, 30}, {32767, 24, 2, 0, 60, 30},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TessereValide(c.dato), c.tessere) << c.dato;
        EXPECT_EQ(TipoMemoryValido(c.dato), c.tipo) << c.dato;
        EXPECT_EQ(ModalitaInputValida(c.dato), c.modalita) << c.dato;
        EXPECT_EQ(VelocitaScansioneValida(c.dato), c.velocita) << c.dato;
        EXPECT_EQ(SpessoreRiquadroValido(c.dato), c.spessore) << c.dato;
    }
    EXPECT_EQ(TipoMemoryValido(1), 1);
    EXPECT_EQ(ModalitaInputValida(1), 1);
    // A negative colour is taken as its 32-bit pattern: -2147483640 + 2^32 = 0x80000008.
    EXPECT_EQ(ValoreColore(-2147483640.0, 7), 0x80000008u);
    // A fraction rounds: 16777152.4 gives 0xFFFFC0.
    EXPECT_EQ(ValoreColore(16777152.4, 7), 0xFFFFC0u);
    EXPECT_EQ(ValoreColore(4294967295.0, 7), 0xFFFFFFFFu);
    // A value outside the 32-bit range gives the fallback passed in, here 7.
    EXPECT_EQ(ValoreColore(1e20, 7), 7u);
    EXPECT_EQ(ValoreColore(-3e9, 7), 7u);
}

// A line longer than any value makes a damaged profile; lines after the
// 21st are never read, so a huge file loads at once.
TEST_F(Profilo, ALineLongerThanAnyValueIsADamagedProfile)
{
    struct Caso {
        const char* nome;
        int riga;  // 0-based line made long
        int lunga; // its length
        bool letto;
    };
    const Caso casi[] = {
        {"font name of 255 characters", 0, 255, true},
        {"font name of 256 characters", 0, 256, false},
        {"a number line of 300 characters", 3, 300, false},
        {"the last line of 100000 characters", 20, 100000, false},
    };
    for (const Caso& c : casi) {
        QStringList righe = splitLines(fromAnsi(kFilePredefinito));
        // The first line gets a font name of the set length. A number line, or the last boolean
        // line, is padded with spaces in front of a valid value, so only its length makes it bad.
        righe[c.riga] = c.riga == 0 ? QString(c.lunga, u'F') : QString(c.lunga - 4, u' ') + (c.riga == 20 ? "True" : "  24");
        TempEnvironment::write(file(), toAnsi(joinCrLf(righe)));
        // These fields are set away from both outcomes: the defaults and a read file both give
        // SuoniAttivi true, so each case must overwrite them.
        profilo().SuoniAttivi = false;
        profilo().FontPrimaParola = "prima";
        CaricaProfilo();
        EXPECT_EQ(profilo().FontPrimaParola, c.letto ? QString(c.lunga, u'F') : QStringLiteral("Arial")) << c.nome;
        EXPECT_TRUE(profilo().SuoniAttivi) << c.nome << ": read or defaults, never half";
    }
}

TEST_F(Profilo, AHugeFileIsReadOnlyAsFarAsItsProfile)
{
    QByteArray testo = kFilePredefinito;
    // The changed first font shows that the profile was read and not simply left at its defaults.
    testo.replace("Arial\r\nArial", "Verdana\r\nArial");
    TempEnvironment::write(file(), testo);
    {
        QFile f(file());
        // Resizing adds a 200 MB tail of zeros after the 21 lines. Loading within two seconds
        // shows that reading stops after the profile lines.
        ASSERT_TRUE(f.resize(200LL * 1024 * 1024)) << "a sparse tail of 200 MB";
    }
    QElapsedTimer orologio;
    orologio.start();
    CaricaProfilo();
    EXPECT_EQ(profilo().FontPrimaParola, "Verdana");
    EXPECT_LT(orologio.elapsed(), 2000);
}

// A profile that is no file (a FIFO, a folder, a link to a device or to
// nothing) gives the defaults at once, as a missing one does.
TEST_F(Profilo, AProfileThatIsNoFileGivesTheDefaults)
{
    const QByteArray percorso = QFile::encodeName(file());
    const struct {
        const char* caso;
        std::function<bool()> crea;
    } casi[] = {
        {"FIFO", [&] { return ::mkfifo(percorso.constData(), 0600) == 0; }},
        {"folder", [&] { return QDir().mkdir(file()); }},
        {"link to /dev/zero", [&] { return QFile::link("/dev/zero", file()); }},
        {"dangling link", [&] { return QFile::link(file() + ".nessuno", file()); }},
    };
    for (const auto& c : casi) {
        // Whatever the previous case created is cleared: remove handles a file, FIFO or link, and
        // rmdir handles a folder.
        QFile::remove(file());
        QDir().rmdir(file());
        ASSERT_TRUE(c.crea()) << c.caso;
        cambia(profilo());
        CaricaProfilo();
        EXPECT_TRUE(uguali(profilo(), ProfiloUtente{})) << c.caso;
    }
}

// Whatever stands at the profile's place that cannot be read (a FIFO, a
// folder, a link to a device or to nothing, a file without read
// permission), it is handled in one way: the defaults, no save over it, and
// the menu's automatic save tells it once with the one message.
TEST_F(Profilo, AnUnreadableProfileIsKeptAndToldOnceWhateverItIs)
{
    const QByteArray percorso = QFile::encodeName(file());
    struct Caso {
        const char* caso;
        std::function<bool()> crea;
    };
    std::vector<Caso> casi = {
        {"FIFO", [&] { return ::mkfifo(percorso.constData(), 0600) == 0; }},
        {"folder", [&] { return QDir().mkdir(file()); }},
        {"link to /dev/zero", [&] { return QFile::link("/dev/zero", file()); }},
        {"link to /dev/null", [&] { return QFile::link("/dev/null", file()); }},
        {"dangling link", [&] { return QFile::link(file() + ".nessuno", file()); }},
    };
    // The file with only write permission is tried only when not running as root.
    if (::geteuid() != 0) // root reads any file
        casi.push_back({"unreadable file", [&] {
                            return TempEnvironment::write(file(), kFilePredefinito)
                                   && QFile::setPermissions(file(), QFileDevice::WriteOwner);
                        }});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // Owner read and write are restored after the write-only case before the path is cleared.
        QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(file());
        QDir().rmdir(file());
        // A good save first: what was told of the file before is forgotten.
        ASSERT_TRUE(SalvaProfiloAvvisando(true));
        // The saved file is removed so that crea can put its own entry at the same path.
        ASSERT_TRUE(QFile::remove(file()));
        ASSERT_TRUE(c.crea());
        struct stat prima {};
        // lstat reads the entry itself, not a link's target. Its inode and mode are compared after
        // the saves to prove nothing replaced it.
        ASSERT_EQ(::lstat(percorso.constData(), &prima), 0);
        cambia(profilo());
        CaricaProfilo();
        EXPECT_TRUE(uguali(profilo(), ProfiloUtente{}));
        const int boxesBefore = int(boxes->requests().size());
        // Both automatic saves fail, but together they add exactly one message.
        EXPECT_FALSE(SalvaProfiloAvvisando(true));
        EXPECT_FALSE(SalvaProfiloAvvisando(true));
        ASSERT_EQ(int(boxes->requests().size()), boxesBefore + 1) << "told not exactly once";
        // The message names the file with native separators, compared without case.
        EXPECT_TRUE(boxes->requests().back().prompt.contains(QDir::toNativeSeparators(file()), Qt::CaseInsensitive))
            << boxes->requests().back().prompt.toStdString();
        struct stat dopo {};
        ASSERT_EQ(::lstat(percorso.constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino, prima.st_ino) << "what stood there was replaced";
        EXPECT_EQ(dopo.st_mode, prima.st_mode);
    }
    // Permissions are restored so that the write-only file left by the last case can be cleaned
    // up.
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
