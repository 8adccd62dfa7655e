/*
 * Checks the menu's pure helpers without opening any window. It covers which set files each menu
 * kind lists and which board window a set opens, how tile counts step down and are limited by a
 * set's size, and how folders are listed and profile names shown. It also covers the exact-name
 * language tick, how typed letters are upper-cased, the centring arithmetic and the texts used to
 * measure fonts. Each test stands alone. Only `touch` writes to disk, and only inside a temporary
 * folder that the test owns.
 */
#include "menu/MenuLogic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv::menulogic;

namespace {

// Creates an empty file. A failing ASSERT here returns only from this helper, not from the calling
// test.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(MenuKinds, PatternsPerKind)
{
    // Kind 0 lists one pattern in "ii", kind 1 lists two in "pi" and kind 2 lists two in "ii". The
    // vectors are compared in order, so the order of the patterns is part of what is checked.
    // Kinds outside 0 to 2 give no pattern.
    EXPECT_EQ(setPatterns(0), (std::vector<SetPattern>{{"ii", "*.kgg"}}));
    EXPECT_EQ(setPatterns(1), (std::vector<SetPattern>{{"pi", "*.kps"}, {"pi", "*.kpg"}}));
    EXPECT_EQ(setPatterns(2), (std::vector<SetPattern>{{"ii", "*.kss"}, {"ii", "*.kgg"}}));
    EXPECT_TRUE(setPatterns(3).empty());
    EXPECT_TRUE(setPatterns(-1).empty());
}

TEST(MenuKinds, BoardByKindAndExtension)
{
    struct Case {
        int kind;
        const char* file;
        const char* board;
    };
    // Extensions match whatever their case, and a full path is accepted. An extension that does
    // not belong to the kind, or an unknown kind such as 5, gives an empty board name.
    const Case cases[] = {
        {0, "animali.kgg", "FormmemGGCS"},
        {0, "ANIMALI.KGG", "FormmemGGCS"},
        {1, "frutta.kpg", "FormmemPG"},
        {1, "FRUTTA.KPG", "FormmemPG"},
        {1, "/home/x/dati/pi/frutta.kps", "FormmemPS"},
        {1, "frutta.kgg", ""},
        {2, "forme.kgg", "FormmemGG"},
        {2, "FORME.KSS", "FormmemSS"},
        {2, "forme.kps", ""},
        {5, "forme.kgg", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boardForSet(c.kind, c.file), QString(c.board)) << c.kind << " " << c.file;
}

TEST(MenuTileCounts, NextLower)
{
    // Counts step down one place through 24, 18, 16, 12, 8, 6, 4. The bottom count 4 stays 4, and
    // 10, which is not a count, comes back unchanged.
    const std::pair<int, int> steps[] = {{24, 18}, {18, 16}, {16, 12}, {12, 8}, {8, 6}, {6, 4}, {4, 4}, {10, 10}};
    for (auto [from, to] : steps)
        EXPECT_EQ(nextLowerTileCount(from), to) << from;
    EXPECT_TRUE(isTileCount(18));
    EXPECT_FALSE(isTileCount(10));
}

TEST(MenuTileCounts, PickingASetLimitsTheCounts)
{
    struct Case {
        int reads;
        int before;
        int after;
        int largestEnabled;
    };
    // `reads` is the number of set entries read. The cases agree with this rule: a count n stays
    // enabled when n is at most `reads`, and 4 is always enabled. For example, 17 reads leave 16
    // as the largest count, so a chosen 24 drops to 16. A chosen count is lowered only when it is
    // above the largest enabled count.
    const Case cases[] = {
        {14, 12, 12, 12},                // 7 pairs with 12 chosen: 16, 18, 24 off, 12 kept
        {14, 24, 12, 12},                // several steps in one pick
        {6, 24, 6, 6},                   // 3 pairs: down to 6
        {48, 24, 24, 24},                // big set: nothing off
        {24, 18, 18, 24}, {2, 8, 4, 4},  // one pair: only 4 stays, the count goes to 4
        {0, 4, 4, 4},     {10, 8, 8, 8}, // 5 pairs
        {17, 24, 16, 16},                // odd count (a half read at the end)
        {14, 10, 10, 12},                // a count from a damaged profile is left alone
    };
    for (const Case& c : cases) {
        const TileLimits l = limitTileCounts(c.reads, c.before);
        EXPECT_EQ(l.numeroTessere, c.after) << c.reads << "/" << c.before;
        // One flag for each of the seven values in kValoriTessere.
        ASSERT_EQ(l.enabled.size(), 7u);
        for (int n : kValoriTessere)
            EXPECT_EQ(l.enabled.at(n), n <= c.largestEnabled) << c.reads << " count " << n;
    }
}

TEST(MenuListing, MatchesPatternWithoutCaseFoldersIncluded)
{
    // Matching ignores case, as "Bruno.INI" shows, and a folder whose name matches is listed too.
    // A file named just "ini" does not match "*.ini". A missing folder or an empty path gives an
    // empty list.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath("anna.ini"));
    touch(dir.filePath("Bruno.INI"));
    touch(dir.filePath("carlo.txt"));
    touch(dir.filePath("ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("cartella.ini"));
    EXPECT_EQ(listMatching(dir.path(), "*.ini"), (QStringList{"anna.ini", "Bruno.INI", "cartella.ini"}));
    EXPECT_TRUE(listMatching(dir.filePath("missing"), "*.ini").isEmpty());
    EXPECT_TRUE(listMatching(QString(), "*.ini").isEmpty());
}

TEST(MenuListing, ProfileEntries)
{
    // ".ini" is stripped from each name, and `true` also upper-cases the result. A file named only
    // ".ini" stays as an empty entry instead of being dropped.
    const QStringList files{"_predefinito.ini", "Anna.ini", ".ini"};
    EXPECT_EQ(profileEntries(files, false), (QStringList{"_predefinito", "Anna", ""}));
    EXPECT_EQ(profileEntries(files, true), (QStringList{"_PREDEFINITO", "ANNA", ""}));
    EXPECT_EQ(withoutExtension("Italiano.lng"), "Italiano");
    EXPECT_EQ(withoutExtension(".lng"), "");
}

TEST(MenuLanguages, TickOnlyTheExactName)
{
    const QStringList langs{"English", "Italiano"};
    // Returns the index of the name that matches exactly, case included, and -1 otherwise.
    EXPECT_EQ(tickedLanguage(langs, "Italiano"), 1);
    EXPECT_EQ(tickedLanguage(langs, "English"), 0);
    EXPECT_EQ(tickedLanguage(langs, "italiano"), -1);
    EXPECT_EQ(tickedLanguage(langs, ""), -1);
    EXPECT_EQ(tickedLanguage({}, "Italiano"), -1);
}

TEST(MenuNames, TypedCharactersUpperCase)
{
    // Each letter maps to its one-character Unicode capital, so ÿ becomes U+0178. Characters that
    // are not letters, letters that are already capitals, and ß all stay unchanged.
    const std::pair<QChar, QChar> cases[] = {
        {QChar('a'), QChar('A')},    {QChar('z'), QChar('Z')},   {QChar(0xE8), QChar(0xC8)}, // è -> È
        {QChar(0xFF), QChar(0x178)}, {QChar('{'), QChar('{')},   {QChar('5'), QChar('5')},
        {QChar('A'), QChar('A')},    {QChar(0xDF), QChar(0xDF)}, // ß has no one-letter capital
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(upperCaseTyped(in), out) << int(in.unicode());
}

TEST(MenuNames, TypedAnsiKeysUpperCase)
{
    // Here the codes are Windows-1252 bytes, so a capital must stay inside that code page. A
    // letter whose capital lies outside it stays unchanged, and control codes 0 and 13 pass
    // through.
    const std::pair<int, int> cases[] = {
        {'a', 'A'},   {0xE8, 0xC8}, // è -> È
        {0xFF, 0x9F},               // ÿ -> Ÿ, which Windows-1252 keeps at 0x9F
        {0x9A, 0x8A},               // š -> Š
        {0xB5, 0xB5},               // µ: its capital is Greek, not in the code page
        {'{', '{'},   {'7', '7'},   {0, 0}, {13, 13},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(upperCaseAnsiKey(in), out) << in;
}

TEST(MenuNames, DefaultPlayerIsNotOffered)
{
    // Only the default player's name, in any case, is blanked. A longer name that merely begins
    // with it is offered as it is.
    EXPECT_EQ(offeredFirstName("_predefinito"), "");
    EXPECT_EQ(offeredFirstName("_PREDEFINITO"), "");
    EXPECT_EQ(offeredFirstName("_Predefinito"), "");
    EXPECT_EQ(offeredFirstName("Anna"), "Anna");
    EXPECT_EQ(offeredFirstName("_predefinito2"), "_predefinito2");
}

TEST(MenuNumbers, Centre)
{
    // The difference is rounded to a whole number first, then halved with truncation towards zero.
    // 5865 gives 2932, 5865.5 rounds to 5866 and gives 2933, -1 gives 0, and -3 gives -1.
    EXPECT_EQ(centreOffset(11520, 5655), 2932);   // 5865 / 2
    EXPECT_EQ(centreOffset(11520, 5654.5), 2933); // 5865.5 -> 5866
    EXPECT_EQ(centreOffset(100, 101), 0);         // -1 \ 2 truncates to 0
    EXPECT_EQ(centreOffset(100, 103), -1);
}

TEST(MenuFonts, MeasuringTexts)
{
    // Six spaces follow the longest text, and on a tie the first text wins. In the first case the
    // longest text has two characters, and the result is "99" instead.
    EXPECT_EQ(optionMeasureText({"ab", "c", "de"}), "99      ");
    EXPECT_EQ(optionMeasureText({"parole - parole", "parole - immagini", "immagini - immagini"}), "immagini - immagini      ");
    EXPECT_EQ(optionMeasureText({"abc", "xyz"}), "abc      ");
    // On a tie, or against an empty text, the first argument is kept.
    EXPECT_EQ(longerOf("Esci", "Gioca"), "Gioca");
    EXPECT_EQ(longerOf("Esci", "Vai!"), "Esci"); // a tie keeps the first
    EXPECT_EQ(longerOf("Vai", ""), "Vai");
}
