// The main menu's layout pass: 50 ms after the window becomes active (and
// after a player switch or a language change) it gives the controls the
// profile's pointer, fits the captions' fonts to the full-screen controls,
// fills the player list and selects the current choices.
#include "menu/FormMenu.h"

#include "menu/MenuLogic.h"
#include "menu/MenuLook.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/FitText.h"
#include "platform/forms/Units.h"
#include "services/Cartelle.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"

#include <algorithm>
#include <utility>

namespace zv {

namespace ml = menulogic;

void FormMenu::Timer1_Timer()
{
    // The fitting measures the controls at the window's full-screen size:
    // while the window system has not given the window that size yet, the
    // pass waits for the next tick (a few seconds at most).
    const bool schermoIntero = width() == screenWidthTwips() && height() == screenHeightTwips();
    if (!schermoIntero && attesePassata_ < kAttesePassataMassime) {
        ++attesePassata_;
        return;
    }
    attesePassata_ = 0;
    // When the first part stops, the pass ends there and the timer stays
    // on: the pass runs again shortly.
    bool completa = false;
    Dispatch::attempt(name(), QStringLiteral("layoutPointerCaptionsFonts"), [&] { completa = layoutPointerCaptionsFonts(); });
    if (completa)
        layoutListsAndSelections();
}

void FormMenu::upperCaseCaptions()
{
    for (Control* c : {&*LabelGioca_, &*LabelEsci_, &*Frame1_, &*Frame2_, &*Frame3_})
        c->setCaption(c->caption().toUpper());
    for (Control* o : Option1_.all())
        o->setCaption(o->caption().toUpper());
}

bool FormMenu::layoutPointerCaptionsFonts()
{
    givePointerToControls();
    startMeasuring();
    if (profilo().MaiuscoloPrimaParola)
        upperCaseCaptions();
    if (!markPlayersOption())
        return false;
    fitButtonTexts();
    fitOptionTexts();
    fitFrameCaptions();
    return true;
}

// Every control but the set list takes the pointer of the profile, and the
// custom cursor where it has none of its own.
void FormMenu::givePointerToControls()
{
    const int pointer = profilo().MouseDiSistema ? vbDefault : vbCustom;
    const QPixmap icon = CommandSi_->mouseIcon();
    std::vector<Control*> pointed{&*Frame1_, &*Frame2_, &*Frame3_};
    for (const ControlArray<OptionControl>* g : {&Option1_, &Option2_, &Option3_})
        for (Control* o : g->all())
            pointed.push_back(o);
    pointed.push_back(&*Combo1_);
    for (Control* b : Command1_.all())
        pointed.push_back(b);
    for (Control* c : {&*PictureGioca_, &*ImageGioca_, &*LabelGioca_, &*PictureEsci_, &*ImageEsci_, &*LabelEsci_, &*CommandSi_,
                       &*CommandNo_, &*PictureSi_, &*ImageSi_, &*LabelSi_, &*PictureNo_, &*ImageNo_, &*LabelNo_})
        pointed.push_back(c);
    for (Control* c : pointed) {
        c->setMousePointer(pointer);
        if (c->mouseIcon().isNull())
            c->setMouseIcon(icon);
    }
}

// Every fitting starts from the measuring label's design font, whatever an
// earlier pass or another step left in it.
void FormMenu::startMeasuring()
{
    fontDiProgetto(*LabelDimensionaFont_);
    LabelDimensionaFont_->setFontSize(12);
}

// The option of the number of players shows red; without one for that
// number the pass stops.
bool FormMenu::markPlayersOption()
{
    Control* o = Option3_.member(partita().NumeroGiocatori - 1);
    if (!o)
        return false;
    o->setBackColor(look::Red);
    return true;
}

// The texts of the big buttons: the longer caption with three blanks
// fits both labels, in width and in height.
void FormMenu::fitButtonTexts()
{
    Control& gioca = LabelGioca_;
    Control& esci = LabelEsci_;
    const double buttonSize =
        fitFontSize(*LabelDimensionaFont_, ml::longerOf(esci.caption(), gioca.caption()) + QStringLiteral("   "),
                    commonBox(boxOf(esci), boxOf(gioca)), LabelDimensionaFont_->fontSize());
    gioca.setFontSize(buttonSize);
    esci.setFontSize(buttonSize);
}

// The option texts: the longest kind's caption with six blanks fits the
// first kind's option, and no option of the three groups is lower than it.
void FormMenu::fitOptionTexts()
{
    QStringList kinds;
    std::vector<Control*> options;
    for (Control* o : Option1_.all()) {
        kinds << o->caption();
        options.push_back(o);
    }
    for (qint16 n : ValoriTessere)
        options.push_back(&Option2_[n]);
    for (Control* o : Option3_.all())
        options.push_back(o);
    QSizeF box = boxOf(Option1_[0]);
    for (Control* o : options)
        box.setHeight(std::min(box.height(), o->height()));
    const double optionSize = fitFontSize(*LabelDimensionaFont_, ml::optionMeasureText(kinds), box, 14);
    for (Control* o : options)
        o->setFontSize(optionSize);
}

// The frame captions. Measured in the frames' own font (bold), so that the
// caption as drawn stays within its frame; and lower than the first row of
// options inside a frame, so that it never covers them. Every pass starts
// from the same design font, whatever an earlier pass left in the measuring
// label.
void FormMenu::fitFrameCaptions()
{
    Control& measure = LabelDimensionaFont_;
    Control& frame2 = Frame2_;
    const QString frameText = ml::longerOf(ml::longerOf(Frame1_->caption(), frame2.caption()), Frame3_->caption());
    measure.setFontName(frame2.fontName());
    measure.setFontBold(frame2.fontBold());
    double firstRow = 2 * double(roundHalfEven(Option2_[4].height()));
    for (Control* o : Option1_.all())
        firstRow = std::min(firstRow, o->top());
    for (Control* o : Option3_.all())
        firstRow = std::min(firstRow, o->top());
    const double frameSize = fitFontSize(measure, frameText + QStringLiteral("     "), QSizeF(frame2.width(), firstRow), 14);
    for (Control* f : {&*Frame1_, &*Frame2_, &*Frame3_})
        f->setFontSize(frameSize);
    fontDiProgetto(measure);
}

QSizeF FormMenu::boxOf(const Control& c) { return {c.width(), c.height()}; }

// The font of a control's design: name and style.
void FormMenu::fontDiProgetto(Control& c)
{
    const ControlSpec& d = c.designRow();
    if (d.fontName)
        c.setFontName(*d.fontName);
    const int stile = d.fontStyle < 0 ? 0 : d.fontStyle;
    c.setFontBold((stile & Bold) != 0);
    c.setFontItalic((stile & Italic) != 0);
}

void FormMenu::layoutListsAndSelections()
{
    // Each step stands alone: one that fails is reported and left out, and
    // the next runs.
    using Step = void (FormMenu::*)();
    static constexpr std::pair<const char*, Step> steps[] = {
        {"emptyPlayerList", &FormMenu::emptyPlayerList},
        {"fillPlayerList", &FormMenu::fillPlayerList},
        {"selectCurrentPlayer", &FormMenu::selectCurrentPlayer},
        {"showPlayerListForChoice", &FormMenu::showPlayerListForChoice},
        {"selectCurrentKind", &FormMenu::selectCurrentKind},
        {"AggiornaFiles", &FormMenu::AggiornaFiles},
        {"selectCurrentTileCount", &FormMenu::selectCurrentTileCount},
        {"selectCurrentPlayers", &FormMenu::selectCurrentPlayers},
    };
    for (const auto& [what, step] : steps)
        Dispatch::attempt(name(), QString::fromLatin1(what), [this, step = step] { (this->*step)(); });
    // The pass is over: the one it may have asked for meanwhile is not due.
    if (isLoaded())
        Timer1_->setEnabled(false);
}

void FormMenu::emptyPlayerList() { Combo1_->clear(); }

// One entry per profile file.
void FormMenu::fillPlayerList()
{
    const QStringList entries =
        ml::profileEntries(ml::listMatching(CartellaUtenti(), QStringLiteral("*.ini")), profilo().MaiuscoloPrimaParola);
    for (const QString& e : entries)
        Combo1_->addItem(e);
}

// Selecting the current player runs Combo1_Click.
void FormMenu::selectCurrentPlayer()
{
    ComboControl& combo = Combo1_;
    for (int i = 0; i < combo.listCount(); ++i)
        if (profilo().NomeUtente.toUpper() == combo.list(i).toUpper())
            combo.setListIndex(i);
}

// The list is shown only when there is a choice to make.
void FormMenu::showPlayerListForChoice()
{
    ComboControl& combo = Combo1_;
    if (combo.listCount() > 1) {
        combo.setFontName(QStringLiteral("Arial"));
        combo.setFontSize(std::max(14.0, LabelGioca_->fontSize() - 20));
        combo.setVisible(true);
    } else {
        combo.setVisible(false);
    }
}

void FormMenu::selectCurrentKind() { selectOption(Option1_[profilo().TipoMemory]); }
void FormMenu::selectCurrentTileCount() { selectOption(Option2_[profilo().NumeroTessere]); }
void FormMenu::selectCurrentPlayers() { selectOption(Option3_[partita().NumeroGiocatori - 1]); }

// Selects the option (which runs its click handler when it was not
// selected) and shows it red.
void FormMenu::selectOption(OptionControl& o)
{
    o.setValue(1);
    o.setBackColor(look::Red);
}

} // namespace zv
