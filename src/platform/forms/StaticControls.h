#pragma once
// Controls that show and do not act by themselves: labels, frames and shapes.
#include "platform/forms/PictureControls.h"

namespace zv {

// A label: its caption, without the & of mnemonics, as plain text; with
// AutoSize it takes the caption's size (word-wrapped labels only grow in
// height).
class LabelControl : public Control {
    Q_OBJECT
public:
    LabelControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}

protected:
    QWidget* createWidget(QWidget* parent) override;
    void applyColours() override { applyBoxPalette(false); }
    void applyCaption() override;
    void applyAlignment() override;
    void fitToCaption() override;
};

// A frame: a painted box with a border and a caption, holding controls.
class FrameControl : public PaintedControl {
    Q_OBJECT
public:
    FrameControl(Form& form, const ControlSpec& designRow, QObject* owner)
        : PaintedControl(form, designRow, owner, PaintedBox::Role::Frame)
    {
    }

protected:
    void applyCaption() override;
};

// A shape: rectangle, square, oval, circle or rounded, with its border and
// fill.
class ShapeControl : public Control {
    Q_OBJECT
public:
    ShapeControl(Form& form, const ControlSpec& designRow, QObject* owner);
    ColorRef borderColor() const { return borderColor_; }
    void setBorderColor(double ref);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    ColorRef fillColor() const { return fillColor_; }
    void setFillColor(double ref);
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int s);
    int shape() const { return shape_; }
    void setShape(int s);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void applyColours() override;
    void copyKindDesign(const Control& model) override;

private:
    void repaint();
    ColorRef borderColor_, fillColor_;
    int borderWidth_, fillStyle_, shape_;
};

} // namespace zv
