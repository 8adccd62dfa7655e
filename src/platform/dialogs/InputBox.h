#pragma once
// The one-line input box: a prompt, a title (the product caption when none
// is given) and a default text; the text typed, or "" when cancelled.
#include "platform/dialogs/Scripted.h"

#include <QString>

namespace zv {

struct InputBoxRequest {
    QString prompt, title, defaultText; // title as shown
};

QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// Tests: answer(text) or cancel() per box.
using ScriptedInputBoxes = Scripted<InputBoxRequest, QString>;

} // namespace zv
