#include "platform/system/Documents.h"

#include "platform/system/Paths.h"

#include <QDesktopServices>
#include <QUrl>

namespace zv {

void openDocument(const QString& path)
{
    if (DocumentHandler* standIn = ScopedOverride<DocumentHandler>::current()) {
        standIn->open(path);
        return;
    }
    // Only a regular file is handed over: a FIFO or a device would hold the
    // viewer, and is as good as missing.
    if (!paths::isRegularFile(path))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zv
