#pragma once
// The main menu's rules that need no window: the game kinds and their set
// folders, the board a set opens, the lowering of the tile count, the folder
// listings behind the player list, the set list and the language menu, and
// the small text and number rules of the menu, the names dialog and the exit
// confirmation.
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace zv::menulogic {

// The tile counts of the menu's options, smallest first.
inline constexpr std::array<int, 7> kValoriTessere{4, 6, 8, 12, 16, 18, 24};

// True for one of the seven tile counts.
bool isTileCount(int n);

// The next smaller tile count (24 -> 18 -> ... -> 6 -> 4); 4 stays 4, and a
// value that is no tile count is returned unchanged.
int nextLowerTileCount(int n);

// One listing of the set list: a subfolder of the data folder ("pi" or "ii")
// and a file pattern ("*.kps").
struct SetPattern {
    QString subfolder;
    QString pattern;
    bool operator==(const SetPattern&) const = default;
};

// The patterns listed for a game kind, in listing order (kind 0 has one,
// kinds 1 and 2 have two); none for an unknown kind.
std::vector<SetPattern> setPatterns(int tipoMemory);

// The class name of the board that plays `fileName` (a set's file name or
// path) for the game kind: decided by the kind, and for kinds 1 and 2 by the
// last three characters of the name in lower case. Empty when none fits.
QString boardForSet(int tipoMemory, const QString& fileName);

// What picking a set with `readCount` two-field reads does to the tile
// counts: which options stay enabled (4 always does) and the count that is
// chosen afterwards, lowered one step at a time from 24 down while the set
// cannot fill it.
struct TileLimits {
    std::map<int, bool> enabled; // keyed by tile count
    int numeroTessere = 4;
};
TileLimits limitTileCounts(int readCount, int numeroTessere);

// The names in `folder` that match `pattern` (a file pattern such as "*.ini",
// compared without regard to case), folders with such a name included, "."
// and ".." excepted; sorted by name. A missing folder gives none.
QStringList listMatching(const QString& folder, const QString& pattern);

// A name without its last four characters (the ".ini" or ".lng"); empty for
// shorter names.
QString withoutExtension(const QString& name);

// The entries of the player list made from the profile folder's listing:
// each name without ".ini", in upper case when asked.
QStringList profileEntries(const QStringList& fileNames, bool upperCase);

// The index of the language whose name equals `current` exactly, case
// included; -1 when none does.
int tickedLanguage(const QStringList& languages, const QString& current);

// The upper-case form of a typed character; a character that has none comes
// back unchanged.
QChar upperCaseTyped(QChar c);

// The same for a typed key given as its Windows-1252 code (as key handlers
// receive it): the code of the upper-case form, or the code unchanged when
// that form has no Windows-1252 code (the micro sign) or there is none.
int upperCaseAnsiKey(int keyAscii);

// The first player's name as the names dialog offers it: empty for the
// default player, whatever the case of its letters.
QString offeredFirstName(const QString& name);

// The offset that centres a part of size `inner` in a whole of size `outer`:
// the difference rounded to a whole number (a half to the even one), then halved with the remainder
// dropped.
int centreOffset(double outer, double inner);

// The measuring text of the option fitting: "99", replaced in turn by every
// caption that is longer than the text held so far, then six blanks.
QString optionMeasureText(const QStringList& captions);

// `candidate` when it is longer (in characters) than `current`, otherwise
// `current`: the step by which the font fittings pick their measuring text.
QString longerOf(const QString& current, const QString& candidate);

} // namespace zv::menulogic
