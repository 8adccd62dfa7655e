// What a screen reader reads of a board: the places as a table of cells
// named by what is seen on them, the highlight as the focused cell (a focus
// event on every move), and a name change when a tile turns or a pair is
// found.
#include "TavoloTastiFixture.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace zv;
using namespace zv::test;
using board::Codice;

// Readable QStrings in test messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One captured accessibility update. The name is read when the event arrives, so a later rename of
// the same cell does not change what was recorded.
struct Evento {
    QAccessible::Event tipo;
    QAccessibleInterface* iface;
    QString nome;
};

// A function-local static, because `registra` is installed as a plain function pointer and cannot
// capture anything. It is cleared by `Lettore` and before each step a test measures.
std::vector<Evento>& eventi()
{
    static std::vector<Evento> l;
    return l;
}

void registra(QAccessibleEvent* e)
{
    QAccessibleInterface* i = e->accessibleInterface();
    // A null interface is kept with an empty name; `di` skips such entries later.
    eventi().push_back({e->type(), i, i ? i->text(QAccessible::Name) : QString()});
}

// Accessibility on, as when a screen reader listens, with the events caught.
struct Lettore {
    // Clears the list before installing the handler, so events from an earlier board or test are
    // not counted. It keeps the handler that was there, to restore it on destruction.
    Lettore()
    {
        eventi().clear();
        prima = QAccessible::installUpdateHandler(&registra);
        attiva(true);
    }
    ~Lettore()
    {
        // Switches accessibility off before the previous handler is restored, which undoes the
        // constructor's steps in reverse order.
        attiva(false);
        QAccessible::installUpdateHandler(prima);
    }
    static void attiva(bool on)
    {
        // When the platform integration offers no accessibility object, nothing is switched.
        if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
            a->setActive(on);
    }
    QAccessible::UpdateHandler prima;
};

// Depth-first search that returns the first interface with the Table role, in child order. Past
// depth 6 the descent stops and gives null.
QAccessibleInterface* tabella(QAccessibleInterface* i, int profondita = 0)
{
    if (!i || profondita > 6)
        return nullptr;
    if (i->role() == QAccessible::Table)
        return i;
    for (int k = 0; k < i->childCount(); ++k)
        if (QAccessibleInterface* t = tabella(i->child(k), profondita + 1))
            return t;
    return nullptr;
}

// Filters by event type and by the interface's role as it is at query time. Entries with a null
// interface never match.
std::vector<Evento> di(QAccessible::Event tipo, QAccessible::Role ruolo)
{
    std::vector<Evento> out;
    for (const Evento& e : eventi())
        if (e.tipo == tipo && e.iface && e.iface->role() == ruolo)
            out.push_back(e);
    return out;
}

} // namespace

TEST_F(TavoloTasti, AScreenReaderReadsTheBoardAsAGridAndFollowsTheHighlight)
{
    // The language strings give the expected names: "coperta" for a covered cell, ", trovata" for
    // a found one, and "Tessere" for the table.
    scriviLingua({"[Strings]", "0004=\"No\"", "0005=\"Sì\"", "0101=\"coperta\"", "0102=\"trovata\"", "0103=\"Tessere\""});
    for (Codice c : kTavoli) {
        SCOPED_TRACE(nomeDi(c));
        // Built inside the loop, so each board starts with an empty event list and the handler is
        // restored at the end of each iteration.
        Lettore lettore;
        Formmem& f = apri(c, 3);
        QAccessibleInterface* t = tabella(QAccessible::queryAccessibleInterface(f.window()));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text(QAccessible::Name), "Tessere");
        ASSERT_EQ(t->childCount(), 12);
        ASSERT_NE(t->tableInterface(), nullptr);
        // The grid may hold more slots than cells, so the test only checks that rows times columns
        // covers all twelve.
        EXPECT_EQ(t->tableInterface()->rowCount() * t->tableInterface()->columnCount() >= 12, true);
        // On every board but GGCS the cells start as "coperta". GGCS cells are named by their
        // content, which the test accepts when the name starts with "b" or "parola".
        const bool coperte = c != Codice::GGCS;
        for (int k = 0; k < 12; ++k) {
            QAccessibleInterface* cella = t->child(k);
            EXPECT_EQ(cella->role(), QAccessible::Cell);
            EXPECT_FALSE(cella->state().invisible);
            const QString nome = cella->text(QAccessible::Name);
            if (coperte)
                EXPECT_EQ(nome, "coperta") << k;
            else
                EXPECT_TRUE(nome.startsWith("b") || nome.startsWith("parola")) << k << ": " << nome.toStdString();
        }
        EXPECT_EQ(t->focusChild(), t->child(0));

        // Three arrows: three focus events, each on the cell highlighted.
        eventi().clear();
        // Starting from cell 0, the cursor goes 0→1→2→3. So focus event i must be on child i+1,
        // and the cursor ends on 3.
        for (int i = 0; i < 3; ++i)
            tasto(f, Qt::Key_Right);
        const auto fuoco = di(QAccessible::Focus, QAccessible::Cell);
        ASSERT_EQ(fuoco.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fuoco[static_cast<std::size_t>(i)].iface, t->child(i + 1));
        EXPECT_EQ(f.motore.cursor(), 3);
        EXPECT_EQ(t->focusChild(), t->child(3));

        // The pair of the highlighted place, picked: its cells are named by
        // what they show, then "found".
        const int p = f.ctl("FramePosto", 3).tag().toInt();
        const auto [a, b] = postiDi(f, p);
        // Only the events caused by the two picks below are inspected.
        eventi().clear();
        f.motore.pick(a);
        const QString girata = t->child(a)->text(QAccessible::Name);
        EXPECT_NE(girata, "coperta");
        EXPECT_FALSE(girata.isEmpty());
        // A rename is required only on covered boards, where the pick changes the name from
        // "coperta". The first rename must be on cell a and carry its new name.
        if (coperte) {
            const auto nomi = di(QAccessible::NameChanged, QAccessible::Cell);
            ASSERT_FALSE(nomi.empty());
            EXPECT_EQ(nomi.front().iface, t->child(a));
            EXPECT_EQ(nomi.front().nome, girata);
        }
        f.motore.pick(b);
        EXPECT_EQ(t->child(a)->text(QAccessible::Name), girata + ", trovata");
        EXPECT_TRUE(t->child(b)->text(QAccessible::Name).endsWith(", trovata"));
        // Any rename since the clear that ends in ", trovata" passes, whichever of the two cells
        // it is on.
        bool trovataDetta = false;
        for (const Evento& e : di(QAccessible::NameChanged, QAccessible::Cell))
            trovataDetta = trovataDetta || e.nome.endsWith(", trovata");
        EXPECT_TRUE(trovataDetta);
        f.unload();
    }
}

TEST_F(TavoloTasti, ScanningStepsAreFocusEventsOnTheCells)
{
    Lettore lettore;
    // Mode 1: each Space press moves the scan one step, and the third focus event must be on the
    // cell under the cursor.
    Formmem& f = apri(Codice::PG, 1); // manual scanning: Space steps
    QAccessibleInterface* t = tabella(QAccessible::queryAccessibleInterface(f.window()));
    ASSERT_NE(t, nullptr);
    eventi().clear();
    for (int i = 0; i < 3; ++i)
        tasto(f, Qt::Key_Space);
    const auto fuoco = di(QAccessible::Focus, QAccessible::Cell);
    ASSERT_EQ(fuoco.size(), 3u);
    EXPECT_EQ(fuoco[2].iface, t->child(f.motore.cursor()));
    // The automatic scanning's timer steps too.
    f.unload();
    // Reopened in mode 2, where `Timer1` ticks drive the scan instead of keys. Two ticks must give
    // exactly two focus events.
    Formmem& g = apri(Codice::PG, 2);
    eventi().clear();
    tick(g.ctl("Timer1"));
    tick(g.ctl("Timer1"));
    QAccessibleInterface* tg = tabella(QAccessible::queryAccessibleInterface(g.window()));
    ASSERT_NE(tg, nullptr);
    const auto passi = di(QAccessible::Focus, QAccessible::Cell);
    ASSERT_EQ(passi.size(), 2u);
    EXPECT_EQ(passi[1].iface, tg->child(g.motore.cursor()));
}
