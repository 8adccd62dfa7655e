// The deal of 24 tiles: drawing 12 records of a set and shuffling the tiles
// onto the places, alone and through the board engine (with a window that
// does nothing, so only the engine's own work is measured).
#include "board/BoardEngine.h"
#include "platform/system/Random.h"

#include <benchmark/benchmark.h>

using namespace zv::board;

namespace {

// A set of coppie records, each with its own word, picture and two sounds numbered by r, so no two
// records are alike.
std::vector<Record> setDi(int coppie)
{
    std::vector<Record> s;
    for (int r = 0; r < coppie; ++r)
        s.push_back({QStringLiteral("Parola %1").arg(r), QStringLiteral("c:\\gif\\%1.gif").arg(r),
                     QStringLiteral("a%1.wav").arg(r), QStringLiteral("b%1.wav").arg(r)});
    return s;
}

// A board view whose every hook does nothing, so only the engine's work is timed; it reports 24
// tiles and hands back the set it was given.
class VistaVuota : public VistaTavolo {
public:
    std::vector<Record> set;
    Impostazioni impostazioni() override
    {
        Impostazioni i;
        i.NumeroTessere = 24;
        return i;
    }
    std::optional<std::vector<Record>> leggiSet(const QString&) override { return set; }
    void numeroTessereCambiato(int) override {}
    // Lays n places in rows of six: place k is in column k % 6 and row k / 6, so k = 7 starts at
    // 755 + 2331, 548 + 2331.
    Griglia disponi(int n) override
    {
        Griglia g;
        g.Colonne = 6;
        g.Lato = 2194;
        for (int k = 0; k < n; ++k)
            g.places.push_back({755 + (k % 6) * 2331, 548 + (k / 6) * 2331, 2194, 2194});
        return g;
    }
    void riempiSchermo() override {}
    void preparaPannelli(int, const std::array<QString, 3>&) override {}
    void preparaInput() override {}
    void coloraSfondo() override {}
    void posto(int, const Posto&) override {}
    void postoDavanti(int) override {}
    void tessera(int, int, const Tessera&, const Rettangolo&) override {}
    void caricaCoppia(int, const Record&, bool) override {}
    void riproduci(int, int) override {}
    void avviaAnimazione(int, int) override {}
    void evidenzia(int) override {}
    void coloraPosti() override {}
    void timerScansione(bool, int) override {}
    void abilitaRiavvia(bool) override {}
    void pannelli(const std::array<QString, 3>&, int) override {}
    QString testo(const char*) override { return QStringLiteral("mosse"); }
    void messaggioFileMancante(const QString&) override {}
    void suona(const QString&) override {}
    void suonaSi() override {}
    void suonaNo() override {}
    void suonaApplauso() override {}
    void attendiSecondi(double) override {}
    void mostraPremio() override {}
};

void BM_Deal24Rules(benchmark::State& state)
{
    // A fixed seed makes every run draw the same sequence.
    zv::Random::seed(1);
    // The argument, the number of pairs in the set, goes to scegliRecord beside the 12 records
    // drawn.
    const int numeroCoppie = static_cast<int>(state.range(0));
    std::vector<std::pair<QString, QString>> suoni(12, {QStringLiteral("a.wav"), QStringLiteral("b.wav")});
    for (auto _ : state) {
        auto record = scegliRecord(12, numeroCoppie);
        auto d = mescola(24, suoni);
        // Keeps the results live so the compiler cannot drop the work.
        benchmark::DoNotOptimize(record);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_Deal24Rules)->Arg(12)->Arg(100)->Arg(1001);

void BM_Deal24Engine(benchmark::State& state)
{
    zv::Random::seed(1);
    VistaVuota vista;
    vista.set = setDi(static_cast<int>(state.range(0)));
    BoardEngine motore(Codice::GG, vista);
    // Called before the loop, so that read stays outside the timed part.
    motore.activate(); // reads the set once
    // Each iteration times one redeal of the same engine.
    for (auto _ : state)
        motore.redeal();
}
BENCHMARK(BM_Deal24Engine)->Arg(12)->Arg(1001);

} // namespace

// The library's macro supplies main; no Qt application object is created in this file.
BENCHMARK_MAIN();
