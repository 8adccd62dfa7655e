/*
 * Each window test of the menu gets the same starting state. SetUp creates the temporary
 * environment first and fixes the screen at 1024×768. It then clears the profile, the game and the
 * current language, and makes the users and data folders. After that it selects the default
 * player, writes an Italian language file and stores it as the chosen language, and only then
 * installs the recorder of program ends and the instant waits. TearDown unloads every window
 * before it frees the mouse and drops those hooks, and it drops the environment last. Tests show
 * the menu with `showMenu` and later rerun its timer-driven layout pass with `runPass`.
 */
#pragma once
// A fresh home, program folder, profile and game state for each window test
// of the menu, with helpers to write sets, profiles and language files.
#include "menu/FormMenu.h"
#include "platform/forms/Form.h"
#include "platform/forms/Units.h"
#include "platform/system/AnsiText.h"
#include "platform/system/PointerConfinement.h"
#include "services/Cartelle.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace zv::test {

class MenuWindows : public ::testing::Test {
public:
    void SetUp() override
    {
        // Everything else in SetUp runs inside this environment, and TearDown resets it only after
        // every other step.
        env_ = std::make_unique<TempEnvironment>();
        // A fixed screen size keeps the layout the same on every machine. TearDown clears it with
        // an empty size.
        setScreenSizeOverride(QSize(1024, 768));
        resetProfilo();
        resetPartita();
        LinguaCorrente().clear();
        for (const QString& folder : {CartellaUtenti(), CartellaDatiII(), CartellaDatiPI()})
            QDir().mkpath(folder);
        // The default player is selected before any menu is shown.
        SelezionaGiocatore(QStringLiteral("_predefinito"));
        writeLanguage(QStringLiteral("Italiano"), italiano());
        setStoredLanguage(QStringLiteral("Italiano"));
        // These are installed after all the files are written. `fine_` is what `ended()` reads.
        fine_ = std::make_unique<FineProgrammaRegistrata>();
        waits_ = std::make_unique<AttesaIstantanea>();
    }

    void TearDown() override
    {
        // Windows are unloaded while the hooks are still installed, and the mouse is freed
        // afterwards.
        Forms::unloadAll();
        SbloccaMouse();
        fine_.reset();
        waits_.reset();
        setScreenSizeOverride(QSize());
        LinguaCorrente().clear();
        resetProfilo();
        resetPartita();
        env_.reset();
    }

    static QString italiano()
    {
        // String ids 0004, 0005, 0045 and 0046, plus captions for two FormMenu labels. Derived
        // fixtures insert extra strings right after "[Strings]\n", so that header must stay
        // exactly as it is.
        return QStringLiteral("[Strings]\n0004=\"No\"\n0005=\"Sì\"\n0045=\"Come ti chiami?\"\n"
                              "0046=\"Scrivete i vostri nomi\"\n"
                              "[FormMenu]\nLabelGioca.Caption=\"Gioca\"\nLabelEsci.Caption=\"Esci\"\n");
    }

    void writeLanguage(const QString& name, const QString& text)
    {
        // Newlines become CRLF and the text is encoded as ANSI before being written as
        // "<name>.lng" in the program folder.
        TempEnvironment::write(env_->program() + name + QStringLiteral(".lng"),
                               toAnsi(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
    }

    void setStoredLanguage(const QString& name)
    {
        // Writes a [Language] section naming the language the menu should load.
        TempEnvironment::write(env_->program() + QStringLiteral("LangSetting.ini"),
                               toAnsi(QStringLiteral("[Language]\r\nCurrentLanguage=") + name + QStringLiteral("\r\n")));
    }

    // A set of `pairs` pairs of plain words, in the folder given.
    static void writeSet(const QString& folder, const QString& name, int pairs)
    {
        QStringList lines;
        // Each pair takes four lines: "unoN", "dueN" and two empty lines. So 6 pairs give 24
        // lines.
        for (int i = 0; i < pairs; ++i)
            lines << QStringLiteral("uno%1").arg(i) << QStringLiteral("due%1").arg(i) << QString() << QString();
        TempEnvironment::write(folder + name, toAnsi(joinCrLf(lines)));
    }

    // A profile file for `name` with the given kind and tile count.
    static void writeProfile(const QString& name, int kind, int tiles, bool upper = false)
    {
        // The profile starts from a default ProfiloUtente and changes only the kind, the tile
        // count and the upper-case flag.
        ProfiloUtente p;
        p.TipoMemory = static_cast<qint16>(kind);
        p.NumeroTessere = static_cast<qint16>(tiles);
        p.MaiuscoloPrimaParola = upper;
        TempEnvironment::write(CartellaUtenti() + name + QStringLiteral(".ini"), toAnsi(joinCrLf(RigheProfilo(p))));
    }

    static QStringList profileLines(const QString& name)
    {
        return splitLines(fromAnsi(TempEnvironment::read(CartellaUtenti() + name + QStringLiteral(".ini"))));
    }

    // Shows the menu and lets its layout pass run to its end.
    static FormMenu& showMenu()
    {
        FormMenu& m = FormMenu::get();
        m.show();
        runPass(m);
        return m;
    }

    static void runPass(FormMenu& m)
    {
        // The loop stops at ten ticks, so a pass that keeps re-enabling its timer ends the loop
        // instead of hanging. It also stops when the form unloads or the timer turns off.
        for (int i = 0; i < 10 && m.isLoaded() && m.ctl("Timer1").enabled(); ++i)
            tick(m.ctl("Timer1"));
    }

    static QStringList listEntries(const HasList& list)
    {
        QStringList entries;
        for (int i = 0; i < list.listCount(); ++i)
            entries << list.list(i);
        return entries;
    }

    std::unique_ptr<TempEnvironment> env_;
    std::unique_ptr<AttesaIstantanea> waits_;
    // How often the program was ended (the exit question's yes).
    int ended() const { return fine_->volte; }
    std::unique_ptr<FineProgrammaRegistrata> fine_;
};

} // namespace zv::test
