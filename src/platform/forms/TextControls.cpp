/*
 * Text boxes, combo boxes and drive lists, built on QLineEdit and QComboBox. Edits made by the
 * user reach the handlers through fireFromWidget. Setters called by code change the widget while
 * Quiet raises suppress_, then fire the event themselves, and only when the value really changes.
 * When the control is not live, the getters return an empty string, -1 or 0, and the setters do
 * nothing. setListIndex ends in the virtual indexSet, which DriveListControl overrides to keep
 * path_ in step with the chosen entry before it fires Change.
 */
#include "platform/forms/TextControls.h"

#include "platform/forms/Form.h"
#include "platform/system/Paths.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace zv {

// ---- text boxes -----------------------------------------------------------

QWidget* TextBoxControl::createWidget(QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setText(spec_.text);
    // A border of 0 shows the box without a frame.
    t->setFrame(border_ != 0);
    return t;
}

void TextBoxControl::wireSignals()
{
    connect(widgetAs<QLineEdit>(), &QLineEdit::textChanged, this, [this] { fireFromWidget(Event::Change); });
}

void TextBoxControl::applyBorder() { widgetAs<QLineEdit>()->setFrame(border_ != 0); }

QString TextBoxControl::text() const { return live() ? widgetAs<QLineEdit>()->text() : QString(); }

void TextBoxControl::setText(const QString& t)
{
    if (!live())
        return;
    auto* e = widgetAs<QLineEdit>();
    // Assigning the text the box already holds runs no Change.
    if (e->text() == t)
        return;
    {
        Quiet q(suppress_);
        e->setText(t);
    }
    fire(Event::Change);
}

void TextBoxControl::clear()
{
    if (!live())
        return;
    // Clearing the box runs no Change, unlike setText("").
    Quiet q(suppress_);
    widgetAs<QLineEdit>()->clear();
}

// ---- combo boxes ----------------------------------------------------------

QWidget* ComboControl::createWidget(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    // Only style 0 can be edited. Other styles only choose from the list.
    c->setEditable(spec_.style == 0);
    c->addItems(spec_.items);
    // Adding items to an empty QComboBox selects the first one, so the box starts with no entry
    // chosen.
    c->setCurrentIndex(-1);
    if (c->isEditable())
        c->setEditText(spec_.text);
    return c;
}

void ComboControl::wireSignals()
{
    auto* c = widgetAs<QComboBox>();
    connect(c, &QComboBox::currentIndexChanged, this, [this] { fireFromWidget(Event::Click); });
    connect(c, &QComboBox::editTextChanged, this, [this] { fireFromWidget(Event::Change); });
}

QString ComboControl::text() const { return live() ? widgetAs<QComboBox>()->currentText() : QString(); }

void ComboControl::setText(const QString& t)
{
    if (!live())
        return;
    auto* c = widgetAs<QComboBox>();
    // setText has no effect on a combo that cannot be edited, and runs no event there.
    if (!c->isEditable() || c->currentText() == t)
        return;
    {
        Quiet q(suppress_);
        c->setEditText(t);
    }
    fire(Event::Change);
}

int ComboControl::listIndex() const { return live() ? widgetAs<QComboBox>()->currentIndex() : -1; }

void ComboControl::setListIndex(int i)
{
    // -1 clears the choice. An index outside the list, or the one already chosen, is ignored. For
    // example, with 3 items, i = 3 does nothing.
    if (!live() || i < -1 || i >= listCount() || i == listIndex())
        return;
    {
        Quiet q(suppress_);
        widgetAs<QComboBox>()->setCurrentIndex(i);
    }
    indexSet(i);
}

void ComboControl::indexSet(int) { fire(Event::Click); }

int ComboControl::listCount() const { return live() ? widgetAs<QComboBox>()->count() : 0; }

QString ComboControl::list(int i) const
{
    if (!live() || i < 0 || i >= listCount())
        return QString();
    return widgetAs<QComboBox>()->itemText(i);
}

void ComboControl::addItem(const QString& item, int at)
{
    if (!live())
        return;
    Quiet q(suppress_);
    auto* c = widgetAs<QComboBox>();
    const int before = c->currentIndex();
    // A negative or too large position appends the item. For example, with 3 items, at = 7 inserts
    // at 3.
    c->insertItem(at < 0 || at > c->count() ? c->count() : at, item);
    // Qt selects the first item put into an empty combo. A box that had no choice is set back to
    // -1 so that adding an item chooses nothing.
    if (before < 0)
        c->setCurrentIndex(-1);
}

void ComboControl::removeItem(int i)
{
    if (!live() || i < 0 || i >= listCount())
        return;
    Quiet q(suppress_);
    widgetAs<QComboBox>()->removeItem(i);
}

void ComboControl::clear()
{
    if (!live())
        return;
    Quiet q(suppress_);
    auto* c = widgetAs<QComboBox>();
    c->clear();
    // An editable combo also loses its typed text.
    if (c->isEditable())
        c->setEditText(QString());
}

// ---- drive lists ----------------------------------------------------------

QWidget* DriveListControl::createWidget(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setEditable(false);
    // Adds one entry for each drive root that Qt reports.
    for (const QFileInfo& d : QDir::drives())
        c->addItem(d.absolutePath());
    // The first drive starts chosen and path_ records it. With no drives, path_ stays empty.
    c->setCurrentIndex(0);
    path_ = c->currentText();
    return c;
}

void DriveListControl::wireSignals()
{
    auto* c = widgetAs<QComboBox>();
    connect(c, &QComboBox::currentIndexChanged, this, [this, c] {
        // The handler runs only for a change made by the user to a different drive. A change made
        // under Quiet, or after the control has died, runs nothing.
        if (suppress_ == 0 && alive_ && c->currentText() != path_) {
            path_ = c->currentText();
            fireFromEvent(Event::Change);
        }
    });
}

void DriveListControl::indexSet(int i)
{
    // With -1, path_ keeps the old drive but Change still fires.
    if (i >= 0)
        path_ = widgetAs<QComboBox>()->currentText();
    fire(Event::Change);
}

void DriveListControl::setPath(const QString& p)
{
    if (!live())
        return;
    // The path is compared in native form, so the same drive written another way runs nothing.
    const QString native = paths::toNative(p);
    if (native == path_)
        return;
    auto* c = widgetAs<QComboBox>();
    // The match ignores case. A path that is not in the list is added as a new entry and then
    // chosen.
    int at = c->findText(native, Qt::MatchFixedString);
    {
        Quiet q(suppress_);
        if (at < 0) {
            c->addItem(native);
            at = c->count() - 1;
        }
        c->setCurrentIndex(at);
    }
    path_ = native;
    fire(Event::Change);
}

} // namespace zv
