// Input box and the colour, font and file dialogs through their doubles.
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageBox.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace zv;

TEST(InputBoxTest, AnswersTextOrEmptyOnCancelAndDefaultsTheTitle)
{
    // Answers are used in order: the first call gets "Mario", the second is cancelled, and the
    // third finds nothing queued and counts as cancelled.
    ScriptedInputBoxes boxes;
    boxes.answer("Mario");
    boxes.cancel();
    EXPECT_EQ(InputBox("Nome?", "", "Giocatore"), "Mario");
    EXPECT_EQ(InputBox("Nome?", "Giocatori"), "");
    EXPECT_EQ(InputBox("Ancora?"), ""); // nothing scripted: cancelled
    ASSERT_EQ(boxes.requests().size(), 3u);
    // An empty title is replaced by productCaption(), while a given title is kept.
    EXPECT_EQ(boxes.requests()[0].title, productCaption());
    EXPECT_EQ(boxes.requests()[0].defaultText, "Giocatore");
    EXPECT_EQ(boxes.requests()[1].title, "Giocatori");
}

TEST(ScriptedDialogs, NestInstallations)
{
    // While the inner object lives, its answers take over. After it ends, the outer one answers
    // red and then has nothing left. The outer object records only the two calls it answered
    // itself.
    ScriptedColorDialogs outer;
    outer.answer(Qt::red);
    {
        ScriptedColorDialogs inner;
        inner.answer(Qt::blue);
        EXPECT_EQ(chooseColor(nullptr), QColor(Qt::blue));
    }
    EXPECT_EQ(chooseColor(nullptr), QColor(Qt::red));
    EXPECT_FALSE(chooseColor(nullptr).has_value());
    EXPECT_EQ(outer.requests().size(), 2u);
}

TEST(FontDialog, GivesTheChoiceOrNothing)
{
    ScriptedFontDialogs fonts;
    fonts.answer(FontChoice{"Arial", 105, 700, true, false, false});
    fonts.cancel();
    const auto f = chooseFont(nullptr);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->face, "Arial");
    // The size is stored in tenths of a point, so 105 means 10.5 points.
    EXPECT_EQ(f->pointSizeTenths, 105);
    EXPECT_FALSE(chooseFont(nullptr).has_value());
}

class FileDialogTest : public ::testing::Test {
protected:
    // Creates an empty file and returns its absolute path, which is the form of path chooseFile
    // gives back.
    QString make(const QString& name)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return QFileInfo(f).absoluteFilePath();
    }
    FileRequest request(bool save)
    {
        FileRequest r;
        r.save = save;
        r.title = save ? "Salva" : "Open";
        r.initialName = "*.swf";
        r.initialDir = dir.path();
        r.filters = {{"Filmati", "*.swf"}, {"Tutti i files", "*.*"}};
        r.defaultExt = "swf";
        return r;
    }
    QTemporaryDir dir;
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
};

TEST_F(FileDialogTest, OpenGivesTheFullPathOfAnExistingFile)
{
    const QString p = make("gatto.swf");
    files.answer(p);
    EXPECT_EQ(chooseFile(nullptr, request(false)), p);
    EXPECT_TRUE(boxes.requests().empty());
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].initialName, "*.swf");
    EXPECT_FALSE(files.requests()[0].save);
}

TEST_F(FileDialogTest, OpenAddsTheDefaultExtensionAndRefusesMissingFiles)
{
    const QString p = make("cane.swf");
    // The missing file is refused with a message, and the dialog opens again. "cane" is taken in
    // the dialog's folder, gets ".swf" added and matches the existing file.
    files.answer(dir.filePath("nessuno.swf"));
    files.answer("cane"); // typed in the dialog's folder without extension
    EXPECT_EQ(chooseFile(nullptr, request(false)), p);
    EXPECT_EQ(boxes.requests().size(), 1u); // "file not found", then the dialog again
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacing)
{
    const QString p = make("set.swf");
    // Both answers name an existing file. vbNo refuses the first one and vbYes accepts the second.
    // `style & 7` keeps only the button bits of the question.
    files.answer(p);
    files.answer(p);
    boxes.answer(vbNo);
    boxes.answer(vbYes);
    EXPECT_EQ(chooseFile(nullptr, request(true)), p);
    ASSERT_EQ(boxes.requests().size(), 2u);
    EXPECT_EQ(boxes.requests()[0].style & 7, vbYesNo);
}

TEST_F(FileDialogTest, SaveOfANewNameAddsTheExtensionWithoutAsking)
{
    // The file does not exist yet, so it is accepted without a question.
    files.answer(dir.filePath("nuovo"));
    EXPECT_EQ(chooseFile(nullptr, request(true)), QFileInfo(dir.filePath("nuovo.swf")).absoluteFilePath());
    EXPECT_TRUE(boxes.requests().empty());
    files.answer(dir.filePath("nuovo.txt")); // an extension of its own is kept
    EXPECT_EQ(chooseFile(nullptr, request(true)), QFileInfo(dir.filePath("nuovo.txt")).absoluteFilePath());
}

TEST_F(FileDialogTest, CancelGivesEmpty)
{
    files.cancel();
    // Both an explicit cancel and an empty queue give an empty path.
    EXPECT_EQ(chooseFile(nullptr, request(true)), "");
    EXPECT_EQ(chooseFile(nullptr, request(false)), ""); // nothing scripted
}

// The dialog's own messages speak the language of Qt's installed
// translation: Italian in the Italian program, never English words inside it.
TEST_F(FileDialogTest, OwnMessagesComeFromQtsTranslation)
{
    QTranslator italiano;
    // Qt's Italian translation is loaded from Qt's own translations folder, and the test stops if
    // it cannot be loaded.
    ASSERT_TRUE(italiano.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&italiano);
    const QString esistente = make("set.swf");
    struct Caso {
        bool save;
        QString answer;
        QString words; // a line of the Italian message
    };
    // The three cases are opening a missing file, saving into a missing folder and saving over an
    // existing file. Each message is answered vbNo and the next dialog is cancelled, so chooseFile
    // returns an empty path.
    const Caso casi[] = {
        {false, dir.filePath("nessuno.swf"), "File non trovato."},
        {true, dir.filePath("manca/nuovo.swf"), "Cartella non trovata."},
        {true, esistente, "Vuoi sostituirlo?"},
    };
    for (const Caso& c : casi) {
        ScriptedMessageBoxes domande;
        domande.answer(vbNo);
        files.answer(c.answer);
        files.cancel();
        EXPECT_EQ(chooseFile(nullptr, request(c.save)), "");
        ASSERT_EQ(domande.requests().size(), 1u) << c.words.toStdString();
        const QString testo = domande.requests()[0].prompt;
        // One whole line of the message must be the Italian text, and none of the English
        // fragments may appear anywhere in it, whatever their case.
        EXPECT_TRUE(testo.split(QLatin1Char('\n')).contains(c.words)) << testo.toStdString();
        for (const char* inglese : {"not found", "exists", "replace", "Please", "Check", "Path"})
            EXPECT_FALSE(testo.contains(QLatin1String(inglese), Qt::CaseInsensitive)) << testo.toStdString();
    }
    // Later tests start without the Italian translation.
    QCoreApplication::removeTranslator(&italiano);
}
