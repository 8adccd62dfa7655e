#pragma once
// The current player's profile: one record in memory, kept in a file of
// exactly 21 lines (Windows-1252, CR LF) in the players' folder, named after
// the player with the extension ".ini" (despite it, no INI syntax).
//
// Line order and how each line is written:
//   1-2  FontPrimaParola, FontSecondaParola      text as it is
//   3-4  TipoMemory, NumeroTessere                numbers
//   5-11 the seven colours                        numbers
//   12-13 SuoniAttivi, MouseDiSistema             "True" / "False"
//   14-15 ModalitaInput, VelocitaScansione        numbers
//   16-17 RipartiDallInizio, UsaRiquadro          "True" / "False"
//   18   SpessoreRiquadro                         number
//   19-21 MaiuscoloPrimaParola, MaiuscoloSecondaParola, MemoryProntiInstallati
// A number is written with one blank before it unless it is negative and one
// blank after it; doubles with up to 15 significant digits.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv {

struct ProfiloUtente {
    QString NomeUtente; // the current player ("_predefinito" is the default player)
    QString FileUtente; // the player's profile file

    QString FontPrimaParola = QStringLiteral("Arial");
    QString FontSecondaParola = QStringLiteral("Arial");
    qint16 TipoMemory = 2;
    qint16 NumeroTessere = 12;
    double ColoreFontPrimaParola = -2147483640.0; // system colour 8, window text
    double ColoreSfondoPrimaParola = 16777215.0;  // white
    double ColoreFontSecondaParola = -2147483640.0;
    double ColoreSfondoSecondaParola = 16777215.0;
    double ColoreTessere = 65535.0;   // yellow
    double ColoreEvidenziate = 255.0; // red
    double ColoreSfondo = 16777152.0; // pale cyan
    bool SuoniAttivi = true;
    bool MouseDiSistema = false;
    qint16 ModalitaInput = 0;     // 0 mouse, 1 manual scanning, 2 automatic scanning, 3 keyboard
    qint16 VelocitaScansione = 4; // quarter seconds
    bool RipartiDallInizio = false;
    bool UsaRiquadro = false;
    qint16 SpessoreRiquadro = 9;
    bool MaiuscoloPrimaParola = false;
    bool MaiuscoloSecondaParola = false;
    bool MemoryProntiInstallati = false;
};

ProfiloUtente& profilo();
void resetProfilo(); // tests: defaults, no player

// Every stored field takes its default; NomeUtente and FileUtente stay.
void ImpostaPredefiniti();
// Writes the record to FileUtente (a temporary file renamed over the old
// one, so a failure never leaves a short file). False when it could not,
// and when what stands there cannot be read as a profile (no regular file
// after links, or one without read permission): that is left as it is.
bool SalvaProfilo();
// SalvaProfilo, and on failure a message (language text "0095" and the
// file) that the player's settings were not saved. A save the user did not
// ask for (`automatico`, the menu's own at every pass) tells it once: not
// again for the same file until a save succeeds.
bool SalvaProfiloAvvisando(bool automatico = false);
// Reads FileUtente into the record; any failure (missing file, fewer than 21
// lines, a number line that holds no number or one too large for its field)
// gives the defaults for every stored field. A line longer than any value
// is a damaged profile: only the start of a huge file is read.
void CaricaProfilo();

// The 21 lines of a record, and the reading of 21+ lines into one; false
// (record untouched) when the lines do not make a profile.
QStringList RigheProfilo(const ProfiloUtente& p);
bool LeggiRigheProfilo(const QStringList& righe, ProfiloUtente& p);

// Lines of a profile file, and the longest line any value of the record
// gives (font names included): a longer line is a damaged profile.
inline constexpr int kRighe = 21;
inline constexpr int kRigaMassima = 255;
// The bytes of the file that can hold the 21 lines, and one more: lines
// after the 21st are never read.
inline constexpr int kLettiAlPiu = kRighe * (kRigaMassima + 2) + 1;
// The bytes of the profile file of a record.
QByteArray TestoProfilo(const ProfiloUtente& p);
// Reads a profile from the start of its file (at most kLettiAlPiu bytes are
// looked at); false, record untouched, when they hold no valid profile.
bool LeggiTestoProfilo(const QByteArray& inizio, ProfiloUtente& p);

// The profile file of a player; "" when the name cannot be a file name in
// the players' folder (empty, a path separator, "." or "..").
QString FileProfiloDi(const QString& nomeGiocatore);
// Selects a player: NomeUtente and FileUtente (nothing else changes).
void SelezionaGiocatore(const QString& nomeGiocatore);

// A profile written by hand or damaged may hold any value that fits its
// field. The windows offer fewer; these give the nearest value they offer.
qint16 TessereValide(int n);           // 4, 6, 8, 12, 16, 18, 24: the largest not above n, at least 4
qint16 TipoMemoryValido(int n);        // 0..2, else 2
qint16 ModalitaInputValida(int n);     // 0..3, else 0
qint16 VelocitaScansioneValida(int n); // clamped to 4..60
qint16 SpessoreRiquadroValido(int n);  // clamped to 3..30
// A stored colour as the 32-bit colour reference it stands for (rounded,
// negative values are system colours); `altrimenti` when it is no 32-bit value.
quint32 ValoreColore(double colore, quint32 altrimenti);

} // namespace zv
