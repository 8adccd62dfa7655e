#include "platform/media/MovieSound.h"

#include "platform/media/MovieSoundDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <algorithm>
#include <cmath>

namespace zv {

void MovieSoundOutput::join(std::shared_ptr<swf::SoundMixer> movie)
{
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        if (!movie || std::find(movies_.begin(), movies_.end(), movie) != movies_.end())
            return;
        first = movies_.empty();
        movies_.push_back(std::move(movie));
    }
    if (first)
        open();
}

void MovieSoundOutput::leave(const swf::SoundMixer* movie)
{
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(movies_.begin(), movies_.end(), [&](const auto& m) { return m.get() == movie; });
        if (it == movies_.end())
            return;
        movies_.erase(it);
        last = movies_.empty();
    }
    // Outside the lock: closing may wait for a mix that takes it.
    if (last)
        close();
}

std::size_t MovieSoundOutput::joined() const
{
    std::lock_guard lock(mutex_);
    return movies_.size();
}

void MovieSoundOutput::render(std::int16_t* out, std::size_t frames)
{
    std::lock_guard lock(mutex_);
    mix_.assign(frames * 2, 0.f);
    for (const auto& m : movies_)
        m->mixInto(mix_.data(), frames);
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = std::int16_t(std::clamp(std::lround(mix_[i]), -32768L, 32767L));
}

MovieSoundOutput& movieSoundOutput()
{
    if (MovieSoundOutput* double_ = ScopedOverride<MovieSoundOutput>::current())
        return *double_;
    static QtMovieSoundOutput* real = new QtMovieSoundOutput;   // never destroyed
    return *real;
}

QtMovieSoundOutput::QtMovieSoundOutput() = default;

QtMovieSoundOutput::~QtMovieSoundOutput() { close(); }

void QtMovieSoundOutput::open()
{
    if (!device_)
        device_ = openMovieSoundDevice([this](std::int16_t* out, std::size_t frames) { render(out, frames); });
}

void QtMovieSoundOutput::close() { device_.reset(); }

// The module stands beside the program; test and benchmark programs stand
// one folder below it.
std::unique_ptr<MovieSoundDevice> openMovieSoundDevice(MovieSoundRender render)
{
    using Open = MovieSoundDevice* (*)(const MovieSoundRender*);
    static Open open = []() -> Open {
        const QString here = QCoreApplication::applicationDirPath();
        for (const QString& folder : {here, here + QStringLiteral("/..")}) {
            // Never unloaded: devices may be open until the end of the run.
            auto* module = new QLibrary(QDir(folder).filePath(QStringLiteral("brivale_audio")));
            if (module->load())
                if (auto f = reinterpret_cast<Open>(module->resolve("zvOpenMovieSoundDevice")))
                    return f;
            delete module;
        }
        return nullptr;
    }();
    return open ? std::unique_ptr<MovieSoundDevice>(open(&render)) : nullptr;
}

} // namespace zv
