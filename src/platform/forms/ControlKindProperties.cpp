// The properties of particular kinds, as every other kind answers them: a
// programming error, reported (Control.h), and an empty answer.
#include "platform/forms/Control.h"

namespace zv {

int Control::value() const
{
    lacks("Value");
    return 0;
}
void Control::setValue(int) { lacks("Value"); }
int Control::min() const
{
    lacks("Min");
    return 0;
}
int Control::max() const
{
    lacks("Max");
    return 0;
}
void Control::setMin(int) { lacks("Min"); }
void Control::setMax(int) { lacks("Max"); }
int Control::smallChange() const
{
    lacks("SmallChange");
    return 0;
}
int Control::largeChange() const
{
    lacks("LargeChange");
    return 0;
}
void Control::setSmallChange(int) { lacks("SmallChange"); }
void Control::setLargeChange(int) { lacks("LargeChange"); }

QString Control::text() const
{
    lacks("Text");
    return QString();
}
void Control::setText(const QString&) { lacks("Text"); }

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

int Control::tabCount() const
{
    lacks("Tabs");
    return 0;
}
QString Control::tabCaption(int) const
{
    lacks("Tabs");
    return QString();
}
void Control::setTabCaption(int, const QString&) { lacks("Tabs"); }
int Control::selectedTab() const
{
    lacks("SelectedItem");
    return 0;
}
void Control::setSelectedTab(int) { lacks("SelectedItem"); }

int Control::panelCount() const
{
    lacks("Panels");
    return 0;
}
QString Control::panelText(int) const
{
    lacks("Panels");
    return QString();
}
void Control::setPanelText(int, const QString&) { lacks("Panels"); }
bool Control::panelVisible(int) const
{
    lacks("Panels");
    return false;
}
void Control::setPanelVisible(int, bool) { lacks("Panels"); }
void Control::setPanelPicture(int, const QPixmap&) { lacks("Panels"); }
QPixmap Control::panelPicture(int) const
{
    lacks("Panels");
    return QPixmap();
}
void Control::setPanelWidth(int, double) { lacks("Panels"); }

bool Control::imageListHas(const QString&) const
{
    lacks("ListImages");
    return false;
}
bool Control::imageListAdd(const QString&, const QString&)
{
    lacks("ListImages");
    return false;
}
int Control::imageListCount() const
{
    lacks("ListImages");
    return 0;
}
void Control::imageListClear() { lacks("ListImages"); }
QPixmap Control::imageListPicture(const QString&) const
{
    lacks("ListImages");
    return QPixmap();
}
void Control::listViewAdd(const QString&, const QString&) { lacks("ListItems"); }
void Control::listViewClear() { lacks("ListItems"); }
int Control::listViewCount() const
{
    lacks("ListItems");
    return 0;
}
QString Control::listViewText(int) const
{
    lacks("ListItems");
    return QString();
}
QString Control::selectedItemText() const
{
    lacks("SelectedItem");
    return QString();
}
void Control::selectListViewItem(int) { lacks("SelectedItem"); }

QString Control::path() const
{
    lacks("Path");
    return QString();
}
void Control::setPath(const QString&) { lacks("Path"); }
QString Control::pattern() const
{
    lacks("Pattern");
    return QString();
}
void Control::setPattern(const QString&) { lacks("Pattern"); }
QString Control::fileName() const
{
    lacks("FileName");
    return QString();
}

bool Control::checked() const
{
    lacks("Checked");
    return false;
}
void Control::setChecked(bool) { lacks("Checked"); }

QString Control::fileAnimazione() const
{
    lacks("FileAnimazione");
    return QString();
}
void Control::setFileAnimazione(const QString&) { lacks("FileAnimazione"); }
void Control::avviaAnimazione() { lacks("AvviaAnimazione"); }
bool Control::animazioneAvviata() const
{
    lacks("AvviaAnimazione");
    return false;
}

QString Control::movie() const
{
    lacks("Movie");
    return QString();
}
void Control::setMovie(const QString&) { lacks("Movie"); }
void Control::play() { lacks("Play"); }
void Control::stop() { lacks("Stop"); }
void Control::stopPlay() { lacks("StopPlay"); }
bool Control::playing() const
{
    lacks("Playing");
    return false;
}
bool Control::loop() const
{
    lacks("Loop");
    return false;
}
void Control::setLoop(bool) { lacks("Loop"); }

} // namespace zv
