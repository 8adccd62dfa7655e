/*
 * Runs a window's handlers inside a catch-all and keeps process-wide counts and the list of
 * objects waiting for deletion. run() counts the handler, raises the nesting depth and runs it
 * through attempt(). When the depth falls back to zero, it deletes everything retired meanwhile.
 * attempt() and fault() turn an exception or a reported fault into one line on standard error
 * through report(). All the state sits in one function-local static reached through state(),
 * shared by every window.
 */
#include "platform/forms/Dispatch.h"

#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>
#include <vector>

namespace zv {

namespace {

// depth counts the run() calls on the stack now; retired holds QPointers, so an object deleted
// some other way meanwhile reads as null and is skipped.
struct State {
    int depth = 0;
    int errors = 0;
    long long runs = 0;
    std::vector<QPointer<QObject>> retired;
};

State& state()
{
    static State s;
    return s;
}

QString typeName(const std::type_info& t)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, released here by std::free; when it fails, status
    // is nonzero and the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : t.name());
}

void report(const QString& form, const QString& what, const QString& type, const QString& message)
{
    ++state().errors;
    QString line = QStringLiteral("zirvano: caught error in %1.%2: %3: %4").arg(form, what, type, message);
    // Newlines inside a message become spaces, so each error stays one line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void deleteRetired()
{
    std::vector<QPointer<QObject>> now;
    // Takes the list out and leaves state().retired empty, so the loop works on a private vector
    // that no retire() call can grow while it runs.
    now.swap(state().retired);
    for (const QPointer<QObject>& o : now)
        if (o)
            o->deleteLater();
}

} // namespace

void Dispatch::run(const QString& form, const QString& what, const std::function<void()>& handler)
{
    State& s = state();
    ++s.runs;
    ++s.depth;
    attempt(form, what, handler);
    // attempt() catches every exception, so this decrement always follows the increment; only the
    // outermost run, the one that brings the depth back to 0, deletes the retired objects.
    if (--s.depth == 0)
        deleteRetired();
}

bool Dispatch::attempt(const QString& form, const QString& what, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        report(form, what, typeName(typeid(e)), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(form, what, QStringLiteral("unknown exception"), QString());
    }
    return false;
}

void Dispatch::fault(const QString& form, const QString& what, const QString& message)
{
    report(form, what, QStringLiteral("programming error"), message);
}

int Dispatch::depth() { return state().depth; }

int Dispatch::caughtErrors() { return state().errors; }

long long Dispatch::handlersRun() { return state().runs; }

void Dispatch::retire(QObject* object)
{
    if (!object)
        return;
    // With no handler running there is no nested event delivery on the stack to wait for, so the
    // object is handed to deleteLater() at once.
    if (state().depth == 0)
        object->deleteLater();
    else
        state().retired.emplace_back(object);
}

} // namespace zv
