// The exit confirmation of the boards: how it opens, its captions and
// pointers, the hover colours, the answers, the focus timer around it, and
// the pointer that is always let go.
#include "menu/MenuLogic.h"
#include "menu/MenuLook.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/Units.h"
#include "platform/system/PointerConfinement.h"
#include "support/HandlerErrors.h"

#include "TavoloTastiFixture.h"

#include <QWidget>

#include <cmath>
#include <set>
#include <stdexcept>

using namespace zv;
using namespace zv::board;
using zv::test::TavoloTasti;

namespace {

bool grigio(const Control& c) { return c.backColor() == look::Grey; }
bool rosso(const Control& c) { return c.backColor() == look::Red; }

const char* const kFacceSi[] = {"PictureSi", "ImageSi", "LabelSi"};
const char* const kFacceNo[] = {"PictureNo", "ImageNo", "LabelNo"};

} // namespace

// ---- The window ---------------------------------------------------------------------

TEST_F(TavoloTasti, OpeningShowsTheFrameCentredGreyWithThePointerHeldInside)
{
    profilo().ColoreSfondo = 0x123456;
    for (Codice c : zv::test::kTavoli) {
        Formmem& f = apri(c, 0);
        const std::string dove = zv::test::nomeDi(c);
        Control& cornice = f.ctl("FrameUscita");
        ASSERT_FALSE(cornice.visible()) << dove;
        test::click(f.ctl("mnuEsci"));
        EXPECT_TRUE(cornice.visible()) << dove;
        EXPECT_EQ(cornice.top(), menulogic::centreOffset(f.height(), cornice.height())) << dove;
        EXPECT_EQ(cornice.left(), menulogic::centreOffset(f.width(), cornice.width())) << dove;
        EXPECT_EQ(cornice.backColor(), static_cast<ColorRef>(0x123456)) << dove;
        for (const char* n : {"CommandSi", "CommandNo", "PictureSi", "PictureNo"})
            EXPECT_TRUE(grigio(f.ctl(n))) << dove << " " << n;
        EXPECT_EQ(f.ctl("LabelSi").caption(), "Sì") << dove;
        EXPECT_EQ(f.ctl("LabelNo").caption(), "No") << dove;
        EXPECT_TRUE(f.ctl("CommandSi").hasFocus()) << dove;
        EXPECT_FALSE(f.ctl("ImageSi").picture().isNull()) << dove << ": the duckling";
        EXPECT_FALSE(f.ctl("ImageNo").picture().isNull()) << dove << ": the seal";
        // In front of the places and tiles.
        QWidget* w = cornice.widget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->children().last(), w) << dove;
        // The pointer is held in the frame's screen rectangle.
        const std::optional<QRect> r = PointerConfinement::current();
        ASSERT_TRUE(r.has_value()) << dove;
        EXPECT_EQ(*r, PointerConfinement::screenRectOf(w)) << dove;
        EXPECT_GT(r->width(), 0) << dove;
        f.unload();
    }
}

// A deal that comes while the confirmation is open (the boards that wait
// before their first deal, "Riavvia") brings its places forward, but not in
// front of the confirmation.
TEST_F(TavoloTasti, ADealWhileTheConfirmationIsOpenLeavesItInFront)
{
    for (Codice c : zv::test::kTavoli) {
        Formmem& f = apri(c, 0);
        const std::string dove = zv::test::nomeDi(c);
        test::click(f.ctl("mnuEsci"));
        Control& cornice = f.ctl("FrameUscita");
        ASSERT_TRUE(cornice.visible()) << dove;
        test::click(f.ctl("mnuAvvia"));
        QWidget* w = cornice.widget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->children().last(), w) << dove << ": a place came over the confirmation";
        EXPECT_TRUE(cornice.visible()) << dove;
        f.unload();
    }
}

TEST_F(TavoloTasti, AFailingStepOfTheOpeningIsReportedAndTheNextStepRuns)
{
    Formmem& f = apri(Codice::SS, 3);
    const int prima = Dispatch::caughtErrors();
    test::expectCaughtHandlerErrors(1);
    testing::internal::CaptureStderr();
    bool dopo = false;
    f.passoUscita([] { throw std::runtime_error("no frame"); });
    f.passoUscita([&] { dopo = true; });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Dispatch::caughtErrors(), prima + 1) << "the failure was dropped uncounted";
    EXPECT_NE(err.find("zirvano: caught error in FormmemSS.mnuEsci_Click: std::runtime_error: no frame\n"), std::string::npos)
        << err;
    EXPECT_TRUE(dopo) << "the opening stopped at the failing step";
    // The confirmation still opens, and its steps fail no more.
    test::click(f.ctl("mnuEsci"));
    EXPECT_TRUE(f.ctl("FrameUscita").visible());
    EXPECT_EQ(Dispatch::caughtErrors(), prima + 1);
    f.unload();
}

TEST_F(TavoloTasti, CaptionsInCapitalsAndFittedToOneSize)
{
    struct Caso {
        QString si, no;
        bool maiuscolo;
    };
    const Caso casi[] = {
        {"Sì, esco dal gioco", "No", false},
        {"Sì", "No, resto", true},
        {"Ja", "Ne", false},
    };
    for (const Caso& k : casi) {
        scriviLingua({"[Strings]", "0004=\"" + k.no + "\"", "0005=\"" + k.si + "\""});
        profilo().MaiuscoloPrimaParola = k.maiuscolo;
        Formmem& f = apri(Codice::PS, 1);
        test::click(f.ctl("mnuEsci"));
        const Control& si = f.ctl("LabelSi");
        const Control& no = f.ctl("LabelNo");
        EXPECT_EQ(si.caption(), k.maiuscolo ? k.si.toUpper() : k.si);
        EXPECT_EQ(no.caption(), k.maiuscolo ? k.no.toUpper() : k.no);
        EXPECT_EQ(si.fontSize(), no.fontSize());
        // The largest size at which each caption fits its own label, in
        // width and in height: at one point more one of them would not.
        Control& m = f.ctl("LabelDimensionaFont");
        const auto fitsAt = [&m](const Control& label, double size) {
            m.setCaption(label.caption());
            m.setFontSize(size);
            return m.width() <= label.width() && m.height() <= label.height();
        };
        const double size = si.fontSize();
        EXPECT_TRUE(fitsAt(si, size)) << k.si.toStdString();
        EXPECT_TRUE(fitsAt(no, size)) << k.no.toStdString();
        EXPECT_FALSE(fitsAt(si, size + 1) && fitsAt(no, size + 1)) << k.si.toStdString();
        f.unload();
    }
}

TEST_F(TavoloTasti, MissingCaptionKeysGiveEmptyCaptionsAndTheFittingEnds)
{
    scriviLingua({"[Strings]"});
    Formmem& f = apri(Codice::GG, 0);
    test::click(f.ctl("mnuEsci"));
    EXPECT_TRUE(f.ctl("FrameUscita").visible());
    EXPECT_EQ(f.ctl("LabelSi").caption(), "");
    EXPECT_EQ(f.ctl("LabelNo").caption(), "");
    EXPECT_EQ(f.ctl("LabelSi").fontSize(), f.ctl("LabelNo").fontSize());
    EXPECT_GE(f.ctl("LabelSi").fontSize(), 12);
}

TEST_F(TavoloTasti, ChoicesCarryTheSystemOrTheCustomPointer)
{
    for (bool sistema : {true, false}) {
        profilo().MouseDiSistema = sistema;
        Formmem& f = apri(Codice::GGCS, 0);
        test::click(f.ctl("mnuEsci"));
        const int atteso = sistema ? vbDefault : vbCustom;
        for (const char* n : {"CommandSi", "CommandNo", "PictureSi", "ImageSi", "LabelSi", "PictureNo", "ImageNo", "LabelNo"}) {
            EXPECT_EQ(f.ctl(n).mousePointer(), atteso) << n;
            EXPECT_FALSE(f.ctl(n).mouseIcon().isNull()) << n << ": the yes button's cursor picture";
        }
        EXPECT_EQ(f.ctl("FrameUscita").mousePointer(), vbDefault);
        f.unload();
    }
}

TEST_F(TavoloTasti, HoverTurnsTheChoiceUnderThePointerRed)
{
    Formmem& f = apri(Codice::SS, 0);
    test::click(f.ctl("mnuEsci"));
    Control& si = f.ctl("CommandSi");
    Control& no = f.ctl("CommandNo");
    Control& pSi = f.ctl("PictureSi");
    Control& pNo = f.ctl("PictureNo");
    test::mouseMove(f.ctl("ImageNo"), 30, 30);
    EXPECT_TRUE(rosso(no));
    EXPECT_TRUE(rosso(pNo));
    EXPECT_TRUE(grigio(si));
    for (const char* faccia : kFacceSi) {
        test::mouseMove(f.ctl("LabelNo"), 30, 30);
        test::mouseMove(f.ctl(faccia), 30, 30);
        EXPECT_TRUE(rosso(si)) << faccia;
        EXPECT_TRUE(rosso(pSi)) << faccia;
        EXPECT_TRUE(grigio(no)) << faccia;
        EXPECT_TRUE(grigio(pNo)) << faccia;
    }
    // The rim of the button itself: still the yes choice, the frame beneath
    // does not take the move for its own.
    test::mouseMove(si, 30, 30);
    EXPECT_TRUE(rosso(si));
    // The frame around the choices.
    test::mouseMove(f.ctl("FrameUscita"), 60, 60);
    for (Control* c : {&si, &no, &pSi, &pNo})
        EXPECT_TRUE(grigio(*c)) << c->name().toStdString();
    // The next opening starts grey.
    test::mouseMove(f.ctl("PictureNo"), 30, 30);
    test::click(f.ctl("CommandNo"));
    test::click(f.ctl("mnuEsci"));
    for (Control* c : {&si, &no, &pSi, &pNo})
        EXPECT_TRUE(grigio(*c)) << c->name().toStdString();
}

// A button leaves a move with no mouse button down to the frame beneath it.
// Wherever the button is drawn that move is still over its choice, also on
// the rim pixel that its twips only partly cover; the frame's own area
// beside it is not.
TEST_F(TavoloTasti, AMoveTheButtonLeavesToTheFrameKeepsItsChoice)
{
    for (Codice c : {Codice::SS, Codice::GG}) {
        Formmem& f = apri(c, 0);
        const std::string dove = zv::test::nomeDi(c);
        test::click(f.ctl("mnuEsci"));
        Control& cornice = f.ctl("FrameUscita");
        Control& si = f.ctl("CommandSi");
        const double tpp = twipsPerPixel();
        // Its left edge 0.45 pixel into a pixel: drawn from that pixel on.
        si.setLeft((std::floor(si.left() / tpp) + 0.45) * tpp);
        const QRect disegnato = si.widget()->geometry();
        ASSERT_LT(disegnato.x() * tpp, si.left()) << dove;
        const double y = (disegnato.y() + disegnato.height() / 2.0) * tpp;
        test::mouseMove(si, 30, 30);
        ASSERT_TRUE(rosso(si)) << dove;
        test::mouseMove(cornice, (disegnato.x() + 0.5) * tpp, y);
        EXPECT_TRUE(rosso(si)) << dove << ": the first drawn column of the button";
        test::mouseMove(cornice, (disegnato.right() + 0.5) * tpp, y);
        EXPECT_TRUE(rosso(si)) << dove << ": the last drawn column of the button";
        test::mouseMove(cornice, (disegnato.x() - 0.5) * tpp, y);
        EXPECT_TRUE(grigio(si)) << dove << ": the frame beside the button";
        f.unload();
    }
}

TEST_F(TavoloTasti, NoHidesTheFrameFreesThePointerAndTheGameGoesOn)
{
    for (const char* controllo : {"CommandNo", "PictureNo", "ImageNo", "LabelNo"}) {
        Formmem& f = apri(Codice::PG, 3);
        tasto(f, Qt::Key_Right);
        test::click(f.ctl("FramePosto", 4));
        test::click(f.ctl("mnuEsci"));
        ASSERT_TRUE(PointerConfinement::current().has_value());
        test::click(f.ctl(controllo));
        EXPECT_FALSE(f.ctl("FrameUscita").visible()) << controllo;
        EXPECT_FALSE(PointerConfinement::current().has_value()) << controllo;
        EXPECT_TRUE(f.isLoaded()) << controllo;
        EXPECT_TRUE(f.motore.turnOpen()) << controllo << ": the open turn goes on";
        EXPECT_FALSE(f.ctl("FramePosto", 4).visible()) << controllo;
        f.unload();
    }
}

TEST_F(TavoloTasti, YesReturnsToTheMenuClosingTheBoardWithoutSaving)
{
    for (const char* controllo : {"CommandSi", "PictureSi", "ImageSi", "LabelSi"}) {
        profilo().FileUtente = env.home() + "/profilo.ini";
        Formmem& f = apri(Codice::GG, 1);
        test::click(f.ctl("mnuEsci"));
        ASSERT_TRUE(PointerConfinement::current().has_value());
        test::click(f.ctl(controllo));
        EXPECT_FALSE(f.isLoaded()) << controllo;
        EXPECT_FALSE(PointerConfinement::current().has_value()) << controllo;
        EXPECT_FALSE(QFile::exists(env.home() + "/profilo.ini")) << controllo << ": nothing saved";
        if (Form* menu = Forms::byName(QStringLiteral("FormMenu"))) {
            EXPECT_TRUE(menu->isShown()) << controllo;
            menu->unload();
        }
        // Opened again, the board starts from its design: the frame hidden.
        Formmem& g = apri(Codice::GG, 1);
        EXPECT_FALSE(g.ctl("FrameUscita").visible());
        g.unload();
    }
}

TEST_F(TavoloTasti, ClosingTheBoardAlwaysFreesThePointer)
{
    Formmem& f = apri(Codice::PS, 2);
    test::click(f.ctl("mnuEsci"));
    ASSERT_TRUE(PointerConfinement::current().has_value());
    f.unload();
    EXPECT_FALSE(PointerConfinement::current().has_value());
}

TEST_F(TavoloTasti, OpeningAgainWhileShownSetsItUpAfresh)
{
    Formmem& f = apri(Codice::SS, 1);
    test::click(f.ctl("mnuEsci"));
    f.ctl("LabelSi").setCaption("x");
    f.ctl("FrameUscita").setTop(0);
    zv::SbloccaMouse();
    test::click(f.ctl("mnuEsci"));
    EXPECT_EQ(f.ctl("LabelSi").caption(), "Sì");
    EXPECT_EQ(f.ctl("FrameUscita").top(), menulogic::centreOffset(f.height(), f.ctl("FrameUscita").height()));
    EXPECT_TRUE(PointerConfinement::current().has_value());
}

// The keys of the confirmation, on every board in mouse and keyboard mode:
// Tab, Shift+Tab and the arrows go round "No" and "Sì" only, the board's
// cursor stays, and Escape answers no. The focus timer, where it runs,
// ticks before every key, as it does while the player thinks.
TEST_F(TavoloTasti, KeysStayInTheConfirmationAndEscapeAnswersNo)
{
    struct Passo {
        int key;
        Qt::KeyboardModifiers mods;
        const char* focus; // the choice holding the focus after the key
    };
    const Passo passi[] = {
        {Qt::Key_Tab, Qt::NoModifier, "CommandNo"},        {Qt::Key_Tab, Qt::NoModifier, "CommandSi"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "CommandNo"}, {Qt::Key_Right, Qt::NoModifier, "CommandSi"},
        {Qt::Key_Right, Qt::NoModifier, "CommandNo"},      {Qt::Key_Left, Qt::NoModifier, "CommandSi"},
        {Qt::Key_Down, Qt::NoModifier, "CommandNo"},       {Qt::Key_Up, Qt::NoModifier, "CommandSi"},
    };
    for (Codice c : zv::test::kTavoli) {
        for (int modo : {0, 3}) {
            Formmem& f = apri(c, modo);
            const std::string dove = std::string(zv::test::nomeDi(c)) + " mode " + std::to_string(modo);
            test::click(f.ctl("mnuEsci"));
            ASSERT_TRUE(f.ctl("CommandSi").hasFocus()) << dove;
            const int posto = f.motore.cursor();
            for (const Passo& p : passi) {
                tasto(f, p.key, p.mods);
                EXPECT_TRUE(f.ctl(p.focus).hasFocus()) << dove << " key " << p.key;
            }
            EXPECT_EQ(f.motore.cursor(), posto) << dove << ": the keys moved the board's cursor";
            tasto(f, Qt::Key_Escape);
            EXPECT_FALSE(f.ctl("FrameUscita").visible()) << dove;
            EXPECT_FALSE(PointerConfinement::current().has_value()) << dove;
            EXPECT_TRUE(f.isLoaded()) << dove;
            EXPECT_EQ(f.motore.cursor(), posto) << dove;
            // Escape with the confirmation hidden does nothing more.
            tasto(f, Qt::Key_Escape);
            EXPECT_TRUE(f.isLoaded()) << dove;
            f.unload();
        }
    }
}

// Enter on "No" answers no and nothing else: on the boards that take their
// keys at the window, its release picks no place.
TEST_F(TavoloTasti, EnterOnNoPicksNoPlace)
{
    for (auto [c, modo] :
         {std::pair{Codice::GGCS, 1}, std::pair{Codice::GGCS, 3}, std::pair{Codice::GG, 1}, std::pair{Codice::PG, 1}}) {
        Formmem& f = apri(c, modo);
        const std::string dove = std::string(zv::test::nomeDi(c)) + " mode " + std::to_string(modo);
        const std::set<int> prima = [&] {
            std::set<int> v;
            for (int k = 0; k < kPosti; ++k)
                if (f.ctl("FramePosto", k).visible())
                    v.insert(k);
            return v;
        }();
        test::click(f.ctl("mnuEsci"));
        tasto(f, Qt::Key_Tab);
        ASSERT_TRUE(f.ctl("CommandNo").hasFocus()) << dove;
        tasto(f, Qt::Key_Return);
        EXPECT_FALSE(f.ctl("FrameUscita").visible()) << dove;
        EXPECT_FALSE(f.motore.turnOpen()) << dove << ": a place was picked";
        for (int k : prima)
            EXPECT_TRUE(f.ctl("FramePosto", k).visible()) << dove << " place " << k;
        // The next Enter is the board's again.
        tasto(f, Qt::Key_Return);
        EXPECT_TRUE(f.motore.turnOpen()) << dove << ": the board took no Enter after the answer";
        f.unload();
    }
}

// The focus timer while the confirmation is shown and after no, by board and
// input mode.
TEST_F(TavoloTasti, FocusTimerAroundTheConfirmation)
{
    struct Caso {
        Codice c;
        std::array<bool, 4> mostrata; // Timer2 while shown, modes 0..3
        std::array<bool, 4> dopoNo;   // Timer2 after no
    };
    const Caso casi[] = {
        {Codice::SS, {false, true, true, true}, {false, true, true, true}},
        {Codice::PS, {false, false, false, false}, {false, true, true, true}},
        {Codice::GG, {false, false, false, true}, {false, false, false, true}},
        {Codice::PG, {true, true, true, true}, {true, true, true, true}},
    };
    for (const Caso& k : casi) {
        for (int modo = 0; modo < 4; ++modo) {
            Formmem& f = apri(k.c, modo);
            const std::string dove = std::string(zv::test::nomeDi(k.c)) + " mode " + std::to_string(modo);
            test::click(f.ctl("mnuEsci"));
            EXPECT_EQ(f.ctl("Timer2").enabled(), k.mostrata[modo]) << dove;
            test::click(f.ctl("CommandNo"));
            EXPECT_EQ(f.ctl("Timer2").enabled(), k.dopoNo[modo]) << dove;
            f.unload();
        }
    }
}

TEST_F(TavoloTasti, AutomaticScanningGoesOnUnderTheConfirmation)
{
    Formmem& f = apri(Codice::GGCS, 2);
    test::click(f.ctl("mnuEsci"));
    ASSERT_TRUE(test::tick(f.ctl("Timer1")));
    ASSERT_TRUE(test::tick(f.ctl("Timer1")));
    EXPECT_EQ(f.motore.cursor(), 1);
    // The restart item, reached from the keyboard, deals under the frame.
    test::click(f.ctl("mnuAvvia"));
    EXPECT_TRUE(f.ctl("FrameUscita").visible());
    EXPECT_TRUE(PointerConfinement::current().has_value());
}
