#pragma once
// Writes SWF movies: shapes, gradients, bitmaps, fonts and text, sprites,
// buttons, frames and the simple frame actions. Used by the tests to build
// their fixtures and by the generator of the program's own movies.
// Coordinates are twips (20 per pixel).
#include "platform/swf/SwfMovie.h"
#include "platform/swf/SwfSound.h"
#include "platform/swf/SwfTypes.h"

#include <QByteArray>
#include <QImage>
#include <QPolygonF>
#include <QRect>

#include <array>
#include <optional>

namespace zv::swf {

class BitWriter {
public:
    void ub(std::uint32_t v, int n);
    void sb(std::int32_t v, int n);
    void fb(double v, int n);
    void align();
    void u8(int v);
    void u16(int v);
    void u32(std::uint32_t v);
    void bytes(const QByteArray& b);
    void cstring(const QString& s);
    void rect(const QRect& twips);
    void matrix(const Matrix& m);
    void cxform(const ColorTransform& c, bool withAlpha);
    void rgb(const QColor& c);
    void rgba(const QColor& c);
    QByteArray data();

    static int bitsSigned(std::int64_t v);
    static int bitsUnsigned(std::uint64_t v);

private:
    QByteArray d_;
    std::uint8_t cur_ = 0;
    int used_ = 0;
};

// Style helpers.
FillStyle solidFill(const QColor& c);
// Gradient over a box: the gradient square fitted to `box`, turned by `degrees`.
Matrix gradientBox(const QRectF& box, double degrees = 0);
FillStyle linearFill(const QGradientStops& stops, const Matrix& m, int spread = 0);
FillStyle radialFill(const QGradientStops& stops, const Matrix& m, int spread = 0);
FillStyle focalFill(const QGradientStops& stops, const Matrix& m, double focal);
// Bitmap pixels -> twips by `m` (scale 20 shows the bitmap 1:1).
FillStyle bitmapFill(std::uint16_t bitmapId, const Matrix& m, bool clipped, bool smooth = false);
LineStyle lineStyle(double widthTwips, const QColor& c, Qt::PenCapStyle cap = Qt::RoundCap,
                    Qt::PenJoinStyle join = Qt::RoundJoin);

// Collects the styles and edges of one shape.
class ShapeBuilder {
public:
    int addFill(const FillStyle& f); // 1-based index in the current style set
    int addLine(const LineStyle& l);
    void newStyles(); // later styles and edges form a new layer on top
    void select(int fill0, int fill1, int line);
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void curveTo(QPointF control, QPointF to);

    // Closed figures filled with `fill` inside (and outlined with `line`).
    void rect(const QRectF& r, int fill, int line = 0);
    void polygon(const QPolygonF& points, int fill, int line = 0);
    void ellipse(QPointF centre, double rx, double ry, int fill, int line = 0);

    const std::vector<StyleSet>& styleSets() const { return sets_; }
    const std::vector<ShapeRecord>& records() const { return records_; }
    QRect bounds() const;

private:
    std::vector<StyleSet> sets_{StyleSet()};
    std::vector<ShapeRecord> records_;
};

struct PlaceOptions {
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> cxform;
    std::optional<std::uint16_t> ratio;
    std::optional<std::uint16_t> clipDepth;
    QString name;
    // PlaceObject3 only.
    std::optional<BlendMode> blend;
    FilterList filters;
};

// PlaceObject3's last fields: caching as a bitmap, the visible flag and the
// opaque background, each written only when set.
struct CacheOptions {
    std::optional<std::uint8_t> cacheAsBitmap; // BitmapCache byte
    std::optional<bool> visible;
    std::optional<QColor> background; // RGBA
};

// The control tags of a timeline (the main movie or a sprite).
class TimelineWriter {
public:
    void place(int depth, int character, const PlaceOptions& o = {});   // PlaceObject2, new object
    void modify(int depth, const PlaceOptions& o);                      // PlaceObject2, move
    void replace(int depth, int character, const PlaceOptions& o = {}); // PlaceObject2, move + character
    void placeObject1(int depth, int character, const Matrix& m, std::optional<ColorTransform> cx = {});
    void placeObject3(int depth, int character, const PlaceOptions& o = {}, const CacheOptions& c = {});
    void modifyObject3(int depth, const PlaceOptions& o, const CacheOptions& c = {}); // PlaceObject3, move
    void remove(int depth);                                                           // RemoveObject2
    void removeObject1(int character, int depth);
    void showFrame();
    void frameLabel(const QString& name);
    void doAction(const ActionList& actions);
    void tag(int code, const QByteArray& body);
    // Sound: StartSound, StartSound2, SoundStreamHead2 (or SoundStreamHead
    // with v2 false), and one frame's SoundStreamBlock.
    void startSound(int soundId, const SoundInfo& info = {});
    void startSound2(const QString& className, const SoundInfo& info = {});
    void soundStreamHead(const StreamHead& head, bool v2 = true);
    void soundStreamBlock(const QByteArray& body);
    int frameCount() const { return frames_; }
    const QByteArray& tags() const { return tags_; }

protected:
    void placeTag(int code, int depth, int character, bool move, const PlaceOptions& o, const CacheOptions& c = {});
    QByteArray tags_;
    int frames_ = 0;
};

struct GlyphSpec {
    QChar code;
    ShapeBuilder shape; // EM square of 1024 units (20480 for DefineFont3), baseline at 0
    int advance = 0;    // EM units, written with a font layout
};

// Font-wide layout of DefineFont2/3, EM units.
struct FontLayout {
    int ascent = 0, descent = 0;
};

struct TextRun {
    int font = 0; // 0: keep the previous font
    double height = 240;
    std::optional<QColor> color;
    std::optional<double> x, y;
    std::vector<std::pair<int, int>> glyphs; // glyph index, advance (twips)
};

struct EditTextSpec {
    QRectF bounds;
    QString text;
    int font = 0; // 0: none
    QString fontClass;
    double height = 240;
    QColor color = Qt::black;
    int align = 0;
    double leftMargin = 0, rightMargin = 0, indent = 0, leading = 0; // twips
    bool html = false, border = false, multiline = false, wordWrap = false, useOutlines = false, password = false;
};

struct ButtonRecordSpec {
    int states = 1; // 1 up, 2 over, 4 down, 8 hit test
    int character = 0;
    int depth = 1;
    Matrix matrix;
    ColorTransform cxform;
    std::optional<BlendMode> blend;
    FilterList filters;
};

// A filter list as PlaceObject3 and button records store it.
void writeFilters(BitWriter& w, const FilterList& filters);

class SwfWriter : public TimelineWriter {
public:
    enum class Compression { None, Zlib, Lzma };

    SwfWriter(QSizeF sizePixels, double fps, int version = 10);

    void setBackground(const QColor& c);
    // version 1..4 (DefineShape .. DefineShape4); 1 and 2 keep no alpha.
    int defineShape(const ShapeBuilder& s, int version = 4, bool nonZero = false);
    int defineMorphShape(const ShapeBuilder& start, const ShapeBuilder& end, int version = 1);
    // Lossless: format 3 (colour map, at most 256 colours), 4 (15-bit, no
    // alpha) or 5 (32-bit); withAlpha writes DefineBitsLossless2.
    int defineBitsLossless(const QImage& img, int format = 5, bool withAlpha = true);
    // JPEG (or PNG/GIF when `imageFormat` says so) in DefineBitsJPEG2.
    int defineBitsJpeg2(const QImage& img, const char* imageFormat = "JPG", int quality = 95);
    // JPEG plus an alpha plane: DefineBitsJPEG3, or DefineBitsJPEG4.
    int defineBitsJpeg3(const QImage& img, bool jpeg4 = false, int quality = 95);
    // DefineBits with the tables in a shared JPEGTables tag (written once).
    int defineBits(const QImage& img, int quality = 95);
    int defineSprite(const TimelineWriter& timeline);
    // version 1 (DefineFont + DefineFontInfo), 2 or 3.
    int defineFont(const QString& name, const std::vector<GlyphSpec>& glyphs, int version = 2, bool bold = false,
                   bool italic = false, std::optional<FontLayout> layout = {});
    int defineText(const QRect& bounds, const Matrix& m, const std::vector<TextRun>& runs, bool withAlpha = true);
    int defineEditText(const EditTextSpec& e);
    // A button: its records, and action lists each run on the transitions
    // of its condition word (ButtonChar::Transition bits).
    int defineButton2(const std::vector<ButtonRecordSpec>& records, const std::vector<ButtonChar::CondAction>& actions = {},
                      bool trackAsMenu = false);
    // DefineButtonSound: the sounds of OverUpToIdle, IdleToOverUp,
    // OverUpToOverDown and OverDownToOverUp (0: none).
    void defineButtonSound(int buttonId, const std::array<int, 4>& soundIds);
    // DefineVideoStream (codec as VideoChar::Codec, deblocking 0..7); its
    // frames follow with videoFrame().
    int defineVideoStream(int frameCount, QSize size, int codec, bool smoothing = false, int deblocking = 0);
    void videoFrame(int streamId, int frameNumber, const QByteArray& data);
    void fileAttributes(int flags);
    // DefineSound; for MP3 `data` is the MPEG frames after SeekSamples.
    int defineSound(const SoundFormat& f, std::uint32_t sampleCount, const QByteArray& data, std::int16_t mp3Seek = 0);
    void symbolClass(const std::vector<std::pair<int, QString>>& names);

    QByteArray finish(Compression c = Compression::None) const;

    static void writeStyles(BitWriter& w, const StyleSet& s, int version);
    static void writeShapeRecords(BitWriter& w, const std::vector<StyleSet>& sets, const std::vector<ShapeRecord>& recs,
                                  int version, int fillBits, int lineBits, bool movesAndEdgesOnly = false);

private:
    int nextId() { return nextId_++; }
    QSizeF size_;
    double fps_;
    int version_;
    int nextId_ = 1;
    bool tablesWritten_ = false;
};

} // namespace zv::swf
