#include "platform/system/Documents.h"

#include <QDesktopServices>
#include <QUrl>

namespace zv {

namespace {

DocumentHandler*& handler()
{
    static DocumentHandler* h = nullptr;
    return h;
}

} // namespace

void openDocument(const QString& path)
{
    if (handler()) {
        handler()->open(path);
        return;
    }
    if (path.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

RecordingDocuments::RecordingDocuments() : previous_(handler()) { handler() = this; }

RecordingDocuments::~RecordingDocuments() { handler() = previous_; }

} // namespace zv
