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
