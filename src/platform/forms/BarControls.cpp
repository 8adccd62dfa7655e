/*
 * Maps the 1-based numbers of tab strips and status bars onto their widgets: tab k is QTabBar
 * index k-1, and panel k is panels[k-1] of the StatusBarWidget. When the control is not live() or
 * the number is out of range, reads give 0, an empty string, false or a null pixmap, and writes do
 * nothing. A tab picked by the user raises Click through fireFromWidget, while setSelectedTab
 * raises it itself. Every panel write goes through changePanel, which repaints the bar and reports
 * a name change to the accessibility layer.
 */
#include "platform/forms/BarControls.h"

#include "platform/forms/Accessibility.h"
#include "platform/forms/Form.h"
#include "platform/forms/Units.h"
#include "platform/forms/Widgets.h"

#include <QTabBar>

namespace zv {

// ---- tab strips -------------------------------------------------------------

QWidget* TabStripControl::createWidget(QWidget* parent)
{
    auto* t = new QTabBar(parent);
    for (const QString& c : spec_.items)
        t->addTab(c);
    return t;
}

void TabStripControl::wireSignals()
{
    // Every change of the current index, whatever its cause, reaches fireFromWidget as Click.
    connect(widgetAs<QTabBar>(), &QTabBar::currentChanged, this, [this] { fireFromWidget(Event::Click); });
}

int TabStripControl::tabCount() const { return live() ? widgetAs<QTabBar>()->count() : 0; }

QString TabStripControl::tabCaption(int tab) const
{
    // For example, tab 1 reads tabText(0), while tab 0 or tab count+1 reads an empty string.
    return live() && tab >= 1 && tab <= tabCount() ? widgetAs<QTabBar>()->tabText(tab - 1) : QString();
}

void TabStripControl::setTabCaption(int tab, const QString& c)
{
    if (live() && tab >= 1 && tab <= tabCount())
        widgetAs<QTabBar>()->setTabText(tab - 1, c);
}

// QTabBar gives -1 for currentIndex when it has no tabs, so an empty strip reads 0, the same as a
// dead one.
int TabStripControl::selectedTab() const { return live() ? widgetAs<QTabBar>()->currentIndex() + 1 : 0; }

void TabStripControl::setSelectedTab(int tab)
{
    // Setting the tab already selected returns here, so no Click is raised for a change that did
    // not happen.
    if (!live() || tab < 1 || tab > tabCount() || tab == selectedTab())
        return;
    {
        // The index is changed under Quiet on suppress_, and the single Click is then fired here,
        // after the block ends.
        Quiet q(suppress_);
        widgetAs<QTabBar>()->setCurrentIndex(tab - 1);
    }
    fire(Event::Click);
}

// ---- status bars ------------------------------------------------------------

QWidget* StatusBarControl::createWidget(QWidget* parent)
{
    auto* s = new StatusBarWidget(parent);
    // A spec with no items still gets one empty panel; with three items the bar gets three panels
    // holding those texts in order.
    const int n = spec_.items.isEmpty() ? 1 : int(spec_.items.size());
    s->panels.resize(n);
    for (int i = 0; i < spec_.items.size(); ++i)
        s->panels[i].text = spec_.items[i];
    return s;
}

StatusPanel* StatusBarControl::panelAt(int panel) const
{
    if (!live())
        return nullptr;
    auto* s = widgetAs<StatusBarWidget>();
    // Panel 0, a negative number or one past the last panel gives nullptr, which every caller
    // treats as no panel.
    return panel >= 1 && panel <= int(s->panels.size()) ? &s->panels[panel - 1] : nullptr;
}

template <class Change> void StatusBarControl::changePanel(int panel, Change change)
{
    if (StatusPanel* p = panelAt(panel)) {
        // The change is applied first, then the bar is repainted and accessibilityNameChanged is
        // called; a missing panel skips all three.
        change(*p);
        widget_->update();
        accessibilityNameChanged(*this);
    }
}

int StatusBarControl::panelCount() const { return live() ? int(widgetAs<StatusBarWidget>()->panels.size()) : 0; }

QString StatusBarControl::panelText(int panel) const
{
    const StatusPanel* p = panelAt(panel);
    return p ? p->text : QString();
}

void StatusBarControl::setPanelText(int panel, const QString& t)
{
    changePanel(panel, [&](StatusPanel& p) { p.text = t; });
}

bool StatusBarControl::panelVisible(int panel) const
{
    const StatusPanel* p = panelAt(panel);
    return p && p->visible;
}

void StatusBarControl::setPanelVisible(int panel, bool v)
{
    changePanel(panel, [&](StatusPanel& p) { p.visible = v; });
}

void StatusBarControl::setPanelPicture(int panel, const QPixmap& pic)
{
    changePanel(panel, [&](StatusPanel& p) { p.picture = pic; });
}

QPixmap StatusBarControl::panelPicture(int panel) const
{
    const StatusPanel* p = panelAt(panel);
    return p ? p->picture : QPixmap();
}

void StatusBarControl::setPanelWidth(int panel, double twips)
{
    // The width is stored in pixels, converted from twips by toPixels when it is set.
    changePanel(panel, [&](StatusPanel& p) { p.width = toPixels(twips); });
}

} // namespace zv
