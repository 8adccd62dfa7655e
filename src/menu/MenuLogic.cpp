/*
 * Menu rules that need no window. The tile counts in kValoriTessere drive the count checks and the
 * lowering done when a set is picked. The game kind picks the listings of the set list and,
 * together with a set's extension, the board that plays it. The folder listing and the name
 * trimming feed the player list. Small text rules handle typed capitals, the default player's
 * name, centring and the fitting texts.
 */
#include "menu/MenuLogic.h"

#include "platform/forms/Units.h"
#include "platform/system/AnsiText.h"
#include "services/Finestre.h"

#include <QDir>
#include <algorithm>

namespace zv::menulogic {

bool isTileCount(int n) { return std::find(kValoriTessere.begin(), kValoriTessere.end(), n) != kValoriTessere.end(); }

int nextLowerTileCount(int n)
{
    auto it = std::find(kValoriTessere.begin(), kValoriTessere.end(), n);
    // A value missing from the list, or 4 (the first), comes back unchanged; 12 gives 8.
    if (it == kValoriTessere.end() || it == kValoriTessere.begin())
        return n;
    return *(it - 1);
}

std::vector<SetPattern> setPatterns(int tipoMemory)
{
    switch (tipoMemory) {
    case 0:
        return {{QStringLiteral("ii"), QStringLiteral("*.kgg")}};
    case 1:
        return {{QStringLiteral("pi"), QStringLiteral("*.kps")}, {QStringLiteral("pi"), QStringLiteral("*.kpg")}};
    case 2:
        return {{QStringLiteral("ii"), QStringLiteral("*.kss")}, {QStringLiteral("ii"), QStringLiteral("*.kgg")}};
    default:
        return {};
    }
}

QString boardForSet(int tipoMemory, const QString& fileName)
{
    // Kind 0 opens one board whatever the file's extension.
    if (tipoMemory == 0)
        return QLatin1String(finestre::FormmemGGCS);
    struct Board {
        int kind;
        const char* extension;
        const char* form;
    };
    static constexpr Board boards[] = {{1, "kpg", finestre::FormmemPG},
                                       {1, "kps", finestre::FormmemPS},
                                       {2, "kgg", finestre::FormmemGG},
                                       {2, "kss", finestre::FormmemSS}};
    // For kind 1, "Set.KPS" gives "kps" and so FormmemPS; an extension with no row for the kind
    // gives an empty name.
    const QString ext = fileName.right(3).toLower();
    for (const Board& b : boards)
        if (b.kind == tipoMemory && ext == QLatin1String(b.extension))
            return QString::fromLatin1(b.form);
    return {};
}

TileLimits limitTileCounts(int readCount, int numeroTessere)
{
    TileLimits limits;
    limits.numeroTessere = numeroTessere;
    limits.enabled[4] = true;
    // From the largest count down, so one pick can lower the count over
    // several steps.
    for (auto it = kValoriTessere.rbegin(); it != kValoriTessere.rend() && *it != 4; ++it) {
        const int n = *it;
        if (readCount < n) {
            limits.enabled[n] = false;
            if (limits.numeroTessere == n)
                limits.numeroTessere = nextLowerTileCount(n);
        } else {
            limits.enabled[n] = true;
        }
    }
    return limits;
}

QStringList listMatching(const QString& folder, const QString& pattern)
{
    QDir dir(folder);
    // An empty folder string is caught first, because QDir would take it for the current folder.
    if (folder.isEmpty() || !dir.exists())
        return {};
    // Without QDir::CaseSensitive the pattern matches whatever the case.
    return dir.entryList({pattern}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name | QDir::IgnoreCase);
}

// "ab.ini" gives "ab"; ".ini" alone gives an empty name.
QString withoutExtension(const QString& name) { return name.size() <= 4 ? QString() : name.left(name.size() - 4); }

QStringList profileEntries(const QStringList& fileNames, bool upperCase)
{
    QStringList entries;
    for (const QString& name : fileNames) {
        const QString entry = withoutExtension(name);
        entries << (upperCase ? entry.toUpper() : entry);
    }
    return entries;
}

int tickedLanguage(const QStringList& languages, const QString& current)
{
    for (int i = 0; i < languages.size(); ++i)
        if (languages[i] == current)
            return i;
    return -1;
}

QChar upperCaseTyped(QChar c)
{
    const QString upper = QString(c).toUpper();
    // A letter whose capital is more than one character (the German sharp s)
    // has no single upper-case form to type; it stays as it is.
    return upper.size() == 1 ? upper.at(0) : c;
}

int upperCaseAnsiKey(int keyAscii)
{
    // Codes outside 1 to 255, zero and negatives included, are not single byte codes and pass
    // through unchanged.
    if (keyAscii <= 0 || keyAscii > 255)
        return keyAscii;
    const QString typed = fromAnsi(QByteArray(1, char(keyAscii)));
    if (typed.size() != 1)
        return keyAscii;
    const QString upper(upperCaseTyped(typed.at(0)));
    const QByteArray code = toAnsi(upper);
    // The capital must encode to one byte that decodes back to it; otherwise the key stays as
    // typed.
    if (code.size() != 1 || fromAnsi(code) != upper)
        return keyAscii;
    // Read as unsigned so that codes above 127 stay positive.
    return static_cast<unsigned char>(code.at(0));
}

QString offeredFirstName(const QString& name) { return name.toLower() == QLatin1String("_predefinito") ? QString() : name; }

int centreOffset(double outer, double inner)
{
    const long long whole = zv::roundHalfEven(outer - inner);
    // Outer 7515 and inner 7000 give 515, halved to 257. A difference of 10.5 rounds to 10 and
    // gives 5, and -5 gives -2.
    return static_cast<int>(whole / 2); // truncates toward zero
}

QString optionMeasureText(const QStringList& captions)
{
    QString text = QStringLiteral("99");
    for (const QString& caption : captions)
        text = longerOf(text, caption);
    return text + QStringLiteral("      ");
}

QString longerOf(const QString& current, const QString& candidate)
{
    // On equal length the current text stays, so the first of the longest captions wins.
    return candidate.size() > current.size() ? candidate : current;
}

} // namespace zv::menulogic
