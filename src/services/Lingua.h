#pragma once
// Language texts. The current language names a file "<language>.lng" in the
// program folder (INI syntax, section "Strings" for the numbered texts, one
// section per window); the choice is kept in the program folder's
// "LangSetting.ini" ([Language] CurrentLanguage=...). Every lookup reads the
// file again; nothing is cached. A missing key, file or language gives "".
#include <QString>

namespace zv {

QString& LinguaCorrente(); // current language name
QString FileLingua();      // programFolder + LinguaCorrente + ".lng" ("" when no language)
// One INI value; "" when missing. *failed = true when the file cannot be read.
QString LeggiIni(const QString& file, const QString& section, const QString& key, bool* failed = nullptr);
long ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value);
QString TestoLingua(const QString& key);
// A key of services/Chiavi.h.
inline QString TestoLingua(const char* key) { return TestoLingua(QString::fromLatin1(key)); }

// The program folder's "LangSetting.ini".
QString FileImpostazioneLingua();

} // namespace zv
