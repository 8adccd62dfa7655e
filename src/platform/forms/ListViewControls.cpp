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
    l->setMovement(QListView::Static);
    l->setWordWrap(true);
    return l;
}

void ListViewControl::wireSignals()
{
    connect(rows(), &QListWidget::itemDoubleClicked, this, [this] { fireFromWidget(Event::DblClick); });
    connect(rows(), &QListWidget::itemClicked, this, [this] { fireFromWidget(Event::Click); });
}

void ListViewControl::listViewAdd(const QString& text, const QString& iconKey)
{
    if (!live())
        return;
    QListWidget* l = rows();
    auto* item = new QListWidgetItem(text);
    if (Control* images = spec_.imageListName.isEmpty() ? nullptr : form_.find(spec_.imageListName)) {
        const QPixmap p = images->imageListPicture(iconKey);
        if (!p.isNull()) {
            item->setIcon(QIcon(p));
            if (l->iconSize().width() < p.width())
                l->setIconSize(p.size());
        }
    }
    Quiet q(suppress_);
    l->addItem(item);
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
    rows()->setCurrentRow(i);
}

// ---- image lists ------------------------------------------------------------

void ImageListControl::copyKindDesign(const Control& model) { imageSide_ = static_cast<const ImageListControl&>(model).imageSide_; }

bool ImageListControl::imageListHas(const QString& key) const { return !imageListPicture(key).isNull(); }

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
    QPixmap p = readPicture(resolvePicturePath(path));
    if (p.isNull())
        return false;
    if (imageSide_ > 0)
        p = p.scaled(imageSide_, imageSide_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.emplace_back(key, p);
    return true;
}

} // namespace zv
