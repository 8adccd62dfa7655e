#pragma once
// Tab strips and status bars.
#include "platform/forms/Control.h"

namespace zv {

struct StatusPanel;

// A tab strip: tabs numbered from 1, Click when the selected one changes.
class TabStripControl : public Control {
    Q_OBJECT
public:
    TabStripControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}
    int tabCount() const;
    QString tabCaption(int tab) const;
    void setTabCaption(int tab, const QString& c);
    int selectedTab() const;
    void setSelectedTab(int tab);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
};

// A status bar: panels numbered from 1, each with a text and a picture.
class StatusBarControl : public Control {
    Q_OBJECT
public:
    StatusBarControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}
    int panelCount() const;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& t);
    bool panelVisible(int panel) const;
    void setPanelVisible(int panel, bool v);
    void setPanelPicture(int panel, const QPixmap& p);
    QPixmap panelPicture(int panel) const;
    void setPanelWidth(int panel, double twips);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void applyColours() override { applyBackFill(!transparent_); }

private:
    // Panel `panel` of the loaded bar; nullptr when there is none.
    StatusPanel* panelAt(int panel) const;
    // Changes panel `panel`, when there is one, and repaints.
    template <class Change> void changePanel(int panel, Change change);
};

} // namespace zv
