#pragma once
// The scripted stand-in of a dialog kind: while one lives, every dialog of
// that kind is recorded and answered from its queue instead of being shown;
// with the queue empty the dialog counts as cancelled.
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

template <class Request, class Answer> class Scripted {
public:
    Scripted() : previous_(slot()) { slot() = this; }
    ~Scripted() { slot() = previous_; }
    Scripted(const Scripted&) = delete;
    Scripted& operator=(const Scripted&) = delete;

    void answer(const Answer& a) { answers_.push_back({true, a}); }
    void cancel() { answers_.push_back({false, Answer()}); }
    const std::vector<Request>& requests() const { return requests_; }

    // The one installed now, or nullptr.
    static Scripted* current() { return slot(); }
    std::optional<Answer> ask(const Request& r)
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
    static Scripted*& slot()
    {
        static Scripted* s = nullptr;
        return s;
    }
    Scripted* previous_;
    std::deque<std::pair<bool, Answer>> answers_; // false: cancelled
    std::vector<Request> requests_;
};

} // namespace zv
