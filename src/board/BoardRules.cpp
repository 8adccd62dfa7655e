/*
 * Game-of-pairs rules for the board windows: tile counts, the random deal and shuffle, font
 * fitting, centring, turn bookkeeping and the prize movie choice. Every random choice goes through
 * estrai, so scegliRecord, mescola and indiceCasuale share one generator's sequence. Punteggio
 * carries the counts and the player to move between calls of secondaScelta and esito.
 */
#include "board/BoardRules.h"

#include "platform/system/Random.h"
#include "services/ProfiloUtente.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace zv::board {

namespace {

// The valid tile counts in rising order; abbassaNumeroTessere walks down this array, so the order
// matters.
constexpr std::array<int, 7> kConteggi{4, 6, 8, 12, 16, 18, 24};

// r × n rounded down, with one draw of the run's generator.
int estrai(int n)
{
    const int x = static_cast<int>(std::floor(Random::unit() * n));
    return std::clamp(x, 0, n - 1);
}

} // namespace

int abbassaNumeroTessere(int numeroTessere, int numeroCoppie)
{
    auto it = std::find(kConteggi.begin(), kConteggi.end(), TessereValide(numeroTessere));
    // Steps down while half the count exceeds the pairs: with 24 tiles and 5 pairs, 24, 18, 16 and
    // 12 are passed and 8 is returned; the begin bound keeps 4 as the floor.
    while (it != kConteggi.begin() && *it / 2 > numeroCoppie)
        --it;
    return *it;
}

std::vector<int> scegliRecord(int coppie, int numeroCoppie)
{
    std::vector<int> scelti;
    if (coppie <= 0 || numeroCoppie <= 0)
        return scelti;
    coppie = std::min(coppie, numeroCoppie);
    std::vector<bool> usato(static_cast<std::size_t>(numeroCoppie), false);
    scelti.reserve(static_cast<std::size_t>(coppie));
    for (int i = 0; i < coppie; ++i) {
        // An index already used is drawn again until a free one appears; this ends because coppie
        // was capped at numeroCoppie.
        int x = estrai(numeroCoppie);
        while (usato[static_cast<std::size_t>(x)])
            x = estrai(numeroCoppie);
        usato[static_cast<std::size_t>(x)] = true;
        scelti.push_back(x);
    }
    return scelti;
}

int tempoAttesa(const QString& primoSuonoCoppia1) { return primoSuonoCoppia1.isEmpty() ? 2 : 3; }

Disposizione mescola(int numeroTessere, const std::vector<std::pair<QString, QString>>& suoni)
{
    Disposizione d;
    d.coppia.fill(-1);
    const int n = std::clamp(numeroTessere, 0, kPosti) / 2;
    // Only as many pairs as there are sounds are dealt: 8 tiles with 3 sound pairs give 6 tiles,
    // and places are drawn only among 0 .. 5.
    const int tessere = 2 * std::min<int>(n, static_cast<int>(suoni.size()));
    d.postoDellaTessera.reserve(static_cast<std::size_t>(tessere));
    const int coppieGiocate = tessere / 2;
    for (int t = 0; t < tessere; ++t) {
        int k = estrai(tessere);
        while (d.coppia[static_cast<std::size_t>(k)] >= 0)
            k = estrai(tessere);
        // The first half of t places the first tiles of pairs 0 .. coppieGiocate - 1 and the
        // second half their second tiles, which is the order of postoDellaTessera.
        const bool prima = t < coppieGiocate;
        const int p = prima ? t : t - coppieGiocate;
        d.coppia[static_cast<std::size_t>(k)] = p;
        d.SuonoPosto[static_cast<std::size_t>(k)] =
            prima ? suoni[static_cast<std::size_t>(p)].first : suoni[static_cast<std::size_t>(p)].second;
        d.postoDellaTessera.push_back(k);
    }
    return d;
}

int indiceParolaPiuLunga(const QStringList& captions)
{
    int migliore = 0;
    for (int i = 1; i < captions.size(); ++i)
        if (captions[i].size() > captions[migliore].size())
            migliore = i;
    return migliore;
}

int margineParola(int latoInterno, double twipsPerPixel)
{
    return std::max(latoInterno / 20, static_cast<int>(std::lround(2 * twipsPerPixel)));
}

int adattaFont(const QStringList& parole, const LimitiParole& limiti,
               const std::function<MisuraTesto(const QString&, int points)>& misura)
{
    const QString parola = parole.value(indiceParolaPiuLunga(parole));
    int punti = kFontIniziale;
    if (parola.isEmpty())
        return punti;
    auto entra = [&](int pt) {
        // The longest word is checked against the reference first; only then is each non-empty
        // word measured against the tile's inner room.
        if (misura(parola, pt).larghezza > limiti.riferimento)
            return false;
        for (const QString& p : parole) {
            if (p.isEmpty())
                continue;
            const MisuraTesto m = misura(p, pt);
            if (m.larghezza > limiti.larghezzaUtile || m.altezza > limiti.altezzaUtile)
                return false;
        }
        return true;
    };
    // Each size is tested before it is taken, so with 13 and 14 fitting and 15 not, the result is
    // 14.
    while (punti < kFontMassimo && entra(punti + 1))
        ++punti;
    return punti;
}

int centra(int contenitore, int contenuto)
{
    const int d = contenitore - contenuto;
    // Integer division truncates toward zero, so an odd negative needs one less: d = -5 gives -2 -
    // 1 = -3.
    return d >= 0 ? d / 2 : d / 2 - (d % 2 != 0 ? 1 : 0);
}

int giocatoriAmmessi(int numeroGiocatori) { return std::clamp(numeroGiocatori, 1, 3); }

bool Punteggio::secondaScelta(int numeroGiocatori)
{
    if (giocatoriAmmessi(numeroGiocatori) != 1)
        return false;
    ++Mosse[static_cast<std::size_t>(std::clamp(GiocatoreCorrente, 0, 2))];
    return true;
}

bool Punteggio::esito(bool trovata, int numeroGiocatori)
{
    const int giocatori = giocatoriAmmessi(numeroGiocatori);
    if (giocatori == 1)
        return false;
    // Clamping first keeps the index valid when the player count has dropped below the stored
    // player.
    GiocatoreCorrente = std::clamp(GiocatoreCorrente, 0, giocatori - 1);
    if (trovata)
        ++Mosse[static_cast<std::size_t>(GiocatoreCorrente)];
    else
        GiocatoreCorrente = (GiocatoreCorrente + 1) % giocatori;
    return true;
}

QString testoPannello(const QString& nome, const QString& testoConteggio, int mosse)
{
    return nome + QStringLiteral("   ") + testoConteggio + QLatin1Char(' ') + QString::number(mosse);
}

QStringList filmatiPremio(const QString& cartella)
{
    if (cartella.isEmpty())
        return {};
    // The name filter matches without regard to case, as the program's own
    // file names do.
    QStringList nomi = QDir(cartella).entryList({QStringLiteral("*.swf")}, QDir::Files, QDir::Name);
    if (nomi.size() > kFilmatiPremioMassimi)
        nomi.resize(kFilmatiPremioMassimi);
    return nomi;
}

int indiceCasuale(int quanti) { return quanti <= 0 ? -1 : estrai(quanti); }

} // namespace zv::board
