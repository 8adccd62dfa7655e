#pragma once
// The rules of a board's exit confirmation that need no window.
#include <QString>

#include <functional>

namespace zv::board {

// Colours of the two choices: grey at rest, red under the pointer.
inline constexpr int kGrigioScelta = 0xE0E0E0;
inline constexpr int kRossoScelta = 255;

// The offset that centres the confirmation in the board: the difference of
// the two sizes in twips, rounded to a whole number (a half to the even
// neighbour), halved with the remainder dropped.
int centraUscita(double esterno, double interno);

// The font size of the two captions: from 12 points up, one point at a time,
// while the longer caption measured by `larghezza(points)` (twips) is
// narrower than `larghezzaBox`. An empty caption, which never grows, stays at
// 12; the toolkit's largest size bounds the rest.
int adattaFontUscita(const QString& testo, double larghezzaBox, const std::function<double(int points)>& larghezza);

// The caption the fitting measures: the yes caption when it has more
// characters, otherwise the no caption.
QString testoDaMisurare(const QString& si, const QString& no);

} // namespace zv::board
