#pragma once
// Text boxes, combo boxes and drive lists (a combo of the drives).
#include "platform/forms/Control.h"

namespace zv {

// A text box: Text, Change on every change of it.
class TextBoxControl : public Control, public HasText {
    Q_OBJECT
public:
    TextBoxControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}
    QString text() const override;
    void setText(const QString& t) override;
    // Empties the box without a Change.
    void clear();

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void applyColours() override { applyTextPalette(); }
    void applyBorder() override;
};

// A combo box: a list (Click when its entry changes) and, in style 0, an
// editable text (Change).
class ComboControl : public Control, public HasText, public HasList {
    Q_OBJECT
public:
    ComboControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}
    QString text() const override;
    void setText(const QString& t) override;
    int listIndex() const override;
    void setListIndex(int i) override;
    int listCount() const override;
    QString list(int i) const override;
    void addItem(const QString& item, int at = -1) override;
    void removeItem(int i) override;
    void clear() override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void applyColours() override { applyTextPalette(); }
    // Code chose entry `i` (-1: none): runs the handler.
    virtual void indexSet(int i);
};

// A drive list: Drive is the chosen drive; Change when it changes.
class DriveListControl : public ComboControl {
    Q_OBJECT
public:
    DriveListControl(Form& form, const ControlSpec& designRow, QObject* owner) : ComboControl(form, designRow, owner) {}
    QString path() const { return path_; }
    void setPath(const QString& p);
    QString drive() const { return path(); }
    void setDrive(const QString& d) { setPath(d); }

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void indexSet(int i) override;

private:
    QString path_;
};

} // namespace zv
