/*
 * Runs the start-up steps in order, stopping at the first that forbids running: the
 * single-instance lock, then the settings folders; later steps fill the shared match and profile
 * state and load the language and the profile.
 */
#include "services/Avvio.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/system/Random.h"
#include "platform/system/SingleInstance.h"
#include "services/Cartelle.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"
#include "services/MemoryPronti.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/TraduzioniQt.h"

namespace zv {

bool AvvioProgramma(SingleInstance& istanza)
{
    if (!istanza.acquire()) {
        MsgBox(TestoLingua(chiave::GiaInEsecuzione), vbCritical, TestoLingua(chiave::TitoloGiaInEsecuzione));
        return false;
    }
    // Read before any file work, so it comes before every temporary this run could leave.
    const QDateTime avvio = QDateTime::currentDateTime();
    partita().NumeroGiocatori = 1;
    Random::seedFromClock();

    // Without its settings tree the program could keep no profile and no
    // set: say so and end rather than run half-working.
    const EsitoCartelle cartelle = PreparaCartelle();
    if (!cartelle.ok()) {
        MsgBox(QStringLiteral("Impossibile creare la cartella delle impostazioni:\n%1\n\n"
                              "Controlla che la cartella personale esista e sia scrivibile. Il programma termina.")
                   .arg(cartelle.fallita),
               vbCritical, QStringLiteral("Zirvano"));
        return false;
    }

    RimuoviSalvataggiInterrotti(avvio);

    // The default player's file and name are set before CaricaProfilo runs.
    profilo().FileUtente = CartellaUtenti() + QStringLiteral("_predefinito.INI");
    profilo().NomeUtente = QStringLiteral("_predefinito");
    TestoLingua(chiave::NomeLingua);
    ApplicaTraduzioniQt();
    CaricaProfilo();
    // Offered only while the profile flag is unset; a failed copy only warns, and the start still
    // succeeds.
    if (!profilo().MemoryProntiInstallati && !InstallaMemoryPronti())
        MsgBox(TestoLingua(chiave::ProntiNonCopiati), vbExclamation, QStringLiteral("Zirvano"));
    return true;
}

} // namespace zv
