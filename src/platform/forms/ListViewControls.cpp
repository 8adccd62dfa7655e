/*
 * Icon-view lists and the keyed picture stores that feed them. Each list view item keeps its icon
 * key in Qt::UserRole. The image list is looked up by the design's name on every use, and its
 * pictures come either at once or later from a worker through pictureArrived, which patches every
 * item with that key. The image list keeps key and picture pairs in insertion order, and a clear
 * counter lets late pictures that were requested before a clear be dropped.
 */
#include "platform/forms/ListViewControls.h"

#include "platform/forms/Form.h"
#include "platform/forms/Pictures.h"

#include <QListWidget>

namespace zv {

// ---- list views -------------------------------------------------------------

QWidget* ListViewControl::createWidget(QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setViewMode(QListView::IconMode);
    l->setResizeMode(QListView::Adjust);
    // Items are laid out again on resize and cannot be dragged.
    l->setMovement(QListView::Static);
    l->setWordWrap(true);
    return l;
}

void ListViewControl::wireSignals()
{
    connect(rows(), &QListWidget::itemDoubleClicked, this, [this] { fireFromWidget(Event::DblClick); });
    connect(rows(), &QListWidget::itemClicked, this, [this] { fireFromWidget(Event::Click); });
}

ImageListControl* ListViewControl::imageList() const
{
    // No pointer is kept; a missing name, or a control that is not an image list, gives nullptr.
    return spec_.imageListName.isEmpty() ? nullptr : qobject_cast<ImageListControl*>(form_.find(spec_.imageListName));
}

void ListViewControl::listViewAdd(const QString& text, const QString& iconKey)
{
    if (!live())
        return;
    QListWidget* l = rows();
    auto* item = new QListWidgetItem(text);
    // The key is stored so that a picture arriving later can find this item.
    item->setData(Qt::UserRole, iconKey);
    if (auto* images = imageList()) {
        // UniqueConnection makes adding many items connect the signal only once.
        connect(images, &ImageListControl::pictureArrived, this, &ListViewControl::pictureArrived, Qt::UniqueConnection);
        const QPixmap p = images->imageListPicture(iconKey);
        // The picture is still null while a worker decodes it; the icon then comes through
        // pictureArrived.
        if (!p.isNull()) {
            item->setIcon(QIcon(p));
            // The icon size only grows. Example: icons at 32 and a 48-pixel picture give 48 by 48.
            if (l->iconSize().width() < p.width())
                l->setIconSize(p.size());
        }
    }
    Quiet q(suppress_);
    l->addItem(item);
}

void ListViewControl::pictureArrived(const QString& key)
{
    ImageListControl* images = imageList();
    if (!live() || !images)
        return;
    const QPixmap p = images->imageListPicture(key);
    QListWidget* l = rows();
    // Every item of that key is updated, not only the first.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toString() == key) {
            l->item(i)->setIcon(QIcon(p));
            if (l->iconSize().width() < p.width())
                l->setIconSize(p.size());
        }
}

void ListViewControl::listViewClear()
{
    if (!live())
        return;
    Quiet q(suppress_);
    rows()->clear();
}

int ListViewControl::listViewCount() const { return live() ? rows()->count() : 0; }

QString ListViewControl::listViewText(int i) const
{
    return live() && i >= 0 && i < rows()->count() ? rows()->item(i)->text() : QString();
}

QString ListViewControl::selectedItemText() const
{
    return live() && rows()->currentItem() ? rows()->currentItem()->text() : QString();
}

void ListViewControl::selectListViewItem(int i)
{
    if (!live() || i < -1 || i >= rows()->count())
        return;
    Quiet q(suppress_);
    // -1 clears the cursor; no Click is fired here.
    rows()->setCurrentRow(i);
}

// ---- image lists ------------------------------------------------------------

void ImageListControl::copyKindDesign(const Control& model)
{
    imageSide_ = static_cast<const ImageListControl&>(model).imageSide_;
}

bool ImageListControl::imageListHas(const QString& key) const
{
    for (const auto& entry : images_)
        if (entry.first == key)
            return true;
    return false;
}

QPixmap ImageListControl::imageListPicture(const QString& key) const
{
    for (const auto& [k, p] : images_)
        if (k == key)
            return p;
    return QPixmap();
}

bool ImageListControl::imageListAdd(const QString& key, const QString& path)
{
    if (!alive_ || imageListHas(key))
        return false;
    // The count is captured so that a clear between the request and the delivery makes the
    // callback drop the picture.
    const quint64 clears = clears_;
    const auto sized = [this](QPixmap p) {
        return imageSide_ > 0 ? p.scaled(imageSide_, imageSide_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : p;
    };
    std::optional<QPixmap> now = readPictureOrLater(resolvePicturePath(path), this, [this, key, clears, sized](QPixmap p) {
        if (clears != clears_)
            return; // the list was emptied since
        for (auto it = images_.begin(); it != images_.end(); ++it)
            if (it->first == key) {
                // A failed decode removes the entry, so imageListHas turns false and the key can
                // be added again.
                if (p.isNull())
                    images_.erase(it);
                else
                    it->second = sized(std::move(p));
                break;
            }
        emit pictureArrived(key);
    });
    // A picture read at once that is null counts as a failure and stores nothing.
    if (now && now->isNull())
        return false;
    // Without a picture now, a null placeholder holds the key's place until the callback fills it.
    images_.emplace_back(key, now ? sized(std::move(*now)) : QPixmap());
    return true;
}

} // namespace zv
