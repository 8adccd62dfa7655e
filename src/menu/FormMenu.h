#pragma once
// The main menu: game kind, tile count, players, player profile and memory
// set; "Gioca" and "Esci"; the menu bar with the editors, the settings, the
// documents and the language menu; the exit confirmation that holds the
// pointer until it is answered.
#include "menu/ExitConfirmation.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/MenuControl.h"
#include "platform/forms/TextControls.h"
#include "platform/forms/TimerControl.h"
#include "platform/system/ScopedOverride.h"
#include "services/ClsResize.h"
#include "services/Finestre.h"

#include <QSizeF>

#include <array>

namespace zv {

// How the program ends at the exit question's yes: every window goes at once,
// no unload handler runs, and the event loop ends with code 0. A test stands
// a FineProgrammaRegistrata in for it while that lives.
class FineProgramma {
public:
    virtual ~FineProgramma() = default;
    virtual void termina() = 0;
};

// Installs itself for its lifetime; counts the ends asked for, ends nothing.
class FineProgrammaRegistrata : public FineProgramma, private ScopedOverride<FineProgramma> {
public:
    FineProgrammaRegistrata() : ScopedOverride(this) {}
    void termina() override { ++volte; }
    int volte = 0;
};

class FormMenu : public FormOf<FormMenu> {
public:
    static constexpr const char* kNome = finestre::FormMenu;
    FormMenu();
    Design design() const override;

    // The window fields.
    std::array<qint16, 7> ValoriTessere{};
    QString CartellaMemory;
    clsResize Ridimensionatore;

    // Handlers and routines, public so that the other windows and the tests
    // can reach them as the toolkit would.
    void Timer1_Timer();
    // Ticks the layout pass has waited for the full-screen size.
    int attesePassata_ = 0;
    static constexpr int kAttesePassataMassime = 60;
    static void fontDiProgetto(Control& c);
    // A control's size, the box a text fitted to it must stay in.
    static QSizeF boxOf(const Control& c);
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void Option3_Click(int Index);
    void Combo1_Click();
    void AggiornaFiles();
    void List2_Click();
    void Command1_Click(int Index);
    void PresentaFinestraUscita();
    void CommandSi_Click();
    void CommandNo_Click();
    void MLSFillMenuLanguages();
    void mnuLanguage_Click(int Index);

    void Command1_MouseMove(int Index);
    void Option1_MouseMove(int Index);
    void Option2_MouseMove(int Index);
    void Option3_MouseMove(int Index);
    void Frame1_MouseMove();
    void Frame2_MouseMove();
    void Frame3_MouseMove();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;

private:
    // The layout pass, first part: pointer, captions and fonts; false when
    // it stops (no option for the number of players).
    bool layoutPointerCaptionsFonts();
    void givePointerToControls();
    void startMeasuring();
    bool markPlayersOption();
    void fitButtonTexts();
    void fitOptionTexts();
    void fitFrameCaptions();
    // Second part: lists and selections, each step standing alone.
    void layoutListsAndSelections();
    void emptyPlayerList();
    void fillPlayerList();
    void selectCurrentPlayer();
    void showPlayerListForChoice();
    void selectCurrentKind();
    void selectCurrentTileCount();
    void selectCurrentPlayers();
    static void selectOption(OptionControl& o);

    void upperCaseCaptions();
    void openWindow(const QString& className);
    void openWindow(Form& finestra);
    void colourGroup(const ControlArray<OptionControl>& group, int hovered, int selected);
    int selectedKind();

    // The controls used often.
    ControlRef<TimerControl> Timer1_{*this, QStringLiteral("Timer1")};
    ControlRef<ComboControl> Combo1_{*this, QStringLiteral("Combo1")};
    ControlRef<ListBoxControl> List2_{*this, QStringLiteral("List2")};
    ControlRef<> Frame1_{*this, QStringLiteral("Frame1")};
    ControlRef<> Frame2_{*this, QStringLiteral("Frame2")};
    ControlRef<> Frame3_{*this, QStringLiteral("Frame3")};
    ControlRef<> Command1Gioca_{*this, QStringLiteral("Command1"), 0};
    ControlRef<> Command1Esci_{*this, QStringLiteral("Command1"), 1};
    ControlRef<> PictureGioca_{*this, QStringLiteral("PictureGioca")};
    ControlRef<> PictureEsci_{*this, QStringLiteral("PictureEsci")};
    ControlRef<> LabelGioca_{*this, QStringLiteral("LabelGioca")};
    ControlRef<> LabelEsci_{*this, QStringLiteral("LabelEsci")};
    ControlRef<> LabelDimensionaFont_{*this, QStringLiteral("LabelDimensionaFont")};
    ControlRef<> CommandSi_{*this, QStringLiteral("CommandSi")};
    ControlRef<> CommandNo_{*this, QStringLiteral("CommandNo")};
    ControlRef<> PictureSi_{*this, QStringLiteral("PictureSi")};
    ControlRef<> PictureNo_{*this, QStringLiteral("PictureNo")};
    ControlRef<> ImageNo_{*this, QStringLiteral("ImageNo")};
    ControlRef<> LabelSi_{*this, QStringLiteral("LabelSi")};
    ControlRef<> LabelNo_{*this, QStringLiteral("LabelNo")};
    ControlRef<> ImageGioca_{*this, QStringLiteral("ImageGioca")};
    ControlRef<> ImageEsci_{*this, QStringLiteral("ImageEsci")};
    ControlRef<> ImageSi_{*this, QStringLiteral("ImageSi")};
    ControlArray<OptionControl> Option1_{*this, QStringLiteral("Option1")};
    ControlArray<OptionControl> Option2_{*this, QStringLiteral("Option2")};
    ControlArray<OptionControl> Option3_{*this, QStringLiteral("Option3")};
    ControlArray<> Command1_{*this, QStringLiteral("Command1")};
    ControlArray<MenuControl> mnuLanguage_{*this, QStringLiteral("mnuLanguage")};

    // The exit question: yes saves the profile and ends the program, no
    // hides it.
    ExitConfirmation uscita_{*this, ExitConfirmation::Faces::OwnPointer, [this] { CommandSi_Click(); },
                             [this] { CommandNo_Click(); }};
};

} // namespace zv
