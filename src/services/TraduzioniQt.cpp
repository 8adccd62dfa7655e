/*
 * Maps a language file's name to the code of a Qt translation and installs that translation. A
 * name is first matched against a table of spellings, then taken as a code, and a code counts only
 * if a qtbase file for it loads from Qt's translation folder. The installed translator is owned by
 * a function-local static, so it outlives its installation and can be removed at the next change.
 */
#include "services/TraduzioniQt.h"

#include "services/Lingua.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace zv {

namespace {

// Language files named in their own language, and the code of Qt's
// translation for each.
struct NomeCodice {
    const char* nome;
    const char* codice;
};
// Spellings with and without accents, and the English names, lead to the same code.
constexpr NomeCodice kNomi[] = {
    {"italiano", "it"},   {"english", "en"},    {"deutsch", "de"},      {"français", "fr"},     {"francais", "fr"},
    {"español", "es"},    {"espanol", "es"},    {"português", "pt_BR"}, {"portugues", "pt_BR"}, {"nederlands", "nl"},
    {"polski", "pl"},     {"русский", "ru"},    {"čeština", "cs"},      {"cestina", "cs"},      {"magyar", "hu"},
    {"dansk", "da"},      {"suomi", "fi"},      {"svenska", "sv"},      {"norsk", "nb"},        {"türkçe", "tr"},
    {"українська", "uk"}, {"slovenčina", "sk"}, {"català", "ca"},       {"galego", "gl"},       {"hrvatski", "hr"},
    {"български", "bg"},  {"italian", "it"},    {"german", "de"},       {"french", "fr"},       {"spanish", "es"},
};

QString cartellaTraduzioni() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool esiste(const QString& codice)
{
    QTranslator prova;
    return !codice.isEmpty() && prova.load(QStringLiteral("qtbase_") + codice, cartellaTraduzioni());
}

std::unique_ptr<QTranslator>& installata()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

} // namespace

QString CodiceLinguaQt(const QString& lingua)
{
    const QString nome = lingua.trimmed().toLower();
    if (nome.isEmpty())
        return {};
    for (const NomeCodice& n : kNomi)
        if (nome == QString::fromUtf8(n.nome))
            return esiste(QString::fromLatin1(n.codice)) ? QString::fromLatin1(n.codice) : QString();
    // A file named by its code ("de", "pt_BR").
    QString codice = lingua.trimmed();
    // Only a hyphen in the third place becomes the underscore of Qt's file names: "pt-BR" gives
    // "pt_BR"; the letters keep the case they were written in.
    if (codice.size() > 2 && codice[2] == QLatin1Char('-'))
        codice[2] = QLatin1Char('_');
    return esiste(codice) ? codice : QString();
}

QString ApplicaTraduzioniQt()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return {};
    std::unique_ptr<QTranslator>& t = installata();
    if (t) {
        // The old translator goes first, so a language without a translation falls back to Qt's
        // English.
        QCoreApplication::removeTranslator(t.get());
        t.reset();
    }
    const QString codice = CodiceLinguaQt(LinguaCorrente());
    if (codice.isEmpty())
        return {};
    auto nuova = std::make_unique<QTranslator>();
    if (!nuova->load(QStringLiteral("qtbase_") + codice, cartellaTraduzioni()))
        return {};
    QCoreApplication::installTranslator(nuova.get());
    t = std::move(nuova);
    return codice;
}

} // namespace zv
