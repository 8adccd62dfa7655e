#include "services/ApplicaLingua.h"

#include "platform/forms/Form.h"
#include "services/Lingua.h"

#include <QCoreApplication>
#include <QPointer>

namespace zv {

namespace {

QString controlKey(const Control& c, const char* property)
{
    QString key = c.name();
    if (c.isArrayMember())
        key += QLatin1Char('(') + QString::number(c.index()) + QLatin1Char(')');
    return key + QLatin1Char('.') + QLatin1String(property);
}

// Controls that carry a tooltip: those with a place on the window, but for
// the shapes, which have none.
bool hasToolTip(const Control& c) { return c.hasPosition() && c.kind() != Kind::Shape; }

} // namespace

void ApplicaLingua(Form& frm)
{
    const QString file = FileLingua();
    if (file.isEmpty())
        return;
    const QString section = frm.name();
    bool failed = false;
    auto lookup = [&](const QString& key) {
        failed = false;
        return LeggiIni(file, section, key, &failed);
    };

    if (!frm.caption().isEmpty()) {
        const QString title = lookup(frm.name() + QStringLiteral(".Caption"));
        if (!failed)
            frm.setCaption(title);
    }
    {
        const QString tag = lookup(frm.name() + QStringLiteral(".Tag"));
        if (!failed)
            frm.setTag(tag);
    }

    // Handlers may run while events are handled below: they may unload the
    // window or change its controls, so each control is looked at afresh.
    std::vector<QPointer<Control>> order;
    for (Control* c : frm.controls())
        order.emplace_back(c);
    for (const QPointer<Control>& c : order) {
        if (!c || !c->alive())
            continue;
        if (c->hasCaption()) {
            const QString v = lookup(controlKey(*c, "Caption"));
            if (!failed && !v.isEmpty())
                c->setCaption(v);
        }
        if (c && c->alive() && hasToolTip(*c)) {
            const QString v = lookup(controlKey(*c, "ToolTipText"));
            if (!failed && !v.isEmpty())
                c->setToolTipText(v);
        }
        if (c && c->alive()) {
            const QString v = lookup(controlKey(*c, "Tag"));
            if (!failed && !v.isEmpty())
                c->setTag(v);
        }
        // The tab strip lists its tabs as a collection, not as a count, so
        // tab captions stay as designed.
        QCoreApplication::processEvents();
    }
}

} // namespace zv
