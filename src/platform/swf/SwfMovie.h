#pragma once
// A parsed movie: header, the dictionary of characters and the main
// timeline. Immutable once parsed (apart from internal caches), so one parse
// is shared by every player showing the same file.
#include "platform/swf/SwfSound.h"
#include "platform/swf/SwfTypes.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace zv::swf {

class Movie;
class Reader;
struct ColorTransform;

struct Character {
    enum Kind : std::uint8_t { Shape, Morph, Bitmap, Font, Text, EditText, Sprite, Button, Video };
    explicit Character(Kind k) : kind(k) {}
    virtual ~Character() = default;
    Kind kind;
    std::uint16_t id = 0;
};

struct FillPath {
    QPainterPath path;
    std::uint32_t style = 0; // 0-based into the layer's fills
};
struct StrokePath {
    QPainterPath path;
    std::uint32_t style = 0; // 0-based into the layer's lines
};
struct ShapeLayer {
    StyleSet styles;
    std::vector<FillPath> fills;
    std::vector<StrokePath> strokes;
    bool tiled = false; // some edge has one fill on each side: the fills tile the layer
};

// A shape's paths under one linear transform (scale, rotation, skew; no
// translation), in device pixels: fills flattened, strokes as the outlines
// their pens cover. Index by layer, then by path of the layer.
struct ScaledPaths {
    std::vector<std::vector<QPainterPath>> fills, strokes;
    std::vector<std::vector<bool>> hairlines; // strokes one pixel wide: kept as the line itself, drawn with a one-pixel pen
    std::vector<std::vector<bool>>
        axisRuns; // of those, the ones with a level or upright straight run, laid on the pixel grid when drawn
};

struct ShapeChar : Character {
    ShapeChar() : Character(Shape) {}
    QRectF bounds;
    std::vector<ShapeLayer> layers;
    // The covered area, for use as a clip mask (computed on first use).
    const QPainterPath& coverage() const;
    // Paths made for a linear transform, kept for the few transforms last
    // used: a movie's shapes do not change between frames, only where they stand.
    std::shared_ptr<const ScaledPaths> cachedPaths(const QTransform& linear) const;
    void keepPaths(const QTransform& linear, std::shared_ptr<const ScaledPaths> paths) const;

private:
    mutable std::once_flag coverageOnce_;
    mutable QPainterPath coverage_;
    mutable std::mutex scaledMutex_;
    mutable std::vector<std::pair<QTransform, std::shared_ptr<const ScaledPaths>>> scaled_; // most recent first
};

// Builds drawable paths from shape records (shared by shapes, glyphs and
// morph shapes at a ratio).
std::shared_ptr<ShapeChar> buildShape(const std::vector<StyleSet>& styleSets, const std::vector<ShapeRecord>& records,
                                      bool nonZero);

struct MorphChar : Character {
    MorphChar() : Character(Morph) {}
    StyleSet startStyles, endStyles;
    std::vector<ShapeRecord> startRecords, endRecords;
    // The shape at ratio 0..65535 (cached).
    std::shared_ptr<const ShapeChar> at(int ratio) const;

private:
    mutable std::mutex mutex_;
    mutable std::map<int, std::shared_ptr<const ShapeChar>> cache_;
};

struct BitmapChar : Character {
    BitmapChar() : Character(Bitmap) {}
    QImage image; // ARGB32 premultiplied
};

struct FontChar : Character {
    FontChar() : Character(Font) {}
    QString name;
    bool bold = false, italic = false;
    double em = 1024;
    std::vector<QPainterPath> glyphs;
    std::vector<std::uint16_t> codes;
    // Layout of DefineFont2/3, in EM units (hasLayout false: none given).
    bool hasLayout = false;
    double ascent = 0, descent = 0;
    std::vector<double> advances;
    int glyphOf(char16_t code) const; // -1 when the font has no such glyph
};

struct TextChar : Character {
    TextChar() : Character(Text) {}
    struct Run {
        QPainterPath path; // glyph outlines, in text space
        QColor color;
    };
    QRectF bounds;
    Matrix matrix;
    std::vector<Run> runs;
};

// Character format of a stretch of field text (sizes in twips).
struct TextFormat {
    QString face;
    double size = 240;
    QColor color = Qt::black;
    bool bold = false, italic = false, underline = false;
    double letterSpacing = 0;
    bool operator==(const TextFormat&) const = default;
};

// Paragraph format (twips).
struct ParagraphFormat {
    int align = 0; // 0 left, 1 right, 2 centre, 3 justify
    double leftMargin = 0, rightMargin = 0, indent = 0, blockIndent = 0, leading = 0;
    bool operator==(const ParagraphFormat&) const = default;
};

struct TextSpan {
    QString text;
    TextFormat format;
};

struct TextParagraph {
    ParagraphFormat format;
    std::vector<TextSpan> spans;
    TextFormat endFormat; // the format at its end: the height of an empty paragraph
};

// The text of a field as paragraphs of formatted spans. With `html` the
// text is Flash's HTML subset (<b> <i> <u> <font face size color
// letterSpacing> <p align> <br> <textformat> and entities); without, plain
// text where every CR or LF ends a paragraph. `version` is the file's.
// A single-line field (`multiline` false) keeps all its text in one paragraph.
std::vector<TextParagraph> parseFieldText(const QString& text, bool html, bool multiline, const TextFormat& base,
                                          const ParagraphFormat& para, int version);
// The system font that shows a format (the _sans, _serif and _typewriter
// names map to the system's fonts of those kinds).
QFont deviceFont(const TextFormat& f);

// A laid-out line of a field: runs at their x, on a common baseline.
struct TextLine {
    struct Run {
        QString text;
        TextFormat format;
        double x = 0;
        double width = 0;
    };
    std::vector<Run> runs;
    double baseline = 0;
};

struct EditTextChar : Character {
    EditTextChar() : Character(EditText) {}
    QRectF bounds;
    QString text;
    QString fontName;
    std::uint16_t fontId = 0; // the embedded font named by the tag, 0 for none
    bool bold = false, italic = false;
    double height = 240; // twips
    QColor color = Qt::black;
    int align = 0; // 0 left, 1 right, 2 centre, 3 justify
    double leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;
    bool wordWrap = false, multiline = false, border = false, password = false, html = false, useOutlines = false;
    int version = 10;
    // The lines inside the bounds, laid out on first use.
    const std::vector<TextLine>& lines(const Movie& movie) const;

private:
    mutable std::once_flag layoutOnce_;
    mutable std::vector<TextLine> lines_;
};

struct ControlTag {
    enum Kind : std::uint8_t { Place, Remove };
    Kind kind = Place;
    bool move = false, hasCharacter = false, hasMatrix = false, hasCxform = false, hasRatio = false, hasClip = false;
    bool hasFilters = false, hasBlend = false, hasVisible = false, visible = true, hasCache = false, cached = false;
    std::uint16_t depth = 0, character = 0, ratio = 0, clipDepth = 0;
    std::uint16_t record = 0;         // button records: its place among the records as written
    std::optional<QColor> background; // PlaceObject3's opaque background, when given
    Matrix matrix;
    ColorTransform cxform;
    BlendMode blend = BlendMode::Normal;
    std::shared_ptr<const FilterList> filters; // null for none
};

struct Frame {
    std::vector<ControlTag> tags;
    std::vector<ActionList> actions;
    std::vector<FrameSound> sounds;
};

struct Timeline {
    std::vector<Frame> frames;
    std::unordered_map<QString, int> labels;  // label -> 0-based frame
    std::shared_ptr<const StreamHead> stream; // the timeline's stream sound
    int frameOf(const QString& label) const;  // -1 when unknown
};

struct SpriteChar : Character {
    SpriteChar() : Character(Sprite) {}
    Timeline timeline;
};

struct ButtonChar : Character {
    ButtonChar() : Character(Button) {}
    enum State : std::uint8_t { Up, Over, Down, HitTest };
    // Transitions of the pointer, as the bits of a condition word.
    enum Transition : std::uint16_t {
        IdleToOverUp = 0x0001,
        OverUpToIdle = 0x0002,
        OverUpToOverDown = 0x0004,
        OverDownToOverUp = 0x0008,
        OverDownToOutDown = 0x0010,
        OutDownToOverDown = 0x0020,
        OutDownToIdle = 0x0040,
        IdleToOverDown = 0x0080,
        OverDownToIdle = 0x0100,
    };
    struct CondAction {
        std::uint16_t conditions = 0;
        ActionList actions;
    };
    std::vector<ControlTag> states[4]; // per State, as placements in ascending depth
    bool trackAsMenu = false;
    bool firstKind = false;          // DefineButton, whose colours a DefineButtonCxform gives
    std::vector<CondAction> actions; // in file order
    // The sounds of OverUpToIdle, IdleToOverUp, OverUpToOverDown and
    // OverDownToOverUp (id 0: none).
    FrameSound sounds[4];
};

// A video stream: the coded frames as the file holds them, by frame number.
struct VideoChar : Character {
    VideoChar() : Character(Video) {}
    enum Codec : std::uint8_t { H263 = 2, Screen = 3, Vp6 = 4, Vp6Alpha = 5, Screen2 = 6 };
    struct Packet {
        QByteArray data;
        bool key = false; // decodable without the frames before it
    };
    int frameCount = 0;        // as declared
    int width = 0, height = 0; // pixels of the character's space
    int deblocking = 0;        // 0 as the frame says, 1 off, 2.. on at some level
    bool smoothing = false;
    int codec = 0;
    std::map<int, Packet> frames;
    // Adds a frame's packet (the first one of a number counts), marking keyframes.
    void addFrame(int number, const QByteArray& data);
};

struct EditTextChar;
// Draws a field's laid-out text; the painter maps the field's twips to the device.
void drawFieldText(QPainter& painter, const EditTextChar& e, const Movie& movie, const ColorTransform& cx);

class Movie {
public:
    // Parses a whole file held in memory. Never returns null: a file that is
    // not a movie gives an invalid movie that draws nothing.
    static std::shared_ptr<const Movie> parse(const QByteArray& file);
    // Loads a file, sharing the parse with every other user of the same
    // unchanged file.
    static std::shared_ptr<const Movie> load(const QString& path);

    bool isValid() const { return valid_; }
    QString error() const { return error_; }
    int version() const { return version_; }
    QRectF frameRect() const { return frameRect_; } // twips
    QSizeF sizePixels() const { return frameRect_.size() / 20.0; }
    double frameRate() const { return frameRate_; }
    int declaredFrameCount() const { return declaredFrames_; }
    int frameCount() const { return int(main_.frames.size()); }
    QColor background() const { return background_; }
    const Timeline& timeline() const { return main_; }
    const Character* character(std::uint16_t id) const;
    const SoundLibrary& sounds() const { return sounds_; }
    bool hasSound() const { return hasSound_; }
    // Whether the picture of every frame follows from the frame number
    // alone: the movie holds no scripts, no buttons, no text fields and no
    // clip events, so nothing but the playhead decides what is drawn.
    bool drawnByFrameAlone() const { return valid_ && !interactive_; }
    // Whether some object is filtered or blended other than normally.
    bool hasEffects() const { return hasEffects_; }
    // The embedded font of that name (any case), bold and italic preferred as asked.
    const FontChar* fontNamed(const QString& name, bool bold, bool italic) const;

private:
    void parseTags(Reader& r, Timeline& tl, bool topLevel);
    void defineTag(int code, Reader& r);

    bool valid_ = false;
    QString error_;
    int version_ = 0;
    QRectF frameRect_;
    double frameRate_ = 12;
    int declaredFrames_ = 0;
    QColor background_ = Qt::white; // white when no tag sets it
    bool hasBackground_ = false;
    Timeline main_;
    std::unordered_map<std::uint16_t, std::shared_ptr<Character>> dict_;
    QByteArray jpegTables_;
    std::int64_t pixelBudget_ = 0;
    std::size_t controlTags_ = 0;
    bool as3_ = false;
    SoundLibrary sounds_;
    bool hasSound_ = false;
    bool interactive_ = false; // scripts, buttons, text fields or clip events seen
    bool hasEffects_ = false;  // filters or blend modes seen
};

} // namespace zv::swf
