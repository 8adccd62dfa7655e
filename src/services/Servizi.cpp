/*
 * Plays sounds through one shared player, draws random background colours from a fixed table,
 * opens documents, and waits for a time by running a nested event loop. A hook kept in a
 * function-local static can replace every wait; AttesaIstantanea installs one for its lifetime and
 * removes it when destroyed.
 */
#include "services/Servizi.h"

#include "platform/media/SoundPlayer.h"
#include "platform/system/Documents.h"
#include "platform/system/Paths.h"
#include "platform/system/Random.h"
#include "services/ProfiloUtente.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace {

std::function<void(double)>& attesaFinta()
{
    static std::function<void(double)> hook;
    return hook;
}

void effetto(const char* nome)
{
    // Only the effects obey SuoniAttivi; SuonaFile plays regardless.
    if (!profilo().SuoniAttivi)
        return;
    soundPlayer().play(paths::resolveCaseInsensitive(paths::programFolder() + QStringLiteral("suoni/") + QLatin1String(nome)));
}

} // namespace

void SuonaFile(const QString& path)
{
    if (path.isEmpty())
        return;
    soundPlayer().play(paths::toNative(path));
}

void SuonaSi() { effetto("si.wav"); }
void SuonaNo() { effetto("no.wav"); }
void SuonaApplauso() { effetto("applauso.wav"); }

const std::array<qint32, 18>& TabellaColori()
{
    static const std::array<qint32, 18> tabella{
        0xC0C0FF, 0x8080FF, 0x0080FF, 0x80C0FF, 0x0080FF, 0xC0FFFF, 0x8080FF, 0x0040C0, 0x80FF80,
        0x0040C0, 0xFFFFC0, 0xFFFF00, 0xFFC0C0, 0xFFC0FF, 0xFFC0FF, 0xE0E0E0, 0xFFC0FF, 0xFF00FF,
    };
    return tabella;
}

qint32 ColoreCasuale()
{
    // A draw of 0.5 gives floor(9) + 1 = 10, the entry at index 9; the clamp keeps a draw of
    // exactly 1.0 on the last entry.
    const int n = static_cast<int>(std::floor(Random::unit() * 18.0)) + 1;
    return TabellaColori()[static_cast<std::size_t>(std::clamp(n, 1, 18) - 1)];
}

void AttendiSecondi(double secondi)
{
    if (attesaFinta()) {
        attesaFinta()(secondi);
        return;
    }
    // NaN fails the comparison too, so it returns at once.
    if (!(secondi > 0))
        return;
    const double ms = std::min(secondi * 1000.0, double(std::numeric_limits<int>::max()));
    QEventLoop ciclo;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    // Rounded up so the wait is never shorter than asked: 0.0004 s is 0.4 ms, which becomes 1 ms.
    timer.start(static_cast<int>(std::ceil(ms)));
    ciclo.exec();
}

void ImpostaAttesaFinta(std::function<void(double)> hook) { attesaFinta() = std::move(hook); }

AttesaIstantanea::AttesaIstantanea()
{
    ImpostaAttesaFinta([this](double secondi) {
        attese_.push_back(secondi);
        QCoreApplication::processEvents();
    });
}

// Removes the hook, which captures this and would otherwise outlive the object.
AttesaIstantanea::~AttesaIstantanea() { ImpostaAttesaFinta({}); }

void ApriDocumento(const QString& path) { openDocument(paths::toNative(path)); }

} // namespace zv
