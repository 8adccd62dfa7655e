// Input box and the colour, font and file dialogs through their doubles.
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

TEST(InputBoxTest, AnswersTextOrEmptyOnCancelAndDefaultsTheTitle)
{
    ScriptedInputBoxes boxes;
    boxes.answer("Mario");
    boxes.cancel();
    EXPECT_EQ(InputBox("Nome?", "", "Giocatore"), "Mario");
    EXPECT_EQ(InputBox("Nome?", "Giocatori"), "");
    EXPECT_EQ(InputBox("Ancora?"), ""); // nothing scripted: cancelled
    ASSERT_EQ(boxes.requests().size(), 3u);
    EXPECT_EQ(boxes.requests()[0].title, productCaption());
    EXPECT_EQ(boxes.requests()[0].defaultText, "Giocatore");
    EXPECT_EQ(boxes.requests()[1].title, "Giocatori");
}

TEST(ScriptedDialogs, NestInstallations)
{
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
    EXPECT_EQ(f->pointSizeTenths, 105);
    EXPECT_FALSE(chooseFont(nullptr).has_value());
}

class FileDialogTest : public ::testing::Test {
protected:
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
    files.answer(dir.filePath("nessuno.swf"));
    files.answer("cane"); // typed in the dialog's folder without extension
    EXPECT_EQ(chooseFile(nullptr, request(false)), p);
    EXPECT_EQ(boxes.requests().size(), 1u); // "file not found", then the dialog again
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacing)
{
    const QString p = make("set.swf");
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
    files.answer(dir.filePath("nuovo"));
    EXPECT_EQ(chooseFile(nullptr, request(true)), QFileInfo(dir.filePath("nuovo.swf")).absoluteFilePath());
    EXPECT_TRUE(boxes.requests().empty());
    files.answer(dir.filePath("nuovo.txt")); // an extension of its own is kept
    EXPECT_EQ(chooseFile(nullptr, request(true)), QFileInfo(dir.filePath("nuovo.txt")).absoluteFilePath());
}

TEST_F(FileDialogTest, CancelGivesEmpty)
{
    files.cancel();
    EXPECT_EQ(chooseFile(nullptr, request(true)), "");
    EXPECT_EQ(chooseFile(nullptr, request(false)), ""); // nothing scripted
}
