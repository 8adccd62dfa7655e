// The highlight frame as a scanning player sees it on the real program:
// manual scanning with the frame on, the screen measured pixel by pixel.
// Around the current place a ring of the chosen width lies in the highlight
// colour (at least 90 % of the ring's area), and no other place looks
// highlighted: after steps, after "Riavvia" and after a pair is found.
#include "Flows.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace e2e;

namespace {

struct FrameCase {
    size_t board;
    int width, height, tiles, ring;
};

// A blue that nothing else on the boards uses (colour reference BBGGRR).
constexpr unsigned kBlu = 0xC80000;

// Highlight pixels of the ring around place k, and highlight pixels inside
// other places in view, off that ring.
struct Misura {
    long anello = 0, colorati = 0, altrove = 0;
};

Misura misura(const QImage& shot, const Snapshot& snap, const QString& board, int k, int w)
{
    const QColor blu = fromColorRef(kBlu);
    // The place as the frame surrounds it (a found place is no longer on
    // screen itself).
    const ControlInfo* f = snap.ctl(board, "ShapeRiquadro");
    Misura m;
    if (!f || !f->onScreen)
        return m;
    const QRect posto = f->rect.adjusted(w, w, -w, -w);
    const QRect fuori = f->rect & shot.rect();
    m.anello = long(fuori.width()) * fuori.height() - long((posto & shot.rect()).width()) * (posto & shot.rect()).height();
    m.colorati = countPixels(shot, fuori, blu, 24) - countPixels(shot, posto, blu, 24);
    for (const ControlInfo* q : placesInView(snap, board)) {
        if (q->index == k)
            continue;
        m.altrove += countPixels(shot, q->rect, blu, 24) - countPixels(shot, q->rect & fuori, blu, 24);
    }
    return m;
}

void controlla(Session& s, const QString& board, int k, int w, const std::string& nome)
{
    auto snap = s.waitProbe([&](const Snapshot& x) { return framedPlace(x, board) == k; }, 10s);
    ASSERT_TRUE(snap) << nome << ": the frame is not around place " << k;
    const QImage shot = s.screenshot();
    s.save(shot, nome);
    const Misura m = misura(shot, *snap, board, k, w);
    ASSERT_GT(m.anello, 0) << nome;
    EXPECT_GE(m.colorati * 10, m.anello * 9)
        << nome << ": " << m.colorati << " of " << m.anello << " ring pixels in the highlight colour";
    EXPECT_EQ(m.altrove, 0) << nome << ": another place looks highlighted";
}

// Space until the frame is around place k.
bool vaiA(Session& s, const QString& board, int k)
{
    for (int i = 0; i < 30; ++i) {
        auto x = s.probe();
        if (x && framedPlace(*x, board) == k)
            return true;
        const int prima = x ? framedPlace(*x, board) : -2;
        s.tap(XK_space);
        s.waitProbe([&](const Snapshot& y) { return framedPlace(y, board) != prima; }, 3s);
    }
    return false;
}

} // namespace

class HighlightFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(HighlightFrame, RingAroundTheCurrentPlaceOnly)
{
    const FrameCase fc = GetParam();
    const BoardRoad& b = boards()[fc.board];
    const QString board = b.form;
    Session s({.width = fc.width, .height = fc.height});
    startWithProfile(s, {{kModalitaInput, "1"},
                         {kNumeroTessere, std::to_string(fc.tiles)},
                         {kUsaRiquadro, "True"},
                         {kSpessoreRiquadro, std::to_string(fc.ring)},
                         {kColoreEvidenziate, std::to_string(kBlu)},
                         {kRipartiDallInizio, "False"},
                         {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());
    Snapshot snap = startGame(s, b);
    ASSERT_FALSE(HasFatalFailure());

    controlla(s, board, 0, fc.ring, "deal");
    ASSERT_TRUE(vaiA(s, board, 2));
    controlla(s, board, 2, fc.ring, "two steps");

    clickMenu(s, board, {"mnuAvvia"});
    controlla(s, board, 0, fc.ring, "riavvia");

    // A pair found with the keys: the frame stays around its second place.
    auto dopo = s.probe();
    ASSERT_TRUE(dopo);
    const auto coppia = findPair(*dopo, board, /*same=*/true);
    ASSERT_TRUE(coppia);
    const auto [a, c] = *coppia;
    ASSERT_TRUE(vaiA(s, board, a));
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(a); }, 5s));
    ASSERT_TRUE(vaiA(s, board, c));
    s.tap(XK_Return);
    auto giudicata = s.waitProbe(
        [&](const Snapshot& x) {
            return placesEnabled(x, board) && !placeSet(x, board).count(c) && !placeSet(x, board).count(a);
        },
        15s);
    ASSERT_TRUE(giudicata) << "the pair was not found";
    const QImage shot = s.screenshot();
    s.save(shot, "pair found");
    const Misura m = misura(shot, *giudicata, board, c, fc.ring);
    EXPECT_GE(m.colorati * 10, m.anello * 9)
        << "pair found: " << m.colorati << " of " << m.anello << " ring pixels in the highlight colour";
    EXPECT_EQ(m.altrove, 0) << "pair found: another place looks highlighted";
    expectNoFaults(s);
}

// Every board at 1024 x 768 and at 1280 x 1024 with 12 tiles (the ready-made
// sets hold fewer than 12 pairs), the
// three widths spread over them (the offscreen unit tests take every
// combination).
INSTANTIATE_TEST_SUITE_P(Boards, HighlightFrame,
                         ::testing::Values(FrameCase{0, 1024, 768, 12, 15}, FrameCase{1, 1024, 768, 12, 3},
                                           FrameCase{2, 1024, 768, 12, 30}, FrameCase{3, 1024, 768, 12, 15},
                                           FrameCase{4, 1024, 768, 12, 3}, FrameCase{0, 1280, 1024, 12, 30},
                                           FrameCase{1, 1280, 1024, 12, 15}, FrameCase{2, 1280, 1024, 12, 3},
                                           FrameCase{3, 1280, 1024, 12, 30}, FrameCase{4, 1280, 1024, 12, 15}));
