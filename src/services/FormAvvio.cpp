/*
 * Builds the splash window from a static design. On load it applies the language texts and a
 * random background, and each time it is activated it fills the screen. It hands over to the menu
 * window when the button or either label is clicked.
 */
#include "services/FormAvvio.h"

#include "platform/forms/Units.h"
#include "services/ApplicaLingua.h"
#include "services/Finestre.h"
#include "services/Servizi.h"

namespace zv {

FormAvvio::FormAvvio() : FormOf(QLatin1String(kNome))
{
    onClick(QStringLiteral("Command1"), [this] { Command1_Click(); });
    // Both labels share the name Label2 and differ by index; a click on either goes the same way
    // as the button.
    onClick(QStringLiteral("Label2"), [this](int Index) { Label2_Click(Index); });
}

Design FormAvvio::design() const { return layout(); }

Design FormAvvio::layout()
{
    return Design{
        button("Command1").caption("&Avvio").at(2520, 5040, 3015, 1215).font("Comic Sans MS", 24, Bold).mouseIcon("cursore.png"),
        image("Image1").at(600, 4920, 1335, 1215).stretch().picture("avvio.png"),
        label("Label2", 1)
            .caption("19/03/2005")
            .at(5760, 5520, 2415, 495)
            .centred()
            .transparentBack()
            .foreColor(0x000000)
            .font("Comic Sans MS", 15.75, Bold),
        label("Label2", 0)
            .caption("Zirvano")
            .at(840, 360, 6255, 4095)
            .centred()
            .transparentBack()
            .foreColor(0x80000008)
            .font("Comic Sans MS", 72, Bold),
    }
        .client(8520, 6630)
        .caption("");
}

void FormAvvio::Form_Load()
{
    ApplicaLingua(*this);
    // attach resets the resizer, so SizeFormToScreen's first call records the design's positions
    // before setting the window to 75% of the screen.
    Ridimensionatore.attach(*this);
    Ridimensionatore.SizeFormToScreen(75);
    setBackColor(ColoreCasuale());
}

// Replaces the centred 75% size set in Form_Load with the whole screen, on every activation.
void FormAvvio::Form_Activate()
{
    setTop(0);
    setLeft(0);
    setHeight(screenHeightTwips());
    setWidth(screenWidthTwips());
}

void FormAvvio::Form_Resize() { Ridimensionatore.ResizeControls(); }

void FormAvvio::Command1_Click()
{
    // The menu is looked up by its registered name. When none is found, the splash still unloads
    // and no window is shown.
    if (Form* menu = Forms::byName(QLatin1String(finestre::FormMenu)))
        menu->show();
    unload();
}

void FormAvvio::Label2_Click(int) { Command1_Click(); }

} // namespace zv
