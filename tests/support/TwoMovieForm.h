#pragma once
// A window with two Flash controls side by side, as two tiles of a board.
#include "platform/forms/Form.h"

namespace zv::test {

class TwoMovieForm : public Form {
public:
    // `side`: each control's width and height, in twips.
    explicit TwoMovieForm(int side) : Form("FormDueFilmati"), side_(side) {}
    Design design() const override
    {
        return Design{
            flashMovie("ShockwaveFlash1", 0).at(0, 0, side_, side_).flash(false, true),
            flashMovie("ShockwaveFlash1", 1).at(side_, 0, side_, side_).flash(false, true),
        }.client(2 * side_, side_);
    }

private:
    int side_;
};

} // namespace zv::test
