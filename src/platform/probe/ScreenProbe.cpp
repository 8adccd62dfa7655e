/*
 * Writes a JSON picture of what is on the screen to a file each time the process gets SIGUSR1. The
 * picture holds every form and its controls with their kinds, states, texts and screen rectangles,
 * plus visible dialogs, focus, sound counters and file reads. The signal handler only writes a
 * byte into a non-blocking pipe. A QSocketNotifier on the pipe's read end moves the work onto the
 * Qt event loop, where snapshot() walks the widgets. writeSnapshot() then writes to a temporary
 * file and renames it over the target, so a reader sees only whole snapshots. Every screen
 * position goes through onScreen(), which adds each window's drawn offset, asked once per window
 * per snapshot.
 */
#include "platform/probe/ScreenProbe.h"

#include "platform/forms/BarControls.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/MenuControl.h"
#include "platform/media/SoundPlayer.h"
#include "platform/system/PointerConfinement.h"
#include "platform/system/RegularFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSocketNotifier>
#include <QTabBar>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace zv {

namespace {

// Read end, then write end; both are -1 until installScreenProbe makes the pipe, and a read end of
// 0 or more marks the probe as installed.
int wakePipe[2] = {-1, -1};

// Runs as a signal handler, so it does nothing but write(2). Because the pipe is non-blocking, a
// full pipe drops the byte instead of blocking, and one byte already waiting is enough for a
// snapshot.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &c, 1);
}

// How far from Qt's idea each window is drawn, asked of the window system
// once per window for each snapshot.
std::map<const QWidget*, QPoint>& drawnOffsets()
{
    // Cleared at the start of each snapshot, so a window moved between snapshots is asked again.
    static std::map<const QWidget*, QPoint> m;
    return m;
}

// A point of a widget on the screen: where the window system draws it.
QPoint onScreen(const QWidget* w, const QPoint& p)
{
    // The cache is keyed by the top-level window, so all its widgets share one query. For example,
    // Qt's global point (100,50) with a drawn offset of (0,30) gives (100,80).
    const QWidget* win = w->window();
    auto it = drawnOffsets().find(win);
    if (it == drawnOffsets().end())
        it = drawnOffsets().emplace(win, PointerConfinement::drawnOffset(win)).first;
    return w->mapToGlobal(p) + it->second;
}

QJsonArray rectJson(const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; }

// Where a menu item can be clicked: its entry in the menu bar, or in an open
// menu; an empty rectangle when neither is on the screen.
QRect menuItemRect(QAction* a)
{
    if (!a)
        return {};
    // An action can sit in several bars and menus; the first visible one with a valid geometry
    // gives the rectangle.
    for (QObject* o : a->associatedObjects()) {
        if (auto* bar = qobject_cast<QMenuBar*>(o); bar && bar->isVisible()) {
            const QRect r = bar->actionGeometry(a);
            if (r.isValid())
                return QRect(onScreen(bar, r.topLeft()), r.size());
        }
        if (auto* menu = qobject_cast<QMenu*>(o); menu && menu->isVisible()) {
            const QRect r = menu->actionGeometry(a);
            if (r.isValid())
                return QRect(onScreen(menu, r.topLeft()), r.size());
        }
    }
    return {};
}

Control* controlOf(const Form& form, const QWidget* w)
{
    // Climbs from w through its parents, so focus on an inner child of a control's widget still
    // names that control. A null w gives nullptr.
    for (; w; w = w->parentWidget())
        for (Control* c : form.controls())
            if (c->widget() == w)
                return c;
    return nullptr;
}

QByteArray snapshot()
{
    // Clears the offset cache so this snapshot asks the window system again.
    drawnOffsets().clear();
    QJsonObject root;
    QJsonArray forms;
    QWidget* focus = QApplication::focusWidget();
    for (Form* f : Forms::all()) {
        QJsonObject fo;
        fo[QStringLiteral("name")] = f->name();
        fo[QStringLiteral("loaded")] = f->isLoaded();
        // A form that is not loaded reports only its name and its loaded and shown flags.
        QWidget* win = f->isLoaded() ? f->window() : nullptr;
        fo[QStringLiteral("shown")] = win && win->isVisible();
        if (win) {
            // frameGeometry is in Qt's coordinates. Shifting it by the gap between onScreen and
            // mapToGlobal at the window's origin adds the drawn offset; an offset of (0,30) moves
            // the frame down by 30.
            fo[QStringLiteral("frame")] =
                rectJson(win->frameGeometry().translated(onScreen(win, QPoint(0, 0)) - win->mapToGlobal(QPoint(0, 0))));
            fo[QStringLiteral("rect")] = rectJson(QRect(onScreen(win, QPoint(0, 0)), win->size()));
            fo[QStringLiteral("caption")] = f->caption();
            // Kept as a string, since a JSON number is a double and may not hold a large id
            // exactly.
            fo[QStringLiteral("winId")] = QString::number(win->internalWinId());
            QJsonArray ctls;
            for (Control* c : f->controls()) {
                QJsonObject co;
                co[QStringLiteral("name")] = c->name();
                co[QStringLiteral("index")] = c->index();
                co[QStringLiteral("kind")] = QLatin1String(c->traits().name);
                co[QStringLiteral("visible")] = c->visible();
                co[QStringLiteral("enabled")] = c->enabled();
                co[QStringLiteral("acts")] = f->acts(c->name());
                co[QStringLiteral("keys")] = f->takesKeys(c->name());
                if (Control* box = c->container())
                    co[QStringLiteral("container")] =
                        box->index() >= 0 ? QStringLiteral("%1(%2)").arg(box->name()).arg(box->index()) : box->name();
                if (c->hasCaption())
                    co[QStringLiteral("caption")] = c->caption();
                else if (c->kind() == Kind::TextBox)
                    if (const auto* t = dynamic_cast<const HasText*>(c))
                        co[QStringLiteral("caption")] = t->text(); // what the box shows
                // Menu items have no widget, so their rectangle comes from the menu bar or an open
                // menu, and onScreen is true only when one of these shows them.
                if (auto* item = qobject_cast<MenuControl*>(c)) {
                    co[QStringLiteral("rect")] = rectJson(menuItemRect(item->action()));
                    co[QStringLiteral("onScreen")] = menuItemRect(item->action()).isValid();
                } else if (QWidget* w = c->widget()) {
                    co[QStringLiteral("rect")] = rectJson(QRect(onScreen(w, QPoint(0, 0)), w->size()));
                    co[QStringLiteral("onScreen")] = w->isVisible();
                    co[QStringLiteral("tag")] = c->tag();
                }
                // A value is reported only for option, check and horizontal scroll controls.
                if (c->kind() == Kind::Option || c->kind() == Kind::Check || c->kind() == Kind::HScroll)
                    if (const auto* v = dynamic_cast<const HasValue*>(c))
                        co[QStringLiteral("value")] = v->value();
                if (c->hasPosition())
                    co[QStringLiteral("backColor")] = double(c->backColor());
                const auto* entries = dynamic_cast<const HasList*>(c);
                // Entry texts come from the control. A row gets a rect only when the widget is a
                // QListWidget and the row lies inside the viewport; a row scrolled out intersects
                // to an invalid rectangle and gets none.
                if (entries && (c->kind() == Kind::ListBox || c->kind() == Kind::ComboBox)) {
                    QJsonArray items;
                    auto* lw = qobject_cast<QListWidget*>(c->widget());
                    for (int i = 0; i < entries->listCount(); ++i) {
                        QJsonObject it{{QStringLiteral("text"), entries->list(i)}};
                        if (lw && lw->item(i)) {
                            const QRect r = lw->visualItemRect(lw->item(i)).intersected(lw->viewport()->rect());
                            if (r.isValid())
                                it[QStringLiteral("rect")] = rectJson(QRect(onScreen(lw->viewport(), r.topLeft()), r.size()));
                        }
                        items.append(it);
                    }
                    co[QStringLiteral("items")] = items;
                    co[QStringLiteral("listIndex")] = entries->listIndex();
                }
                // Rows are read from the widget itself rather than from a list of entries.
                if (c->kind() == Kind::DirList) {
                    // Every row as drawn (the path's folders, then the
                    // subfolders), with where it stands on screen.
                    if (auto* lw = qobject_cast<QListWidget*>(c->widget())) {
                        QJsonArray items;
                        for (int i = 0; i < lw->count(); ++i) {
                            QJsonObject it{{QStringLiteral("text"), lw->item(i)->text()}};
                            const QRect r = lw->visualItemRect(lw->item(i)).intersected(lw->viewport()->rect());
                            if (r.isValid())
                                it[QStringLiteral("rect")] = rectJson(QRect(onScreen(lw->viewport(), r.topLeft()), r.size()));
                            items.append(it);
                        }
                        co[QStringLiteral("items")] = items;
                        co[QStringLiteral("listIndex")] = lw->currentRow();
                    }
                }
                // Applies to any control whose widget is a QTabBar, whatever its kind.
                if (auto* tabs = qobject_cast<QTabBar*>(c->widget())) {
                    // The tabs, with where each one stands on screen.
                    QJsonArray items;
                    for (int i = 0; i < tabs->count(); ++i)
                        items.append(
                            QJsonObject{{QStringLiteral("text"), tabs->tabText(i)},
                                        {QStringLiteral("rect"),
                                         rectJson(QRect(onScreen(tabs, tabs->tabRect(i).topLeft()), tabs->tabRect(i).size()))}});
                    co[QStringLiteral("items")] = items;
                    co[QStringLiteral("listIndex")] = tabs->currentIndex();
                }
                if (auto* bar = qobject_cast<StatusBarControl*>(c)) {
                    QJsonArray panels;
                    // Panels are numbered from 1 up to panelCount.
                    for (int p = 1; p <= bar->panelCount(); ++p)
                        panels.append(QJsonObject{{QStringLiteral("text"), bar->panelText(p)},
                                                  {QStringLiteral("visible"), bar->panelVisible(p)}});
                    co[QStringLiteral("panels")] = panels;
                }
                ctls.append(co);
            }
            fo[QStringLiteral("controls")] = ctls;
            // The focus keys are written by the form that owns the focused widget; when focus is
            // in no control, no form writes them.
            if (Control* c = controlOf(*f, focus)) {
                root[QStringLiteral("focusForm")] = f->name();
                root[QStringLiteral("focusName")] = c->name();
                root[QStringLiteral("focusIndex")] = c->index();
            }
        }
        forms.append(fo);
    }
    root[QStringLiteral("forms")] = forms;
    // Dialogs that are not forms (message boxes, input boxes, file dialogs):
    // their texts and buttons.
    QJsonArray dialogs;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dlg = qobject_cast<QDialog*>(top);
        if (!dlg || !dlg->isVisible())
            continue;
        QJsonObject d;
        d[QStringLiteral("title")] = dlg->windowTitle();
        d[QStringLiteral("class")] = QString::fromLatin1(dlg->metaObject()->className());
        d[QStringLiteral("rect")] = rectJson(QRect(onScreen(dlg, QPoint(0, 0)), dlg->size()));
        QStringList texts;
        // findChildren searches all descendants; the non-empty visible labels are joined by
        // newlines.
        for (QLabel* l : dlg->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                texts << l->text();
        d[QStringLiteral("text")] = texts.join(QLatin1Char('\n'));
        QJsonArray edits;
        for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
            if (e->isVisible())
                edits.append(e->text());
        d[QStringLiteral("edits")] = edits;
        QJsonArray buttons;
        for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>()) {
            if (!b->isVisible())
                continue;
            buttons.append(QJsonObject{{QStringLiteral("text"), b->text()},
                                       {QStringLiteral("enabled"), b->isEnabled()},
                                       {QStringLiteral("rect"), rectJson(QRect(onScreen(b, QPoint(0, 0)), b->size()))}});
        }
        d[QStringLiteral("buttons")] = buttons;
        dialogs.append(d);
    }
    root[QStringLiteral("dialogs")] = dialogs;
    if (Form* a = Form::activeForm())
        root[QStringLiteral("active")] = a->name();
    if (QWidget* popup = QApplication::activePopupWidget())
        root[QStringLiteral("popup")] = rectJson(QRect(onScreen(popup, QPoint(0, 0)), popup->size()));
    if (QWidget* modal = QApplication::activeModalWidget())
        root[QStringLiteral("modalWidget")] = modal->objectName();
    // The sound counters appear only when the player is an OutputSoundPlayer.
    if (auto* player = dynamic_cast<OutputSoundPlayer*>(&soundPlayer())) {
        root[QStringLiteral("soundsAsked")] = double(player->asked());
        root[QStringLiteral("soundsPlayed")] = double(player->played());
        root[QStringLiteral("sound")] = player->currentSource();
    }
    // What was read of which file (the files opened last): a file refused
    // for its size shows as opened with nothing read.
    QJsonArray files;
    for (const ReadCount& c : readCounts())
        files.append(QJsonObject{{QStringLiteral("path"), c.path},
                                 {QStringLiteral("opens"), double(c.opens)},
                                 {QStringLiteral("bytes"), double(c.bytes)}});
    root[QStringLiteral("filesRead")] = files;
    // Written as compact JSON, on a single line.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void writeSnapshot(const QString& path)
{
    // The temporary file sits next to the target, so rename() stays within one directory. On any
    // failure it is removed, and the previous snapshot stays in place.
    const QString tmp = path + QStringLiteral(".tmp");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray data = snapshot();
    // A short write or a failed flush counts as failure.
    if (f.write(data) != data.size() || !f.flush()) {
        f.close();
        QFile::remove(tmp);
        return;
    }
    f.close();
    // rename() replaces the old snapshot in one step, so a reader gets either the old file or the
    // new one.
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(tmp);
}

} // namespace

void installScreenProbe()
{
    const QString path = qEnvironmentVariable("ZIRVANO_PROBE_FILE");
    // With no path set, nothing is installed; a second call after a successful install also
    // returns at once.
    if (path.isEmpty() || wakePipe[0] >= 0)
        return;
    // O_CLOEXEC keeps the pipe out of child processes. O_NONBLOCK lets the drain loop below stop
    // when the pipe is empty and keeps the handler's write from blocking.
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [path] {
        char buf[64];
        // Drains every byte waiting, so several signals close together give one snapshot and no
        // leftover byte fires the notifier again.
        while (::read(wakePipe[0], buf, sizeof buf) > 0) {
        }
        writeSnapshot(path);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // With SA_RESTART, system calls interrupted by the signal are restarted instead of failing
    // with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &sa, nullptr);
    // The first snapshot tells the reader that signals are now safe to send.
    writeSnapshot(path);
}

} // namespace zv
