#pragma once
// Where Qt hands an event or a signal to a window's handlers.
//
// Every such call runs through Dispatch::run: an exception a handler throws
// stops there, is written on standard error as one line
//   zirvano: caught error in FormMenu.List2_Click: std::invalid_argument: ...
// and counted, and the window goes on working. Handlers called from code
// (a value set by another handler) are not wrapped: their errors reach the
// handler that set the value, which runs inside a dispatch itself.
//
// Widgets, windows and controls that go while handlers run (a window
// unloaded by a click, a control unloaded by a key) are retired: hidden and
// cut off from their handlers at once, deleted with deleteLater() only when
// no handler of the runtime is running any more. A handler may wait in a
// nested event loop, and Qt would otherwise run the deletion inside that
// loop, under the event whose delivery is still on the stack.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace zv {

class Dispatch {
public:
    // Runs `handler`, named `form`.`what` in an error line ("List2_Click",
    // "Form_Activate"), as a handler of a Qt event.
    static void run(const QString& form, const QString& what, const std::function<void()>& handler);
    // Runs `step`, a part of a handler that the handler goes on without
    // when it fails: an exception it throws is written and counted as in
    // run(). Returns whether the step ran to its end.
    static bool attempt(const QString& form, const QString& what, const std::function<void()>& step);
    // Writes and counts a fault of the program found without an exception
    // (a window that names a control its design lacks, or holds one as a
    // kind it is not), as a caught error; the caller goes on.
    static void fault(const QString& form, const QString& what, const QString& message);
    // Handlers of the runtime running now (nested waits included).
    static int depth();
    // Errors caught since the program started.
    static int caughtErrors();
    // Handlers run through run() since the program started.
    static long long handlersRun();
    // Deletes `object` once no handler runs (at once when none does).
    static void retire(QObject* object);
};

} // namespace zv
