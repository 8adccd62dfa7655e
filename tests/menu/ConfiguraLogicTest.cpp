#include "menu/ConfiguraLogic.h"
#include "platform/system/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv::configura;

namespace {

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList names(const QList<ExistingPlayer>& players)
{
    QStringList out;
    for (const auto& p : players)
        out << p.name;
    return out;
}

} // namespace

// ---- the name of a new player ----------------------------------------------

TEST(PlayerName, RefusesWhatCannotBeAFileNameInTheProfileFolder)
{
    struct NameCase {
        const char* label;
        QString name;
        NameCheck expected;
    };
    const NameCase cases[] = {
        {"plain", QStringLiteral("Marco"), NameCheck::Accepted},
        {"blanks and accents", QStringLiteral("Anna Maria è qui"), NameCheck::Accepted},
        {"empty (names the file .ini)", QString(), NameCheck::Accepted},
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
    for (const NameCase& c : cases)
        EXPECT_EQ(checkPlayerName(c.name, QString(), 255), c.expected) << c.label;
}

TEST(PlayerName, TheLongestAcceptedNameCanReallyBeSavedAndOneMoreIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int max = maxFileNameBytes(dir.path());
    ASSERT_GT(max, 20);

    QString name(1, u'x');
    while (playerNameAccepted(name + u'x', dir.path()))
        name += u'x';
    EXPECT_EQ(checkPlayerName(name + u'x', dir.path()), NameCheck::TooLong);

    const QString file = playerProfileFile(dir.path(), name);
    ASSERT_TRUE(zv::writeAnsiFileAtomic(file, QStringLiteral("Arial\r\n")));
    QString back;
    ASSERT_TRUE(zv::readAnsiFile(file, back));
    EXPECT_EQ(back, QStringLiteral("Arial\r\n"));
}

// ---- profile files ---------------------------------------------------------

TEST(PlayerProfileFile, IsTheFolderTheNameAndIni)
{
    QTemporaryDir dir;
    EXPECT_EQ(playerProfileFile(dir.path(), QStringLiteral("Marco")), dir.path() + QStringLiteral("/Marco.ini"));
    EXPECT_EQ(playerProfileFile(dir.path() + u'/', QString()), dir.path() + QStringLiteral("/.ini"));
}

TEST(PlayerProfileFile, FindsTheExistingFileWithoutRegardToCase)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("marco.INI")));
    EXPECT_EQ(playerProfileFile(dir.path(), QStringLiteral("MARCO")), dir.filePath(QStringLiteral("marco.INI")));
}

// ---- existing players ------------------------------------------------------

TEST(ExistingPlayers, ListsIniEntriesInUpperCaseWithoutTheDefaultPlayer)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("_Predefinito.INI")));
    touch(dir.filePath(QStringLiteral("marco.ini")));
    touch(dir.filePath(QStringLiteral("Luca.INI")));
    touch(dir.filePath(QStringLiteral("appunti.txt")));
    touch(dir.filePath(QStringLiteral("ini")));
    touch(dir.filePath(QStringLiteral(".ini"))); // the profile of the empty name
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gruppo.ini")));

    const QList<ExistingPlayer> players = listExistingPlayers(dir.path());
    EXPECT_EQ(names(players), (QStringList{QString(), QStringLiteral("GRUPPO"), QStringLiteral("LUCA"), QStringLiteral("MARCO")}));
    ASSERT_EQ(players.size(), 4);
    EXPECT_EQ(players[2].file, dir.filePath(QStringLiteral("Luca.INI")));
    EXPECT_EQ(players[3].file, dir.filePath(QStringLiteral("marco.ini")));
}

TEST(ExistingPlayers, OnlyTheDefaultPlayerOrNoFolderGivesAnEmptyList)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("_predefinito.ini")));
    EXPECT_TRUE(listExistingPlayers(dir.path()).isEmpty());
    EXPECT_TRUE(listExistingPlayers(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(listExistingPlayers(QString()).isEmpty());
}

// ---- settings out of range -------------------------------------------------

TEST(OutOfRange, TakesTheNearestValidValue)
{
    struct Case { int (*f)(int); int in, out; };
    const Case cases[] = {
        {validInputMode, -5, 0}, {validInputMode, 0, 0}, {validInputMode, 2, 2}, {validInputMode, 3, 3}, {validInputMode, 32767, 3},
        {validScanSpeed, -32768, 4}, {validScanSpeed, 3, 4}, {validScanSpeed, 4, 4}, {validScanSpeed, 37, 37}, {validScanSpeed, 60, 60}, {validScanSpeed, 61, 60},
        {validFrameWidth, 0, 3}, {validFrameWidth, 3, 3}, {validFrameWidth, 9, 9}, {validFrameWidth, 30, 30}, {validFrameWidth, 31, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f(c.in), c.out) << "input " << c.in;
}

// ---- speed text ------------------------------------------------------------

TEST(SpeedText, ShowsSecondsWithTwoDecimals)
{
    const QLocale c = QLocale::c();
    const std::pair<int, const char*> cases[] = {
        {4, "1.00"}, {5, "1.25"}, {6, "1.50"}, {7, "1.75"}, {39, "9.75"}, {40, "10.00"}, {60, "15.00"},
    };
    for (const auto& [quarters, seconds] : cases)
        EXPECT_EQ(speedText(quarters, c), QStringLiteral("Velocità scansione: ") + QLatin1String(seconds) + QStringLiteral(" secondi"))
            << quarters;
}

TEST(SpeedText, UsesTheLocaleDecimalSeparator)
{
    EXPECT_EQ(speedText(5, QLocale(QLocale::Italian, QLocale::Italy)), QStringLiteral("Velocità scansione: 1,25 secondi"));
    EXPECT_EQ(speedText(60, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("Velocità scansione: 15,00 secondi"));
}

// ---- input modes -----------------------------------------------------------

TEST(InputModes, ShowTheControlsOfEachMode)
{
    struct Case { int mode; bool useFrame; InputModeControls expected; };
    //                                  restart useFrame filled width  speed  pointer
    const Case cases[] = {
        {0, false, {false, false, true,  false, false, true}},
        {0, true,  {false, false, true,  false, false, true}},
        {1, false, {true,  true,  true,  false, false, false}},
        {1, true,  {true,  true,  false, true,  false, false}},
        {2, false, {true,  true,  true,  false, true,  false}},
        {2, true,  {true,  true,  false, true,  true,  false}},
        {3, false, {false, true,  true,  false, false, false}},
        {3, true,  {false, true,  false, true,  false, false}},
        {-1, true, {false, false, true,  false, false, true}},   // shown as mouse
        {9, true,  {false, true,  false, true,  false, false}},  // shown as keyboard
    };
    for (const Case& c : cases)
        EXPECT_EQ(inputModeControls(c.mode, c.useFrame), c.expected) << "mode " << c.mode << " frame " << c.useFrame;
}

// ---- font fitting ----------------------------------------------------------

TEST(FitFontSize, GrowsOnePointAtATimeUntilTheTextReachesTheBox)
{
    const auto tenPerPoint = [](double size) { return 10.0 * size; };
    EXPECT_DOUBLE_EQ(fitFontSize(tenPerPoint, 200.0), 20.25);   // 202.5 is the first width >= 200
    EXPECT_DOUBLE_EQ(fitFontSize(tenPerPoint, 202.5), 20.25);   // reaching the width exactly stops
    EXPECT_DOUBLE_EQ(fitFontSize(tenPerPoint, 100.0), 14.25);   // already wider: the design size stays
}

TEST(FitFontSize, StopsAtTheLimitWhenTheTextNeverGrows)
{
    const auto flat = [](double) { return 5.0; };
    EXPECT_DOUBLE_EQ(fitFontSize(flat, 100.0, 14.25, 40.0), 39.25);
}
