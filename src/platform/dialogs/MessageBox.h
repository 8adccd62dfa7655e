#pragma once
// Message boxes with the classic style numbers: buttons in the low bits,
// an icon, a default button; the answer is the number of the button pressed.
// Tests install a ScriptedMessageBoxes to answer without a person.
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace zv {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The caption a box gets when the caller gives none.
QString productCaption();

// Shows a modal message box; returns the button pressed (vbOK ... vbNo).
// An empty title gives the product caption. Closing the box without a button
// answers Cancel where there is one, otherwise the last button.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// The buttons a style offers, in order, as results.
std::vector<int> msgBoxButtons(int style);

struct MessageBoxRequest {
    QString prompt;
    int style = 0;
    QString title; // as shown, after the product caption default
};

class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    virtual int ask(const MessageBoxRequest& request) = 0;
};

// Installs itself for its lifetime: every MsgBox is recorded and answered
// from the queue; with the queue empty, the box's default button answers.
class ScriptedMessageBoxes : public MessageBoxHandler {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void answer(int result) { answers_.push_back(result); }
    const std::vector<MessageBoxRequest>& requests() const { return requests_; }
    int ask(const MessageBoxRequest& request) override;

private:
    MessageBoxHandler* previous_;
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> requests_;
};

} // namespace zv
