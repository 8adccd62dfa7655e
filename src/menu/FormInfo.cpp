/*
 * The about window. Its design sets a picture, three word-wrapped labels and a close button.
 * Form_Load translates the window and sizes it to the screen through the resizer. Each activation
 * fills the three labels again: credits, terms of use and the acknowledgement lines from the
 * language file. The picture opens the program's document; the close button goes back to the main
 * menu.
 */
#include "menu/FormInfo.h"

#include "menu/FormMenu.h"
#include "menu/MenuLook.h"
#include "platform/forms/Units.h"
#include "platform/system/Paths.h"
#include "services/ApplicaLingua.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"
#include "services/Servizi.h"

namespace zv {

namespace {
// The line break placed between the lines of each label's caption.
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

FormInfo::FormInfo() : FormOf(QLatin1String(kNome))
{
    onClick("Image1", [this] { Image1_Click(); });
    onClick("Command1", [this] { Command1_Click(); });
}

Design FormInfo::design() const
{
    const QString arial = QStringLiteral("Arial");
    Design d{
        image("Image1").at(240, 120, 1575, 615).stretch().picture(look::pictureGioca()).mouseIcon(look::customCursor()),
        label("Label1").caption("").at(240, 960, 4215, 2895).font(arial, 14.25).transparentBack().wordWrap(),
        label("Label4").caption("").at(5160, 960, 3375, 2775).font(arial, 14.25).backColor(look::LightYellow).wordWrap(),
        label("Label3").caption("").at(240, 4320, 4695, 2055).font(arial, 14.25).transparentBack().wordWrap(),
        button("Command1").caption("Chiudi").at(5520, 5040, 2655, 975).font(arial, 14.25),
    };
    d.client(8805, 6600).caption("Informazioni").backColor(look::LightYellow);
    return d;
}

void FormInfo::Form_Load()
{
    ApplicaLingua(*this);
    Ridimensionatore.attach(*this);
    Ridimensionatore.SizeFormToScreen(75);
}

void FormInfo::Form_Resize() { Ridimensionatore.ResizeControls(); }

// Runs at every showing, so the captions follow the language in force at that time, not the one at
// load.
void FormInfo::Form_Activate()
{
    move(0, 0, screenWidthTwips(), screenHeightTwips());

    Label1_->setCaption(TestoLingua(chiave::Autori) + kCrLf + QStringLiteral(" Zirvano: il gruppo di lavoro di Zirvano") + kCrLf
                        + QStringLiteral(" Grafica e suoni realizzati per Zirvano") + kCrLf
                        + QStringLiteral(" Contatti: nel documento (clic sull'immagine)") + kCrLf);
    Label3_->setCaption(QStringLiteral("Zirvano si distribuisce gratuitamente.") + kCrLf
                        + QStringLiteral("Si può copiare e usare liberamente, senza scopo di lucro.") + kCrLf
                        + QStringLiteral("Il programma è fornito così com'è, senza alcuna garanzia."));
    QString lines;
    // Keys are read in the order of chiave::Riconoscimenti; a key with no text adds no empty line.
    for (const char* key : chiave::Riconoscimenti) {
        const QString text = TestoLingua(key);
        if (!text.isEmpty())
            lines += text + kCrLf;
    }
    Label4_->setCaption(lines);
}

void FormInfo::Image1_Click() { ApriDocumento(paths::programFolder() + QStringLiteral("documento.pdf")); }

// The menu is shown before this window unloads.
void FormInfo::Command1_Click()
{
    FormMenu::get().show();
    unload();
}

} // namespace zv
