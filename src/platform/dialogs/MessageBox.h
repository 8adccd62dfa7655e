#pragma once
// Message boxes with the classic style numbers: buttons in the low bits,
// an icon, a default button; the answer is the number of the button pressed.
#include "platform/dialogs/DialogHandler.h"

#include <QString>
#include <QStringList>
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

// Answers message boxes in place of a person while installed: an answer
// is the number of a button; none gives the box's default button.
using MessageBoxHandler = DialogHandler<MessageBoxRequest, int>;

} // namespace zv
