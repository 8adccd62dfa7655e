// The class of each kind of control.
#include "platform/forms/BarControls.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/ListViewControls.h"
#include "platform/forms/MenuControl.h"
#include "platform/forms/RangeControls.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextControls.h"
#include "platform/forms/TimerControl.h"

namespace zv {

// Creates with new one control for a design row, choosing its class by designRow.kind; the form,
// the row and owner go unchanged to that class's constructor, and the caller receives the new
// object.
Control* makeControl(Form& form, const ControlSpec& designRow, QObject* owner)
{
    switch (designRow.kind) {
    case Kind::Label:
        return new LabelControl(form, designRow, owner);
    case Kind::Button:
        return new ButtonControl(form, designRow, owner);
    case Kind::Image:
        // Image and PictureBox share one class, told apart only by the PaintedBox role passed as
        // the fourth argument.
        return new PaintedControl(form, designRow, owner, PaintedBox::Role::Image);
    case Kind::PictureBox:
        return new PaintedControl(form, designRow, owner, PaintedBox::Role::PictureBox);
    case Kind::Frame:
        return new FrameControl(form, designRow, owner);
    case Kind::Option:
        return new OptionControl(form, designRow, owner);
    case Kind::Check:
        return new CheckControl(form, designRow, owner);
    case Kind::TextBox:
        return new TextBoxControl(form, designRow, owner);
    case Kind::ListBox:
        return new ListBoxControl(form, designRow, owner);
    case Kind::ComboBox:
        return new ComboControl(form, designRow, owner);
    case Kind::HScroll:
        // The one scroll kind, HScroll, is built as ScrollControl.
        return new ScrollControl(form, designRow, owner);
    case Kind::Timer:
        return new TimerControl(form, designRow, owner);
    case Kind::Shape:
        return new ShapeControl(form, designRow, owner);
    case Kind::TabStrip:
        return new TabStripControl(form, designRow, owner);
    case Kind::StatusBar:
        return new StatusBarControl(form, designRow, owner);
    case Kind::ListView:
        return new ListViewControl(form, designRow, owner);
    case Kind::ImageList:
        return new ImageListControl(form, designRow, owner);
    case Kind::ProgressBar:
        return new ProgressControl(form, designRow, owner);
    case Kind::DriveList:
        return new DriveListControl(form, designRow, owner);
    case Kind::DirList:
        return new DirListControl(form, designRow, owner);
    case Kind::FileList:
        return new FileListControl(form, designRow, owner);
    case Kind::Menu:
        return new MenuControl(form, designRow, owner);
    case Kind::TMaxAni:
        // The TMaxAni kind is built as AnimationControl.
        return new AnimationControl(form, designRow, owner);
    case Kind::ShockwaveFlash:
        return new FlashControl(form, designRow, owner);
    }
    // Every enumerator of Kind has a case above, so this is reached only by a kind value outside
    // them; since the switch has no default, a Kind added to the enum without a case here also
    // ends as a label rather than a null pointer.
    return new LabelControl(form, designRow, owner);
}

} // namespace zv
