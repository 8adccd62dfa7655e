#pragma once
// Opens a document with the program the desktop associates with it. The
// request is not checked: a missing file or a missing program is ignored.
// Tests install a RecordingDocuments to see the requests instead.
#include "platform/system/ScopedOverride.h"

#include <QString>
#include <QStringList>

namespace zv {

void openDocument(const QString& path);

class DocumentHandler {
public:
    virtual ~DocumentHandler() = default;
    virtual void open(const QString& path) = 0;
};

// Installs itself for its lifetime and records every request.
class RecordingDocuments : public DocumentHandler, private ScopedOverride<DocumentHandler> {
public:
    RecordingDocuments() : ScopedOverride(this) {}

    void open(const QString& path) override { opened_.append(path); }
    const QStringList& opened() const { return opened_; }

private:
    QStringList opened_;
};

} // namespace zv
