// Qt's own texts follow the program's language: the buttons of a message
// box and the file dialog's title, after each change of language from the
// menu, both ways.
#include "platform/dialogs/MessageBox.h"
#include "services/CommDlgs.h"
#include "services/TraduzioniQt.h"

#include "MenuWindowsFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace zv {
namespace {

using test::MenuWindows;

// Runs `dentro` on the modal dialog that `apri` shows, then closes it.
template <class Dialogo> void conDialogo(const std::function<void()>& apri, const std::function<void(Dialogo&)>& dentro)
{
    // `guarda` polls every 5 ms until the active modal widget has the wanted type. It then runs
    // `dentro` and rejects the dialog. `guarda` captures itself and `visto` by reference, and both
    // live until `apri` returns.
    bool visto = false;
    std::function<void()> guarda;
    guarda = [&] {
        auto* d = qobject_cast<Dialogo*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(5, guarda);
            return;
        }
        visto = true;
        dentro(*d);
        d->reject();
    };
    // The first check is scheduled before `apri` because `apri` runs the dialog's modal loop and
    // returns only after the dialog closes. The timer fires inside that loop.
    QTimer::singleShot(0, guarda);
    apri();
    EXPECT_TRUE(visto);
}

class QtLanguage : public MenuWindows {
protected:
    void SetUp() override
    {
        MenuWindows::SetUp();
        // The fixture's minimal Italiano.lng is replaced by the full asset files, and English is
        // added. Each file is removed first because QFile::copy does not overwrite an existing
        // file.
        for (const char* lingua : {"Italiano.lng", "English.lng"}) {
            QFile::remove(env_->program() + QString::fromLatin1(lingua));
            QFile::copy(paths::join(test::assetsFolder(), QString::fromLatin1(lingua)),
                        env_->program() + QString::fromLatin1(lingua));
        }
    }
    void TearDown() override
    {
        MenuWindows::TearDown();
        // This runs after the base TearDown has cleared the current language.
        ApplicaTraduzioniQt(); // no language: Qt's own English
    }

    static void scegli(FormMenu& m, const QString& lingua)
    {
        // Clicks every mnuLanguage item whose caption is the language name. A failing ASSERT ends
        // only this helper.
        for (Control* item : m.members(QStringLiteral("mnuLanguage")))
            if (item->caption() == lingua)
                test::click(*item);
        ASSERT_EQ(LinguaCorrente(), lingua);
    }

    static void controlla(const QString& si, const QString& no, const QString& titoloApri, const std::string& dove)
    {
        conDialogo<QMessageBox>([] { MsgBox(QStringLiteral("?"), vbYesNo + vbQuestion); },
                                [&](QMessageBox& box) {
                                    // '&' is removed so that mnemonic markers do not affect the
                                    // comparison.
                                    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), si) << dove;
                                    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), no) << dove;
                                });
        // The file dialog's title is the only thing checked, so every other argument is left
        // empty.
        conDialogo<QFileDialog>([] { ScegliFile(nullptr, 1, QString(), QString(), {}, QString(), QString()); },
                                [&](QFileDialog& d) { EXPECT_EQ(d.windowTitle(), titoloApri) << dove; });
    }
};

TEST_F(QtLanguage, MessageBoxButtonsAndFileDialogTitleSpeakTheProgramsLanguage)
{
    FormMenu& m = showMenu();
    EXPECT_EQ(LinguaCorrente(), "Italiano");
    controlla(QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Apri"), "Italiano at the menu's load");
    scegli(m, QStringLiteral("English"));
    controlla(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Open"), "English from the menu");
    scegli(m, QStringLiteral("Italiano"));
    controlla(QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Apri"), "back to Italiano");
}

TEST(QtLanguageCodes, LanguageFilesByNameOrCode)
{
    // Known language names map to two-letter codes, and a two-letter code passes through
    // unchanged. An unknown or empty name gives an empty code.
    EXPECT_EQ(CodiceLinguaQt(QStringLiteral("Italiano")), "it");
    EXPECT_EQ(CodiceLinguaQt(QStringLiteral("English")), "en");
    EXPECT_EQ(CodiceLinguaQt(QStringLiteral("Deutsch")), "de");
    EXPECT_EQ(CodiceLinguaQt(QStringLiteral("fr")), "fr");
    EXPECT_EQ(CodiceLinguaQt(QStringLiteral("Klingon")), "");
    EXPECT_EQ(CodiceLinguaQt(QString()), "");
}

} // namespace
} // namespace zv
