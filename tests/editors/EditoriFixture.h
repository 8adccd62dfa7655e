#pragma once
// A temporary home and program folder with the settings tree and the shipped
// Italian texts, the screen of a 1024 x 768 display, a stand-in main menu,
// and the four editors with empty tables.
#include "editors/Editori.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Units.h"
#include "services/Cartelle.h"
#include "services/Lingua.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace zv::test {

class FormMenuFinto : public FormOf<FormMenuFinto> {
public:
    FormMenuFinto() : FormOf(QStringLiteral("FormMenu")) {}
    Design design() const override { return Design{label("Label1").at(0, 0, 100, 100)}.client(2000, 2000); }
};

// A valid one-pixel GIF picture.
inline QByteArray gifValida()
{
    static const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                          0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                          0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                          0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A message box as "style | caption | text", to compare in one line.
inline QString riquadro(int style, const QString& prompt, const QString& title = QStringLiteral("Zirvano"))
{
    return QStringLiteral("%1 | %2 | %3").arg(style).arg(title, prompt);
}
inline QString riquadro(const MessageBoxRequest& r) { return riquadro(r.style, r.prompt, r.title); }

class EditoriTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setScreenSizeOverride(QSize(1024, 768));
        if (!Forms::has(QStringLiteral("FormMenu")))
            Forms::registerFactory(QStringLiteral("FormMenu"), []() -> Form& { return FormMenuFinto::get(); });
        QFile::copy(assetsFolder() + QStringLiteral("/Italiano.lng"), env.program() + QStringLiteral("Italiano.lng"));
        LinguaCorrente() = QStringLiteral("Italiano");
        for (const QString& c : CartelleImpostazioni())
            QDir().mkpath(c);
        for (EditorMemory* e : editori())
            e->reimpostaCampi();
        cartellaIniziale_ = QDir::currentPath();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QDir::setCurrent(cartellaIniziale_);
        LinguaCorrente().clear();
        setScreenSizeOverride(QSize());
    }

    static std::vector<EditorMemory*> editori() { return {&FormPS::get(), &FormSS::get(), &Formgg::get(), &Formpg::get()}; }

    // A file of the given bytes under the temporary folder; returns its path.
    QString file(const QString& relativo, const QByteArray& bytes = QByteArray("dati"))
    {
        const QString path = env.root() + u'/' + relativo;
        EXPECT_TRUE(TempEnvironment::write(path, bytes));
        return path;
    }

    static QString navigatore(EditorMemory& e)
    {
        ScrollControl& n = e.control<ScrollControl>(QStringLiteral("HScroll1"));
        return QStringLiteral("%1..%2 @%3").arg(n.min()).arg(n.max()).arg(n.value());
    }

    TempEnvironment env;
    QString cartellaIniziale_;
};

} // namespace zv::test
