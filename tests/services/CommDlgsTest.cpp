// ScegliColore, ScegliFont, ScegliFile and TitoloFile.
#include "services/CommDlgs.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Form.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// One label in Sans 12 bold italic with fore colour 0 gives the dialogs a known starting state.
class FormConfiguraProva : public Form {
public:
    FormConfiguraProva() : Form("FormConfiguraProva") {}
    Design design() const override
    {
        return Design{label("LabelFontSelezionato1").caption("Prima parola").font("Sans", 12, Bold | Italic).foreColor(0)};
    }
};

class CommDlgsTest : public ::testing::Test {
protected:
    void TearDown() override { form.unload(); }
    Control& target() { return form.ctl("LabelFontSelezionato1"); }
    FormConfiguraProva form;
};

} // namespace

TEST_F(CommDlgsTest, ColourChoiceGoesToTheForeColour)
{
    // The scripted dialog hands out the queued colour or a cancel. ScegliColore returns true and
    // sets ForeColor on a choice; on cancel it returns false and leaves the colour as it was.
    ScriptedColorDialogs colours;
    colours.answer(QColor(255, 128, 0));
    EXPECT_TRUE(ScegliColore(&form, target()));
    // QColor(255, 128, 0) is stored with red in the low byte and blue in the high byte: 0xFF, then
    // 0x80, then 0x00, giving 0x0080FF.
    EXPECT_EQ(target().foreColor(), 0x0080FFu);
    colours.cancel();
    EXPECT_FALSE(ScegliColore(&form, target()));
    EXPECT_EQ(target().foreColor(), 0x0080FFu);
}

TEST_F(CommDlgsTest, FontSizeRoundsHalvesToEvenAndWeightDecidesBold)
{
    struct Case {
        int tenths;
        int weight;
        bool italic;
        bool underline;
        double size;
        bool bold;
    };
    // Sizes come in tenths of a point, rounded half to even: 105 gives 10.5 and then 10, 115 gives
    // 11.5 and then 12, 126 gives 12.6 and then 13. Bold needs a weight of at least 700, so 699
    // and 600 are not bold while 700 and 800 are.
    const std::vector<Case> cases = {
        {105, 400, false, false, 10, false}, {115, 700, true, false, 12, true}, {120, 600, false, true, 12, false},
        {126, 800, false, false, 13, true},  {80, 699, true, true, 8, false},
    };
    for (const Case& c : cases) {
        // A new scripted dialog for each case, so each call sees only that case's answer.
        ScriptedFontDialogs fonts;
        fonts.answer(FontChoice{"Comic Sans MS", c.tenths, c.weight, c.italic, c.underline, true});
        EXPECT_TRUE(ScegliFont(&form, target()));
        EXPECT_EQ(target().fontSize(), c.size) << c.tenths;
        EXPECT_EQ(target().fontBold(), c.bold) << c.weight;
        EXPECT_EQ(target().fontItalic(), c.italic);
        EXPECT_EQ(target().fontUnderline(), c.underline);
        EXPECT_EQ(target().fontName(), "Comic Sans MS");
    }
}

TEST_F(CommDlgsTest, CancelledFontDialogChangesNothing)
{
    // On cancel ScegliFont returns false and the design font stays as it was.
    ScriptedFontDialogs fonts;
    fonts.cancel();
    EXPECT_FALSE(ScegliFont(&form, target()));
    EXPECT_EQ(target().fontName(), "Sans");
    EXPECT_EQ(target().fontSize(), 12);
    EXPECT_TRUE(target().fontBold());
    EXPECT_TRUE(target().fontItalic());
}

TEST_F(CommDlgsTest, FileChoiceSetsTitoloFileAndCancelClearsIt)
{
    // The chosen file is created so the path handed back exists on disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("gatto.swf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    files.answer(path);
    const std::vector<FileFilter> filter = {{"Filmati Flash", "*.swf"}, {"Tutti i files", "*.*"}};
    // Mode 1 opens the open dialog and returns the absolute path, while TitoloFile keeps only the
    // file name. The request records that it was not a save, the two filters and the default
    // extension.
    EXPECT_EQ(ScegliFile(&form, 1, "Open", "*.swf", filter, "", "swf"), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(TitoloFile(), "gatto.swf");
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_FALSE(files.requests()[0].save);
    EXPECT_EQ(files.requests()[0].filters.size(), 2u);
    EXPECT_EQ(files.requests()[0].defaultExt, "swf");
    // On cancel the result is an empty string and TitoloFile is emptied too.
    files.cancel();
    EXPECT_EQ(ScegliFile(&form, 2, "Salva", "", filter, dir.path(), "kss"), "");
    EXPECT_EQ(TitoloFile(), "");
    EXPECT_TRUE(files.requests()[1].save);
    // Any mode but 1 is the save dialog.
    files.answer(dir.filePath("nuovo"));
    EXPECT_EQ(ScegliFile(&form, 0, "Salva", "", filter, dir.path(), "kss"),
              QFileInfo(dir.filePath("nuovo.kss")).absoluteFilePath());
    EXPECT_EQ(TitoloFile(), "nuovo.kss");
    EXPECT_TRUE(files.requests()[2].save);
}
