#pragma once
// Lists of rows: list boxes, file lists and folder lists (and, in
// ListViewControls.h, list views), all on a QListWidget.
#include "platform/forms/Control.h"

class QListWidget;

namespace zv {

class FolderList;
class ListBox;

// What every list of rows answers: the entries, the chosen one, Click when
// code chooses another.
class RowListControl : public Control, public HasList {
    Q_OBJECT
public:
    // The chosen entry ("" when none).
    virtual QString text() const;
    int listIndex() const override;
    void setListIndex(int i) override;
    int listCount() const override;
    QString list(int i) const override;
    void addItem(const QString& item, int at = -1) override;
    void removeItem(int i) override;
    void clear() override;

protected:
    RowListControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}
    QListWidget* rows() const;
    void applyColours() override { applyTextPalette(); }
    // Rows above the entries (a folder list's path).
    virtual int firstEntryRow() const { return 0; }
    // The chosen row; selects row `row` (-1: none) for code.
    virtual int chosenRow() const;
    virtual void chooseRow(int row);
    virtual QString entryText(int row) const;
};

// A list box: entries given by the design and by code; Click when the
// selected entry changes (ListBox.h), DblClick.
class ListBoxControl : public RowListControl {
    Q_OBJECT
public:
    ListBoxControl(Form& form, const ControlSpec& designRow, QObject* owner) : RowListControl(form, designRow, owner) {}
    QString text() const override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    int chosenRow() const override;
    void chooseRow(int row) override;
};

// A file list: the files of Path that match Pattern ("*.gif;*.png"),
// without regard to case; FileName is the chosen one.
class FileListControl : public ListBoxControl {
    Q_OBJECT
public:
    FileListControl(Form& form, const ControlSpec& designRow, QObject* owner);
    QString path() const { return path_; }
    void setPath(const QString& p);
    QString pattern() const { return pattern_; }
    void setPattern(const QString& p);
    QString fileName() const { return text(); }
    void refresh() override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void copyKindDesign(const Control& model) override;

private:
    void fill(ListBox& l);
    QString path_, pattern_;
};

// A folder list (FolderList.h): Path is the open folder; Change when it
// changes, by code or by activating a row.
class DirListControl : public RowListControl {
    Q_OBJECT
public:
    DirListControl(Form& form, const ControlSpec& designRow, QObject* owner) : RowListControl(form, designRow, owner) {}
    QString path() const { return path_; }
    void setPath(const QString& p);
    void refresh() override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    int firstEntryRow() const override;
    QString entryText(int row) const override;

private:
    QString path_;
};

// Whether a file name matches one of the patterns ("*.gif;*.png"), without
// regard to case; no pattern matches all.
bool matchesFilePattern(const QString& name, const QString& patterns);

} // namespace zv
