#pragma once
// List views and the image lists that give them their icons.
#include "platform/forms/ListControls.h"

#include <utility>
#include <vector>

namespace zv {

class ImageListControl;

// A list view: items with a text and the icon of a key of its image list
// (the design's .icons("ImageList1")); Click and DblClick on an item.
class ListViewControl : public RowListControl {
    Q_OBJECT
public:
    ListViewControl(Form& form, const ControlSpec& designRow, QObject* owner) : RowListControl(form, designRow, owner) {}
    void listViewAdd(const QString& text, const QString& iconKey);
    void listViewClear();
    int listViewCount() const;
    QString listViewText(int i) const; // from 0
    QString selectedItemText() const;  // "" when none
    void selectListViewItem(int i);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;

private:
    // The image list the design names for the icons; nullptr for none.
    ImageListControl* imageList() const;
    // The image list's picture of `key` came from a worker: the items of
    // that key show it.
    void pictureArrived(const QString& key);
};

// An image list: pictures keyed by a string, at the design's side in
// pixels; no widget.
class ImageListControl : public Control {
    Q_OBJECT
public:
    ImageListControl(Form& form, const ControlSpec& designRow, QObject* owner)
        : Control(form, designRow, owner), imageSide_(designRow.imageSize)
    {
    }
    bool imageListHas(const QString& key) const;
    bool imageListAdd(const QString& key, const QString& path);
    int imageListCount() const { return int(images_.size()); }
    void imageListClear()
    {
        images_.clear();
        ++clears_;
    }
    // The picture of `key`; a null picture when there is none.
    QPixmap imageListPicture(const QString& key) const;

signals:
    // A picture of a large file, decoded on a worker, is in the list now.
    void pictureArrived(const QString& key);

protected:
    QWidget* createWidget(QWidget*) override { return nullptr; }
    void copyKindDesign(const Control& model) override;

private:
    int imageSide_;
    std::vector<std::pair<QString, QPixmap>> images_; // null while a worker decodes it
    quint64 clears_ = 0;
};

} // namespace zv
