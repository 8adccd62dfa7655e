#pragma once
// Twips, the unit windows and controls are measured in (1440 per inch), and
// the screen in that unit.
//   pixels = twips / twipsPerPixel(); twipsPerPixel() is 1440 / logical dpi
//   (15 at 96 dpi).
#include <QSize>

namespace zv {

double twipsPerPixel();
// Rounded to the nearest pixel.
int toPixels(double twips);
double toTwips(int pixels);

// The screen in pixels: the primary screen's size, or the size a test set.
QSize screenPixels();
double screenWidthTwips();
double screenHeightTwips();
// Tests: pretend the screen has this size in pixels (an empty size removes
// the override). With an override the runtime never asks the window system
// for full-screen states, so the sizes stay exactly those the code set.
void setScreenSizeOverride(QSize pixels);
bool hasScreenSizeOverride();

// The toolkit's conversion of a number to a whole number: to the nearest,
// halves to the even neighbour (10.5 -> 10, 11.5 -> 12).
long long roundHalfEven(double value);

} // namespace zv
