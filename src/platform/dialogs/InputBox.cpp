/*
 * Asks the user for one line of text: an installed InputBoxHandler answers in place of the dialog,
 * otherwise Qt's input dialog is shown over the active window.
 */
#include "platform/dialogs/InputBox.h"

#include "platform/dialogs/MessageBox.h"

#include <QApplication>
#include <QInputDialog>

namespace zv {

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const InputBoxRequest request{prompt, title.isEmpty() ? productCaption() : title, defaultText};
    // A cancelled handler answer gives "", the same result as cancelling the shown dialog.
    if (auto* handler = InputBoxHandler::installed())
        return handler->ask(request).value_or(QString());
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), request.title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

} // namespace zv
