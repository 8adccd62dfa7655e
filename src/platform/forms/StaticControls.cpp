/*
 * Covers labels, frames and shapes, which show text or drawings and raise no events of their own.
 * A label shows its caption as plain text with the mnemonic & removed. With AutoSize, fitToCaption
 * measures that same text in the control's font, turns pixels into twips and reapplies the
 * geometry. A frame passes its caption to its PaintedBox, which paints it. A shape keeps its
 * border and fill settings in fields and copies them all into its ShapeWidget on each repaint, and
 * a repaint happens only while the control is live.
 */
#include "platform/forms/StaticControls.h"

#include "platform/forms/Units.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace zv {

namespace {

// A lone & is dropped and the next character is kept, so "&&" becomes a single "&". For example,
// "Sa&ve && Exit" becomes "Save & Exit". A trailing & is dropped.
QString withoutMnemonics(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            out += caption[i];
        } else if (caption[i] != QLatin1Char('&')) {
            out += caption[i];
        }
    }
    return out;
}

} // namespace

// ---- labels -----------------------------------------------------------------

QWidget* LabelControl::createWidget(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setWordWrap(spec_.wordWrapFlag);
    // Plain text keeps a caption that looks like markup from being shown as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

void LabelControl::applyCaption()
{
    if (widget_)
        widgetAs<QLabel>()->setText(withoutMnemonics(caption_));
}

void LabelControl::applyAlignment()
{
    // Alignment 2 centres the text, 1 puts it on the right, and any other value puts it on the
    // left. The text always sits at the top.
    const Qt::Alignment h = alignment_ == 2 ? Qt::AlignHCenter : alignment_ == 1 ? Qt::AlignRight : Qt::AlignLeft;
    widgetAs<QLabel>()->setAlignment(h | Qt::AlignTop);
}

void LabelControl::fitToCaption()
{
    const QFontMetricsF fm(font());
    const QString shown = withoutMnemonics(caption_);
    const double tpp = twipsPerPixel();
    if (spec_.wordWrapFlag) {
        // A wrapped label keeps its width and only its height is measured. The width becomes
        // pixels, at least 1, and the height is left unbounded. For example, width_ 1500 twips at
        // 15 twips per pixel wraps at 100 px.
        const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(1.0, width_ / tpp), 1e6), Qt::TextWordWrap, shown);
        height_ = std::ceil(r.height()) * tpp;
    } else {
        // Pixel sizes are rounded up before they are turned back into twips. For example, a text
        // 61.3 px wide becomes 62 px, which is 930 twips at 15.
        width_ = std::ceil(fm.horizontalAdvance(shown)) * tpp;
        height_ = std::ceil(fm.height()) * tpp;
    }
    applyGeometry();
}

// ---- frames -----------------------------------------------------------------

void FrameControl::applyCaption()
{
    if (widget_)
        widgetAs<PaintedBox>()->setCaption(caption_);
}

// ---- shapes -----------------------------------------------------------------

ShapeControl::ShapeControl(Form& form, const ControlSpec& designRow, QObject* owner)
    : Control(form, designRow, owner),
      borderColor_(normaliseColorRef(designRow.borderCol.value_or(vbWindowText))),
      fillColor_(normaliseColorRef(designRow.fillCol.value_or(0))),
      borderWidth_(designRow.borderW),
      fillStyle_(designRow.fillStyleValue),
      shape_(designRow.shapeValue)
{
}

// The shape's settings reach this widget only through applyColours.
QWidget* ShapeControl::createWidget(QWidget* parent) { return new ShapeWidget(parent); }

void ShapeControl::copyKindDesign(const Control& model)
{
    // The model must be a ShapeControl, because the cast is not checked.
    const auto& m = static_cast<const ShapeControl&>(model);
    borderColor_ = m.borderColor_;
    fillColor_ = m.fillColor_;
    borderWidth_ = m.borderWidth_;
    fillStyle_ = m.fillStyle_;
    shape_ = m.shape_;
}

void ShapeControl::applyColours()
{
    auto* s = widgetAs<ShapeWidget>();
    s->borderColor = toQColor(borderColor_);
    s->fillColor = toQColor(fillColor_);
    s->backColor = toQColor(back_);
    // The background is painted only when the design row gave a back colour and the control is not
    // transparent.
    s->opaque = spec_.back.has_value() && !transparent_;
    s->borderStyle = border_;
    s->borderWidth = borderWidth_;
    s->fillStyle = fillStyle_;
    s->shape = shape_;
    s->update();
}

// When the control is not live, the setters only store their fields.
void ShapeControl::repaint()
{
    if (live())
        applyColours();
}

void ShapeControl::setBorderColor(double ref)
{
    borderColor_ = normaliseColorRef(ref);
    repaint();
}
void ShapeControl::setBorderWidth(int pixels)
{
    // A negative width is stored as 0. The geometry is applied again after the repaint.
    borderWidth_ = std::max(0, pixels);
    repaint();
    applyGeometry();
}
void ShapeControl::setFillColor(double ref)
{
    fillColor_ = normaliseColorRef(ref);
    repaint();
}
void ShapeControl::setFillStyle(int s)
{
    fillStyle_ = s;
    repaint();
}
void ShapeControl::setShape(int s)
{
    shape_ = s;
    repaint();
}

} // namespace zv
