// What the controls tell a screen reader through Qt's accessibility layer:
// role, name, value and states of every kind, names that follow captions,
// controls hidden behind an open panel, and the grid of places whose
// highlight is the focused cell.
#include "platform/forms/Accessibility.h"
#include "platform/forms/AccessibleGrid.h"
#include "platform/forms/BarControls.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Form.h"
#include "support/TestHooks.h"

#include <QAccessible>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

// Readable QStrings in test messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace zv;

namespace {

class FormLettore : public Form {
public:
    FormLettore() : Form("FormLettore")
    {
        // An empty click handler gives Image1 something to do when clicked; Image2 has none, and
        // the tests expect the two to be named differently.
        onClick("Image1", [] {});
    }
    Design design() const override
    {
        return Design{
            // A picture button: the caption is "0", the label on its face says what it does.
            button("Command1").caption("0").at(4800, 1440, 3500, 1095).graphical(),
            pictureBox("PictureGioca").at(4920, 1560, 3255, 855).borderStyle(0),
            label("LabelGioca").in("PictureGioca").caption("Gioca").at(1200, 0, 1935, 855),
            button("Command2").caption("&Salva").at(240, 7560, 3600, 555),
            button("Command3").caption("Spento").at(4200, 7560, 3600, 555).disabled(),
            frame("Frame2").caption("Tessere").at(120, 120, 4000, 1400),
            option("Option2", 0).in("Frame2").caption("4").at(120, 300, 1000, 400).value(1),
            option("Option2", 1).in("Frame2").caption("6").at(1200, 300, 1000, 400),
            checkBox("CheckSuoni").caption("Attiva suoni").at(120, 1600, 3000, 400).value(1),
            label("LabelNome").caption("Nome:").at(120, 2200, 1000, 400),
            textBox("Text1").at(1200, 2200, 3000, 400),
            label("LabelElenco").caption("Elenco").at(120, 2700, 3000, 300),
            listBox("List1").at(120, 3000, 3000, 900),
            hScroll("HScroll1").at(120, 4000, 3000, 300).range(4, 60).value(8),
            frame("Frame3").caption("Giocatore").at(4300, 2200, 3000, 1200),
            comboBox("Combo1").in("Frame3").at(120, 300, 2000, 300),
            image("Image1").at(8500, 120, 2000, 2000).chooser(),
            label("Label3").caption("Inserisci prima immagine").at(8500, 2200, 2000, 400),
            image("Image2").at(8500, 3000, 1000, 1000),
            statusBar("StatusBar1").at(0, 6000, 8000, 400).list({"", "", ""}),
            // A panel over a button: the button cannot be seen.
            button("CommandSotto").caption("Sotto").at(8500, 4600, 1000, 400),
            frame("FramePannello").caption("Pannello").at(8400, 4500, 2000, 1000).hidden(),
        }
            .client(11000, 8000)
            .caption("Lettore");
    }
};

// Accessibility on, as when a screen reader listens: events reach the
// update handler only then.
void setAccessibilityActive(bool on)
{
    // The if skips the call when the platform integration gives no accessibility object; events
    // then may not reach the handler.
    if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
        a->setActive(on);
}

// Qt keeps one interface per object, so the tests can compare the returned pointers for identity.
QAccessibleInterface* of(Control& c) { return QAccessible::queryAccessibleInterface(c.widget()); }

// Events the accessibility layer is told of, caught by an update handler.
struct Events {
    // The name is copied when the event arrives, so a later caption change does not alter what was
    // recorded.
    struct One {
        QAccessible::Event type;
        QAccessibleInterface* iface;
        QString name;
    };
    static std::vector<One>& list()
    {
        // The list is static because the update handler is a plain function pointer and has no
        // instance; it is shared by every Events and cleared by each constructor.
        static std::vector<One> l;
        return l;
    }
    static void handler(QAccessibleEvent* e)
    {
        QAccessibleInterface* i = e->accessibleInterface();
        // An event without an interface is kept with an empty name.
        list().push_back({e->type(), i, i ? i->text(QAccessible::Name) : QString()});
    }
    Events()
    {
        list().clear();
        // The previous handler is saved so the destructor can put it back; the handler is
        // installed before accessibility is switched on, so no early event is lost.
        previous = QAccessible::installUpdateHandler(&Events::handler);
        setAccessibilityActive(true);
    }
    ~Events()
    {
        // Teardown runs in the reverse order: first accessibility off, then the previous handler
        // back.
        setAccessibilityActive(false);
        QAccessible::installUpdateHandler(previous);
    }
    // Counts over the shared list, so a clear of Events::list() in the middle of a test also drops
    // what count sees.
    int count(QAccessible::Event t) const
    {
        int n = 0;
        for (const One& o : list())
            n += o.type == t ? 1 : 0;
        return n;
    }
    QAccessible::UpdateHandler previous;
};

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Events are processed after show so the widgets are laid out and visible before any
        // interface is queried.
        form.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { form.unload(); }
    FormLettore form;
};

} // namespace

TEST_F(AccessibilityTest, RoleNameAndStatesOfEveryKind)
{
    struct Case {
        const char* name;
        int index;
        QAccessible::Role role;
        QString accessibleName;
    };
    // Index -1 is used for controls named without an index; 0 picks the first button of the
    // Option2 array. The expected names show where each one comes from: Command1's caption "0"
    // gives way to the label on its face, and "&Salva" loses its ampersand.
    const std::vector<Case> cases = {
        {"Command1", -1, QAccessible::Button, "Gioca"},
        {"PictureGioca", -1, QAccessible::Graphic, "Gioca"},
        {"Command2", -1, QAccessible::Button, "Salva"},
        {"Frame2", -1, QAccessible::Grouping, "Tessere"},
        {"Option2", 0, QAccessible::RadioButton, "4"},
        {"CheckSuoni", -1, QAccessible::CheckBox, "Attiva suoni"},
        {"LabelNome", -1, QAccessible::StaticText, "Nome:"},
        {"Text1", -1, QAccessible::EditableText, "Nome:"},               // the label left of it
        {"List1", -1, QAccessible::List, "Elenco"},                      // the label above it
        {"Combo1", -1, QAccessible::ComboBox, "Giocatore"},              // its frame
        {"Image1", -1, QAccessible::Button, "Inserisci prima immagine"}, // a chooser: the label below
        {"StatusBar1", -1, QAccessible::StatusBar, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT inside the loop ends the whole test at the first control that has no
        // interface; SCOPED_TRACE names which one it was.
        QAccessibleInterface* i = of(form.ctl(c.name, c.index));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), c.role);
        EXPECT_EQ(i->text(QAccessible::Name), c.accessibleName);
        EXPECT_FALSE(i->state().invisible);
    }
    // The frame holds its options.
    QAccessibleInterface* option = of(form.ctl("Option2", 0));
    // Option2 is placed in Frame2 by .in("Frame2"), and the accessibility tree follows that
    // containment.
    EXPECT_EQ(option->parent(), of(form.ctl("Frame2")));
    // The window is named by its caption.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.window())->text(QAccessible::Name), "Lettore");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.window())->role(), QAccessible::Window);
}

TEST_F(AccessibilityTest, StatesFollowTheControls)
{
    EXPECT_TRUE(of(form.ctl("Option2", 0))->state().checked);
    EXPECT_TRUE(of(form.ctl("Option2", 0))->state().checkable);
    EXPECT_FALSE(of(form.ctl("Option2", 1))->state().checked);
    // The two Option2 buttons share Frame2, so checking index 1 must uncheck index 0.
    form.control<OptionControl>("Option2", 1).setValue(1);
    EXPECT_TRUE(of(form.ctl("Option2", 1))->state().checked);
    EXPECT_FALSE(of(form.ctl("Option2", 0))->state().checked);

    EXPECT_TRUE(of(form.ctl("CheckSuoni"))->state().checked);
    // A Value of 2 shows as the mixed check state.
    form.control<CheckControl>("CheckSuoni").setValue(2);
    EXPECT_TRUE(of(form.ctl("CheckSuoni"))->state().checkStateMixed);

    EXPECT_TRUE(of(form.ctl("Command3"))->state().disabled);
    EXPECT_FALSE(of(form.ctl("Command2"))->state().disabled);
    EXPECT_TRUE(of(form.ctl("Command2"))->state().focusable);
    // The face passes its clicks to its button: no stop of its own.
    EXPECT_FALSE(of(form.ctl("PictureGioca"))->state().focusable);

    form.ctl("Command2").setFocus();
    QCoreApplication::processEvents();
    // Focus can be refused by the test platform, so the focused state is only checked when the
    // button really has focus.
    if (form.ctl("Command2").hasFocus()) {
        EXPECT_TRUE(of(form.ctl("Command2"))->state().focused);
    }

    // The scroll bar gives its value.
    QAccessibleValueInterface* v = of(form.ctl("HScroll1"))->valueInterface();
    ASSERT_NE(v, nullptr);
    // The design gives the bar a range of 4 to 60 and a value of 8.
    EXPECT_EQ(v->currentValue().toInt(), 8);
}

TEST_F(AccessibilityTest, ShowingOnlyWhenReallyShown)
{
    Control& sotto = form.ctl("CommandSotto");
    EXPECT_FALSE(of(sotto)->state().invisible);
    // A panel opened over it hides it.
    form.ctl("FramePannello").setVisible(true);
    // zOrder(0) raises the panel above CommandSotto. The panel covers (8400,4500) to (10400,5500),
    // and the button's (8500,4600) to (9500,5000) lies entirely inside it.
    form.ctl("FramePannello").zOrder(0);
    EXPECT_TRUE(of(sotto)->state().invisible);
    // reallyShown agrees with the invisible state: covered counts as not shown.
    EXPECT_FALSE(reallyShown(sotto.widget()));
    form.ctl("FramePannello").setVisible(false);
    // Hiding the panel again makes the button visible to the reader.
    EXPECT_FALSE(of(sotto)->state().invisible);
    // Hidden itself.
    sotto.setVisible(false);
    EXPECT_TRUE(of(sotto)->state().invisible);
}

TEST_F(AccessibilityTest, NamesFollowTheCaptionsAndTheWindowsTexts)
{
    // Accessibility stays on for the whole test, so every change below is made while a reader
    // listens.
    Events ev;
    // The language pass changes the label on the face: the button's name follows.
    form.ctl("LabelGioca").setCaption("Play");
    EXPECT_EQ(of(form.ctl("Command1"))->text(QAccessible::Name), "Play");
    form.ctl("LabelNome").setCaption("Name:");
    EXPECT_EQ(of(form.ctl("Text1"))->text(QAccessible::Name), "Name:");
    form.ctl("Frame3").setCaption("Player");
    EXPECT_EQ(of(form.ctl("Combo1"))->text(QAccessible::Name), "Player");

    // What the design cannot name, the window names.
    EXPECT_EQ(of(form.ctl("HScroll1"))->text(QAccessible::Name), "");
    setAccessibleText(form.ctl("HScroll1"), "Velocità della scansione");
    EXPECT_EQ(of(form.ctl("HScroll1"))->text(QAccessible::Name), "Velocità della scansione");
    // The caption is cleared so that the text set next is the only source of the window's name.
    form.setCaption(QString());
    setAccessibleText(form, "Crea memory");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.window())->text(QAccessible::Name), "Crea memory");

    // The status bar reads its panels.
    StatusBarControl& bar = form.control<StatusBarControl>("StatusBar1");
    bar.setPanelText(1, "Mario");
    bar.setPanelText(2, "mosse: 3");
    // Panel 0 is empty and is left out; the other panels are joined with ", ".
    EXPECT_EQ(of(bar)->text(QAccessible::Name), "Mario, mosse: 3");
    bar.setPanelVisible(1, false);
    // A hidden panel is left out of the name as well.
    EXPECT_EQ(of(bar)->text(QAccessible::Name), "mosse: 3");
}

TEST_F(AccessibilityTest, PicturesThatDoNotActBorrowNoName)
{
    // A plain picture is no control: no neighbour's caption is its name.
    EXPECT_EQ(of(form.ctl("Image2"))->role(), QAccessible::Graphic);
    EXPECT_EQ(of(form.ctl("Image2"))->text(QAccessible::Name), "");
    EXPECT_FALSE(of(form.ctl("Image2"))->state().focusable);
}

// ---- The grid of places ----------------------------------------------------------

namespace {

// Six places in 2 rows of 3: column k % 3, row k / 3, each 1350 twips apart. For example, k = 4
// gives column 1 and row 1, which puts it at (1470, 1470).
class FormGriglia : public Form {
public:
    FormGriglia() : Form("FormGriglia") {}
    Design design() const override
    {
        Design d;
        for (int k = 0; k < 6; ++k)
            d.add(frame("FramePosto", k).at(120 + (k % 3) * 1350, 120 + (k / 3) * 1350, 1200, 1200));
        // A small picture that can act as the table's host object (see withHost).
        d.add(pictureBox("PictureScansione").at(0, 0, 255, 255).borderStyle(0));
        d.add(button("Command1").caption("Esci").at(5000, 120, 1200, 500));
        return d.client(7000, 3500).caption("Tavolo");
    }
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        std::vector<QWidget*> posti;
        for (int k = 0; k < 6; ++k)
            posti.push_back(form.ctl("FramePosto", k).widget());
        AccessibleGrid::Model m;
        // The model's callbacks capture this, so changing count, cursor or names in a test changes
        // what the table reports without building the grid again.
        m.count = [this] { return count; };
        m.columns = [] { return 3; };
        m.name = [this](int k) { return names[static_cast<std::size_t>(k)]; };
        m.current = [this] { return cursor; };
        m.gridName = [] { return QStringLiteral("Tessere"); };
        // The table is built on the client area that holds the places, which is their common
        // parent.
        QWidget* client = posti[0]->parentWidget();
        // With withHost set, the scanning picture carries the table; without it, the grid object
        // stands in the tree itself.
        grid = new AccessibleGrid(client, posti, m, withHost ? form.ctl("PictureScansione").widget() : nullptr);
    }
    void TearDown() override { form.unload(); }
    QAccessibleInterface* table() { return grid->table(); }

    FormGriglia form;
    // A QPointer, which becomes null if the grid object is destroyed.
    QPointer<AccessibleGrid> grid;
    int count = 6, cursor = 0;
    bool withHost = true;
    // One name per place, read through the model; tests rewrite entries to stand for turned or
    // found tiles.
    std::vector<QString> names = {"coperta", "coperta", "coperta", "coperta", "coperta", "coperta"};
};

} // namespace

TEST_F(GridTest, TheBoardIsATableOfNamedCells)
{
    QAccessibleInterface* t = table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->role(), QAccessible::Table);
    EXPECT_EQ(t->text(QAccessible::Name), "Tessere");
    // With a host, the table's object is the scanning picture and not the grid.
    EXPECT_EQ(t->object(), form.ctl("PictureScansione").widget());
    ASSERT_EQ(t->childCount(), 6);
    QAccessibleTableInterface* ti = t->tableInterface();
    ASSERT_NE(ti, nullptr);
    // Six cells in 3 columns make 2 rows.
    EXPECT_EQ(ti->rowCount(), 2);
    EXPECT_EQ(ti->columnCount(), 3);
    // Cells count row by row: row 1, column 2 is child 1 * 3 + 2 = 5.
    EXPECT_EQ(ti->cellAt(1, 2), t->child(5));
    QAccessibleInterface* c = t->child(4);
    EXPECT_EQ(c->role(), QAccessible::Cell);
    EXPECT_EQ(c->text(QAccessible::Name), "coperta");
    EXPECT_EQ(c->parent(), t);
    EXPECT_EQ(t->indexOfChild(c), 4);
    ASSERT_NE(c->tableCellInterface(), nullptr);
    // Child 4 lies in row 4 / 3 = 1 and column 4 % 3 = 1.
    EXPECT_EQ(c->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(c->tableCellInterface()->columnIndex(), 1);
    // A cell's rectangle is its place's frame in screen coordinates.
    EXPECT_EQ(c->rect(),
              QRect(form.ctl("FramePosto", 4).widget()->mapToGlobal(QPoint(0, 0)), form.ctl("FramePosto", 4).widget()->size()));
    EXPECT_TRUE(c->state().focusable);

    // The places are no nodes of their own: the client holds the table, not them.
    QAccessibleInterface* client = t->parent();
    ASSERT_NE(client, nullptr);
    EXPECT_GE(client->indexOfChild(t), 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(client->indexOfChild(QAccessible::queryAccessibleInterface(form.ctl("FramePosto", k).widget())), -1);

    // Only the places in play are cells.
    count = 4;
    // Only count cells are children now; 4 cells still need 2 rows of 3.
    EXPECT_EQ(t->childCount(), 4);
    EXPECT_EQ(ti->rowCount(), 2);
}

TEST_F(GridTest, TheHighlightIsTheFocusedCellAndEveryMoveIsAFocusEvent)
{
    Events ev;
    // Focus is given to the host picture; the table must report that focus as its own.
    form.ctl("PictureScansione").setFocus();
    QCoreApplication::processEvents();
    // The focus reaching the scanning picture reaches the table.
    bool tableFocused = false;
    for (const Events::One& o : Events::list())
        tableFocused = tableFocused || (o.type == QAccessible::Focus && o.iface == table());
    // The platform may not grant focus, so the table's focus event is only required when the
    // picture really has it.
    if (form.ctl("PictureScansione").hasFocus()) {
        EXPECT_TRUE(tableFocused);
    }
    // Earlier events are dropped so that only the moves below are counted.
    Events::list().clear();
    for (int k : {1, 2, 5}) {
        cursor = k;
        // Each move sets the cursor first and then announces it, so the Focus event names the cell
        // at the new cursor.
        grid->highlightMoved();
    }
    std::vector<Events::One> focus;
    for (const Events::One& o : Events::list())
        if (o.type == QAccessible::Focus)
            focus.push_back(o);
    ASSERT_EQ(focus.size(), 3u);
    EXPECT_EQ(focus[0].iface, table()->child(1));
    EXPECT_EQ(focus[1].iface, table()->child(2));
    EXPECT_EQ(focus[2].iface, table()->child(5));
    // focusChild follows the cursor, here 5.
    EXPECT_EQ(table()->focusChild(), table()->child(5));
    if (form.ctl("PictureScansione").hasFocus()) {
        EXPECT_TRUE(table()->child(5)->state().focused);
        EXPECT_FALSE(table()->child(2)->state().focused);
    }
    // No highlight: no event.
    cursor = -1;
    // A cursor of -1 means no highlight; the three Focus events counted since the clear at the
    // start of the moves stay the only ones.
    grid->highlightMoved();
    EXPECT_EQ(ev.count(QAccessible::Focus), 3);
    (void)ev;
}

TEST_F(GridTest, TurningATileAndFindingAPairChangeTheCellsNames)
{
    // This first refresh runs before any handler is installed, so the dealt names are taken in
    // without events.
    grid->refresh(); // the names as dealt
    Events ev;
    names[2] = "palla";
    grid->refresh();
    names[2] = "palla, trovata";
    names[4] = "palla, trovata";
    // Places 2 and 4 change together, so this refresh sends two NameChanged events.
    grid->refresh();
    // The names are the same as at the last refresh, so it sends nothing; the three events come
    // from the two refreshes before.
    grid->refresh(); // nothing changed: no event
    std::vector<QString> changed;
    for (const Events::One& o : Events::list())
        if (o.type == QAccessible::NameChanged)
            changed.push_back(o.name);
    EXPECT_EQ(changed, (std::vector<QString>{"palla", "palla, trovata", "palla, trovata"}));
    EXPECT_EQ(table()->child(4)->text(QAccessible::Name), "palla, trovata");
}

TEST_F(GridTest, WithoutAHostTheTableStandsAmongTheControls)
{
    // The hosted grid from the fixture's SetUp is unloaded, and the grid is then built again on
    // the same form without a host.
    form.unload();
    withHost = false;
    SetUp();
    QAccessibleInterface* t = table();
    ASSERT_NE(t, nullptr);
    // Without a host, the grid object itself is the table's object.
    EXPECT_EQ(t->object(), grid.data());
    EXPECT_EQ(t->childCount(), 6);
    QAccessibleInterface* client = t->parent();
    ASSERT_NE(client, nullptr);
    EXPECT_GE(client->indexOfChild(t), 0);
    // The client lists the table among its children and gives it back at that index.
    EXPECT_EQ(client->child(client->indexOfChild(t)), t);
    // The scanning picture is an ordinary control again.
    EXPECT_NE(QAccessible::queryAccessibleInterface(form.ctl("PictureScansione").widget()), t);
}
