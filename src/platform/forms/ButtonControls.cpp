/*
 * Builds the three button kinds from the design row and turns their widget signals into Click. An
 * option button's Value is 1 or 0. A check box's Value is 0, 1 or 2, where 2 is PartiallyChecked.
 * setValue changes the widget under Quiet and then fires Click itself. An option fires only when
 * it comes on, while a check box fires on any change.
 */
#include "platform/forms/ButtonControls.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/OptionButton.h"

namespace zv {

void AbstractButtonControl::applyCaption()
{
    // Before the widget exists the caption is only kept, and nothing is shown.
    if (widget_)
        widgetAs<QAbstractButton>()->setText(caption_);
}

// ---- command buttons ------------------------------------------------------

QWidget* ButtonControl::createWidget(QWidget* parent) { return new CommandButton(parent); }

void ButtonControl::wireSignals()
{
    connect(widgetAs<CommandButton>(), &QPushButton::clicked, this, [this] { fireFromWidget(Event::Click); });
}

void ButtonControl::applyColours()
{
    // The widget's own palette is copied, so only the Button and ButtonText roles change.
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Button, toQColor(back_));
    pal.setColor(QPalette::ButtonText, toQColor(fore_));
    widget_->setPalette(pal);
}

void ButtonControl::applyPicture() { widgetAs<CommandButton>()->setIcon(QIcon(picture_)); }

// ---- option buttons -------------------------------------------------------

QWidget* OptionControl::createWidget(QWidget* parent)
{
    auto* o = new OptionButton(parent);
    // Any nonzero valueInt starts the option checked.
    o->setChecked(spec_.valueInt != 0);
    return o;
}

void OptionControl::wireSignals()
{
    // toggled fires both for the button going on and for the one going off in its group, so only
    // the one coming on raises Click.
    connect(widgetAs<OptionButton>(), &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            fireFromWidget(Event::Click);
    });
}

int OptionControl::value() const { return live() && widgetAs<OptionButton>()->isChecked() ? 1 : 0; }

void OptionControl::setValue(int v)
{
    if (!live())
        return;
    auto* o = widgetAs<OptionButton>();
    const bool on = v != 0;
    if (on == o->isChecked())
        return;
    {
        Quiet q(suppress_);
        if (on) {
            o->setChecked(true);
        } else {
            // Qt will not uncheck the checked button of an auto-exclusive group, so exclusivity is
            // switched off around the uncheck and then restored.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
    }
    if (on)
        fire(Event::Click);
}

// ---- check boxes ----------------------------------------------------------

QWidget* CheckControl::createWidget(QWidget* parent)
{
    auto* c = new CheckBox(parent);
    // A design value of 2 makes the box tristate from the start.
    c->setTristate(spec_.valueInt == 2);
    c->setCheckState(spec_.valueInt == 1 ? Qt::Checked : spec_.valueInt == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    return c;
}

void CheckControl::wireSignals()
{
    connect(widgetAs<CheckBox>(), &QCheckBox::stateChanged, this, [this] { fireFromWidget(Event::Click); });
}

int CheckControl::value() const
{
    if (!live())
        return 0;
    const Qt::CheckState s = widgetAs<CheckBox>()->checkState();
    return s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0;
}

void CheckControl::setValue(int v)
{
    // An unchanged value returns before any Click is fired.
    if (!live() || value() == v)
        return;
    auto* c = widgetAs<CheckBox>();
    {
        Quiet q(suppress_);
        // Tristate is switched on for a greyed value and is never switched off, so user clicks
        // then cycle through the greyed state as well.
        if (v == 2)
            c->setTristate(true);
        c->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    fire(Event::Click);
}

} // namespace zv
