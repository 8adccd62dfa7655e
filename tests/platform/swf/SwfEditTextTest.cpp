// Text fields: the HTML subset into formatted paragraphs, and the layout of
// the text inside the field's bounds, measured with an embedded font whose
// glyphs are plain blocks so every position can be computed here.
#include "SwfTestSupport.h"

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

std::vector<TextParagraph> html(const QString& s, int version = 10, bool multiline = true)
{
    TextFormat base;
    base.face = "Base";
    base.size = 240;
    base.color = QColor(1, 2, 3);
    return parseFieldText(s, true, multiline, base, {}, version);
}

QString plain(const std::vector<TextParagraph>& ps)
{
    QStringList out;
    for (const TextParagraph& p : ps) {
        QString t;
        for (const TextSpan& s : p.spans)
            t += s.text;
        out << t;
    }
    return out.join(u'|');
}

} // namespace

TEST(SwfFieldHtml, TagsBreaksAndEntities)
{
    struct Case {
        const char* html;
        const char* text; // paragraphs joined by |
        int version = 10;
        bool multiline = true;
    };
    const Case cases[] = {
        {"a<br>b<BR/>c", "a|b|c"},
        {"foo<p>bar</p>baz", "foobar|baz"},
        {"<P ALIGN=\"LEFT\">one</P><P>two</P>x", "one|two|x"},
        {"x&lt;b&gt;y &amp; &unknown; &NBSP;", "x<b>y & &unknown; \u00a0"},
        {"a<!-- <b>hidden</b> -->b", "ab"},
        {"a</i>b<zap>c</zap>", "abc"},
        {"line\r\nnext", "line||next"},
        {"<b>a</b> <i>b</i>", "ab", 7},
        {"<b>a</b> <i>b</i>", "a b", 8},
        {"a<br>b</p>c", "abc", 10, false},
        {"<b>open", "open"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plain(html(QString::fromUtf8(c.html), c.version, c.multiline)), QString::fromUtf8(c.text)) << c.html;
}

TEST(SwfFieldHtml, CharacterFormatsNestAndEnd)
{
    auto ps = html("<font face=\"Serif, Other\" size=\"20\" color=\"#FF8000\">big <b>bold <i>both</i></b> <u>under</u></font> "
                   "<font size=\"+4\">rel</font>"
                   "<font size=\"500\" color=\"red\">clamped</font>");
    ASSERT_EQ(ps.size(), 1u);
    const auto& s = ps[0].spans;
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0].text, "big ");
    EXPECT_EQ(s[0].format.face, "Serif");
    EXPECT_EQ(s[0].format.size, 400);
    EXPECT_EQ(s[0].format.color, QColor(255, 128, 0));
    EXPECT_FALSE(s[0].format.bold);
    EXPECT_EQ(s[1].text, "bold ");
    EXPECT_TRUE(s[1].format.bold);
    EXPECT_FALSE(s[1].format.italic);
    EXPECT_EQ(s[2].text, "both");
    EXPECT_TRUE(s[2].format.bold && s[2].format.italic);
    EXPECT_EQ(s[3].text, " ");
    EXPECT_FALSE(s[3].format.bold);
    EXPECT_EQ(s[4].text, "under");
    EXPECT_TRUE(s[4].format.underline);
    EXPECT_EQ(s[5].text, " ");
    EXPECT_EQ(s[5].format.face, "Base"); // back to the field's own format
    EXPECT_EQ(s[5].format.color, QColor(1, 2, 3));
    EXPECT_EQ(s[6].format.size, 240 + 4 * 20); // relative to the enclosing 12 px
    EXPECT_EQ(s[7].format.size, 127 * 20);
    EXPECT_EQ(s[7].format.color, QColor(1, 2, 3)); // only #RRGGBB counts
}

TEST(SwfFieldHtml, ParagraphFormatsBelongToTheWholeParagraph)
{
    auto ps = html("left <p align=\"center\">mid</p>after<textformat leftmargin=\"5\" indent=\"-2\" leading=\"3\" "
                   "blockindent=\"1\">tf</textformat>"
                   "<br>last");
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(ps[0].format.align, 2); // "left " shares the paragraph of <p>
    EXPECT_EQ(ps[1].format.align, 0);
    EXPECT_EQ(ps[1].format.leftMargin, 100);
    EXPECT_EQ(ps[1].format.indent, -40);
    EXPECT_EQ(ps[1].format.leading, 60);
    EXPECT_EQ(ps[1].format.blockIndent, 20);
    EXPECT_EQ(ps[2].format, ParagraphFormat());
}

// --- layout ----------------------------------------------------------------------

namespace {

// "Blocks": EM 1024, ascent 800, descent 240. 'A' is a block 640 wide and
// 800 high on the baseline, advance 800; ' ' advances 400. At the field's
// 256-twip size (scale 1/4): A = 8 x 10 px, advance 10 px, space 5 px, line
// 13 px. The bold face's 'A' is a full 800-wide block.
struct Blocks {
    int regular = 0, bold = 0;
};

Blocks defineBlocks(SwfWriter& w)
{
    GlyphSpec a{u'A', {}, 800}, space{u' ', {}, 400}, boldA{u'A', {}, 800};
    a.shape.rect({0, -800, 640, 800}, 1);
    boldA.shape.rect({0, -800, 800, 800}, 1);
    Blocks b;
    b.regular = w.defineFont("Blocks", {a, space}, 2, false, false, FontLayout{800, 240});
    b.bold = w.defineFont("Blocks", {boldA, space}, 2, true, false, FontLayout{800, 240});
    return b;
}

EditTextSpec field(int font, const QString& text)
{
    EditTextSpec e;
    e.bounds = QRectF(10 * T, 10 * T, 80 * T, 60 * T);
    e.text = text;
    e.font = font;
    e.height = 256;
    e.color = Qt::black;
    e.useOutlines = true;
    e.multiline = true;
    return e;
}

QImage show(SwfWriter& w, const EditTextSpec& e) { return renderOne(w, w.defineEditText(e)); }

// Columns [x0, x1) of row y that are dark.
::testing::AssertionResult darkExactly(const QImage& img, int y, int x0, int x1, int from = 0, int to = 100)
{
    for (int x = from; x < to; ++x) {
        const bool dark = qGray(img.pixel(x, y)) < 128;
        if (dark != (x >= x0 && x < x1))
            return ::testing::AssertionFailure() << "row " << y << " column " << x << (dark ? " is dark" : " is light");
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(SwfFieldLayout, GutterMarginsAndIndentPlaceTheFirstLine)
{
    struct Case {
        const char* name;
        double leftMargin, indent;
        int firstX; // left edge of the first block
    };
    for (const Case& c : {Case{"plain", 0, 0, 12}, Case{"margin", 5 * T, 0, 17}, Case{"margin and indent", 5 * T, 3 * T, 20},
                          Case{"negative indent stops at the gutter", 2 * T, -6 * T, 12}}) {
        SwfWriter w = movie100();
        EditTextSpec e = field(defineBlocks(w).regular, "AA");
        e.leftMargin = c.leftMargin;
        e.indent = c.indent;
        QImage img = show(w, e);
        // Baseline at 10 + 2 + 10 = 22: the blocks fill rows 12..21.
        EXPECT_TRUE(darkExactly(img, 16, c.firstX, c.firstX + 8, 0, c.firstX + 10)) << c.name;
        EXPECT_TRUE(darkExactly(img, 16, c.firstX + 10, c.firstX + 18, c.firstX + 9, 100)) << c.name;
        EXPECT_TRUE(colorNear(img, c.firstX + 4, 12, Qt::black, 40)) << c.name;
        EXPECT_TRUE(colorNear(img, c.firstX + 4, 11, Qt::white, 40)) << c.name;
        EXPECT_TRUE(colorNear(img, c.firstX + 4, 21, Qt::black, 40)) << c.name;
        EXPECT_TRUE(colorNear(img, c.firstX + 4, 22, Qt::white, 40)) << c.name;
    }
}

TEST(SwfFieldLayout, LeadingIndentOnlyOnTheFirstLineAndAlignment)
{
    SwfWriter w = movie100();
    EditTextSpec e = field(defineBlocks(w).regular, "A\rA");
    e.leftMargin = 4 * T;
    e.indent = 6 * T;
    e.leading = 4 * T;
    QImage img = show(w, e);
    // Line 1 at x 12+4+6 = 22, rows 12..21; line 2 a new paragraph, indented again:
    // baseline 22 + 10 + 3 + 4 = 39, rows 29..38.
    EXPECT_TRUE(darkExactly(img, 20, 22, 30));
    EXPECT_TRUE(darkExactly(img, 25, 0, 0));
    EXPECT_TRUE(darkExactly(img, 30, 22, 30));
    EXPECT_TRUE(darkExactly(img, 38, 22, 30));
    EXPECT_TRUE(darkExactly(img, 39, 0, 0));

    // Right and centre: the line "AA" is 20 px wide in a 76 px text area.
    for (auto [align, x] : {std::pair{1, 12 + 56}, std::pair{2, 12 + 28}}) {
        SwfWriter v = movie100();
        EditTextSpec r = field(defineBlocks(v).regular, "AA");
        r.align = align;
        EXPECT_TRUE(darkExactly(show(v, r), 16, x, x + 8, 0, x + 10)) << align;
    }
}

TEST(SwfFieldLayout, WordWrapBreaksAtSpacesWithinTheWidth)
{
    // "AAAA AAAA": 40 + 5 + 40 px does not fit 76 px: the second word starts line 2.
    SwfWriter w = movie100();
    EditTextSpec e = field(defineBlocks(w).regular, "AAAA AAAA");
    e.wordWrap = true;
    QImage img = show(w, e);
    EXPECT_TRUE(colorNear(img, 46, 16, Qt::black, 40)); // fourth block of line 1
    EXPECT_TRUE(colorNear(img, 56, 16, Qt::white, 40)); // nothing after the space
    EXPECT_TRUE(colorNear(img, 16, 30, Qt::black, 40)); // line 2, baseline 35
    EXPECT_TRUE(colorNear(img, 46, 30, Qt::black, 40));

    // Without word wrap the line runs on and is clipped at the bounds.
    SwfWriter v = movie100();
    EditTextSpec f = field(defineBlocks(v).regular, "AAAA AAAA");
    QImage one = show(v, f);
    EXPECT_TRUE(colorNear(one, 59, 16, Qt::black, 40)); // second word on line 1: 12 + 45 ..
    EXPECT_TRUE(colorNear(one, 16, 30, Qt::white, 40));
    EXPECT_TRUE(colorNear(one, 92, 16, Qt::white, 40)); // outside the bounds
}

TEST(SwfFieldLayout, HtmlRunsTakeTheirOwnFormats)
{
    SwfWriter w = movie100();
    Blocks b = defineBlocks(w);
    EditTextSpec e = field(b.regular, "<p align=\"right\">A<b>A</b><font color=\"#FF0000\">A</font><u>A</u></p>"
                                      "<p><font size=\"16\">A</font></p>");
    e.html = true;
    QImage img = show(w, e);
    // Line 1 right-aligned: four advances (40 px) end at 88, so x = 48.
    EXPECT_TRUE(darkExactly(img, 16, 48, 56, 40, 58)); // regular A
    EXPECT_TRUE(darkExactly(img, 16, 58, 68, 57, 68)); // bold A: a full 10 px block from the bold face
    EXPECT_TRUE(colorNear(img, 72, 16, Qt::red, 40));
    EXPECT_TRUE(colorNear(img, 82, 16, Qt::black, 40));
    EXPECT_LT(qGray(img.pixel(82, 23)), 128); // underline below the baseline (22) of the last A only
    EXPECT_TRUE(colorNear(img, 52, 23, Qt::white, 40));
    // Line 2, 16 px: ascent 12.5 px; baseline 22 + 3 + 12.5 = 37.5; block 10 x 12.5 px from x 12.
    EXPECT_TRUE(colorNear(img, 17, 27, Qt::black, 40));
    EXPECT_TRUE(colorNear(img, 17, 36, Qt::black, 40));
    EXPECT_TRUE(colorNear(img, 21, 30, Qt::black, 40));
    EXPECT_TRUE(colorNear(img, 23, 30, Qt::white, 40));
}

TEST(SwfFieldLayout, DeviceFontRunsShowTheirColourSizeAndWeight)
{
    SwfWriter w = movie100();
    EditTextSpec e;
    e.bounds = QRectF(0, 0, 100 * T, 100 * T);
    e.fontClass = "_sans";
    e.height = 12 * T;
    e.html = true;
    e.multiline = true;
    e.text = "<font color=\"#0000FF\" size=\"20\">HHH</font><br>HHH<br><b>HHH</b>";
    QImage img = show(w, e);
    // Three lines: blue 20 px, then black 12 px regular and 12 px bold.
    auto count = [&](int y0, int y1, auto pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 100; ++x)
                n += pred(img.pixelColor(x, y));
        return n;
    };
    const QFontMetricsF big(deviceFont({"_sans", 400, Qt::black, false, false, false, 0}));
    const QFontMetricsF small(deviceFont({"_sans", 240, Qt::black, false, false, false, 0}));
    const double line1 = 2 + big.ascent() / 20 + big.descent() / 20;
    const double line2 = line1 + (small.ascent() + small.descent()) / 20;
    const double line3 = line2 + (small.ascent() + small.descent()) / 20;
    auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 100; };
    auto dark = [](QColor c) { return qGray(c.rgb()) < 100 && c.blue() < 100; };
    EXPECT_GT(count(0, int(line1), blue), 30);
    EXPECT_EQ(count(int(line1) + 1, 100, blue), 0);
    const int regular = count(int(line1) + 1, int(line2), dark), bold = count(int(line2) + 1, int(line3) + 1, dark);
    EXPECT_GT(regular, 15);
    EXPECT_GT(bold, regular * 6 / 5);
    EXPECT_EQ(count(int(line3) + 2, 100, dark), 0);
}

TEST(SwfFieldLayout, EachRunAdvancesByTheFaceItIsSetIn)
{
    // Three faces of "Steps", each 'A' a block 400 wide on the baseline, with
    // advances that differ: regular 800, bold 1000, italic 600 (EM 1024, at
    // 256 twips: 10, 12.5 and 7.5 px). Runs of each style follow one another
    // on one line from x 12, each block where the advances before it end.
    SwfWriter w = movie100();
    auto face = [&](int advance, bool bold, bool italic) {
        GlyphSpec a{u'A', {}, advance};
        a.shape.rect({0, -800, 400, 800}, 1);
        return w.defineFont("Steps", {a}, 2, bold, italic, FontLayout{800, 240});
    };
    const int regular = face(800, false, false);
    face(1000, true, false);
    face(600, false, true);
    EditTextSpec e = field(regular, "A<b>AA</b>A<i>AA</i>A<b><i>A</i></b>");
    e.html = true;
    const QImage img = show(w, e);
    // Advances in px, style by style: A, bold A A, A, italic A A, A; the last
    // is bold italic, which no face has: it takes the first face of the name.
    const double advances[] = {10, 12.5, 12.5, 10, 7.5, 7.5, 10, 10};
    double x = 12;
    for (double a : advances) {
        // A block 5 px wide: its middle column dark, the columns just
        // beyond its two edges light.
        const int mid = int(std::floor(x + 2.5));
        EXPECT_LT(qGray(img.pixel(mid, 16)), 100) << "block at " << x;
        EXPECT_GT(qGray(img.pixel(int(std::floor(x)) - 1, 16)), 155) << "before the block at " << x;
        EXPECT_GT(qGray(img.pixel(int(std::ceil(x + 5)), 16)), 155) << "after the block at " << x;
        x += a;
    }
}
