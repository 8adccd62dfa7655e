/*
 * The names dialog of a game. Load applies the language, gives each box an accessible name, shows
 * one emptied box per player up to three, and centres the dialog over the menu when the menu is
 * loaded. Each activation fills the boxes with the game's stored names, turns texts to capitals
 * when the profile asks, fits the prompt and confines the pointer. A change in any box enables the
 * button. Its click stores the shown boxes' names in the game, releases the pointer and unloads
 * the dialog.
 */
#include "menu/FormNomi.h"

#include "menu/FormMenu.h"
#include "menu/MenuLogic.h"
#include "menu/MenuLook.h"
#include "platform/forms/Accessibility.h"
#include "platform/forms/FitText.h"
#include "platform/forms/Units.h"
#include "platform/system/PointerConfinement.h"
#include "services/ApplicaLingua.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"

#include <QFontMetricsF>

namespace zv {

// Handlers are tied to controls by name; the three boxes share one name, so their handlers receive
// the box's index.
FormNomi::FormNomi() : FormOf(QLatin1String(kNome))
{
    onChange("Text1", [this](int i) { Text1_Change(i); });
    onKeyPress("Text1", [this](int i, int& k) { Text1_KeyPress(i, k); });
    onClick("Command1", [this] { Command1_Click(); });
}

Design FormNomi::design() const
{
    const QString arial = QStringLiteral("Arial");
    Design d{
        label("Label1").caption("Inserisci i nomi dei giocatori").at(720, 240, 5415, 495).font("MS Sans Serif", 18),
    };
    const double tops[] = {840, 1800, 2760};
    for (int i = 0; i < 3; ++i)
        d.add(textBox("Text1", i).textValue("Text1").at(1080, tops[i], 4815, 615).font(arial, 15.75));
    // The button starts disabled; Text1_Change enables it once a box changes.
    d.add(button("Command1")
              .caption("Gioca")
              .at(4200, 3720, 2895, 855)
              .font(arial, 24)
              .disabled()
              .mouseIcon(look::customCursor())
              .mousePointer(vbDefault));
    d.client(7515, 4680).caption("Nomi dei giocatori").backColor(0xFFC0FF);
    return d;
}

void FormNomi::Form_Load()
{
    ApplicaLingua(*this);
    Label1_->setCaption(TestoLingua(partita().NumeroGiocatori == 1 ? chiave::ScriviIlTuoNome : chiave::ScriveteINomi));
    // One label stands over the three boxes: each box is named for its player.
    for (TextBoxControl* box : Text1_.all())
        setAccessibleText(*box, TestoLingua(chiave::Giocatore) + QString::number(box->index() + 1));
    // Every box is cleared and hidden first, so a reload for fewer players leaves no box from
    // before on show.
    for (TextBoxControl* box : Text1_.all()) {
        box->setText(QString());
        box->setVisible(false);
    }
    for (int i = 0; i < partita().NumeroGiocatori && i < 3; ++i)
        Text1_[i].setVisible(true);
    Command1_->setMousePointer(profilo().MouseDiSistema ? vbDefault : vbCustom);

    // A fixed dialog over the middle of the menu.
    Form& owner = FormMenu::get();
    if (owner.isLoaded()) {
        // Centred by half the difference in size: a menu 9000 wide and a dialog 7000 wide put the
        // dialog 1000 to the right of the menu's left edge.
        setLeft(owner.left() + (owner.width() - width()) / 2);
        setTop(owner.top() + (owner.height() - height()) / 2);
    }
}

void FormNomi::Form_Activate()
{
    Partita& g = partita();
    Text1_[0].setText(menulogic::offeredFirstName(g.NomiGiocatori[0]));
    Text1_[1].setText(g.NomiGiocatori[1]);
    Text1_[2].setText(g.NomiGiocatori[2]);
    if (profilo().MaiuscoloPrimaParola) {
        for (TextBoxControl* box : Text1_.all())
            box->setText(box->text().toUpper());
        for (Control* c : {&*Label1_, &*Command1_})
            c->setCaption(c->caption().toUpper());
    }
    // Fitted after the capitals are applied, because capitals change the caption's width.
    AdattaDomanda();
    BloccaMouse();
}

void FormNomi::AdattaDomanda()
{
    // The prompt keeps its design size where it fits its label, and is made
    // smaller where it does not (a longer text, capitals).
    Control& domanda = Label1_;
    const QString testo = domanda.caption();
    const double progetto = domanda.fontSize();
    // The measure gives the caption's advance and line height at a trial size, converted from
    // pixels to twips to compare with the label's box. The largest size allowed is the design
    // size, so the prompt never grows.
    domanda.setFontSize(fitFontSize(
        [&domanda, &testo](double size) {
            QFont f = domanda.font();
            f.setPointSizeF(size);
            const QFontMetricsF fm(f);
            return QSizeF(fm.horizontalAdvance(testo), fm.height()) * twipsPerPixel();
        },
        QSizeF(domanda.width(), domanda.height()), progetto, {.smallest = 1, .largest = progetto}));
}

void FormNomi::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Only a hold of this window's own is let go.
    PointerConfinement::releaseWithin(window());
}

void FormNomi::Text1_Change(int Index)
{
    (void)Index;
    Command1_->setEnabled(true);
}

void FormNomi::Text1_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    // KeyAscii is passed by reference, so the changed code is the character that gets typed: 'a'
    // comes out as 'A'.
    if (profilo().MaiuscoloPrimaParola)
        KeyAscii = menulogic::upperCaseAnsiKey(KeyAscii);
}

void FormNomi::Command1_Click()
{
    Partita& g = partita();
    g.CambioUtenteAbilitato = false;
    // Only the shown boxes are read; names in higher slots keep their earlier values.
    for (int i = 0; i < g.NumeroGiocatori && i < 3; ++i)
        g.NomiGiocatori[i] = Text1_[i].text();
    SbloccaMouse();
    unload();
}

void FormNomi::BloccaMouse() { PointerConfinement::confineTo(window()); }

} // namespace zv
