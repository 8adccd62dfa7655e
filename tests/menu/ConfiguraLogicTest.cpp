/*
 * Tests the window-free rules behind the settings window. They cover which typed names can become
 * a profile file, how profile files in a folder become the player list, how the scanning speed is
 * written as text, and which input-page controls each mode shows. The functions take a folder,
 * limit or locale as arguments, so each test builds its own temporary folder or passes the values
 * directly.
 */
#include "menu/ConfiguraLogic.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv::configura;

namespace {

// Creates an empty file. The QFile closes when it goes out of scope, leaving a zero-byte file.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Keeps only the names, in list order, so a whole list compares in one check.
QStringList names(const QList<ExistingPlayer>& players)
{
    QStringList out;
    for (const auto& p : players)
        out << p.name;
    return out;
}

} // namespace

// ---- the name of a new player ----------------------------------------------

TEST(ConfiguraPlayerName, RefusesWhatCannotBeAFileNameInTheProfileFolder)
{
    struct NameCase {
        const char* label;
        QString name;
        NameCheck expected;
    };
    // "..." and ".marco" pass because only "." and ".." are reserved. Tab and NUL count as
    // forbidden characters like the path and wildcard signs.
    const NameCase cases[] = {
        {"plain", QStringLiteral("Marco"), NameCheck::Accepted},
        {"blanks and accents", QStringLiteral("Anna Maria è qui"), NameCheck::Accepted},
        {"empty (would name the hidden file .ini)", QString(), NameCheck::Empty},
        {"three dots", QStringLiteral("..."), NameCheck::Accepted},
        {"leading dot", QStringLiteral(".marco"), NameCheck::Accepted},
        {"dot", QStringLiteral("."), NameCheck::Reserved},
        {"dot dot", QStringLiteral(".."), NameCheck::Reserved},
        {"slash", QStringLiteral("a/b"), NameCheck::ForbiddenCharacter},
        {"parent by slash", QStringLiteral("../x"), NameCheck::ForbiddenCharacter},
        {"backslash", QStringLiteral("..\\x"), NameCheck::ForbiddenCharacter},
        {"colon", QStringLiteral("c:x"), NameCheck::ForbiddenCharacter},
        {"asterisk", QStringLiteral("a*"), NameCheck::ForbiddenCharacter},
        {"question mark", QStringLiteral("a?"), NameCheck::ForbiddenCharacter},
        {"double quote", QStringLiteral("a\"b"), NameCheck::ForbiddenCharacter},
        {"less than", QStringLiteral("a<b"), NameCheck::ForbiddenCharacter},
        {"greater than", QStringLiteral("a>b"), NameCheck::ForbiddenCharacter},
        {"bar", QStringLiteral("a|b"), NameCheck::ForbiddenCharacter},
        {"tab", QStringLiteral("a\tb"), NameCheck::ForbiddenCharacter},
        {"nul", QString(QChar(0)) + QStringLiteral("x"), NameCheck::ForbiddenCharacter},
        // 255 bytes: the name, ".ini" and the 7 characters of the temporary file
        {"longest ascii", QString(244, u'a'), NameCheck::Accepted},
        {"one ascii too many", QString(245, u'a'), NameCheck::TooLong},
        {"longest two-byte", QString(122, QChar(0xE0)), NameCheck::Accepted},
        {"two-byte over", QString(123, QChar(0xE0)), NameCheck::TooLong},
    };
    // The limit is 255 bytes with no folder. Names are measured in UTF-8 bytes: 244 + 4 + 7 = 255
    // fits, 122 two-byte characters (244 bytes) fit, and 123 (246 bytes) do not.
    for (const NameCase& c : cases)
        EXPECT_EQ(checkPlayerName(c.name, QString(), 255), c.expected) << c.label;
}

TEST(ConfiguraPlayerName, TheLongestAcceptedNameCanReallyBeSavedAndOneMoreIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The real limit of the temporary folder's file system, in bytes.
    const int max = maxFileNameBytes(dir.path());
    ASSERT_GT(max, 20);

    QString name(1, u'x');
    // Grows the name one x at a time while one more is still accepted, so the loop ends on the
    // longest accepted name.
    while (playerNameAccepted(name + u'x', dir.path()))
        name += u'x';
    EXPECT_EQ(checkPlayerName(name + u'x', dir.path()), NameCheck::TooLong);

    const QString file = zv::paths::join(dir.path(), name + QStringLiteral(".ini"));
    // Writing the longest name for real proves that the limit leaves room for ".ini" and for what
    // the atomic write needs.
    ASSERT_TRUE(zv::writeAnsiFileAtomic(file, QStringLiteral("Arial\r\n")));
    QString back;
    ASSERT_TRUE(zv::readAnsiFile(file, back, 1 << 20));
    EXPECT_EQ(back, QStringLiteral("Arial\r\n"));
}

// ---- existing players ------------------------------------------------------

TEST(ConfiguraExistingPlayers, ListsIniEntriesInUpperCaseWithoutTheDefaultPlayer)
{
    QTemporaryDir dir;
    // The files are the default player in other case, two players, a non-.ini file, a file named
    // just "ini", the empty-name ".ini" and a folder ending in .ini.
    touch(dir.filePath(QStringLiteral("_Predefinito.INI")));
    touch(dir.filePath(QStringLiteral("marco.ini")));
    touch(dir.filePath(QStringLiteral("Luca.INI")));
    touch(dir.filePath(QStringLiteral("appunti.txt")));
    touch(dir.filePath(QStringLiteral("ini")));
    touch(dir.filePath(QStringLiteral(".ini"))); // the profile of the empty name
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gruppo.ini")));

    const QList<ExistingPlayer> players = listExistingPlayers(dir.path());
    // Names are upper case and sorted. The empty name from ".ini" comes first and the gruppo.ini
    // folder counts. _Predefinito.INI is dropped despite its case, while appunti.txt and "ini" are
    // ignored.
    EXPECT_EQ(names(players),
              (QStringList{QString(), QStringLiteral("GRUPPO"), QStringLiteral("LUCA"), QStringLiteral("MARCO")}));
    ASSERT_EQ(players.size(), 4);
    // file keeps the name as it is on disk, so a save reaches the existing file whatever its case.
    EXPECT_EQ(players[2].file, dir.filePath(QStringLiteral("Luca.INI")));
    EXPECT_EQ(players[3].file, dir.filePath(QStringLiteral("marco.ini")));
}

TEST(ConfiguraExistingPlayers, OnlyTheDefaultPlayerOrNoFolderGivesAnEmptyList)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("_predefinito.ini")));
    EXPECT_TRUE(listExistingPlayers(dir.path()).isEmpty());
    // A missing folder and an empty path both give an empty list rather than a failure.
    EXPECT_TRUE(listExistingPlayers(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(listExistingPlayers(QString()).isEmpty());
}

// ---- speed text ------------------------------------------------------------

TEST(ConfiguraSpeedText, ShowsSecondsWithTwoDecimals)
{
    const QLocale c = QLocale::c();
    const std::pair<int, const char*> cases[] = {
        {4, "1.00"}, {5, "1.25"}, {6, "1.50"}, {7, "1.75"}, {39, "9.75"}, {40, "10.00"}, {60, "15.00"},
    };
    for (const auto& [quarters, seconds] : cases)
        EXPECT_EQ(speedText(quarters, c),
                  QStringLiteral("Velocità scansione: ") + QLatin1String(seconds) + QStringLiteral(" secondi"))
            << quarters;
}

TEST(ConfiguraSpeedText, UsesTheLocaleDecimalSeparator)
{
    // Only the decimal separator follows the locale passed in, and the words stay the same.
    EXPECT_EQ(speedText(5, QLocale(QLocale::Italian, QLocale::Italy)), QStringLiteral("Velocità scansione: 1,25 secondi"));
    EXPECT_EQ(speedText(60, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("Velocità scansione: 15,00 secondi"));
}

// ---- input modes -----------------------------------------------------------

TEST(ConfiguraInputModes, ShowTheControlsOfEachMode)
{
    struct Case {
        int mode;
        bool useFrame;
        InputModeControls expected;
    };
    //                                  restart useFrame filled width  speed  pointer
    const Case cases[] = {
        {0, false, {false, false, true, false, false, true}}, {0, true, {false, false, true, false, false, true}},
        {1, false, {true, true, true, false, false, false}},  {1, true, {true, true, false, true, false, false}},
        {2, false, {true, true, true, false, true, false}},   {2, true, {true, true, false, true, true, false}},
        {3, false, {false, true, true, false, false, false}}, {3, true, {false, true, false, true, false, false}},
        {-1, true, {false, false, true, false, false, true}}, // out of range: shown as mouse,
        {9, true, {false, false, true, false, false, true}},  // the profile's default mode
    };
    // Modes -1 and 9 give mode 0's controls, the filled preview and the pointer box, whatever the
    // frame. In modes 1 to 3 the frame turns the filled preview off and the width bar on.
    for (const Case& c : cases)
        EXPECT_EQ(inputModeControls(c.mode, c.useFrame), c.expected) << "mode " << c.mode << " frame " << c.useFrame;
}
