// Every language key the code names is a text of both language files: a
// misspelt key (one no file holds) shows an empty text to the user, and
// fails here.
#include "services/Chiavi.h"
#include "services/Lingua.h"

#include "support/TempEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zv {
namespace {

QString assetsLingua(const char* lingua)
{
    return test::assetsFolder() + QLatin1Char('/') + QLatin1String(lingua) + QStringLiteral(".lng");
}

TEST(LanguageKeys, EveryKeyTheCodeNamesIsATextOfBothLanguages)
{
    for (const char* lingua : {"Italiano", "English"}) {
        const QString file = assetsLingua(lingua);
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        for (const char* k : chiave::kObbligatorie) {
            bool fallito = false;
            EXPECT_FALSE(LeggiIni(file, QStringLiteral("Strings"), QLatin1String(k), &fallito).isEmpty())
                << lingua << " has no text " << k;
            EXPECT_FALSE(fallito) << lingua;
        }
    }
}

} // namespace
} // namespace zv
