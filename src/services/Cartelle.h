#pragma once
// The settings folder tree and the small file routines every window uses.
//
//   <home>/ImpostazioniProgrammiTevra/            settings root, "leggimi.txt"
//     brivale/                                     product folder
//       utenti/                                    one profile per player
//       dati/  ii/ pi/ suoni/ gif/ swf/            sets and copied media
//
// Folder paths end in '/'. Paths given in the Windows form of the settings
// root (C:\ImpostazioniProgrammiTevra\...) are read as the native ones, and
// names compare without regard to case.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zv {

QString CartellaRadice();    // settings root ("" without a home folder)
QString CartellaProdotto();  // root + "brivale/"
QString CartellaUtenti();    // product + "utenti/"
QString CartellaDati();      // product + "dati/"
QString CartellaDatiII();    // dati + "ii/"   (Flash-Flash, GIF-GIF sets)
QString CartellaDatiPI();    // dati + "pi/"   (sets with a word side)
QString CartellaDatiSuoni(); // dati + "suoni/"
QString CartellaDatiGif();   // dati + "gif/"
QString CartellaDatiSwf();   // dati + "swf/"
QString FileLeggimi();       // root + "leggimi.txt"
QString CartellaFont();      // the user's font folder, where "velto1.ttf" goes

// The nine folders of the tree, in the order they are created.
QStringList CartelleImpostazioni();

struct EsitoCartelle {
    QStringList create; // folders created, in order
    QString fallita;    // the folder that could not be created ("" when none)
    bool ok() const { return fallita.isEmpty(); }
};

// Creates the missing folders of the tree in order; before the product
// folder is created, the cursive font is installed. Stops at the first
// folder that cannot be created.
EsitoCartelle PreparaCartelle();

// Removes what saves cut short by an earlier run left in the folders the
// program writes: the writer's temporary files beside profiles, sets,
// copied media (and in their subfolders), "leggimi.txt", "LangSetting.ini"
// and the installed font, when they are older than `avvio`, the start of
// this run. Nothing else is touched.
void RimuoviSalvataggiInterrotti(const QDateTime& avvio);

// Creates the one folder `path` (its parent must exist), then rewrites
// "leggimi.txt" with the language texts "0020", " ", "0021", " ", "0022".
// False, and nothing written, when the folder cannot be created (it exists
// already, the parent is missing, the name is not valid).
bool CreaCartella(const QString& path);

// Whether `path` names an existing folder; false for "" and on any failure.
bool CartellaEsiste(const QString& path);
// Whether `path` names an existing plain file; folders and hidden files do
// not count.
bool FileEsiste(const QString& path);

// Puts "velto1.ttf" of the program folder into the user's font folder unless
// it is there already, adds it to the running program and tells the user.
void InstallaFont();

} // namespace zv
