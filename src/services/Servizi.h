#pragma once
// Small services the windows share: sounds, a random background colour,
// waiting while the windows stay alive, opening documents.
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace zv {

// Plays a .wav file (the tiles' own sounds) whatever SuoniAttivi says; a new
// sound cuts the one playing. An empty path (a tile without sound) plays
// nothing. Paths in the Windows form of the settings root are accepted.
void SuonaFile(const QString& path);
// The effects "suoni/si.wav", "suoni/no.wav", "suoni/applauso.wav" of the
// program folder; only when SuoniAttivi.
void SuonaSi();
void SuonaNo();
void SuonaApplauso();

// The 18 background colours (BBGGRR), some repeated to make them likelier.
const std::array<qint32, 18>& TabellaColori();
// Entry int(r * 18) + 1 of the table, r the next draw of the run's sequence.
qint32 ColoreCasuale();

// Returns after `secondi` seconds (fractions allowed), handling window events
// all the while: any handler of any window, the waiting one included, may run
// during the wait. Measured on a monotonic clock.
void AttendiSecondi(double secondi);

// Tests: while a hook is installed, AttendiSecondi calls it with the seconds
// instead of waiting. An empty function restores real waits.
void ImpostaAttesaFinta(std::function<void(double)> hook);

// Installs, for its lifetime, waits that return at once after handling the
// pending events, and records the seconds asked for.
class AttesaIstantanea {
public:
    AttesaIstantanea();
    ~AttesaIstantanea();
    AttesaIstantanea(const AttesaIstantanea&) = delete;
    AttesaIstantanea& operator=(const AttesaIstantanea&) = delete;
    const std::vector<double>& attese() const { return attese_; }

private:
    std::vector<double> attese_;
};

// Opens a document with the desktop's program for it; failures are ignored.
void ApriDocumento(const QString& path);

} // namespace zv
