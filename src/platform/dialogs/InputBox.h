#pragma once
// The one-line input box: a prompt, a title (the product caption when none
// is given) and a default text; the text typed, or "" when cancelled.
#include "platform/dialogs/DialogHandler.h"

#include <QString>

namespace zv {

struct InputBoxRequest {
    QString prompt, title, defaultText; // title as shown
};

QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// Answers input boxes in place of a person while installed.
using InputBoxHandler = DialogHandler<InputBoxRequest, QString>;

} // namespace zv
