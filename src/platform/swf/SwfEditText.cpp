// Text fields: Flash's HTML subset into formatted paragraphs, and their
// layout inside the field's bounds (gutter, margins, indents, leading,
// alignment, word wrap).
#include "platform/swf/SwfMovie.h"

#include <QFontMetricsF>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace zv::swf {

namespace {

// Layout subtracts this twice from the field width and adds it to the left and top edges. Like the
// margins that pxValue returns, it is in twentieths of a pixel.
constexpr double gutter = 40; // two pixels on every side of the text area

// --- HTML ----------------------------------------------------------------------

QString decodeEntities(const QString& s)
{
    // Names are matched case-insensitively, tried in this order at each '&'. Numeric references
    // such as "&#65;" match none of them and are copied as written.
    static const std::pair<const char*, QChar> entities[] = {{"&lt;", u'<'},   {"&gt;", u'>'},    {"&amp;", u'&'},
                                                             {"&quot;", u'"'}, {"&apos;", u'\''}, {"&nbsp;", QChar(0xa0)}};
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            out += s[i];
            continue;
        }
        bool done = false;
        for (const auto& [name, ch] : entities) {
            const QLatin1StringView n(name);
            // Near the end of the string mid returns fewer characters, so a cut-off name such as
            // "&am" fails to match instead of reading past the end.
            if (s.mid(i, n.size()).compare(n, Qt::CaseInsensitive) == 0) {
                out += ch;
                // This skips the rest of the entity name, and the loop's ++i passes its last
                // character. For example, "&lt;" has size 4, so i moves on by 3 and then 1.
                i += n.size() - 1;
                done = true;
                break;
            }
        }
        if (!done)
            out += s[i]; // an unknown entity stays as written
    }
    return out;
}

// Attributes of a start tag: lower-case names, values without quotes.
std::map<QString, QString> attributesOf(const QString& body)
{
    std::map<QString, QString> out;
    qsizetype i = 0;
    const qsizetype n = body.size();
    while (i < n) {
        while (i < n && body[i].isSpace())
            ++i;
        // Names run up to whitespace or '='. A start position that is already at '=' gives an
        // empty name.
        qsizetype start = i;
        while (i < n && !body[i].isSpace() && body[i] != u'=')
            ++i;
        QString name = body.mid(start, i - start).toLower();
        while (i < n && body[i].isSpace())
            ++i;
        QString value;
        if (i < n && body[i] == u'=') {
            ++i;
            while (i < n && body[i].isSpace())
                ++i;
            // A quoted value runs to the next quote of the same kind, so the other quote character
            // may appear inside it. A missing closing quote takes the rest of the body, and the
            // ++i below then steps past either the quote or the end.
            if (i < n && (body[i] == u'"' || body[i] == u'\'')) {
                const QChar q = body[i++];
                start = i;
                while (i < n && body[i] != q)
                    ++i;
                value = body.mid(start, i - start);
                ++i;
            } else {
                start = i;
                while (i < n && !body[i].isSpace())
                    ++i;
                value = body.mid(start, i - start);
            }
        }
        // A later duplicate name overwrites an earlier one. An entry with no name is dropped, and
        // the extra step keeps the scan moving.
        if (!name.isEmpty())
            out[name] = decodeEntities(value);
        else
            ++i;
    }
    return out;
}

// A size in pixels, or relative to `current` (px) with a sign; digits up to
// the first other character; 1..127 px.
double fontSizePx(const QString& v, double current)
{
    // Examples with current = 12: "+2" gives 14, "-20" gives -8 which is clamped to 1, "3px" reads
    // 3, "abc" keeps 12, and "300" is clamped to 127.
    QString s = v.trimmed();
    int sign = 0;
    if (s.startsWith(u'+') || s.startsWith(u'-')) {
        sign = s.startsWith(u'+') ? 1 : -1;
        s.remove(0, 1);
    }
    qsizetype k = 0;
    while (k < s.size() && s[k].isDigit())
        ++k;
    bool ok = false;
    const int n = s.left(k).toInt(&ok);
    if (!ok)
        return current;
    const double px = sign ? current + sign * n : n;
    return std::clamp(px, 1.0, 127.0);
}

// Converts pixels to twips (times 20) after clamping to ±10000 px. Text that is not a finite
// number returns the fallback, which must already be in twips. For example, "5" gives 100.
double pxValue(const QString& v, double fallbackTwips)
{
    bool ok = false;
    const double px = v.trimmed().toDouble(&ok);
    return ok && std::isfinite(px) ? std::clamp(px, -10000.0, 10000.0) * 20 : fallbackTwips;
}

// Reads the markup in one pass, tracking the character format and paragraph format in effect. It
// keeps a stack of open tags holding the formats to restore when each tag closes. Text goes into
// spans of the last paragraph. push, lineBreak and setPara rely on out_ never being empty.
class HtmlReader {
public:
    HtmlReader(bool multiline, int version, const TextFormat& base, const ParagraphFormat& para)
        : multiline_(multiline), version_(version), format_(base), para_(para)
    {
        // Starting with one paragraph means empty input still yields one empty paragraph in the
        // base formats.
        out_.push_back({para_, {}, format_});
    }

    std::vector<TextParagraph> read(const QString& html)
    {
        qsizetype i = 0;
        QString text;
        // Text is buffered up to each tag and decoded only afterwards, so "&lt;b&gt;" stays
        // literal text and never becomes a tag.
        auto flushText = [&] {
            if (!text.isEmpty())
                addText(decodeEntities(text));
            text.clear();
        };
        while (i < html.size()) {
            if (html[i] != u'<') {
                text += html[i++];
                continue;
            }
            // Comments are dropped whole. One without "-->" swallows the rest of the input.
            if (html.mid(i, 4) == u"<!--") {
                const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
                i = end < 0 ? html.size() : end + 3;
                continue;
            }
            // The tag ends at the first '>', even if that '>' sits inside a quoted attribute
            // value.
            const qsizetype end = html.indexOf(u'>', i);
            if (end < 0) {
                text += html.mid(i); // an unfinished tag is text
                break;
            }
            flushText();
            tag(html.mid(i + 1, end - i - 1));
            i = end + 1;
        }
        flushText();
        // The last paragraph records the format in effect at the very end. Layout uses this
        // endFormat to size an empty line.
        out_.back().endFormat = format_;
        // The paragraphs are moved out, which leaves the reader used up.
        return std::move(out_);
    }

private:
    // One entry per open start tag: its lower-case name and the character and paragraph formats in
    // effect before it. The matching end tag restores both.
    struct Open {
        QString name;
        TextFormat format;
        ParagraphFormat para;
    };

    void addText(const QString& t)
    {
        // Runs of whitespace alone are dropped by older players.
        if (version_ <= 7 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); }))
            return;
        QString piece;
        for (qsizetype k = 0; k < t.size(); ++k) {
            // Each CR or LF ends the current piece and starts a paragraph. In a multiline field
            // "\r\n" therefore gives two breaks, leaving one empty paragraph between the lines.
            if (t[k] == u'\r' || t[k] == u'\n') {
                push(piece);
                piece.clear();
                lineBreak();
            } else {
                piece += t[k];
            }
        }
        push(piece);
    }

    void push(const QString& piece)
    {
        if (piece.isEmpty())
            return;
        auto& spans = out_.back().spans;
        // A piece in the same format as the previous span extends that span, so spans only split
        // where the format changes.
        if (!spans.empty() && spans.back().format == format_)
            spans.back().text += piece;
        else
            spans.push_back({piece, format_});
    }

    void lineBreak()
    {
        // Single-line fields ignore breaks, so the text on both sides joins into the same
        // paragraph.
        if (!multiline_)
            return;
        out_.back().endFormat = format_;
        out_.push_back({para_, {}, format_});
    }

    // Paragraph formats belong to the whole paragraph they are set in.
    void setPara(const ParagraphFormat& p)
    {
        // Setting both makes the new format apply to the current paragraph and to every later
        // paragraph started by lineBreak.
        para_ = p;
        out_.back().format = p;
    }

    void tag(QString body)
    {
        body = body.trimmed();
        // After the slash is chopped, "<br/>" and "<br />" are handled like "<br>".
        if (body.endsWith(u'/'))
            body.chop(1);
        if (body.startsWith(u'/')) {
            const QString name = body.mid(1).trimmed().toLower();
            // Only the innermost open tag can be closed. In "<b><i></b>" the end tag is ignored
            // and both tags stay open.
            if (open_.empty() || open_.back().name != name)
                return; // an end tag that closes nothing open is ignored
            // Restoring the saved format undoes everything this tag set.
            format_ = open_.back().format;
            const ParagraphFormat before = open_.back().para;
            open_.pop_back();
            // </p> ends the paragraph. The next paragraph takes the paragraph format from before
            // the matching <p>.
            if (name == u"p") {
                lineBreak();
                setPara(before);
            } else if (name == u"textformat") {
                // </textformat> restores only the format for paragraphs started later; the current
                // paragraph keeps its settings.
                para_ = before;
            }
            return;
        }
        qsizetype nameEnd = 0;
        while (nameEnd < body.size() && !body[nameEnd].isSpace())
            ++nameEnd;
        const QString name = body.left(nameEnd).toLower();
        const auto attrs = attributesOf(body.mid(nameEnd));
        auto attr = [&](const char* key) -> std::optional<QString> {
            auto it = attrs.find(QString::fromLatin1(key));
            return it == attrs.end() ? std::nullopt : std::optional<QString>(it->second);
        };
        // Breaks are not pushed on the stack, so they need no end tag.
        if (name == u"br" || name == u"sbr") {
            lineBreak();
            return;
        }
        // "a", "span" and "li" are pushed so that their end tags pop correctly, but they change no
        // format.
        static const QStringList known{"p", "b", "i", "u", "font", "textformat", "a", "span", "li"};
        if (!known.contains(name))
            return; // unknown tags are ignored, their text kept
        open_.push_back({name, format_, para_});
        if (name == u"b") {
            format_.bold = true;
        } else if (name == u"i") {
            format_.italic = true;
        } else if (name == u"u") {
            format_.underline = true;
        } else if (name == u"font") {
            if (auto face = attr("face"))
                format_.face = face->section(u',', 0, 0).trimmed();
            if (auto size = attr("size"))
                format_.size = fontSizePx(*size, format_.size / 20) * 20;
            if (auto color = attr("color")) {
                const QString c = color->trimmed();
                bool ok = false;
                const uint rgb = c.mid(1).toUInt(&ok, 16);
                // Only the "#RRGGBB" form is accepted, and the existing alpha is kept. For
                // example, "#ff8000" gives 255, 128, 0.
                if (c.startsWith(u'#') && c.size() == 7 && ok)
                    format_.color =
                        QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff), format_.color.alpha());
            }
            if (auto spacing = attr("letterspacing"))
                format_.letterSpacing = pxValue(*spacing, format_.letterSpacing);
        } else if (name == u"p") {
            ParagraphFormat p = para_;
            if (auto align = attr("align")) {
                const QString a = align->trimmed().toLower();
                // Codes are 0 left, 1 right, 2 center, 3 justify. Any other word keeps the current
                // alignment.
                p.align = a == u"right" ? 1 : a == u"center" ? 2 : a == u"justify" ? 3 : a == u"left" ? 0 : p.align;
            }
            setPara(p);
        } else if (name == u"textformat") {
            // Attributes that are absent or not numeric keep the values already in effect.
            ParagraphFormat p = para_;
            if (auto v = attr("leftmargin"))
                p.leftMargin = pxValue(*v, p.leftMargin);
            if (auto v = attr("rightmargin"))
                p.rightMargin = pxValue(*v, p.rightMargin);
            if (auto v = attr("indent"))
                p.indent = pxValue(*v, p.indent);
            if (auto v = attr("blockindent"))
                p.blockIndent = pxValue(*v, p.blockIndent);
            if (auto v = attr("leading"))
                p.leading = pxValue(*v, p.leading);
            setPara(p);
        }
    }

    bool multiline_;
    int version_;
    TextFormat format_;
    ParagraphFormat para_;
    // Grows with each known start tag and shrinks only when a matching end tag arrives. Tags still
    // open at the end are left on it.
    std::vector<Open> open_;
    std::vector<TextParagraph> out_;
};

// --- layout --------------------------------------------------------------------

// Measures text in one format: an embedded font's outlines when the field
// uses them, the system font otherwise.
class Measure {
public:
    // Holds references only, so the movie and the field must outlive the measurer.
    Measure(const Movie& movie, const EditTextChar& e) : movie_(movie), e_(e) {}

    // Returns nullptr, meaning the system font is used, unless the field draws outlines. A font
    // found by face and style wins over the field's own font id. The id is used only if it names a
    // font character.
    const FontChar* embedded(const TextFormat& f) const
    {
        if (!e_.useOutlines)
            return nullptr;
        if (const FontChar* named = movie_.fontNamed(f.face, f.bold, f.italic))
            return named;
        const Character* c = movie_.character(e_.fontId);
        return c && c->kind == Character::Font ? static_cast<const FontChar*>(c) : nullptr;
    }

    // With an embedded font, each glyph's advance is scaled by size/em. For example, a 240-twip
    // size, an em of 1024 and an advance of 512 add 120. Letter spacing adds once per character.
    double width(const QString& s, const TextFormat& f) const
    {
        double w = f.letterSpacing * double(s.size());
        if (const FontChar* font = embedded(f)) {
            const double k = f.size / font->em;
            for (QChar ch : s) {
                const int g = font->glyphOf(ch.unicode());
                // Glyphs without an advance entry use the right edge of their outline. Characters
                // with no glyph take a quarter of the size.
                if (g >= 0 && std::size_t(g) < font->advances.size())
                    w += font->advances[std::size_t(g)] * k;
                else if (g >= 0)
                    w += font->glyphs[std::size_t(g)].boundingRect().right() * k;
                else
                    w += f.size / 4;
            }
            return w;
        }
        // The system-font path also adds letter spacing once per character, on top of Qt's advance
        // for the whole string.
        return w + QFontMetricsF(deviceFont(f)).horizontalAdvance(s);
    }

    std::pair<double, double> ascentDescent(const TextFormat& f) const
    {
        // Embedded fonts without layout data fall back to system font metrics for ascent and
        // descent.
        if (const FontChar* font = embedded(f); font && font->hasLayout)
            return {font->ascent * f.size / font->em, font->descent * f.size / font->em};
        QFontMetricsF m(deviceFont(f));
        return {m.ascent(), m.descent()};
    }

private:
    const Movie& movie_;
    const EditTextChar& e_;
};

// Words are made of consecutive pieces. A word ends at the first piece that has breakAfter set.
struct Piece {
    QString text;
    TextFormat format;
    bool breakAfter = false; // a line may end after it
};

// Builds the field's lines from top to bottom. It derives base formats from the field, parses the
// text into paragraphs, and splits each paragraph into pieces that end at break points. It fills
// lines word by word, then moves runs to absolute positions and sets each baseline from the
// tallest run.
std::vector<TextLine> layout(const EditTextChar& e, const Movie& movie)
{
    TextFormat base;
    base.face = e.fontName;
    base.size = e.height;
    base.color = e.color;
    // HTML fields start plain; bold and italic come only from <b> and <i>.
    base.bold = e.html ? false : e.bold;
    base.italic = e.html ? false : e.italic;
    ParagraphFormat para;
    para.align = e.align;
    para.leftMargin = e.leftMargin;
    para.rightMargin = e.rightMargin;
    para.indent = e.indent;
    para.leading = e.leading;
    QString text = e.text;
    // Plain passwords are masked before parsing. HTML passwords are masked character by character
    // below, so their markup is still parsed.
    if (e.password && !e.html)
        text = QString(text.size(), u'*');
    const std::vector<TextParagraph> paragraphs = parseFieldText(text, e.html, e.multiline, base, para, e.version);

    const Measure measure(movie, e);
    std::vector<TextLine> lines;
    double top = e.bounds.top() + gutter;
    for (const TextParagraph& p : paragraphs) {
        const ParagraphFormat& pf = p.format;
        // Pieces end after spaces and hyphens, where a line may break.
        std::vector<Piece> pieces;
        for (const TextSpan& s : p.spans) {
            QString cur;
            for (QChar ch : s.text) {
                cur += e.password && e.html ? QChar(u'*') : ch;
                // The space or hyphen stays in the piece it ends. For example, "well-known fact"
                // gives "well-", "known " and "fact".
                if (ch == u' ' || ch == u'-') {
                    pieces.push_back({cur, s.format, true});
                    cur.clear();
                }
            }
            if (!cur.isEmpty())
                pieces.push_back({cur, s.format, false});
        }
        bool firstOfParagraph = true;
        std::size_t next = 0;
        // The do-while makes even an empty paragraph produce one line.
        do {
            // The first-line indent applies only on a paragraph's first line. A negative total is
            // clamped to 0.
            const double left = std::max(0.0, pf.leftMargin + pf.blockIndent + (firstOfParagraph ? pf.indent : 0));
            const double available = e.bounds.width() - 2 * gutter - pf.rightMargin - left;
            TextLine line;
            double x = 0;
            auto place = [&](const QString& t, const TextFormat& f) {
                if (t.isEmpty())
                    return;
                const double w = measure.width(t, f);
                if (!line.runs.empty() && line.runs.back().format == f) {
                    line.runs.back().text += t;
                    line.runs.back().width += w;
                } else {
                    line.runs.push_back({t, f, x, w});
                }
                x += w;
            };
            // Words (pieces up to a break opportunity) while they fit.
            while (next < pieces.size()) {
                std::size_t end = next;
                while (end < pieces.size() && !pieces[end].breakAfter)
                    ++end;
                // Including the breaking piece: for pieces "a", "b ", "c" starting at 0, end stops
                // at 1 and becomes 2, so the word is "ab ".
                end = std::min(end + 1, pieces.size());
                double w = 0;
                for (std::size_t k = next; k < end; ++k) {
                    QString t = pieces[k].text;
                    // Trailing spaces of the word's last piece are left out of the width. A word
                    // can then still fit even if its space would overflow.
                    if (k + 1 == end)
                        while (t.endsWith(u' '))
                            t.chop(1); // trailing spaces do not count
                    w += measure.width(t, pieces[k].format);
                }
                // Wrapping moves a whole word to the next line only when the line already holds
                // something.
                if (e.wordWrap && !line.runs.empty() && x + w > available)
                    break;
                if (e.wordWrap && line.runs.empty() && w > available) {
                    // A word longer than the line is cut where it stops fitting.
                    bool cut = false;
                    for (std::size_t k = next; k < end && !cut; ++k) {
                        const Piece& pc = pieces[k];
                        qsizetype n = 0;
                        while (n < pc.text.size() && x + measure.width(pc.text.left(n + 1), pc.format) <= available)
                            ++n;
                        if (n < pc.text.size()) {
                            // On an empty line at least one character is placed, so every line
                            // makes progress even when not a single character fits.
                            n = std::max<qsizetype>(n, line.runs.empty() && k == next ? 1 : 0);
                            place(pc.text.left(n), pc.format);
                            Piece rest = pc;
                            rest.text = pc.text.mid(n);
                            // The rest becomes a new piece right after the cut one and keeps its
                            // breakAfter. The next line starts from it.
                            pieces.insert(pieces.begin() + qsizetype(k) + 1, rest);
                            next = k + 1;
                            cut = true;
                        } else {
                            place(pc.text, pc.format);
                        }
                    }
                    if (cut)
                        break;
                    // Every piece of the word fit character by character after all, so the whole
                    // word is placed and filling continues.
                    next = end;
                    continue;
                }
                // Without wordWrap no word is ever refused, so each paragraph stays on a single
                // line.
                for (std::size_t k = next; k < end; ++k)
                    place(pieces[k].text, pieces[k].format);
                next = end;
            }
            // Trailing spaces neither count for alignment nor show.
            double width = x;
            if (!line.runs.empty()) {
                TextLine::Run& last = line.runs.back();
                QString trimmed = last.text;
                while (trimmed.endsWith(u' '))
                    trimmed.chop(1);
                if (trimmed.size() != last.text.size()) {
                    // Only the width used for alignment drops the trailing spaces; the run keeps
                    // them.
                    width = last.x + measure.width(trimmed, last.format);
                }
            }
            const double free = std::max(0.0, available - width);
            // Right alignment (1) moves the line by all the free space and center (2) by half of
            // it. Left and justify are not moved.
            const double shift = pf.align == 1 ? free : pf.align == 2 ? free / 2 : 0;
            for (TextLine::Run& r : line.runs)
                r.x += e.bounds.left() + gutter + left + shift;
            double ascent = 0, descent = 0;
            if (line.runs.empty()) {
                // An empty line takes its height from the paragraph's end format, so blank lines
                // still have the height of their font.
                std::tie(ascent, descent) = measure.ascentDescent(p.endFormat);
            } else {
                for (const TextLine::Run& r : line.runs) {
                    auto [a, d] = measure.ascentDescent(r.format);
                    ascent = std::max(ascent, a);
                    descent = std::max(descent, d);
                }
            }
            line.baseline = top + ascent;
            // Leading is added after every line, including a paragraph's last.
            top += ascent + descent + pf.leading;
            lines.push_back(std::move(line));
            firstOfParagraph = false;
            // Layout stops after 4096 lines, or once top passes 40000 below the field's bottom.
            if (lines.size() > 4096 || top > e.bounds.bottom() + 20 * 2000)
                return lines; // far below the field: nothing more can show
        } while (next < pieces.size());
    }
    return lines;
}

} // namespace

// Maps the device-font names "_sans", "_serif" and "_typewriter", and an empty face, to generic
// families. Any other face is used as given.
QFont deviceFont(const TextFormat& f)
{
    QString family = f.face;
    if (family == u"_sans" || family.isEmpty())
        family = QStringLiteral("Sans Serif");
    else if (family == u"_serif")
        family = QStringLiteral("Serif");
    else if (family == u"_typewriter")
        family = QStringLiteral("Monospace");
    QFont font(family);
    // The size is rounded and clamped to 1..20000, because setPixelSize takes a positive integer.
    font.setPixelSize(std::clamp(int(std::lround(f.size)), 1, 20000));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

std::vector<TextParagraph> parseFieldText(const QString& text, bool html, bool multiline, const TextFormat& base,
                                          const ParagraphFormat& para, int version)
{
    // HTML text is read with the field's version, so fields of version 7 or lower lose
    // whitespace-only runs between tags.
    if (html)
        return HtmlReader(multiline, version, base, para).read(text);
    // Plain text: the same reader over the text with its markup characters escaped.
    QString escaped = text;
    // '&' is replaced first. Doing '<' first would yield "&lt;", whose '&' would then become
    // "&amp;lt;". Plain text uses version 10, so whitespace is never dropped.
    escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
    return HtmlReader(multiline, 10, base, para).read(escaped);
}

void drawFieldText(QPainter& p, const EditTextChar& e, const Movie& movie, const ColorTransform& cx)
{
    const Measure measure(movie, e);
    // Uses the cached layout, so drawing and measuring agree on where runs start.
    for (const TextLine& line : e.lines(movie)) {
        for (const TextLine::Run& r : line.runs) {
            const QColor colour = cx.apply(r.format.color);
            if (const FontChar* font = measure.embedded(r.format)) {
                const double k = r.format.size / font->em;
                double x = r.x;
                QPainterPath path;
                path.setFillRule(Qt::WindingFill);
                for (QChar ch : r.text) {
                    const int g = font->glyphOf(ch.unicode());
                    if (g >= 0)
                        path.addPath(QTransform(k, 0, 0, k, x, line.baseline).map(font->glyphs[std::size_t(g)]));
                    // The pen advances by the measured width of each single character, letter
                    // spacing included. Characters without a glyph still move it.
                    x += measure.width(QString(ch), r.format);
                }
                p.fillPath(path, colour);
                if (r.format.underline)
                    p.fillRect(QRectF(r.x, line.baseline + r.format.size / 10, r.width, std::max(20.0, r.format.size / 16)),
                               colour);
                continue;
            }
            QFont f = deviceFont(r.format);
            if (r.format.letterSpacing != 0)
                f.setLetterSpacing(QFont::AbsoluteSpacing, r.format.letterSpacing);
            p.setFont(f);
            p.setPen(colour);
            p.drawText(QPointF(r.x, line.baseline), r.text);
        }
    }
}

int FontChar::glyphOf(char16_t code) const
{
    // Linear search over the pairs present in both codes and glyphs. The first match wins, and -1
    // means no glyph.
    for (std::size_t i = 0; i < codes.size() && i < glyphs.size(); ++i)
        if (codes[i] == code)
            return int(i);
    return -1;
}

const std::vector<TextLine>& EditTextChar::lines(const Movie& movie) const
{
    // Layout runs on the first call only. Later calls return the stored lines, even if they pass a
    // different movie.
    std::call_once(layoutOnce_, [&] { lines_ = layout(*this, movie); });
    return lines_;
}

} // namespace zv::swf
