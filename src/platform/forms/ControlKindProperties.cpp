// The properties of particular kinds, as every other kind answers them: a
// programming error, reported (Control.h), and an empty answer.
#include "platform/forms/Control.h"

namespace zv {

int Control::listIndex() const
{
    lacks("ListIndex");
    return -1;
}
void Control::setListIndex(int) { lacks("ListIndex"); }
int Control::listCount() const
{
    lacks("ListCount");
    return 0;
}
QString Control::list(int) const
{
    lacks("List");
    return QString();
}
void Control::addItem(const QString&, int) { lacks("AddItem"); }
void Control::removeItem(int) { lacks("RemoveItem"); }
void Control::clear() { lacks("Clear"); }

} // namespace zv
