#include "platform/system/Documents.h"

#include <QDesktopServices>
#include <QUrl>

namespace zv {

void openDocument(const QString& path)
{
    if (DocumentHandler* double_ = ScopedOverride<DocumentHandler>::current()) {
        double_->open(path);
        return;
    }
    if (path.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zv
