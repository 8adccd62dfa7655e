#pragma once
// The scripted stand-ins of the dialogs: while one lives, every dialog of
// its kind is recorded and answered from its queue instead of being shown;
// with the queue empty a dialog counts as cancelled, and a message box
// gives its default button. Nested stand-ins give the outer one back when
// they go.
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageBox.h"

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

template <class Request, class Answer> class Scripted : public DialogHandler<Request, Answer> {
public:
    Scripted() = default;
    Scripted(const Scripted&) = delete;
    Scripted& operator=(const Scripted&) = delete;

    void answer(const Answer& a) { answers_.push_back({true, a}); }
    void cancel() { answers_.push_back({false, Answer()}); }
    const std::vector<Request>& requests() const { return requests_; }

    std::optional<Answer> ask(const Request& r) override
    {
        requests_.push_back(r);
        if (answers_.empty())
            return std::nullopt;
        const auto [given, a] = answers_.front();
        answers_.pop_front();
        if (!given)
            return std::nullopt;
        return a;
    }

private:
    std::deque<std::pair<bool, Answer>> answers_; // false: cancelled
    std::vector<Request> requests_;
};

// answer(vbYes) per box; the box's default button when none is left.
using ScriptedMessageBoxes = Scripted<MessageBoxRequest, int>;
// answer(text) or cancel() per box.
using ScriptedInputBoxes = Scripted<InputBoxRequest, QString>;
using ScriptedColorDialogs = Scripted<ColorRequest, QColor>;
using ScriptedFontDialogs = Scripted<FontRequest, FontChoice>;
// answer(path) is the name the user picks or types in the dialog.
using ScriptedFileDialogs = Scripted<FileRequest, QString>;

} // namespace zv
