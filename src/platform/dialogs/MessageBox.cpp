/*
 * Maps the classic message-box style numbers onto a QMessageBox. msgBoxButtons reads the button
 * set from the low three bits, and defaultResult picks the default button among them. MsgBox
 * either hands the request to an installed MessageBoxHandler, or builds and runs the box and turns
 * the clicked Qt button back into a result number.
 */
#include "platform/dialogs/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace zv {

namespace {

QMessageBox::StandardButton standardFor(int result)
{
    switch (result) {
    case vbOK:
        return QMessageBox::Ok;
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    }
    // The results msgBoxButtons produces are all covered above; any other number shows as Ok.
    return QMessageBox::Ok;
}

int defaultResult(int style)
{
    const std::vector<int> buttons = msgBoxButtons(style);
    std::size_t index = 0;
    // Button 3 wins when both default bits are set. An index past the style's buttons falls back
    // to the first, so vbYesNo with vbDefaultButton3 gives vbYes.
    if (style & vbDefaultButton3)
        index = 2;
    else if (style & vbDefaultButton2)
        index = 1;
    return buttons[index < buttons.size() ? index : 0];
}

} // namespace

QString productCaption() { return QStringLiteral("Zirvano"); }

std::vector<int> msgBoxButtons(int style)
{
    // Only the low three bits choose the buttons; the values 6 and 7 fall to the default, a lone
    // OK.
    switch (style & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    MessageBoxRequest request{prompt, style, title.isEmpty() ? productCaption() : title};
    if (MessageBoxHandler* handler = MessageBoxHandler::installed())
        return handler->ask(request).value_or(defaultResult(style));

    QMessageBox box;
    box.setWindowTitle(request.title);
    box.setText(prompt);
    // The bits under mask 0x70 pick the icon, so vbYesNo | vbQuestion = 36 gives the question
    // icon.
    switch (style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    const std::vector<int> buttons = msgBoxButtons(style);
    for (int b : buttons)
        box.addButton(standardFor(b));
    box.setDefaultButton(standardFor(defaultResult(style)));
    // Escape goes to Cancel when the set has one, otherwise to the last button. This matches what
    // closing the box answers at the end.
    const bool hasCancel = std::find(buttons.begin(), buttons.end(), int(vbCancel)) != buttons.end();
    box.setEscapeButton(box.button(standardFor(hasCancel ? int(vbCancel) : buttons.back())));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (int b : buttons)
        if (clicked && clicked == box.button(standardFor(b)))
            return b;
    // Reached when the box closed without a button being clicked.
    return hasCancel ? int(vbCancel) : buttons.back();
}

} // namespace zv
