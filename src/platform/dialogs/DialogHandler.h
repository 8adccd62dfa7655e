#pragma once
// Where the dialogs of one kind are answered when no person is asked: while
// a handler is installed, each dialog of that kind goes to it and is not
// shown (the tests answer their dialogs this way). With none installed, the
// dialog is shown.
#include <optional>

namespace zv {

template <class Request, class Answer> class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // The answer, or nothing when the dialog is cancelled (a message box
    // then gives its default button).
    virtual std::optional<Answer> ask(const Request& request) = 0;

    // The handler installed now, or nullptr.
    static DialogHandler* installed() { return slot(); }
    // Installs `handler` (nullptr: none) and returns the one it replaces.
    static DialogHandler* install(DialogHandler* handler)
    {
        DialogHandler* previous = slot();
        slot() = handler;
        return previous;
    }

private:
    static DialogHandler*& slot()
    {
        static DialogHandler* s = nullptr;
        return s;
    }
};

} // namespace zv
