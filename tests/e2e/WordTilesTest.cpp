// The words of the ready-made word sets as a player sees them: every pair
// but the last is found, then the last word is picked, so that every word
// tile of the deal is in view; the screenshot shows each word inside its
// tile, clear of the edges by the margin, and large enough to read across
// the tile.
#include "Flows.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace e2e;

namespace {

// Profile lines not named in Flows.h (counted from 0).
constexpr int kColoreFontPrimaParola = 4;
constexpr int kColoreSfondoPrimaParola = 5;

struct Caso {
    const char* board;
    int width, height, tiles;
    const char* font;
    bool capitals;
};

const Caso kCasi[] = {
    {"FormmemPS", 1024, 768, 24, "velto1", true},   {"FormmemPS", 1024, 768, 4, "Arial", false},
    {"FormmemPG", 1024, 768, 24, "Arial", false},   {"FormmemPG", 1920, 1080, 4, "velto1", true},
    {"FormmemPS", 1920, 1080, 24, "velto1", false}, {"FormmemPG", 1920, 1080, 24, "Arial", true},
};

const BoardRoad& road(const QString& form)
{
    for (const BoardRoad& b : boards())
        if (form == b.form)
            return b;
    return boards().front();
}

// The rectangle of the pixels inside r that differ from the background
// colour by more than anti-aliasing at the edge of a glyph does.
QRect ink(const QImage& img, const QRect& r, QColor background)
{
    QRect out;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                          + std::abs(c.blue() - background.blue());
            if (d > 192)
                out |= QRect(x, y, 1, 1);
        }
    return out;
}

} // namespace

class WordTiles : public ::testing::TestWithParam<size_t> {};

TEST_P(WordTiles, EveryWordStandsInsideItsTile)
{
    const Caso& k = kCasi[GetParam()];
    const QString board = k.board;
    Session s({.width = k.width, .height = k.height});
    startWithProfile(s, {{kModalitaInput, "0"},
                         {kNumeroTessere, std::to_string(k.tiles)},
                         {kSuoniAttivi, "False"},
                         {kFontPrimaParola, k.font},
                         {kColoreFontPrimaParola, " 0 "},
                         {kColoreSfondoPrimaParola, " 16777215 "},
                         {kMaiuscoloPrimaParola, k.capitals ? "True" : "False"}});
    ASSERT_FALSE(HasFatalFailure());
    Snapshot snap = startGame(s, road(board));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(placeSet(snap, board).size(), size_t(k.tiles)) << "the ready-made set fills the board";

    // Every pair but the last, found.
    for (int found = 0; found < k.tiles / 2 - 1; ++found) {
        const auto pair = findPair(snap, board, /*same=*/true);
        ASSERT_TRUE(pair);
        s.clickControl(snap, board, "FramePosto", pair->first);
        ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(pair->first); }, 5s));
        s.clickControl(snap, board, "FramePosto", pair->second);
        const size_t left = size_t(k.tiles - 2 * (found + 1));
        auto after =
            s.waitProbe([&](const Snapshot& x) { return placeSet(x, board).size() == left && placesEnabled(x, board); }, 15s);
        ASSERT_TRUE(after) << "pair " << found << " was not found: " << describe(s);
        snap = *after;
    }
    // The word of the last pair, picked.
    const auto last = findPair(snap, board, /*same=*/true);
    ASSERT_TRUE(last);
    const int p = snap.ctl(board, "FramePosto", last->first)->tag.toInt();
    const ControlInfo* word = snap.ctl(board, "FrameTessera1", p);
    ASSERT_NE(word, nullptr);
    const int pick = word->rect == snap.ctl(board, "FramePosto", last->first)->rect ? last->first : last->second;
    s.clickControl(snap, board, "FramePosto", pick);
    auto open = s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(pick); }, 5s);
    ASSERT_TRUE(open);

    const QImage shot = s.screenshot();
    s.save(shot, "words");
    int widest = 0;
    for (int i = 0; i < k.tiles / 2; ++i) {
        const ControlInfo* tile = open->ctl(board, "FrameTessera1", i);
        const ControlInfo* label = open->ctl(board, "LabelParola1", i);
        ASSERT_TRUE(tile && label);
        ASSERT_TRUE(tile->onScreen) << "word tile " << i << " not in view";
        const QRect inner = tile->rect.adjusted(1, 1, -1, -1);
        const int mx = std::max(inner.width() / 20, 2), my = std::max(inner.height() / 20, 2);
        const QRect room = inner.adjusted(mx - 1, my - 1, 1 - mx, 1 - my); // one pixel for rounding
        const QRect drawn = ink(shot, inner, Qt::white);
        ASSERT_FALSE(drawn.isEmpty()) << "word \"" << label->caption.toStdString() << "\" not drawn";
        EXPECT_TRUE(room.contains(drawn)) << "word \"" << label->caption.toStdString() << "\" drawn at " << drawn.x() << ","
                                          << drawn.y() << " " << drawn.width() << "x" << drawn.height()
                                          << ", outside its tile's room " << room.x() << "," << room.y() << " " << room.width()
                                          << "x" << room.height();
        widest = std::max(widest, drawn.width() * 100 / inner.width());
    }
    // The reference is at least 60 % of the tile at every size here; the
    // drawing of the widest word is narrower than its box by its side
    // bearings.
    EXPECT_GE(widest, 40) << "the widest word takes " << widest << " % of its tile's width";
    ASSERT_TRUE(s.alive());
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Boards, WordTiles, ::testing::Range(size_t(0), std::size(kCasi)), [](const auto& info) {
    const Caso& k = kCasi[info.param];
    return std::string(k.board) + "_" + std::to_string(k.width) + "_" + std::to_string(k.tiles) + "_" + k.font
           + (k.capitals ? "_capitals" : "_lower");
});
