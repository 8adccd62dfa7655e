// The common controls, pictures and media controls of the runtime.
#include "platform/forms/BarControls.h"
#include "platform/forms/FlashPlayer.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListViewControls.h"
#include "platform/forms/RangeControls.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextControls.h"
#include "platform/forms/TimerControl.h"
#include "platform/forms/Units.h"
#include "platform/media/AnimatedPicture.h"
#include "support/TestHooks.h"

#include "platform/forms/Pictures.h"
#include "platform/system/RegularFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// A 1 x 1 GIF of two frames: red, then blue.
QByteArray twoFrameGif()
{
    // The GIF is held as raw bytes so the animation test needs no picture file of its own.
    const unsigned char bytes[] = {
        'G', 'I', 'F',  '8',  '9', 'a', 1,   0,   1,   0,   0x80, 0, 0, 0xFF, 0,    0,    0,    0,    0xFF, 0x21, 0xFF, 0x0B,
        'N', 'E', 'T',  'S',  'C', 'A', 'P', 'E', '2', '.', '0',  3, 1, 0,    0,    0,    0x21, 0xF9, 4,    0,    10,   0,
        0,   0,   0x2C, 0,    0,   0,   0,   1,   0,   1,   0,    0, 2, 2,    0x44, 0x01, 0,    0x21, 0xF9, 4,    0,    10,
        0,   0,   0,    0x2C, 0,   0,   0,   0,   1,   0,   1,    0, 0, 2,    2,    0x4C, 0x01, 0,    0x3B,
    };
    // sizeof bytes is the array's length, so the QByteArray copies exactly the listed bytes, with
    // no terminator added.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A test form whose handlers only append a line to log, so each test checks which events fired,
// and in what order, by joining that list.
class FormControlli : public Form {
public:
    FormControlli() : Form("FormControlli")
    {
        onClick("TabStrip1", [this] {
            // The tab number is read inside the handler, so the log shows the selection as it
            // stands when Click fires, e.g. TabStrip1_Click(3).
            log << QStringLiteral("TabStrip1_Click(%1)").arg(control<TabStripControl>("TabStrip1").selectedTab());
        });
        onChange("Dir1", [this] { log << "Dir1_Change"; });
        onClick("File1", [this] { log << "File1_Click"; });
        // The handler reads the selected item's text at the moment of the double click; the list
        // view test compares it with the item's key.
        onDblClick("ListView1",
                   [this] { log << "ListView1_DblClick:" + control<ListViewControl>("ListView1").selectedItemText(); });
    }
    // Every control the tests reach by name is declared here; hidden() ones start invisible, and
    // the index 0 given to animation and flashMovie is the one the tests pass back to control().
    Design design() const override
    {
        return Design{
            tabStrip("TabStrip1").at(0, 0, 6000, 400).list({"Giocatori", "Colori e suoni", "Modalità di input"}),
            statusBar("StatusBar1").at(0, 6000, 8000, 400).list({"", "", ""}),
            imageList("ImageList1").images(100),
            listView("ListView1").at(0, 500, 6000, 3000).icons("ImageList1"),
            progressBar("barr1").at(0, 3600, 6000, 200).range(0, 10),
            driveList("Drive1").at(6100, 0, 1800, 300),
            dirList("Dir1").at(6100, 400, 1800, 1500),
            fileList("File1").at(6100, 2000, 1800, 1500).filePattern("*.gif").hidden(),
            shapeControl("ShapeRiquadro").at(100, 100, 1000, 1000).borderColor(255).borderWidth(4).hidden(),
            image("Image1").at(100, 4000, 1500, 1500).stretch(),
            animation("TMaxAni1", 0).at(2000, 4000, 1500, 1500),
            flashMovie("ShockwaveFlash1", 0).at(4000, 4000, 1500, 1500).backColor(0xFFFFC0),
            label("LabelSotto").at(0, 0, 500, 500),
            button("CommandSopra").at(0, 0, 500, 500),
        }
            .client(8000, 6500);
    }
    // Filled by the handlers and never cleared by the form; tests clear it where they need a fresh
    // count.
    QStringList log;
};

// Each test gets a shown FormControlli and its own temporary folder for the picture and list files
// it writes.
class ControlKindsTest : public ::testing::Test {
protected:
    void SetUp() override { form.show(); }
    // Each test builds a new fixture, so every test starts with a freshly shown form and ends with
    // it unloaded.
    void TearDown() override { form.unload(); }
    // Returns the full path written; EXPECT_TRUE rather than ASSERT_TRUE because gtest's fatal
    // assertions can only be used in functions returning void.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // A solid square of colour c, side pixels each way, saved as PNG; with the default 20 the
    // picture loads as 20 × 20, as PicturesLoadFromFiles checks.
    QString writePng(const QString& name, QColor c, int side = 20)
    {
        QImage img(side, side, QImage::Format_RGB32);
        img.fill(c);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    // A picture file over the size decoded on the window's thread: an
    // uncompressed BMP of `side` × `side` pixels.
    QString writeLargeBmp(const QString& name, QColor c, int side = 400)
    {
        QImage img(side, side, QImage::Format_RGB32);
        img.fill(c);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, "BMP"));
        // Checks that the written file really is over kQuickPictureBytes, since the worker tests
        // below rely on the file taking that path.
        EXPECT_GT(QFileInfo(path).size(), kQuickPictureBytes);
        return path;
    }
    // Handles the window thread's events until `done` holds (or 20 s pass).
    static bool waitUntil(const std::function<bool()>& done)
    {
        // 20000 ms, after which a stuck condition fails the test instead of blocking it.
        QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // done is asked once more after the loop, so a condition that came true just as the
        // deadline ran out still counts.
        return done();
    }
    // Every worker done and what it posted handled.
    static void settle()
    {
        QThreadPool::globalInstance()->waitForDone();
        // After waitForDone every worker has ended, so one processEvents delivers all they posted;
        // a stale result would show by the next check.
        QCoreApplication::processEvents();
    }
    // Declared before form, so the form is destroyed before the folder holding its files is
    // removed.
    QTemporaryDir dir;
    FormControlli form;
};

} // namespace

TEST_F(ControlKindsTest, TabStripCaptionsAndSelection)
{
    TabStripControl& t = form.control<TabStripControl>("TabStrip1");
    EXPECT_EQ(t.tabCount(), 3);
    EXPECT_EQ(t.tabCaption(2), "Colori e suoni");
    // Tabs are numbered from 1: tabCaption(2) is the second caption, and the first tab starts
    // selected.
    EXPECT_EQ(t.selectedTab(), 1);
    // Selecting the tab already selected fires no Click; selecting another from code fires Click
    // just as a user click does, so the log holds both 3 and 2.
    t.setSelectedTab(1);
    EXPECT_TRUE(form.log.isEmpty());
    t.setSelectedTab(3);
    test::click(t, 2);
    EXPECT_EQ(form.log.join(',').toStdString(), "TabStrip1_Click(3),TabStrip1_Click(2)");
    t.setTabCaption(1, "Players");
    EXPECT_EQ(t.tabCaption(1), "Players");
    // With three tabs, tab 4 does not exist and its caption reads as empty.
    EXPECT_EQ(t.tabCaption(4), "");
}

TEST_F(ControlKindsTest, StatusBarPanels)
{
    StatusBarControl& s = form.control<StatusBarControl>("StatusBar1");
    EXPECT_EQ(s.panelCount(), 3);
    s.setPanelText(2, "Mario: 3");
    // Panels are numbered from 1 as tabs are; hiding panel 3 leaves panel 1 visible.
    s.setPanelVisible(3, false);
    s.setPanelPicture(1, QPixmap(writePng("turno.png", Qt::green)));
    EXPECT_EQ(s.panelText(2), "Mario: 3");
    EXPECT_FALSE(s.panelVisible(3));
    EXPECT_TRUE(s.panelVisible(1));
    EXPECT_FALSE(s.panelPicture(1).isNull());
    s.setPanelText(9, "x"); // no such panel: ignored
    EXPECT_EQ(s.panelText(9), "");
}

TEST_F(ControlKindsTest, ListViewShowsImageListThumbnails)
{
    const QString a = writePng("a.png", Qt::red, 300), b = writePng("b.png", Qt::blue);
    ImageListControl& images = form.control<ImageListControl>("ImageList1");
    // imageListAdd takes a key and a file path; here the path is also the key, so a second add of
    // a is refused, and so is a missing file.
    EXPECT_TRUE(images.imageListAdd(a, a));
    EXPECT_FALSE(images.imageListAdd(a, a)); // the key is there already
    EXPECT_TRUE(images.imageListAdd(b, b));
    EXPECT_FALSE(images.imageListAdd("x", dir.filePath("nessuna.png")));
    EXPECT_EQ(images.imageListCount(), 2);
    ListViewControl& view = form.control<ListViewControl>("ListView1");
    view.listViewAdd(a, a);
    view.listViewAdd(b, b);
    EXPECT_EQ(view.listViewCount(), 2);
    // List view items are numbered from 0, unlike tabs and panels: item 1 is b, the second added.
    EXPECT_EQ(view.listViewText(1), b);
    test::doubleClick(view, 1);
    EXPECT_EQ(form.log.join(',').toStdString(), ("ListView1_DblClick:" + b).toStdString());
    view.listViewClear();
    EXPECT_EQ(view.listViewCount(), 0);
    // After clearing, no item is selected and the selected text reads as empty.
    EXPECT_EQ(view.selectedItemText(), "");
}

TEST_F(ControlKindsTest, FolderAndFileListsFollowPathAndPattern)
{
    QDir(dir.path()).mkdir("Sotto");
    writeFile("uno.GIF", "x");
    writeFile("due.gif", "x");
    writeFile("tre.png", "x");
    DirListControl& d = form.control<DirListControl>("Dir1");
    FileListControl& f = form.control<FileListControl>("File1");
    d.setPath(dir.path());
    // The first setPath to a new folder fires Change exactly once.
    EXPECT_EQ(form.log.join(',').toStdString(), "Dir1_Change");
    d.setPath(dir.path()); // the same folder: no change
    EXPECT_EQ(form.log.size(), 1);
    // Only the subfolder is listed; the three files written above do not appear in the folder
    // list.
    ASSERT_EQ(d.listCount(), 1);
    EXPECT_EQ(d.list(0), QDir::cleanPath(dir.filePath("Sotto")));
    f.setPath(d.path());
    ASSERT_EQ(f.listCount(), 2); // the pattern takes either case
    // Entries come sorted by name: "due.gif" before "uno.GIF".
    EXPECT_EQ(f.list(0), "due.gif");
    EXPECT_EQ(f.list(1), "uno.GIF");
    // Choosing an entry from code fires File1_Click, as the last log line shows.
    f.setListIndex(1);
    EXPECT_EQ(f.fileName(), "uno.GIF");
    EXPECT_EQ(form.log.last(), "File1_Click");
    // Patterns separated by a semicolon add up: the two GIFs plus tre.png make 3.
    f.setPattern("*.png;*.gif");
    EXPECT_EQ(f.listCount(), 3);
    d.setPath(dir.filePath("nessuna")); // missing folder: stays
    EXPECT_EQ(d.path(), QDir::cleanPath(dir.path()));
    // The drive list reports a non-empty drive with no setup.
    EXPECT_FALSE(form.control<DriveListControl>("Drive1").drive().isEmpty());
}

// The folder list shows where it is: every folder of the open folder's
// path from the root down, then its subfolders, one step further in each
// level; a row of the path opens that folder.
TEST_F(ControlKindsTest, FolderListShowsThePathAboveTheSubfolders)
{
    QDir(dir.path()).mkpath("Sotto/Uno");
    QDir(dir.path()).mkpath("Sotto/due");
    const QString aperta = QDir::cleanPath(dir.filePath("Sotto"));
    DirListControl& d = form.control<DirListControl>("Dir1");
    d.setPath(aperta);
    auto* lista = qobject_cast<QListWidget*>(d.widget());
    ASSERT_NE(lista, nullptr);

    QStringList percorso; // "/", ..., the open folder
    // Walks up with cdUp, prepending each folder, until cdUp fails at the root; for a folder
    // /tmp/x/Sotto this gives "/", "/tmp", "/tmp/x", "/tmp/x/Sotto".
    for (QDir p(aperta);;) {
        percorso.prepend(QDir::cleanPath(p.absolutePath()));
        if (!p.cdUp())
            break;
    }
    // One row per folder of the path plus the two subfolders Uno and due.
    ASSERT_EQ(lista->count(), percorso.size() + 2);
    int rientro = -1;
    for (int r = 0; r < lista->count(); ++r) {
        const QString cartella = lista->item(r)->data(Qt::UserRole).toString();
        const QString testo = lista->item(r)->text();
        // Counts the blanks around the text; rows are indented with leading blanks only, so this
        // is the row's indent.
        const int blanchi = int(testo.size() - testo.trimmed().size());
        if (r < percorso.size()) {
            EXPECT_EQ(cartella, percorso[r]) << r;
            // rientro starts at -1 so the root row passes the first check whatever its indent.
            EXPECT_GT(blanchi, rientro) << "each folder of the path one step further in: " << r;
            rientro = blanchi;
        } else {
            // Subfolder rows sit exactly three blanks deeper than the last path row, the open
            // folder.
            EXPECT_EQ(blanchi, rientro + 3) << "the subfolders one step in from the open folder";
        }
    }
    EXPECT_EQ(lista->item(percorso.size() - 1)->text().trimmed(), "Sotto");
    EXPECT_EQ(lista->item(0)->text().trimmed(), "/");
    EXPECT_EQ(lista->currentRow(), percorso.size() - 1) << "the open folder is marked";
    // The widget marks the open folder's row, yet listIndex, list and listCount cover only the
    // subfolders, and none of those is chosen.
    EXPECT_EQ(d.listIndex(), -1);
    ASSERT_EQ(d.listCount(), 2);
    // Subfolders are sorted ignoring case: "due" comes before "Uno" although uppercase U precedes
    // lowercase d by code point.
    EXPECT_EQ(d.list(0), aperta + "/due");
    EXPECT_EQ(d.list(1), aperta + "/Uno");

    // A row of the path opens its folder.
    form.log.clear();
    // percorso.size() - 2 is the row of the open folder's parent, which is the temporary folder
    // itself.
    emit lista->itemActivated(lista->item(percorso.size() - 2));
    EXPECT_EQ(d.path(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(form.log.join(',').toStdString(), "Dir1_Change");
}

TEST_F(ControlKindsTest, ProgressBarAndShape)
{
    ProgressControl& p = form.control<ProgressControl>("barr1");
    p.setValue(7);
    EXPECT_EQ(p.value(), 7);
    p.setValue(70);
    // Values past the design's range of 0 to 10 are clamped to its maximum: 70 reads back as 10.
    EXPECT_EQ(p.value(), 10);
    ShapeControl& s = form.control<ShapeControl>("ShapeRiquadro");
    EXPECT_EQ(s.borderColor(), 255u);
    EXPECT_EQ(s.borderWidth(), 4);
    s.setBorderWidth(9);
    // Left, top, width and height; left and width read back exactly as given.
    s.move(3351, 951, 3849, 3849);
    s.setVisible(true);
    EXPECT_EQ(s.left(), 3351);
    EXPECT_EQ(s.width(), 3849);
    EXPECT_TRUE(s.widget()->isVisible());
    // The shape lets mouse input through to whatever lies under it.
    EXPECT_TRUE(s.widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(ControlKindsTest, PicturesLoadFromFiles)
{
    Control& i = form.ctl("Image1");
    EXPECT_TRUE(i.loadPicture(writePng("p.png", Qt::yellow)));
    EXPECT_EQ(i.picture().size(), QSize(20, 20));
    // The stretch set in the design reads back as true.
    EXPECT_TRUE(i.stretch());
    EXPECT_FALSE(i.loadPicture(dir.filePath("manca.png")));
    EXPECT_FALSE(i.picture().isNull()); // a failed load keeps the picture
}

TEST_F(ControlKindsTest, ALargePictureIsDecodedOnAWorkerAndShownWhenReady)
{
    Control& i = form.ctl("Image1");
    ASSERT_TRUE(i.loadPicture(writePng("small.png", Qt::yellow)));
    const QString large = writeLargeBmp("large.bmp", Qt::green);
    // The BMP is over kQuickPictureBytes, so loadPicture hands it to a worker and returns true
    // before any pixel is decoded.
    EXPECT_TRUE(i.loadPicture(large));
    // Decoded here, it would be shown on return.
    EXPECT_TRUE(i.picture().isNull()) << "no picture while the worker decodes: the old one is gone";
    // Waiting handles events, so the result the worker posts is set on the window's thread.
    ASSERT_TRUE(waitUntil([&] { return !i.picture().isNull(); }));
    EXPECT_EQ(i.picture().size(), QSize(400, 400));
    // The centre pixel of the 400 × 400 picture shows the file's colour.
    EXPECT_EQ(i.picture().toImage().pixel(200, 200), QColor(Qt::green).rgb());
}

TEST_F(ControlKindsTest, ALateDecodeGivesWayToThePictureGivenSince)
{
    Control& i = form.ctl("Image1");
    // Counts calls of the failure callback given with the first load.
    int failures = 0;
    // Another file asked for, or a picture set, before the worker ends.
    ASSERT_TRUE(i.loadPicture(writeLargeBmp("first.bmp", Qt::red), [&] { ++failures; }));
    // The second load starts before the first decode can show; after settle only blue shows, so
    // the first worker's result is dropped.
    ASSERT_TRUE(i.loadPicture(writeLargeBmp("second.bmp", Qt::blue)));
    settle();
    EXPECT_EQ(i.picture().toImage().pixel(10, 10), QColor(Qt::blue).rgb()) << "the last asked for shows";
    ASSERT_TRUE(i.loadPicture(writeLargeBmp("third.bmp", Qt::red)));
    const QPixmap set(writePng("set.png", Qt::yellow));
    // A picture set directly also outranks a decode still running for an earlier load.
    i.setPicture(set);
    settle();
    EXPECT_EQ(i.picture().toImage().pixel(10, 10), QColor(Qt::yellow).rgb());
    // A decode dropped for a later picture is not a failure, so the callback never ran.
    EXPECT_EQ(failures, 0);
}

TEST_F(ControlKindsTest, ALargeFileThatHoldsNoPictureIsToldLaterAndATooLargeOneAtOnceUnread)
{
    Control& i = form.ctl("Image1");
    const QString garbage = dir.filePath("garbage.png");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // kQuickPictureBytes plus 1000 bytes of one repeated value: large enough for the worker
        // path, with no picture in it.
        f.write(QByteArray(int(kQuickPictureBytes) + 1000, '\x5a'));
    }
    bool failed = false;
    // Over the bound, the content is only judged once a worker decodes it, so loadPicture returns
    // true.
    EXPECT_TRUE(i.loadPicture(garbage, [&] { failed = true; })) << "known only once decoded";
    ASSERT_TRUE(waitUntil([&] { return failed; })) << "the failure is told on the window's thread";
    // The image had no picture before, and the failed decode sets none.
    EXPECT_TRUE(i.picture().isNull());

    // Over the bound of a picture: refused by its size, not a byte read.
    const QString oversized = dir.filePath("oversized.bmp");
    {
        QFile f(oversized);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QFile start(writeLargeBmp("start.bmp", Qt::red));
        ASSERT_TRUE(start.open(QIODevice::ReadOnly));
        // The file starts with 4096 bytes copied from a real BMP, so only its size can get it
        // refused.
        f.write(start.read(4096));
        // Grows the file to 200 << 20 = 209,715,200 bytes, past the bound a picture may have.
        ASSERT_TRUE(f.resize(qint64(200) << 20));
    }
    bool told = false;
    // Refused from its size alone: false at once, and the callback is not called.
    EXPECT_FALSE(i.loadPicture(oversized, [&] { told = true; }));
    settle();
    EXPECT_FALSE(told) << "a refusal known at once is the return value alone";
    // readCountOf reports that not one byte of the file was read.
    EXPECT_EQ(readCountOf(oversized).bytes, 0);
}

TEST_F(ControlKindsTest, AThumbnailOfALargeFileComesToItsListViewItemWhenDecoded)
{
    const QString small = writePng("small.png", Qt::red), large = writeLargeBmp("large.bmp", Qt::blue);
    ImageListControl& images = form.control<ImageListControl>("ImageList1");
    ListViewControl& view = form.control<ListViewControl>("ListView1");
    EXPECT_TRUE(images.imageListAdd(small, small));
    EXPECT_TRUE(images.imageListAdd(large, large));
    // A key is taken as soon as its add is accepted, even while its thumbnail is still decoding.
    EXPECT_FALSE(images.imageListAdd(large, large)) << "the key is there already, decoded or not";
    view.listViewAdd(small, small);
    view.listViewAdd(large, large);
    auto* rows = qobject_cast<QListWidget*>(view.widget());
    ASSERT_TRUE(rows);
    // The large file's row has no icon until the worker's thumbnail is handled.
    ASSERT_TRUE(waitUntil([&] { return !rows->item(1)->icon().isNull(); })) << "the large file's thumbnail";
    // Thumbnails are scaled to the 100 of images(100) in the design: the 400 × 400 BMP becomes 100
    // × 100.
    EXPECT_EQ(images.imageListPicture(large).size(), QSize(100, 100));
    EXPECT_FALSE(rows->item(0)->icon().isNull());

    // Emptied while a worker decodes: its picture stays out.
    const QString later = writeLargeBmp("later.bmp", Qt::green);
    EXPECT_TRUE(images.imageListAdd(later, later));
    // Cleared while the worker for later.bmp still runs; settle then delivers its result, which
    // must not add an entry back.
    images.imageListClear();
    settle();
    EXPECT_EQ(images.imageListCount(), 0);
}

TEST_F(ControlKindsTest, CustomPointerUsesTheIconAndOtherControlsCanCopyIt)
{
    Control& b = form.ctl("CommandSopra");
    b.setMouseIcon(QPixmap(writePng("cursore.png", Qt::black, 32)));
    // vbCustom uses the icon set with setMouseIcon; a 32 × 32 icon gives a 32 × 32 cursor.
    b.setMousePointer(vbCustom);
    EXPECT_EQ(b.widget()->cursor().pixmap().size(), QSize(32, 32));
    // It points with column 3, row 1: the tip of the design's arrow.
    EXPECT_EQ(b.widget()->cursor().hotSpot(), QPoint(3, 1));
    Control& l = form.ctl("LabelSotto");
    // A second control given the first one's icon gets the same picture and hot spot.
    l.setMouseIcon(b.mouseIcon());
    l.setMousePointer(vbCustom);
    EXPECT_FALSE(l.widget()->cursor().pixmap().isNull());
    EXPECT_EQ(l.widget()->cursor().hotSpot(), QPoint(3, 1));
    l.setMousePointer(vbDefault);
    // Back at vbDefault the label's own cursor is unset, so it shows the one it inherits.
    EXPECT_FALSE(l.widget()->testAttribute(Qt::WA_SetCursor));
}

TEST_F(ControlKindsTest, LabelsStayBeneathButtonsOfTheirContainer)
{
    QWidget* client = form.clientArea();
    // Qt keeps a widget's children in stacking order from bottom to top, so a lower index means
    // further beneath.
    const QObjectList order = client->children();
    const auto pos = [&](Control& c) { return order.indexOf(c.widget()); };
    EXPECT_LT(pos(form.ctl("LabelSotto")), pos(form.ctl("CommandSopra")));
    // Even after zOrder(0) the label stays below the button in the same container.
    form.ctl("LabelSotto").zOrder(0);
    const QObjectList after = client->children();
    EXPECT_LT(after.indexOf(form.ctl("LabelSotto").widget()), after.indexOf(form.ctl("CommandSopra").widget()));
}

TEST_F(ControlKindsTest, AnimatedGifShowsItsFirstFrameUntilStarted)
{
    const QString gif = writeFile("ani.gif", twoFrameGif());
    AnimationControl& a = form.control<AnimationControl>("TMaxAni1", 0);
    // Setting the file loads its first frame without starting the animation.
    a.setFileAnimazione(gif);
    EXPECT_EQ(a.fileAnimazione(), gif);
    EXPECT_FALSE(a.animazioneAvviata());
    auto* w = qobject_cast<AnimatedPicture*>(a.widget());
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->currentFrame().isNull());
    // The first frame is red; the second, blue, would show only once the animation runs.
    EXPECT_EQ(w->currentFrame().toImage().pixelColor(0, 0), QColor(255, 0, 0));
    a.avviaAnimazione();
    EXPECT_TRUE(a.animazioneAvviata());
    // Pointing at a missing file stops the animation and leaves nothing to start.
    a.setFileAnimazione(dir.filePath("manca.gif"));
    EXPECT_FALSE(a.animazioneAvviata());
    a.avviaAnimazione(); // nothing to animate: no harm
    EXPECT_FALSE(a.animazioneAvviata());
}

namespace {
// A player that records each call as a word in the test's list instead of playing anything.
struct FakeFlash : FlashPlayer {
    explicit FakeFlash(QWidget* parent, QStringList& log) : w(new QWidget(parent)), calls(log) {}
    // w is a QPointer, so if the parent already destroyed the widget it reads null and the delete
    // does nothing.
    ~FakeFlash() override { delete w.data(); }
    QWidget* widget() override { return w; }
    void setMovie(const QString& p) override { calls << "movie:" + QFileInfo(p).fileName(); }
    void play() override { calls << "play"; }
    void stop() override { calls << "stop"; }
    void stopPlay() override { calls << "stopPlay"; }
    void setLoop(bool l) override { calls << (l ? "loop" : "once"); }
    QPointer<QWidget> w;
    // Refers to the test's own list, which must outlive the player.
    QStringList& calls;
};
} // namespace

TEST_F(ControlKindsTest, FlashControlDrivesThePlayerFromTheFactory)
{
    FlashControl& placeholder = form.control<FlashControl>("ShockwaveFlash1", 0);
    placeholder.setMovie("a.swf");
    placeholder.play();
    // Without a factory the control still keeps its movie and playing state.
    EXPECT_TRUE(placeholder.playing());
    EXPECT_EQ(placeholder.movie(), "a.swf");
    // Unloaded so the next show builds the control again, this time through the factory set below.
    form.unload();

    QStringList calls;
    setFlashPlayerFactory([&calls](QWidget* parent) { return std::make_unique<FakeFlash>(parent, calls); });
    form.show();
    FlashControl& f = form.control<FlashControl>("ShockwaveFlash1", 0);
    f.setMovie(dir.filePath("gatto.swf"));
    f.play();
    f.stopPlay();
    EXPECT_FALSE(f.playing());
    // The control calls setLoop(true) before setMovie; the fake logs only the file name of the
    // movie's path.
    EXPECT_EQ(calls.join(',').toStdString(), "loop,movie:gatto.swf,play,stopPlay");
    form.unload();
    // Clears the factory so the tests after this one do not build the fake.
    setFlashPlayerFactory(nullptr);
}

namespace {

class FormColori : public Form {
public:
    FormColori() : Form("FormColori") {}
    Design design() const override
    {
        // Colours have red in the low byte and blue in the high one: 0x0000FF shows as red and
        // 0xFF0000 as blue.
        return Design{
            option("Option1", 0).caption("a").at(100, 100, 3000, 600).backColor(0x0000FF),
            checkBox("Check1").caption("b").at(100, 900, 3000, 600).backColor(0xFF0000),
            label("Label1").caption("c").at(100, 1700, 3000, 600).backColor(0x00FF00),
        }
            .client(4000, 3000);
    }
};

} // namespace

// Options and check boxes fill their whole box with their BackColor, as
// labels do, also after the colour changes.
TEST(ControlColours, OptionsCheckBoxesAndLabelsShowTheirBackColor)
{
    FormColori f;
    f.show();
    struct Case {
        const char* name;
        QColor expected;
    };
    for (const Case& c :
         {Case{"Option1", QColor(255, 0, 0)}, Case{"Check1", QColor(0, 0, 255)}, Case{"Label1", QColor(0, 255, 0)}}) {
        // Option1 is declared with index 0, so it is looked up with that index; the others have
        // none.
        Control& ctl = QString(c.name) == "Option1" ? f.ctl(c.name, 0) : f.ctl(c.name);
        const QImage img = ctl.widget()->grab().toImage();
        ASSERT_FALSE(img.isNull());
        // A pixel near the bottom-right corner, away from the caption and any check mark, shows
        // the fill.
        EXPECT_EQ(img.pixelColor(img.width() - 2, img.height() - 2).rgb(), c.expected.rgb()) << c.name;
    }
    f.ctl("Option1", 0).setBackColor(0x0080FF);
    const QImage img = f.ctl("Option1", 0).widget()->grab().toImage();
    // 0x0080FF splits into red FF, green 80 and blue 00, giving QColor(255, 128, 0).
    EXPECT_EQ(img.pixelColor(img.width() - 2, img.height() - 2).rgb(), QColor(255, 128, 0).rgb());
    f.unload();
}
