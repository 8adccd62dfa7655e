#include "menu/FormMenu.h"

#include "editors/Editori.h"
#include "editors/SetFile.h"
#include "menu/FormConfigura.h"
#include "menu/FormInfo.h"
#include "menu/FormNomi.h"
#include "menu/MenuLogic.h"
#include "menu/MenuLook.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Accessibility.h"
#include "platform/forms/Units.h"
#include "platform/system/Paths.h"
#include "services/ApplicaLingua.h"
#include "services/Cartelle.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"
#include "services/TraduzioniQt.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace zv {

namespace ml = menulogic;

namespace {

// The program ends (FineProgramma), or the test's stand-in counts it.
void terminaProgramma()
{
    if (FineProgramma* fine = ScopedOverride<FineProgramma>::current()) {
        fine->termina();
        return;
    }
    // Every window goes at once; no unload handler runs.
    for (Form* f : Forms::all())
        if (QWidget* w = f->isLoaded() ? f->window() : nullptr)
            w->hide();
    QCoreApplication::exit(0);
}

} // namespace

FormMenu::FormMenu() : FormOf(QLatin1String(kNome))
{
    onTimer("Timer1", [this] { Timer1_Timer(); });
    onClick("Option1", [this](int i) { Option1_Click(i); });
    onClick("Option2", [this](int i) { Option2_Click(i); });
    onClick("Option3", [this](int i) { Option3_Click(i); });
    onClick("Combo1", [this] { Combo1_Click(); });
    onClick("List2", [this] { List2_Click(); });
    onClick("Command1", [this](int i) { Command1_Click(i); });

    // The faces of the big buttons pass their clicks and pointer movements
    // on to their buttons (the exit question's do the same, ExitConfirmation).
    for (const char* face : {"PictureGioca", "ImageGioca", "LabelGioca"}) {
        onClick(face, [this] { Command1_Click(0); });
        onMouseMove(face, [this](int, int, double, double) { Command1_MouseMove(0); });
    }
    for (const char* face : {"PictureEsci", "ImageEsci", "LabelEsci"}) {
        onClick(face, [this] { Command1_Click(1); });
        onMouseMove(face, [this](int, int, double, double) { Command1_MouseMove(1); });
    }

    onMouseMove("Command1", [this](int i, int, int, double, double) { Command1_MouseMove(i); });
    onMouseMove("Option1", [this](int i, int, int, double, double) { Option1_MouseMove(i); });
    onMouseMove("Option2", [this](int i, int, int, double, double) { Option2_MouseMove(i); });
    onMouseMove("Option3", [this](int i, int, int, double, double) { Option3_MouseMove(i); });
    // A frame or the window hears of a movement only over its free area:
    // one that reaches it from a control on it is left to that control.
    onMouseMove("Frame1", [this](int, int, double x, double y) {
        if (!overControlIn(&*Frame1_, x, y))
            Frame1_MouseMove();
    });
    onMouseMove("Frame2", [this](int, int, double x, double y) {
        if (!overControlIn(&*Frame2_, x, y))
            Frame2_MouseMove();
    });
    onMouseMove("Frame3", [this](int, int, double x, double y) {
        if (!overControlIn(&*Frame3_, x, y))
            Frame3_MouseMove();
    });

    onClick("mnugg", [this] { openWindow(Formgg::get()); });
    onClick("mnuSS", [this] { openWindow(FormSS::get()); });
    onClick("mnuPG", [this] { openWindow(Formpg::get()); });
    onClick("mnuPS", [this] { openWindow(FormPS::get()); });
    onClick("mnuConfigurazioni", [this] { openWindow(FormConfigura::get()); });
    onClick("mnuAbout", [this] { openWindow(FormInfo::get()); });
    onClick("mnuDocumentazione", [] { ApriDocumento(paths::programFolder() + QStringLiteral("brivale.pdf")); });
    onClick("mnuLanguage", [this](int i) { mnuLanguage_Click(i); });
}

Design FormMenu::design() const
{
    const QString arial = QStringLiteral("Arial");
    const QString cursor = look::customCursor();
    Design d{
        frame("Frame1")
            .caption("Memory con ...")
            .at(120, 120, 4095, 1815)
            .font(arial, 11.25, Bold)
            .backColor(look::White)
            .mouseIcon(cursor),
        option("Option1", 0)
            .in("Frame1")
            .caption("parole - parole")
            .at(120, 1320, 3500, 375)
            .font(arial, 8.25)
            .backColor(look::White)
            .mouseIcon(cursor)
            .mousePointer(vbDefault),
        option("Option1", 1)
            .in("Frame1")
            .caption("parole - immagini")
            .at(120, 840, 3500, 375)
            .font(arial, 8.25)
            .backColor(look::White)
            .mouseIcon(cursor)
            .mousePointer(vbDefault),
        option("Option1", 2)
            .in("Frame1")
            .caption("immagini - immagini")
            .at(120, 360, 3500, 375)
            .font(arial, 8.25)
            .backColor(look::White)
            .mouseIcon(cursor)
            .mousePointer(vbDefault),
        frame("Frame2").caption("Tessere").at(120, 2040, 4095, 2175).font(arial, 11.25, Bold).backColor(look::White),
    };
    // The tile counts: three columns, rows from the top.
    struct Place {
        int count;
        double left, top;
    };
    const Place places[] = {{4, 240, 480},   {6, 240, 960},    {8, 240, 1440}, {12, 1680, 480},
                            {16, 1680, 960}, {18, 1680, 1440}, {24, 3000, 480}};
    for (const Place& p : places)
        d.add(option("Option2", p.count)
                  .in("Frame2")
                  .caption(QString::number(p.count))
                  .at(p.left, p.top, 800, 350)
                  .font(arial, 14.25, Bold)
                  .backColor(look::White)
                  .mouseIcon(cursor)
                  .mousePointer(vbDefault));
    d.add(frame("Frame3").caption("Giocatori").at(120, 4320, 4095, 1095).font(arial, 11.25, Bold).backColor(look::White));
    const double playerLefts[] = {240, 1680, 3000};
    for (int i = 0; i < 3; ++i) {
        ControlSpec o = option("Option3", i)
                            .in("Frame3")
                            .caption(QString::number(i + 1))
                            .at(playerLefts[i], 360, 750, 350)
                            .font(arial, 14.25, Bold)
                            .backColor(look::White)
                            .mouseIcon(cursor)
                            .mousePointer(vbDefault);
        if (i == 0)
            o.value(1);
        d.add(o);
    }
    d.add(listBox("List2").at(4800, 240, 3735, 1050).font(arial, 14.25));
    d.add(button("Command1", 0).caption("0").at(4800, 1440, 3500, 1095).font(arial, 15.75).graphical().mouseIcon(cursor));
    d.add(pictureBox("PictureGioca").at(4920, 1560, 3255, 855).borderStyle(0));
    d.add(image("ImageGioca").in("PictureGioca").at(120, 120, 855, 735).stretch().picture(look::pictureGioca()));
    d.add(label("LabelGioca")
              .in("PictureGioca")
              .caption("Gioca")
              .at(1200, 0, 1935, 855)
              .font(arial, 8.25)
              .centred()
              .transparentBack());
    d.add(button("Command1", 1).caption("0").at(4800, 4320, 3500, 1095).font(arial, 15.75).graphical().mouseIcon(cursor));
    d.add(pictureBox("PictureEsci").at(5040, 4440, 3015, 855).borderStyle(0));
    d.add(image("ImageEsci").in("PictureEsci").at(120, 120, 615, 735).stretch().picture(look::pictureEsci()));
    d.add(label("LabelEsci")
              .in("PictureEsci")
              .caption("Esci")
              .at(1200, 0, 1815, 735)
              .font(arial, 8.25)
              .centred()
              .transparentBack());
    d.add(comboBox("Combo1").at(4800, 2760, 3495, 330).font(arial, 8.25).styleValue(2));
    d.add(timer("Timer1").interval(50).disabled());
    d.add(
        label("LabelDimensionaFont").caption("dimensiona font ").at(360, 120, 2085, 330).font(arial, 14.25).autoSize().hidden());
    d.add(frame("FrameUscita").caption("").at(720, 1800, 5655, 2775).hidden());
    d.add(button("CommandNo").in("FrameUscita").caption("").at(240, 840, 2415, 1095).graphical().mouseIcon(cursor));
    d.add(button("CommandSi").in("FrameUscita").caption("").at(3000, 840, 2415, 1095).graphical().mouseIcon(cursor));
    d.add(pictureBox("PictureNo").in("FrameUscita").at(360, 960, 2175, 855).borderStyle(0));
    d.add(pictureBox("PictureSi").in("FrameUscita").at(3120, 960, 2175, 855).borderStyle(0));
    d.add(image("ImageNo").in("PictureNo").at(0, 120, 735, 615).stretch().picture(look::pictureNo()));
    d.add(image("ImageSi").in("PictureSi").at(0, 120, 735, 615).stretch().picture(look::pictureSi()));
    d.add(label("LabelNo").in("PictureNo").caption("").at(960, 120, 1215, 615).font(arial, 8.25).centred().transparentBack());
    d.add(label("LabelSi").in("PictureSi").caption("").at(720, 240, 1335, 495).font(arial, 8.25).centred().transparentBack());

    d.add(menu("mnuCrea").caption("Crea Memory"));
    d.add(menu("mnugg").caption("gif - gif").in("mnuCrea"));
    d.add(menu("mnuSS").caption("swf - swf").in("mnuCrea"));
    d.add(menu("mnuPG").caption("parole - gif").in("mnuCrea"));
    d.add(menu("mnuPS").caption("parole - swf").in("mnuCrea"));
    d.add(menu("mnuConfigurazioni").caption("Configurazioni"));
    d.add(menu("mnuInformazioni").caption("Informazioni"));
    d.add(menu("mnuDocumentazione").caption("documentazione").in("mnuInformazioni"));
    d.add(menu("mnuAbout").caption("about").in("mnuInformazioni"));
    d.add(menu("mnuLanguages").caption("Lingua"));
    d.add(menu("mnuLanguage", 0).caption("mnuLanguage 0").in("mnuLanguages"));

    d.client(8805, 5655).caption("Form1").backColor(look::LightYellow);
    return d;
}

// ---- life cycle -----------------------------------------------------------

void FormMenu::Form_Load()
{
    // The tile counts first: the layout pass reads them, and reading a
    // large language file below can let its timer tick.
    for (std::size_t i = 0; i < ValoriTessere.size(); ++i)
        ValoriTessere[i] = static_cast<qint16>(ml::kValoriTessere[i]);
    partita().CambioUtenteAbilitato = true;
    MLSFillMenuLanguages();
    ApplicaLingua(*this);
    // The list of sets has no label: the language file names it.
    setAccessibleText(*List2_, TestoLingua(chiave::MemoryDisponibili));
    Timer1_->setEnabled(false);
    for (Control* c : Command1_.all())
        c->setBackColor(look::Grey);
    PictureGioca_->setBackColor(look::Grey);
    PictureEsci_->setBackColor(look::Grey);
    Ridimensionatore = clsResize();
    Ridimensionatore.attach(*this);
    Ridimensionatore.SizeFormToScreen(75);
}

void FormMenu::Form_Activate()
{
    move(0, 0, screenWidthTwips(), screenHeightTwips());
    attesePassata_ = 0;
    Timer1_->setEnabled(true);
}

void FormMenu::Form_Resize() { Ridimensionatore.ResizeControls(); }

void FormMenu::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The menu closes only once the window it opened has activated; a
    // board's activation waits a second before the deal, and its exit
    // confirmation may hold the pointer by then: that hold stays.
    uscita_.releaseWithWindow();
}

// ---- choices --------------------------------------------------------------

void FormMenu::colourGroup(const ControlArray<OptionControl>& group, int hovered, int selected)
{
    for (Control* o : group.all()) {
        if (o->index() == hovered)
            look::paint(o, look::Orange);
        else
            look::paint(o, o->index() == selected ? look::Red : look::White);
    }
}

void FormMenu::Option1_Click(int Index)
{
    profilo().TipoMemory = static_cast<qint16>(Index);
    partita().FileMemoryScelto.clear();
    colourGroup(Option1_, -1, -1);
    if (OptionControl* o = Option1_.member(profilo().TipoMemory))
        o->setBackColor(look::Red);
    AggiornaFiles();
}

void FormMenu::Option2_Click(int Index)
{
    profilo().NumeroTessere = static_cast<qint16>(Index);
    AggiornaFiles();
    colourGroup(Option2_, -1, -1);
    if (OptionControl* o = Option2_.member(Index))
        o->setBackColor(look::Red);
}

void FormMenu::Option3_Click(int Index)
{
    partita().NumeroGiocatori = static_cast<qint16>(Index + 1);
    colourGroup(Option3_, -1, -1);
    if (OptionControl* o = Option3_.member(partita().NumeroGiocatori - 1))
        o->setBackColor(look::Red);
}

int FormMenu::selectedKind()
{
    for (OptionControl* o : Option1_.all())
        if (o->value())
            return o->index();
    return -1;
}

void FormMenu::AggiornaFiles()
{
    ListBoxControl& list = *List2_;
    list.clear();
    const bool upper = profilo().MaiuscoloPrimaParola;
    for (const ml::SetPattern& pattern : ml::setPatterns(selectedKind())) {
        CartellaMemory = pattern.subfolder == QLatin1String("pi") ? CartellaDatiPI() : CartellaDatiII();
        for (const QString& name : ml::listMatching(CartellaMemory, pattern.pattern)) {
            // A folder, or a file that cannot be read, is left out; a set is
            // read only as far as it takes to know that it fills the board.
            const std::optional<int> reads = setfile::readCountOfFile(CartellaMemory + name, profilo().NumeroTessere);
            if (!reads)
                continue;
            if (*reads >= profilo().NumeroTessere)
                list.addItem(upper ? name.toUpper() : name);
        }
    }
}

void FormMenu::List2_Click()
{
    ListBoxControl& list = *List2_;
    if (list.listIndex() < 0)
        return;
    // The list may show the name in upper case; the file is the one whose
    // name matches without regard to case.
    partita().FileMemoryScelto = paths::resolveCaseInsensitive(CartellaMemory + list.list(list.listIndex()));
    // A set that cannot be read any more limits nothing: "Gioca" then finds
    // no file and stays in the menu.
    const int reads =
        setfile::readCountOfFile(partita().FileMemoryScelto, ml::kValoriTessere.back()).value_or(std::numeric_limits<int>::max());
    const ml::TileLimits limits = ml::limitTileCounts(reads, profilo().NumeroTessere);
    for (const auto& [count, enabled] : limits.enabled)
        if (OptionControl* o = Option2_.member(count))
            o->setEnabled(enabled);
    profilo().NumeroTessere = static_cast<qint16>(limits.numeroTessere);
    if (OptionControl* o = Option2_.member(limits.numeroTessere))
        o->setValue(1);
}

void FormMenu::Combo1_Click()
{
    if (!partita().CambioUtenteAbilitato)
        return;
    ComboControl& combo = *Combo1_;
    if (combo.listIndex() < 0)
        return;
    SalvaProfiloAvvisando(true); // the menu's own save, at every pass
    const QString name = combo.list(combo.listIndex());
    partita().NomiGiocatori[0] = name;
    SelezionaGiocatore(name);
    CaricaProfilo();
    if (profilo().MaiuscoloPrimaParola)
        upperCaseCaptions();
    for (OptionControl* o : Option1_.all())
        o->setBackColor(look::White);
    for (OptionControl* o : Option2_.all())
        o->setBackColor(look::White);
    if (OptionControl* o = Option1_.member(profilo().TipoMemory)) {
        o->setValue(1);
        o->setBackColor(look::Red);
    }
    AggiornaFiles();
    if (OptionControl* o = Option2_.member(profilo().NumeroTessere)) {
        o->setValue(1);
        o->setBackColor(look::Red);
    }
    Timer1_->setEnabled(true);
}

void FormMenu::Command1_Click(int Index)
{
    if (Index == 1) {
        PresentaFinestraUscita();
        return;
    }
    if (Index != 0)
        return;

    FormNomi::get().showModal();
    if (!isLoaded())
        return;

    ListBoxControl& list = *List2_;
    if (list.listIndex() < 0) {
        if (list.listCount() == 0)
            return;
        list.setListIndex(0);
    }
    if (!FileEsiste(partita().FileMemoryScelto))
        return;
    const QString board = ml::boardForSet(profilo().TipoMemory, partita().FileMemoryScelto);
    openWindow(board);
}

void FormMenu::openWindow(const QString& className)
{
    // A set of no board's kind opens nothing, and the menu stays; a board's
    // name that no window has is a counted fault.
    if (className.isEmpty())
        return;
    if (Form* target = Forms::byName(className))
        openWindow(*target);
}

void FormMenu::openWindow(Form& finestra)
{
    Form* target = &finestra;
    // The menu is leaving: a layout pass still due (the names dialog's
    // closing activated the menu again) must not run while the new window
    // activates. A board's activation waits a second, handling events, with
    // the player list reacting again; the pass would refill the list, and
    // selecting its first entry would make that player the first player of
    // every later game.
    Timer1_->setEnabled(false);
    // The menu leaves the screen as soon as the new window is on it: the new
    // window's activation may wait (a board waits a second before its deal),
    // handling events, and a menu still shown behind it could be activated
    // and stand over the board, whose exit confirmation may hold the pointer
    // by then.
    target->showInPlaceOf(*this);
    // A board left through its exit confirmation during that wait has shown
    // the menu again and is gone (a window that went away by itself has had
    // the menu shown again for it): the menu then stays.
    if (!target->isShown())
        return;
    unload();
}

// ---- exit confirmation ------------------------------------------------------

void FormMenu::PresentaFinestraUscita() { uscita_.present(); }

void FormMenu::CommandSi_Click()
{
    uscita_.release();
    SalvaProfiloAvvisando();
    Ridimensionatore = clsResize();
    terminaProgramma();
}

void FormMenu::CommandNo_Click() { uscita_.close(); }

// ---- languages ------------------------------------------------------------

void FormMenu::MLSFillMenuLanguages()
{
    const QStringList files = ml::listMatching(paths::programFolder(), QStringLiteral("*.lng"));
    if (files.isEmpty()) {
        MsgBox(QStringLiteral("Non è presente alcun file di linguaggio!"), vbOKOnly);
        return;
    }
    QStringList names;
    for (int k = 0; k < files.size(); ++k) {
        Control& item = k == 0 ? mnuLanguage_[0] : loadControl(QStringLiteral("mnuLanguage"), k);
        item.setCaption(ml::withoutExtension(files[k]));
        item.setVisible(true);
        names << item.caption();
    }
    LinguaCorrente() = LeggiIni(FileImpostazioneLingua(), QStringLiteral("Language"), QStringLiteral("CurrentLanguage"));
    ApplicaTraduzioniQt();
    const int ticked = ml::tickedLanguage(names, LinguaCorrente());
    if (ticked >= 0)
        mnuLanguage_[ticked].setChecked(true);
}

void FormMenu::mnuLanguage_Click(int Index)
{
    for (MenuControl* item : mnuLanguage_.all())
        item->setChecked(false);
    MenuControl& chosen = mnuLanguage_[Index];
    chosen.setChecked(true);
    LinguaCorrente() = chosen.caption();
    ApplicaTraduzioniQt();
    for (Form* f : Forms::all())
        if (f->isLoaded())
            ApplicaLingua(*f);
    if (!isLoaded())
        return; // a handler run during the translation closed the menu
    if (ScriviIni(FileImpostazioneLingua(), QStringLiteral("Language"), QStringLiteral("CurrentLanguage"), LinguaCorrente()) == 0)
        MsgBox(TestoLingua(chiave::LinguaNonSalvata) + QStringLiteral("\n") + FileImpostazioneLingua(), vbExclamation,
               QStringLiteral("Zirvano"));
    if (!isLoaded())
        return;
    Timer1_->setEnabled(true);
}

// ---- hover look -------------------------------------------------------------

void FormMenu::Command1_MouseMove(int Index)
{
    Control* hovered = Command1_.member(Index);
    if (!hovered || hovered->backColor() == look::Red)
        return;
    for (Control* b : Command1_.all())
        b->setBackColor(look::Grey);
    hovered->setBackColor(look::Red);
    PictureEsci_->setBackColor(Command1Esci_->backColor());
    PictureGioca_->setBackColor(Command1Gioca_->backColor());
}

void FormMenu::Option1_MouseMove(int Index) { colourGroup(Option1_, Index, profilo().TipoMemory); }

void FormMenu::Option2_MouseMove(int Index) { colourGroup(Option2_, Index, profilo().NumeroTessere); }

void FormMenu::Option3_MouseMove(int Index) { colourGroup(Option3_, Index, partita().NumeroGiocatori - 1); }

void FormMenu::Frame1_MouseMove() { colourGroup(Option1_, -1, profilo().TipoMemory); }

void FormMenu::Frame2_MouseMove() { colourGroup(Option2_, -1, profilo().NumeroTessere); }

void FormMenu::Frame3_MouseMove() { colourGroup(Option3_, -1, partita().NumeroGiocatori - 1); }

void FormMenu::Form_MouseMove(int, int, double X, double Y)
{
    if (!isLoaded() || overControlIn(nullptr, X, Y))
        return;
    Frame1_MouseMove();
    Frame2_MouseMove();
    Frame3_MouseMove();
    for (Control* b : Command1_.all()) {
        if (b->backColor() != look::Grey) {
            b->setBackColor(look::Grey);
            look::paint(&*PictureEsci_, Command1Esci_->backColor());
            look::paint(&*PictureGioca_, Command1Gioca_->backColor());
        }
    }
}

} // namespace zv
