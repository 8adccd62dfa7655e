// The movie parser: header, definition tags, timelines and the file cache.
#include "platform/swf/SwfMovie.h"

#include "platform/swf/SwfParse.h"
#include "platform/system/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zv::swf {

namespace {

// Trailing NUL bytes are stripped. Version 6 and later is decoded as UTF-8, and earlier versions
// as Latin-1.
QString decodeText(const QByteArray& bytes, int version)
{
    QByteArray b = bytes;
    while (b.endsWith('\0'))
        b.chop(1);
    return version >= 6 ? QString::fromUtf8(b) : QString::fromLatin1(b);
}

// The stage rectangle. Some writers store its fields as unsigned numbers in
// a bit size that leaves no room for the sign, so they read back negative;
// such a field is taken as the unsigned number it was meant to be. A stage
// that still has no area gets the common default of 550 x 400 pixels.
QRect readStageRect(Reader& r)
{
    r.align();
    // A 5-bit field width n, then four signed fields in the order xmin, xmax, ymin, ymax.
    const int n = int(r.ub(5));
    std::int64_t v[4];
    for (std::int64_t& x : v)
        x = r.sb(n);
    r.align();
    auto width = [&] { return v[1] - v[0]; };
    auto height = [&] { return v[3] - v[2]; };
    // Example: with n = 15, a stored 20000 reads as 20000 - 32768 = -12768, and adding 1 << 15
    // restores 20000. n is at most 31, so the shift cannot overflow.
    if (width() <= 0 || height() <= 0)
        for (std::int64_t& x : v)
            if (x < 0 && n > 0 && n < 32)
                x += std::int64_t(1) << n;
    // The limit is 2^29 twips per side and per origin, so every value fits an int when converted
    // below. The default is 550 x 400 pixels at 20 twips each.
    constexpr std::int64_t maxTwips = 1 << 29;
    if (width() <= 0 || height() <= 0 || width() > maxTwips || height() > maxTwips || std::abs(v[0]) > maxTwips
        || std::abs(v[2]) > maxTwips)
        return QRect(0, 0, 550 * 20, 400 * 20);
    return QRect(int(v[0]), int(v[2]), int(width()), int(height()));
}

// A filter list; null when it holds none. Unknown filters end the list.
std::shared_ptr<const FilterList> readFilters(Reader& r)
{
    // fixed reads a signed 16.16 number. single reinterprets the 32 bits as an IEEE float and
    // turns NaN or infinity into 0.
    auto fixed = [&r] { return std::int32_t(r.u32()) / 65536.0; };
    auto single = [&r] {
        const std::uint32_t bits = r.u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return std::isfinite(f) ? double(f) : 0.0;
    };
    auto list = std::make_shared<FilterList>();
    const int n = r.u8();
    for (int i = 0; i < n && !r.failed(); ++i) {
        Filter f;
        const int id = r.u8();
        // An unknown filter's size is unknown, so the reader is moved to its end, and nothing
        // after it can be read in step.
        if (id > Filter::GradientBevel) {
            r.skip(r.remaining());
            break;
        }
        f.kind = Filter::Kind(id);
        switch (f.kind) {
        case Filter::DropShadow:
        case Filter::Glow:
        case Filter::Bevel:
        case Filter::GradientGlow:
        case Filter::GradientBevel: {
            // All colours come first, then all ratios. A ratio of 128 becomes the stop position
            // 128/255 ≈ 0.502.
            if (f.gradient()) {
                const int colours = r.u8();
                std::vector<QColor> c;
                for (int k = 0; k < colours && !r.failed(); ++k)
                    c.push_back(r.rgba());
                for (int k = 0; k < colours && !r.failed(); ++k)
                    f.stops.append({r.u8() / 255.0, c[std::size_t(k)]});
            } else {
                f.color = r.rgba();
                if (f.bevel())
                    f.shadow = r.rgba();
            }
            f.blurX = fixed();
            f.blurY = fixed();
            // The glow alone has no angle or distance fields.
            if (f.kind != Filter::Glow) {
                f.angle = fixed();
                f.distance = fixed();
            }
            f.strength = r.fixed8();
            const std::uint8_t flags = r.u8();
            f.inner = flags & 0x80;
            f.knockout = flags & 0x40;
            // The object is hidden when bit 0x20 is clear.
            f.hideObject = !(flags & 0x20);
            // Bevels and the gradient glow: OnTop 0x10 and four bits of passes;
            // the drop shadow and the glow: five bits of passes.
            const bool onTopByte = f.bevel() || f.kind == Filter::GradientGlow;
            f.onTop = onTopByte && (flags & 0x10);
            // Example: flags 0x9A on a bevel give inner, onTop and 10 passes (0x0a). The same byte
            // on a drop shadow gives inner and 26 passes (0x1a).
            f.passes = onTopByte ? flags & 0x0f : flags & 0x1f;
            break;
        }
        case Filter::Blur:
            f.blurX = fixed();
            f.blurY = fixed();
            // The passes are the top five bits of the byte; the low three bits are unused here.
            f.passes = r.u8() >> 3;
            break;
        case Filter::Convolution: {
            f.matrixX = r.u8();
            f.matrixY = r.u8();
            f.divisor = single();
            f.bias = single();
            // Up to 255 x 255 coefficients; the loop stops once the reader fails.
            for (int k = 0; k < f.matrixX * f.matrixY && !r.failed(); ++k)
                f.matrix.push_back(single());
            f.defaultColor = r.rgba();
            const std::uint8_t flags = r.u8();
            f.clamp = flags & 0x02;
            f.preserveAlpha = flags & 0x01;
            break;
        }
        case Filter::ColorMatrix:
            for (int k = 0; k < 20; ++k)
                f.matrix.push_back(single());
            break;
        }
        // A filter read past the end of the tag is not added, and the loop ends.
        if (!r.failed())
            list->push_back(std::move(f));
    }
    // An empty list becomes null, so callers can test the pointer to know whether there are
    // filters.
    return list->empty() ? nullptr : std::move(list);
}

ControlTag readPlace2(Reader& t, int code, bool& clipActions)
{
    ControlTag c;
    std::uint8_t f = t.u8();
    // Bit 0x80 marks clip actions. The flag is only ever set here, never cleared, so it records
    // whether any placement had them.
    clipActions = clipActions || (f & 0x80);
    // Only PlaceObject3 (code 70) has the second flag byte; for code 26 every feature in it stays
    // off.
    std::uint8_t f2 = code == 70 ? t.u8() : 0;
    c.depth = t.u16();
    // The class name string is read and discarded so that the fields after it line up.
    if (code == 70 && ((f2 & 0x08) || ((f2 & 0x10) && (f & 0x02))))
        t.cstring(); // class name
    c.move = f & 0x01;
    c.hasCharacter = f & 0x02;
    if (c.hasCharacter)
        c.character = t.u16();
    if ((c.hasMatrix = f & 0x04))
        c.matrix = t.matrix();
    if ((c.hasCxform = f & 0x08))
        c.cxform = t.cxform(true);
    if ((c.hasRatio = f & 0x10))
        c.ratio = t.u16();
    if (f & 0x20)
        t.cstring(); // instance name
    if ((c.hasClip = f & 0x40))
        c.clipDepth = t.u16();
    if ((c.hasFilters = f2 & 0x01))
        c.filters = readFilters(t);
    if ((c.hasBlend = f2 & 0x02))
        c.blend = blendModeOf(t.u8());
    if (f2 & 0x04) {
        // The flag is only recorded when the byte was really present.
        const bool cached = t.u8() != 0; // drawn as a picture of its own, on whole pixels
        if (!t.failed()) {
            c.hasCache = true;
            c.cached = cached;
        }
    }
    // Each of the last two is read when its own flag is set; a tag that ends
    // before them leaves them unset.
    if (f2 & 0x20) {
        const bool visible = t.u8() != 0;
        if (!t.failed()) {
            c.hasVisible = true;
            c.visible = visible;
        }
    }
    if (f2 & 0x40) {
        const QColor background = t.rgba();
        if (!t.failed())
            c.background = background;
    }
    // Clip actions do not change what we draw.
    return c;
}

std::uint32_t readUnsignedCount(Reader& r, bool wide) { return wide ? r.u32() : r.u16(); }

// The records of a button: each one placed in every state its flags name.
void readButtonRecords(Reader& t, int code, ButtonChar& b)
{
    // The index of each record goes into c.record so that DefineButtonCxform can pair its
    // transforms with records in written order. At most 1024 records are read.
    std::size_t records = 0;
    while (!t.failed()) {
        const std::uint8_t flags = t.u8();
        if (flags == 0)
            break;
        ControlTag c;
        c.hasCharacter = c.hasMatrix = true;
        c.character = t.u16();
        c.depth = t.u16();
        c.matrix = t.matrix();
        // Code 34 records always carry a colour transform. hasFilters and hasBlend are set even
        // when the bits are off, so such a record places no filters and a normal blend.
        if (code == 34) {
            c.hasCxform = true;
            c.cxform = t.cxform(true);
            c.hasFilters = c.hasBlend = true;
            if (flags & 0x10)
                c.filters = readFilters(t);
            if (flags & 0x20)
                c.blend = blendModeOf(t.u8());
        }
        c.record = std::uint16_t(records);
        if (t.failed() || ++records > 1024)
            break;
        // Flag bits 0 to 3 each name one of the four state lists.
        for (int state = 0; state < 4; ++state)
            if (flags & (1 << state))
                b.states[state].push_back(c);
    }
    for (auto& list : b.states)
        std::stable_sort(list.begin(), list.end(), [](const ControlTag& x, const ControlTag& y) { return x.depth < y.depth; });
}

std::shared_ptr<ButtonChar> readButton(int code, Reader& t)
{
    auto b = std::make_shared<ButtonChar>();
    b->id = t.u16();
    if (code == 7) {
        b->firstKind = true;
        readButtonRecords(t, code, *b);
        // One action list, run on a release inside the button.
        b->actions.push_back({ButtonChar::OverDownToOverUp, detail::readActions(t)});
        return b;
    }
    b->trackAsMenu = t.u8() & 0x01;
    // The action offset counts from the position of the offset field itself, so that position is
    // taken before the field is read.
    const std::size_t actionsAt = t.pos();
    const std::uint16_t actionOffset = t.u16();
    readButtonRecords(t, code, *b);
    if (actionOffset == 0 || t.failed())
        return b;
    t.seek(actionsAt + actionOffset);
    // Each record gives the size up to the next one; 0 marks the last.
    for (int n = 0; n < 256 && !t.failed() && !t.atEnd(); ++n) {
        const std::size_t start = t.pos();
        const std::uint16_t size = t.u16();
        const std::uint16_t conditions = t.u16();
        // size covers its own 2 bytes and the 2 condition bytes. For example, size 20 gives a
        // 16-byte body, and the next record starts at start + 20. A size of 0 marks the last
        // record, whose body runs to the end of the tag.
        Reader body = size == 0 ? t.sub(t.remaining()) : t.sub(size >= 4 ? size - 4 : 0);
        if (t.failed())
            break;
        b->actions.push_back({conditions, detail::readActions(body)});
        if (size == 0)
            break;
        t.seek(start + size);
    }
    return b;
}

// DefineButtonCxform: the colours of a DefineButton's records. One transform
// acts on every record; several act one per record, in the order the records
// were written, and a record past the last one keeps its colours.
void readButtonCxform(Reader& t, ButtonChar& b)
{
    std::vector<ColorTransform> transforms;
    // Transforms are read until the tag ends, at most 1024.
    while (!t.atEnd() && transforms.size() < 1024) {
        const ColorTransform cx = t.cxform(false);
        if (t.failed())
            break;
        transforms.push_back(cx);
    }
    if (transforms.empty())
        return;
    for (auto& state : b.states)
        for (ControlTag& c : state) {
            // With three transforms, records 0..2 take one each and a record with index 4 keeps
            // its colours. With one transform, it applies to every record.
            if (transforms.size() > 1 && c.record >= transforms.size())
                continue;
            c.hasCxform = true;
            c.cxform = transforms[transforms.size() == 1 ? 0 : c.record];
        }
}

// DefineButtonSound: four slots, each a sound id and, when it is not 0, how
// to start it. A tag that ends early leaves the later slots silent.
void readButtonSounds(Reader& t, ButtonChar& b)
{
    for (FrameSound& slot : b.sounds) {
        const std::uint16_t id = t.u16();
        // A failed read also gives a silent slot. The loop goes on, but every later read fails
        // too.
        if (t.failed() || id == 0)
            continue;
        auto info = std::make_shared<SoundInfo>(readSoundInfo(t));
        if (t.failed())
            break;
        slot.kind = FrameSound::Start;
        slot.id = id;
        slot.info = std::move(info);
    }
}

QPainterPath glyphPath(Reader& g)
{
    static const std::vector<StyleSet> textFill{StyleSet{{FillStyle{}}, {}}};
    // Every glyph is built with one default fill style. Its fill paths are merged under the
    // odd-even rule, so inner contours cut holes.
    auto recs = detail::readShapeRecords(g, 1, nullptr);
    auto shape = buildShape(textFill, recs, false);
    QPainterPath p;
    p.setFillRule(Qt::OddEvenFill);
    for (const ShapeLayer& l : shape->layers)
        for (const FillPath& f : l.fills)
            p.addPath(f.path);
    return p;
}

// Glyph outlines from an offset table. Each glyph ends where the next
// begins; a glyph that starts before the end of the previous one is left
// empty, so overlapping offsets cannot make us parse the same bytes again
// and again.
std::vector<QPainterPath> readGlyphs(const Reader& tag, std::size_t tableStart, const std::vector<std::uint32_t>& offsets,
                                     std::size_t end)
{
    std::vector<QPainterPath> glyphs;
    std::size_t parsedUpTo = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // Example: offsets 10, 30, 20. Glyph 0 spans 10..30. Glyph 1 spans 30..20 and is empty
        // because start >= stop. Glyph 2 starts at 20, before parsedUpTo = 30, and is empty. Each
        // offset still yields one entry, so glyph indexes stay aligned with the code table.
        std::size_t start = tableStart + offsets[i];
        std::size_t stop = i + 1 < offsets.size() ? tableStart + offsets[i + 1] : end;
        // stop is clamped to the tag so that a large offset cannot reach past its bytes.
        stop = std::min(stop, tag.size());
        if (start < parsedUpTo || start >= stop) {
            glyphs.emplace_back();
            continue;
        }
        // The copy is seeked and cut to the glyph's span, so one glyph's parser cannot read into
        // the next.
        Reader g = tag;
        g.seek(start);
        Reader glyph = g.sub(stop - start);
        glyphs.push_back(glyphPath(glyph));
        parsedUpTo = stop;
    }
    return glyphs;
}

} // namespace

namespace detail {

ActionList readActions(Reader& r)
{
    ActionList list;
    // Code 0 ends the list. Codes from 0x80 up carry a 16-bit length and a payload, taken as a
    // sub-reader so that r moves past it whether or not the action is kept.
    while (!r.failed() && !r.atEnd()) {
        std::uint8_t code = r.u8();
        if (code == 0)
            break;
        Reader p;
        if (code >= 0x80)
            p = r.sub(r.u16());
        switch (code) {
        case 0x04:
            list.push_back({Action::NextFrame, 0, {}});
            break;
        case 0x05:
            list.push_back({Action::PrevFrame, 0, {}});
            break;
        case 0x06:
            list.push_back({Action::Play, 0, {}});
            break;
        case 0x07:
            list.push_back({Action::Stop, 0, {}});
            break;
        case 0x09:
            list.push_back({Action::StopSounds, 0, {}});
            break;
        case 0x81:
            // The frame number comes from the payload.
            list.push_back({Action::GotoFrame, p.u16(), {}});
            break;
        case 0x8C:
            list.push_back({Action::GotoLabel, 0, QString::fromUtf8(p.cstring())});
            break;
        case 0x8B:
            list.push_back({Action::SetTarget, 0, QString::fromUtf8(p.cstring())});
            break;
        default:
            break; // scripting beyond the timeline is not played
        }
    }
    return list;
}

} // namespace detail

int Timeline::frameOf(const QString& label) const
{
    // Labels are stored lower-cased, so the lookup ignores case. An unknown label gives -1.
    auto it = labels.find(label.toLower());
    return it == labels.end() ? -1 : it->second;
}

const Character* Movie::character(std::uint16_t id) const
{
    auto it = dict_.find(id);
    return it == dict_.end() ? nullptr : it->second.get();
}

const FontChar* Movie::fontNamed(const QString& name, bool bold, bool italic) const
{
    // Fonts without glyphs are skipped. The first font that matches name and style in dictionary
    // order is returned; otherwise the same-named font with the lowest id is.
    if (name.isEmpty())
        return nullptr;
    const FontChar* best = nullptr;
    for (const auto& [id, ch] : dict_) {
        if (ch->kind != Character::Font)
            continue;
        auto* f = static_cast<const FontChar*>(ch.get());
        if (f->glyphs.empty() || f->name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (f->bold == bold && f->italic == italic)
            return f;
        if (!best || f->id < best->id)
            best = f;
    }
    return best;
}

std::shared_ptr<const Movie> Movie::parse(const QByteArray& file)
{
    auto m = std::make_shared<Movie>();
    FileBody fb = decodeFile(file);
    // A file that cannot be decoded still gives a movie, carrying the error, rather than null.
    if (!fb.ok) {
        m->error_ = fb.error;
        return m;
    }
    m->version_ = fb.version;
    m->pixelBudget_ = limits::maxMoviePixels;
    Reader r(fb.body);
    QRect frame = readStageRect(r);
    std::uint16_t rate = r.u16();
    m->declaredFrames_ = r.u16();
    if (r.failed()) {
        m->error_ = QStringLiteral("damaged movie header");
        return m;
    }
    m->frameRect_ = frame;
    // The rate is 8.8 fixed point: 6144 / 256 = 24 frames per second.
    m->frameRate_ = rate / 256.0;
    m->valid_ = true;
    m->parseTags(r, m->main_, true);
    return m;
}

void Movie::parseTags(Reader& r, Timeline& tl, bool topLevel)
{
    Frame cur;
    auto addControl = [&](const ControlTag& c) {
        // controlTags_ counts across every timeline of the movie, sprites included, so the limit
        // caps the whole movie.
        if (controlTags_ >= limits::maxControlTags)
            return;
        ++controlTags_;
        cur.tags.push_back(c);
    };
    while (!r.atEnd() && !r.failed()) {
        std::uint16_t head = r.u16();
        // The upper 10 bits are the tag code and the lower 6 are the length; 0x3f means a 32-bit
        // length follows. Example: head 0x0040 is code 1 (ShowFrame) with length 0.
        int code = head >> 6;
        std::uint32_t len = head & 0x3f;
        if (len == 0x3f)
            len = r.u32();
        if (r.failed())
            break;
        // Each tag is parsed from its own sub-reader, so a short or damaged tag cannot read into
        // the next, and r moves past len bytes regardless.
        Reader t = r.sub(len);
        if (code == 0)
            break;
        switch (code) {
        case 1: // ShowFrame
            // Past maxFrames, the frame's contents are dropped but cur is still reset.
            if (int(tl.frames.size()) < limits::maxFrames)
                tl.frames.push_back(std::move(cur));
            cur = Frame();
            break;
        case 4: { // PlaceObject
            ControlTag c;
            c.hasCharacter = true;
            c.character = t.u16();
            c.depth = t.u16();
            c.hasMatrix = true;
            c.matrix = t.matrix();
            // The colour transform of PlaceObject is optional and is read only when bytes remain.
            if (!t.atEnd()) {
                c.hasCxform = true;
                c.cxform = t.cxform(false);
            }
            addControl(c);
            break;
        }
        case 26:
        case 70: {
            const ControlTag c = readPlace2(t, code, interactive_);
            hasEffects_ = hasEffects_ || c.filters || c.blend != BlendMode::Normal;
            addControl(c);
        } break;
        case 5:
        case 28: {
            ControlTag c;
            c.kind = ControlTag::Remove;
            // RemoveObject (code 5) has a character id before the depth, which is skipped;
            // RemoveObject2 has only the depth.
            if (code == 5)
                t.u16();
            c.depth = t.u16();
            addControl(c);
            break;
        }
        case 12: // DoAction
            interactive_ = true;
            // Frame scripts are not kept once the movie is marked as AS3, and at most 64 are kept
            // per frame.
            if (!as3_ && cur.actions.size() < 64)
                cur.actions.push_back(detail::readActions(t));
            break;
        case 43: { // FrameLabel
            QString name = decodeText(t.cstring(), version_).toLower();
            if (!name.isEmpty())
                tl.labels.emplace(name, int(tl.frames.size()));
            break;
        }
        case 39: // DefineSprite
            // Sprites are defined only at the top level. Their tags fill the sprite's own
            // timeline, with defines limited to background colours. The u16 skipped is the
            // sprite's frame count field.
            if (topLevel) {
                auto s = std::make_shared<SpriteChar>();
                s->id = t.u16();
                t.u16();
                parseTags(t, s->timeline, false);
                dict_.emplace(s->id, s);
            }
            break;
        case 15: // sounds: started, or one frame of the stream
        case 19:
        case 89:
            detail::readFrameSound(code, t, cur.sounds);
            hasSound_ = true;
            break;
        case 61: { // VideoFrame: kept with its stream, whichever frame holds it
            const std::uint16_t stream = t.u16();
            const std::uint16_t number = t.u16();
            auto it = dict_.find(stream);
            // A frame is kept only if its stream was defined earlier in the file.
            if (!t.failed() && it != dict_.end() && it->second->kind == Character::Video)
                static_cast<VideoChar*>(it->second.get())->addFrame(number, t.rest());
            break;
        }
        case 18:
        case 45:
            // Only the first stream head of a timeline is kept.
            if (!tl.stream)
                tl.stream = detail::readStreamHead(t);
            break;
        default:
            // Scripts of other kinds, buttons and text fields: what they show
            // may depend on more than the frame.
            if (code == 7 || code == 34 || code == 37 || code == 59 || code == 72 || code == 82)
                interactive_ = true;
            // Nested timelines pass only SetBackgroundColor (code 9) on to defineTag.
            if (topLevel || code == 9)
                defineTag(code, t);
            break;
        }
    }
    // A last frame that was never closed by ShowFrame is still kept if it holds anything.
    if ((!cur.tags.empty() || !cur.actions.empty() || !cur.sounds.empty()) && int(tl.frames.size()) < limits::maxFrames)
        tl.frames.push_back(std::move(cur));
}

void Movie::defineTag(int code, Reader& t)
{
    std::shared_ptr<Character> ch;
    switch (code) {
    case 9: // the first background colour set counts, later ones are ignored
        if (!hasBackground_) {
            background_ = t.rgb();
            hasBackground_ = !t.failed();
        }
        break;
    case 69:
        // as3_ is taken from bit 0x08. It affects only DoAction tags parsed after this tag.
        as3_ = t.u8() & 0x08;
        break;
    case 8:
        if (jpegTables_.isEmpty())
            jpegTables_ = t.rest();
        break;
    case 2:
    case 22:
    case 32:
    case 83:
        ch = detail::readShape(t, code);
        break;
    case 46:
    case 84:
        ch = detail::readMorph(t, code);
        break;
    case 6:
    case 20:
    case 21:
    case 35:
    case 36:
    case 90:
        ch = detail::readBitmap(t, code, jpegTables_, pixelBudget_);
        break;
    case 10: { // DefineFont
        auto f = std::make_shared<FontChar>();
        f->id = t.u16();
        Reader table = t.sub(t.remaining());
        std::uint16_t first = table.u16();
        // The first offset also marks where the table ends, so it gives the glyph count: 8 means
        // four 2-byte offsets, of which three more are read here.
        std::size_t n = first / 2;
        std::vector<std::uint32_t> offsets{first};
        for (std::size_t i = 1; i < n && !table.failed(); ++i)
            offsets.push_back(table.u16());
        // The offsets are relative to the table, which starts at 0 in this sub-reader.
        f->glyphs = readGlyphs(table, 0, offsets, table.size());
        ch = f;
        break;
    }
    case 13:
    case 62: { // DefineFontInfo 1 and 2
        // FontInfo only fills in a font already defined, so it must come after its DefineFont.
        auto it = dict_.find(t.u16());
        if (it == dict_.end() || it->second->kind != Character::Font)
            break;
        auto* f = static_cast<FontChar*>(it->second.get());
        int nameLen = t.u8();
        f->name = decodeText(t.bytes(std::size_t(nameLen)), version_);
        std::uint8_t flags = t.u8();
        f->italic = flags & 0x04;
        f->bold = flags & 0x02;
        if (code == 62)
            t.u8();
        // Codes are 16-bit when flag 0x01 is set, and always for FontInfo2. They are read only up
        // to the glyph count.
        bool wide = flags & 0x01 || code == 62;
        f->codes.clear();
        while (!t.atEnd() && f->codes.size() < f->glyphs.size())
            f->codes.push_back(wide ? t.u16() : t.u8());
        break;
    }
    case 48:
    case 75: { // DefineFont2 and 3
        auto f = std::make_shared<FontChar>();
        f->id = t.u16();
        std::uint8_t flags = t.u8();
        t.u8(); // language
        f->name = decodeText(t.bytes(t.u8()), version_);
        f->bold = flags & 0x01;
        f->italic = flags & 0x02;
        // A DefineFont3 em is twenty times that of DefineFont2, so glyph scaling uses the matching
        // size.
        f->em = code == 75 ? 20480 : 1024;
        bool wideOffsets = flags & 0x08, wideCodes = flags & 0x04;
        std::size_t n = t.u16();
        std::size_t tableStart = t.pos();
        // n is capped to what the remaining bytes can hold: 10 bytes with 2-byte offsets allow at
        // most 5 glyphs.
        n = std::min(n, t.remaining() / (wideOffsets ? 4 : 2));
        std::vector<std::uint32_t> offsets;
        for (std::size_t i = 0; i < n; ++i)
            offsets.push_back(readUnsignedCount(t, wideOffsets));
        // The code-table offset follows the glyph offsets, relative to the table start, and marks
        // where the last glyph ends.
        std::uint32_t codeOffset = n > 0 && !t.atEnd() ? readUnsignedCount(t, wideOffsets) : 0;
        f->glyphs = readGlyphs(t, tableStart, offsets, tableStart + codeOffset);
        // A separate reader moves to the code table; the layout block is read after the codes with
        // the same reader.
        Reader c = t;
        if (n > 0) {
            c.seek(std::min<std::size_t>(tableStart + codeOffset, t.size()));
            for (std::size_t i = 0; i < n && !c.failed(); ++i)
                f->codes.push_back(wideCodes ? c.u16() : c.u8());
        }
        if (flags & 0x80) { // layout: ascent, descent, leading, advances (bounds and kerning unused)
            f->ascent = c.u16();
            f->descent = c.u16();
            c.s16();
            for (std::size_t i = 0; i < n && !c.failed(); ++i)
                f->advances.push_back(c.s16());
            f->hasLayout = !c.failed();
        }
        ch = f;
        break;
    }
    case 11:
    case 33: { // DefineText 1 and 2
        auto tx = std::make_shared<TextChar>();
        tx->id = t.u16();
        tx->bounds = t.rect();
        tx->matrix = t.matrix();
        // These are the bit widths of each glyph index and advance in the records below.
        int glyphBits = t.u8(), advanceBits = t.u8();
        const FontChar* font = nullptr;
        QColor color = Qt::black;
        double x = 0, y = 0, height = 0;
        while (!t.failed()) {
            std::uint8_t flags = t.u8();
            if (flags == 0)
                break;
            if (flags & 0x08) {
                const Character* c = character(t.u16());
                // A non-font id leaves no font; the glyphs of such a record are not drawn, but
                // their advances still move x.
                font = c && c->kind == Character::Font ? static_cast<const FontChar*>(c) : nullptr;
            }
            if (flags & 0x04)
                color = code == 33 ? t.rgba() : t.rgb();
            if (flags & 0x01)
                x = t.s16();
            if (flags & 0x02)
                y = t.s16();
            if (flags & 0x08)
                height = t.u16();
            int count = t.u8();
            TextChar::Run run;
            run.color = color;
            run.path.setFillRule(Qt::OddEvenFill);
            for (int i = 0; i < count && !t.failed(); ++i) {
                std::uint32_t glyph = t.ub(glyphBits);
                std::int32_t advance = t.sb(advanceBits);
                if (font && glyph < font->glyphs.size()) {
                    // A glyph outline in em units is scaled to the text height. For example,
                    // height 240 with em 1024 gives s ≈ 0.234, and the glyph is placed at (x, y).
                    double s = height / font->em;
                    run.path.addPath(QTransform(s, 0, 0, s, x, y).map(font->glyphs[glyph]));
                }
                // x advances even for glyphs that are not drawn, so later glyphs keep their
                // places.
                x += advance;
            }
            // The glyph entries are bit-packed, and the next record starts on a byte boundary.
            t.align();
            if (!run.path.isEmpty())
                tx->runs.push_back(std::move(run));
        }
        ch = tx;
        break;
    }
    case 37: { // DefineEditText
        auto e = std::make_shared<EditTextChar>();
        e->id = t.u16();
        e->bounds = t.rect();
        std::uint8_t f1 = t.u8(), f2 = t.u8();
        // A font id that does not name a font leaves the font fields at their defaults; the height
        // after it is read either way.
        if (f1 & 0x01) {
            const std::uint16_t fontId = t.u16();
            const Character* c = character(fontId);
            if (c && c->kind == Character::Font) {
                auto* font = static_cast<const FontChar*>(c);
                e->fontId = fontId;
                e->fontName = font->name;
                e->bold = font->bold;
                e->italic = font->italic;
            }
        }
        // A font name stored in the field replaces the name taken from the font.
        if (f2 & 0x80)
            e->fontName = decodeText(t.cstring(), version_);
        if (f1 & 0x01)
            e->height = t.u16();
        if (f1 & 0x04)
            e->color = t.rgba();
        // This 16-bit field is read and skipped.
        if (f1 & 0x02)
            t.u16();
        if (f2 & 0x20) {
            e->align = t.u8();
            e->leftMargin = t.u16();
            e->rightMargin = t.u16();
            e->indent = t.s16(); // may be negative, as the leading
            e->leading = t.s16();
        }
        t.cstring(); // variable name
        if (f1 & 0x80)
            e->text = decodeText(t.cstring(), version_);
        e->html = f2 & 0x02;
        e->useOutlines = f2 & 0x01;
        e->version = version_;
        e->wordWrap = f1 & 0x40;
        e->multiline = (f1 & 0x20) || version_ <= 6; // older players treat every field as multiline
        e->password = f1 & 0x10;
        e->border = f2 & 0x08;
        ch = e;
        break;
    }
    case 7:
    case 34: // DefineButton 1 and 2
    {
        auto b = readButton(code, t);
        for (const auto& state : b->states)
            for (const ControlTag& c : state)
                hasEffects_ = hasEffects_ || c.filters || c.blend != BlendMode::Normal;
        ch = b;
        break;
    }
    case 23: // DefineButtonCxform
        if (auto it = dict_.find(t.u16()); it != dict_.end() && it->second->kind == Character::Button) {
            auto* b = static_cast<ButtonChar*>(it->second.get());
            // Transforms apply only to DefineButton buttons; DefineButton2 records carry their own
            // colour transforms.
            if (b->firstKind)
                readButtonCxform(t, *b);
        }
        break;
    case 17: // DefineButtonSound
        if (auto it = dict_.find(t.u16()); it != dict_.end() && it->second->kind == Character::Button)
            readButtonSounds(t, *static_cast<ButtonChar*>(it->second.get()));
        break;
    case 60: { // DefineVideoStream
        auto v = std::make_shared<VideoChar>();
        v->id = t.u16();
        v->frameCount = t.u16();
        v->width = t.u16();
        v->height = t.u16();
        const std::uint8_t flags = t.u8();
        v->deblocking = (flags >> 1) & 0x07;
        v->smoothing = flags & 0x01;
        v->codec = t.u8();
        // The video stream is defined only if its header was read whole.
        if (!t.failed())
            ch = v;
        break;
    }
    case 14:
    case 76:
        detail::readSoundDefinition(code, t, sounds_);
        hasSound_ = hasSound_ || !sounds_.empty();
        break;
    default:
        break; // scripts, metadata and the rest are not shown
    }
    if (ch)
        dict_.emplace(ch->id, std::move(ch)); // a repeated id keeps its first definition
}

std::shared_ptr<const Movie> Movie::load(const QString& path)
{
    struct Entry {
        std::weak_ptr<const Movie> movie;
        QDateTime modified;
        qint64 size = 0;
    };
    static std::mutex mutex;
    static std::map<QString, Entry> cache;

    QFileInfo info(path);
    QString key = info.canonicalFilePath();
    if (key.isEmpty() || !info.isFile()) {
        // A path that is not a regular file gives a movie carrying a decode error.
        auto m = parse({});
        return m;
    }
    {
        // The lock is held only for the lookup. Parsing runs unlocked, so two threads may parse
        // the same file at once, and the entry stored last wins.
        std::lock_guard lock(mutex);
        auto it = cache.find(key);
        if (it != cache.end() && it->second.modified == info.lastModified() && it->second.size == info.size()) {
            if (auto m = it->second.movie.lock())
                return m;
        }
    }
    // A compressed movie is smaller than its body; a bigger file is not one of ours to play.
    const QByteArray data = readWholeRegularFile(key, qint64(limits::maxBody)).value_or(QByteArray());
    std::shared_ptr<const Movie> m = parse(data);
    std::lock_guard lock(mutex);
    // Entries whose movies have been freed are removed on each store, so the map holds only movies
    // still in use.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.movie.expired() ? cache.erase(it) : std::next(it);
    cache[key] = Entry{m, info.lastModified(), info.size()};
    return m;
}

} // namespace zv::swf
