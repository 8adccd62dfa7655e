#pragma once
// A parsed movie: header, the dictionary of characters and the main
// timeline. Immutable once parsed (apart from internal caches), so one parse
// is shared by every player showing the same file.
#include "platform/swf/SwfSound.h"
#include "platform/swf/SwfTypes.h"

#include <QImage>
#include <QRectF>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace zv::swf {

class Movie;
class Reader;

struct Character {
    enum Kind : std::uint8_t { Shape, Morph, Bitmap, Font, Text, EditText, Sprite, Button };
    explicit Character(Kind k) : kind(k) {}
    virtual ~Character() = default;
    Kind kind;
    std::uint16_t id = 0;
};

struct FillPath {
    QPainterPath path;
    std::uint32_t style = 0;       // 0-based into the layer's fills
};
struct StrokePath {
    QPainterPath path;
    std::uint32_t style = 0;       // 0-based into the layer's lines
};
struct ShapeLayer {
    StyleSet styles;
    std::vector<FillPath> fills;
    std::vector<StrokePath> strokes;
};

struct ShapeChar : Character {
    ShapeChar() : Character(Shape) {}
    QRectF bounds;
    std::vector<ShapeLayer> layers;
    // The covered area, for use as a clip mask (computed on first use).
    const QPainterPath& coverage() const;

private:
    mutable std::once_flag coverageOnce_;
    mutable QPainterPath coverage_;
};

// Builds drawable paths from shape records (shared by shapes, glyphs and
// morph shapes at a ratio).
std::shared_ptr<ShapeChar> buildShape(const std::vector<StyleSet>& styleSets, const std::vector<ShapeRecord>& records, bool nonZero);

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
    QImage image;                  // ARGB32 premultiplied
};

struct FontChar : Character {
    FontChar() : Character(Font) {}
    QString name;
    bool bold = false, italic = false;
    double em = 1024;
    std::vector<QPainterPath> glyphs;
    std::vector<std::uint16_t> codes;
};

struct TextChar : Character {
    TextChar() : Character(Text) {}
    struct Run {
        QPainterPath path;         // glyph outlines, in text space
        QColor color;
    };
    QRectF bounds;
    Matrix matrix;
    std::vector<Run> runs;
};

struct EditTextChar : Character {
    EditTextChar() : Character(EditText) {}
    QRectF bounds;
    QString text;
    QString fontName;
    bool bold = false, italic = false;
    double height = 240;           // twips
    QColor color = Qt::black;
    int align = 0;                 // 0 left, 1 right, 2 centre, 3 justify
    double leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;
    bool wordWrap = false, multiline = false, border = false, password = false;
};

struct ControlTag {
    enum Kind : std::uint8_t { Place, Remove };
    Kind kind = Place;
    bool move = false, hasCharacter = false, hasMatrix = false, hasCxform = false, hasRatio = false, hasClip = false;
    std::uint16_t depth = 0, character = 0, ratio = 0, clipDepth = 0;
    Matrix matrix;
    ColorTransform cxform;
};

struct Frame {
    std::vector<ControlTag> tags;
    std::vector<ActionList> actions;
    std::vector<FrameSound> sounds;
};

struct Timeline {
    std::vector<Frame> frames;
    std::unordered_map<QString, int> labels;   // label -> 0-based frame
    std::shared_ptr<const StreamHead> stream;   // the timeline's stream sound
    int frameOf(const QString& label) const;    // -1 when unknown
};

struct SpriteChar : Character {
    SpriteChar() : Character(Sprite) {}
    Timeline timeline;
};

struct ButtonChar : Character {
    ButtonChar() : Character(Button) {}
    std::vector<ControlTag> upState;           // as placements, ascending depth
};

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
    QRectF frameRect() const { return frameRect_; }   // twips
    QSizeF sizePixels() const { return frameRect_.size() / 20.0; }
    double frameRate() const { return frameRate_; }
    int declaredFrameCount() const { return declaredFrames_; }
    int frameCount() const { return int(main_.frames.size()); }
    QColor background() const { return background_; }
    const Timeline& timeline() const { return main_; }
    const Character* character(std::uint16_t id) const;
    const SoundLibrary& sounds() const { return sounds_; }
    bool hasSound() const { return hasSound_; }

private:
    void parseTags(Reader& r, Timeline& tl, bool topLevel);
    void defineTag(int code, Reader& r);

    bool valid_ = false;
    QString error_;
    int version_ = 0;
    QRectF frameRect_;
    double frameRate_ = 12;
    int declaredFrames_ = 0;
    QColor background_ = Qt::white;   // white when no tag sets it
    bool hasBackground_ = false;
    Timeline main_;
    std::unordered_map<std::uint16_t, std::shared_ptr<Character>> dict_;
    QByteArray jpegTables_;
    std::int64_t pixelBudget_ = 0;
    std::size_t controlTags_ = 0;
    bool as3_ = false;
    SoundLibrary sounds_;
    bool hasSound_ = false;
};

} // namespace zv::swf
