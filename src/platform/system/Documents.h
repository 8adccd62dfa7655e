#pragma once
// Opens a document with the program the desktop associates with it. The
// request is not checked: a missing file or a missing program is ignored.
// Tests install a RecordingDocuments to see the requests instead.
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
class RecordingDocuments : public DocumentHandler {
public:
    RecordingDocuments();
    ~RecordingDocuments() override;
    RecordingDocuments(const RecordingDocuments&) = delete;
    RecordingDocuments& operator=(const RecordingDocuments&) = delete;

    void open(const QString& path) override { opened_.append(path); }
    const QStringList& opened() const { return opened_; }

private:
    DocumentHandler* previous_;
    QStringList opened_;
};

} // namespace zv
