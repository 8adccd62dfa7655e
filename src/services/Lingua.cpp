/*
 * Resolves language texts. The current language name is read from LangSetting.ini whenever it is
 * still empty, and it picks a ".lng" file in the program folder. Each TestoLingua call then reads
 * one key of that file's "Strings" section through the INI helpers.
 */
#include "services/Lingua.h"

#include "platform/system/Ini.h"
#include "platform/system/Paths.h"

namespace zv {

namespace {

// A language is a plain file name in the program folder: a name that would
// lead elsewhere (separators, "..") names no language.
bool nomeLinguaValido(const QString& nome)
{
    return !nome.isEmpty() && !nome.contains(u'/') && !nome.contains(u'\\') && nome != QStringLiteral("..")
           && nome != QStringLiteral(".");
}

} // namespace

QString& LinguaCorrente()
{
    static QString lingua;
    return lingua;
}

QString FileImpostazioneLingua() { return paths::programFolder() + QStringLiteral("LangSetting.ini"); }

QString FileLingua()
{
    // A name such as "" or "../x" gives no file, so lookups answer "" instead of reading a file
    // elsewhere.
    if (!nomeLinguaValido(LinguaCorrente()))
        return QString();
    return paths::programFolder() + LinguaCorrente() + QStringLiteral(".lng");
}

QString LeggiIni(const QString& file, const QString& section, const QString& key, bool* failed)
{
    return ini::readValue(file, section, key, failed);
}

long ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value)
{
    // The helper's success becomes 1 and its failure 0.
    return ini::writeValue(file, section, key, value) ? 1 : 0;
}

QString TestoLingua(const QString& key)
{
    // An empty or missing setting leaves LinguaCorrente empty, so every later call reads
    // LangSetting.ini again.
    if (LinguaCorrente().isEmpty())
        LinguaCorrente() = LeggiIni(FileImpostazioneLingua(), QStringLiteral("Language"), QStringLiteral("CurrentLanguage"));
    const QString file = FileLingua();
    if (file.isEmpty())
        return QString();
    return LeggiIni(file, QStringLiteral("Strings"), key);
}

} // namespace zv
