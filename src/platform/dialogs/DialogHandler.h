#pragma once
// Where the dialogs of one kind are answered when no person is asked: while
// a handler lives, each dialog of that kind goes to it and is not shown (the
// tests answer their dialogs this way); when it goes, the one it replaced
// answers again. With none, the dialog is shown. Handlers must go in the
// reverse order of their creation.
#include "platform/system/ScopedOverride.h"

#include <optional>

namespace zv {

template <class Request, class Answer> class DialogHandler : private ScopedOverride<DialogHandler<Request, Answer>> {
public:
    virtual ~DialogHandler() = default;
    // The answer, or nothing when the dialog is cancelled (a message box
    // then gives its default button).
    virtual std::optional<Answer> ask(const Request& request) = 0;

    // The handler that answers now, or nullptr.
    static DialogHandler* installed() { return ScopedOverride<DialogHandler>::current(); }

protected:
    DialogHandler() : ScopedOverride<DialogHandler>(this) {}
};

} // namespace zv
