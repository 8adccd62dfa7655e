#pragma once
// Qt's own texts (the buttons of message boxes, the file, colour and font
// dialogs) in the language of the current language file: the translations
// that Qt ships ("qtbase_<code>.qm") for that language, installed at start
// and again at every change of language.
#include <QString>

namespace zv {

// The code of Qt's translation for a language file's name: "it" for
// "Italiano", "en" for "English", other languages by their own name or
// code; "" when Qt has no translation of that name.
QString CodiceLinguaQt(const QString& lingua);

// Installs Qt's translation for LinguaCorrente() in place of the one
// installed before; with none for that language Qt speaks English.
// Returns the code installed ("" for none).
QString ApplicaTraduzioniQt();

} // namespace zv
