#pragma once
// Parsers of the structures that several tags share (internal to the engine).
#include "platform/swf/SwfMovie.h"
#include "platform/swf/SwfReader.h"

namespace zv::swf::detail {

// shapeVersion: 1..4 for DefineShape1..4 (colours RGB below 3, LINESTYLE2 at 4).
FillStyle readFillStyle(Reader& r, int shapeVersion);
StyleSet readStyles(Reader& r, int shapeVersion);

// Reads SHAPE records up to the end record. With `sets` non-null the records
// may carry new styles (appended to *sets); otherwise they are ignored.
std::vector<ShapeRecord> readShapeRecords(Reader& r, int shapeVersion, std::vector<StyleSet>* sets);

std::shared_ptr<ShapeChar> readShape(Reader& r, int code);
std::shared_ptr<MorphChar> readMorph(Reader& r, int code);

// Bitmaps; `pixelBudget` is decreased by the pixels decoded and stops
// decoding when it would go below zero.
std::shared_ptr<BitmapChar> readBitmap(Reader& r, int code, const QByteArray& jpegTables, std::int64_t& pixelBudget);

ActionList readActions(Reader& r);

} // namespace zv::swf::detail
