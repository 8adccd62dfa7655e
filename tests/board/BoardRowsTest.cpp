// Each board's row and the design built from it: the tile arrays in their
// creation order, the scanning picture, the focus timer and the exit
// confirmation's no caption are the ones each board has always had.
#include "board/Tavoli.h"
#include "board/Varianti.h"

#include "TavoloTastiFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zv {
namespace {

using board::Codice;

// One expected tile array of a design: the kind and name that each of its kCoppieMassime
// consecutive controls must carry.
struct Array {
    Kind kind;
    std::string name;
};

// The expected row of one board. In primo and secondo the first name is the tile control and a
// second name, if present, the animation control. A nullopt in scansione or timer2 means the
// design must not contain that control at all.
struct Attesa {
    Codice codice;
    std::vector<std::string> primo, secondo;        // the controls of each tile, picture before player
    std::vector<Array> ordine;                      // the tile arrays after the places, in creation order
    std::optional<std::array<double, 5>> scansione; // left, top, width, height, border
    std::optional<std::pair<int, bool>> timer2;     // interval, enabled
};

// Built once on first call and shared by every test below. It has one entry per board code, and
// only GGCS lacks both the scanning picture and Timer2.
const std::vector<Attesa>& attese()
{
    static const std::vector<Attesa> a = {
        {Codice::SS,
         {"ShockwaveFlash1"},
         {"ShockwaveFlash2"},
         {{Kind::ShockwaveFlash, "ShockwaveFlash1"}, {Kind::ShockwaveFlash, "ShockwaveFlash2"}},
         std::array<double, 5>{0, 0, 255, 255, 0},
         std::pair{20, true}},
        {Codice::PS,
         {"FrameTessera1"},
         {"ShockwaveFlash1"},
         {{Kind::Frame, "FrameTessera1"}, {Kind::Label, "LabelParola1"}, {Kind::ShockwaveFlash, "ShockwaveFlash1"}},
         std::array<double, 5>{0, 0, 255, 255, 0},
         std::pair{20, true}},
        {Codice::GG,
         {"Image1", "TMaxAni1"},
         {"Image2", "TMaxAni2"},
         {{Kind::Image, "Image1"}, {Kind::Image, "Image2"}, {Kind::TMaxAni, "TMaxAni1"}, {Kind::TMaxAni, "TMaxAni2"}},
         std::array<double, 5>{10080, 1080, 375, 615, 1},
         std::pair{10, false}},
        {Codice::PG,
         {"FrameTessera1"},
         {"Image2", "TMaxAni1"},
         {{Kind::Frame, "FrameTessera1"}, {Kind::Label, "LabelParola1"}, {Kind::Image, "Image2"}, {Kind::TMaxAni, "TMaxAni1"}},
         std::array<double, 5>{9720, 3840, 375, 615, 1},
         std::pair{10, true}},
        {Codice::GGCS,
         {"Image1", "TMaxAni1"},
         {"Image2", "TMaxAni2"},
         {{Kind::Image, "Image1"}, {Kind::Image, "Image2"}, {Kind::TMaxAni, "TMaxAni1"}, {Kind::TMaxAni, "TMaxAni2"}},
         std::nullopt,
         std::nullopt},
    };
    return a;
}

// Linear search that returns the first control matching both name and index, or nullptr if none
// does. The default -1 matches only controls whose index is -1, so an array member is never found
// without its index.
const ControlSpec* trova(const Design& d, const QString& nome, int indice = -1)
{
    for (const ControlSpec& c : d.controls)
        if (c.name == nome && c.index == indice)
            return &c;
    return nullptr;
}

TEST(BoardRows, EachRowNamesTheControlsOfItsTiles)
{
    for (const Attesa& a : attese()) {
        const board::Variante& v = board::variante(a.codice);
        EXPECT_EQ(v.codice, a.codice);
        const std::vector<std::string>* lati[] = {&a.primo, &a.secondo};
        for (std::size_t lato = 0; lato < 2; ++lato) {
            const std::vector<std::string>& attesi = *lati[lato];
            // The first expected name is always the tile control, compared with the row's tessera
            // on that side.
            EXPECT_EQ(v.tessera[lato], attesi[0]) << v.finestra << " side " << lato;
            if (attesi.size() > 1)
                EXPECT_EQ(std::string(v.animazione[lato] ? v.animazione[lato] : "-"), attesi[1]) << v.finestra;
            else
                EXPECT_EQ(v.animazione[lato], nullptr) << v.finestra << " side " << lato;
        }
    }
}

TEST(BoardRows, EachDesignHoldsItsTilesInCreationOrderAfterThePlaces)
{
    for (const Attesa& a : attese()) {
        const Design d = test::tavoloDi(a.codice).design();
        const char* nome = board::variante(a.codice).finestra;
        std::size_t i = 0;
        // i walks the design's controls in sequence. The first kPosti must be FramePosto with
        // indexes 0 to kPosti-1, then each array in ordine fills kCoppieMassime slots indexed from
        // 0. The ASSERT_LT before each read stops at a short design.
        for (int k = 0; k < board::kPosti; ++k, ++i) {
            ASSERT_LT(i, d.controls.size()) << nome;
            EXPECT_EQ(d.controls[i].name, "FramePosto") << nome;
            EXPECT_EQ(d.controls[i].index, k) << nome;
        }
        for (const Array& arr : a.ordine)
            for (int p = 0; p < board::kCoppieMassime; ++p, ++i) {
                ASSERT_LT(i, d.controls.size()) << nome;
                EXPECT_EQ(d.controls[i].name.toStdString(), arr.name) << nome << " control " << i;
                EXPECT_EQ(d.controls[i].kind, arr.kind) << nome << " " << arr.name;
                EXPECT_EQ(d.controls[i].index, p) << nome << " " << arr.name;
            }
        // i now points to the control just after the last tile.
        ASSERT_LT(i, d.controls.size()) << nome;
        // What follows the tiles is the scanning picture, or on the face-up
        // board the status bar's player mark.
        EXPECT_EQ(d.controls[i].name, a.scansione ? "PictureScansione" : "Picture1") << nome;
    }
}

TEST(BoardRows, ScanningPictureAndFocusTimerAsEachBoardDesignsThem)
{
    for (const Attesa& a : attese()) {
        const Design d = test::tavoloDi(a.codice).design();
        const char* nome = board::variante(a.codice).finestra;
        const ControlSpec* s = trova(d, QStringLiteral("PictureScansione"));
        // Presence must match the table, so *a.scansione and a.timer2 are only read when the table
        // gives a value.
        ASSERT_EQ(s != nullptr, a.scansione.has_value()) << nome;
        if (s) {
            const std::array<double, 5>& r = *a.scansione;
            EXPECT_EQ(s->kind, Kind::PictureBox) << nome;
            EXPECT_EQ(s->left, r[0]) << nome;
            EXPECT_EQ(s->top, r[1]) << nome;
            EXPECT_EQ(s->width, r[2]) << nome;
            EXPECT_EQ(s->height, r[3]) << nome;
            // The border is held as a double in the table's array and compared as an int, for
            // example 1 on GG and PG.
            EXPECT_EQ(s->border, static_cast<int>(r[4])) << nome;
        }
        const ControlSpec* t = trova(d, QStringLiteral("Timer2"));
        ASSERT_EQ(t != nullptr, a.timer2.has_value()) << nome;
        if (t) {
            EXPECT_EQ(t->kind, Kind::Timer) << nome;
            EXPECT_EQ(t->intervalMs, a.timer2->first) << nome;
            EXPECT_EQ(t->enabledFlag, a.timer2->second) << nome;
        }
        // The face-up board alone frames its first pick.
        EXPECT_EQ(trova(d, QStringLiteral("Shape1")) != nullptr, a.codice == Codice::GGCS) << nome;
    }
}

// The no caption of the exit confirmation stands lower in one board.
TEST(BoardRows, ExitConfirmationNoCaptionAsEachBoardDesignsIt)
{
    // Only GG places the caption at 360; every other board uses 120.
    const std::pair<Codice, double> casi[] = {
        {Codice::SS, 120}, {Codice::PS, 120}, {Codice::GG, 360}, {Codice::PG, 120}, {Codice::GGCS, 120},
    };
    for (const auto& [codice, top] : casi) {
        const Design d = test::tavoloDi(codice).design();
        const char* nome = board::variante(codice).finestra;
        const ControlSpec* l = trova(d, QStringLiteral("LabelNo"));
        ASSERT_NE(l, nullptr) << nome;
        EXPECT_EQ(l->container, "PictureNo") << nome;
        EXPECT_EQ(l->left, 1320) << nome;
        EXPECT_EQ(l->top, top) << nome;
    }
}

} // namespace
} // namespace zv
