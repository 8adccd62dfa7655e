/*
 * A full-screen prize window: loading applies the language, attaches the resizer and picks a
 * random background. Each activation fills the screen, disables the button and starts a random
 * movie through Carica. It then waits a second and enables and focuses the button, unless the
 * window was closed meanwhile. A click on the button unloads the window.
 */
#include "board/FormPremio.h"

#include "board/BoardRules.h"
#include "platform/forms/Units.h"
#include "platform/system/Paths.h"
#include "services/ApplicaLingua.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"

#include <QPushButton>

namespace zv {

namespace {

// The button's picture and pointer, in the program folder.
const QString kPulsante = QStringLiteral("premio.png");
const QString kCursore = QStringLiteral("cursore.png");

} // namespace

FormPremio::FormPremio() : FormOf(QLatin1String(kNome))
{
    onClick("Command1", [this] { Command1_Click(); });
}

Design FormPremio::design() const
{
    return Design{
        flashMovie("ShockwaveFlash1")
            .at(1440, 720, 4215, 3975)
            .flash(true, true, QStringLiteral("High"), QStringLiteral("ShowAll")),
        button("Command1").at(1440, 5160, 4215, 855).graphical().picture(kPulsante).caption(QString()).mouseIcon(kCursore),
    }
        .client(8190, 6390)
        .caption(QStringLiteral("Zirvano"));
}

void FormPremio::Form_Load()
{
    ApplicaLingua(*this);
    Ridimensionatore.attach(*this);
    Ridimensionatore.SizeFormToScreen(75);
    setBackColor(ColoreCasuale());
}

void FormPremio::Form_Activate()
{
    setTop(0);
    setLeft(0);
    setHeight(screenHeightTwips());
    setWidth(screenWidthTwips());
    Control& pulsante = *Command1_;
    // A profile using the system mouse gets the default pointer on the button; otherwise it gets
    // the custom cursor from the design.
    pulsante.setMousePointer(profilo().MouseDiSistema ? vbDefault : vbCustom);
    pulsante.setEnabled(false);
    Carica();
    AttendiSecondi(1);
    // The window may have been closed during the wait; a closed window is
    // not brought back.
    if (!isLoaded())
        return;
    Control& ancora = *Command1_;
    ancora.setEnabled(true);
    ancora.setFocus();
}

void FormPremio::Form_Resize()
{
    Ridimensionatore.ResizeControls();
    // The button's picture fills the button, its proportions kept.
    Control& pulsante = *Command1_;
    if (auto* b = qobject_cast<QPushButton*>(pulsante.widget()))
        b->setIconSize(pulsante.picture().size().scaled(b->size() - QSize(8, 8), Qt::KeepAspectRatio));
}

void FormPremio::Carica()
{
    const QString cartella = paths::join(paths::programFolder(), QStringLiteral("swf"));
    const QStringList filmati = board::filmatiPremio(paths::resolveCaseInsensitive(cartella));
    const int i = board::indiceCasuale(static_cast<int>(filmati.size()));
    // An empty or missing folder gives -1, and the window stays without a movie.
    if (i < 0)
        return;
    FlashControl& filmato = *ShockwaveFlash1_;
    filmato.setMovie(paths::join(paths::resolveCaseInsensitive(cartella), filmati[i]));
    filmato.play();
}

} // namespace zv
