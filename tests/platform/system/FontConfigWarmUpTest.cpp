// The font configuration read ahead on a thread of its own: the program's
// fonts resolve as without it, whether the user-interface thread comes to
// them while it still runs or after.
#include "platform/system/FontConfigWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <gtest/gtest.h>

TEST(FontConfigWarmUp, FontsResolveWhileItRunsAndAfter)
{
    QStringList families;
    QString splashFamily;
    {
        const zv::FontConfigWarmUp warm;
        // At once, while the thread most likely still reads.
        families = QFontDatabase::families();
        QFont splash(QStringLiteral("Comic Sans MS"));
        splash.setPointSizeF(72);
        splash.setBold(true);
        splashFamily = QFontInfo(splash).family();
        EXPECT_GT(QFontMetrics(splash).horizontalAdvance(QStringLiteral("Zirvano")), 0);
    }
    EXPECT_FALSE(families.isEmpty());
    EXPECT_FALSE(splashFamily.isEmpty());

    const zv::FontConfigWarmUp again; // a second one in the same run changes nothing
    EXPECT_EQ(QFontDatabase::families(), families);
    QFont splash(QStringLiteral("Comic Sans MS"));
    splash.setPointSizeF(72);
    splash.setBold(true);
    EXPECT_EQ(QFontInfo(splash).family(), splashFamily);
}

// A family the machine lacks gets, ahead of time, the stand-in Qt's own
// search picks: the same font as without it. A family it has gets none.
TEST(FontConfigWarmUp, MissingFamilyGetsTheStandInQtWouldPick)
{
    const QString missing = QStringLiteral("Zirvano Missing Family Qx");
    QString present; // a family as the font configuration names it (no foundry)
    for (const QString& family : QFontDatabase::families())
        if (!family.contains(QLatin1Char('['))) {
            present = family;
            break;
        }
    ASSERT_FALSE(present.isEmpty());
    QFont before(missing);
    before.setPointSizeF(23);
    before.setBold(true);
    const QString picked = QFontInfo(before).family();
    ASSERT_FALSE(picked.isEmpty());
    const QStringList presentBefore = QFont::substitutes(present);

    zv::FontConfigWarmUp warm({missing.toStdString(), present.toStdString()});
    warm.substituteMissing();
#if ZIRVANO_HAVE_FONTCONFIG
    ASSERT_EQ(QFont::substitutes(missing).size(), 1);
#endif
    EXPECT_EQ(QFont::substitutes(present), presentBefore);
    QFont after(missing);
    after.setPointSizeF(31); // another size: no cached engine answers
    after.setBold(true);
    EXPECT_EQ(QFontInfo(after).family(), picked);
    QFont::removeSubstitutions(missing);
}
