#pragma once
// The exit question of a window, the menu's and every board's: a hidden frame
// FrameUscita drawn inside the window, with a no choice (CommandNo, left) and
// a yes choice (CommandSi, right). Each choice is a grey graphical button with
// a face lying on it (PictureNo holding ImageNo and LabelNo, PictureSi holding
// ImageSi and LabelSi) that answers as its button; the choice under the
// pointer turns red. While the question is shown the pointer is held inside
// the frame and the choices hold the keyboard (ChoiceKeys), Escape answering
// no.
//
// The window designs the controls (their names are these) and says what its
// answers do; this class gives them one behaviour: it registers the handlers
// of the choices, their faces and the frame, opens the question (placing,
// captions, font, pointer) and holds and frees the pointer.
#include "platform/forms/Form.h"

#include <functional>

namespace zv {

class ExitConfirmation {
public:
    // Where the faces of the choices get their pointer. The menu gives them
    // theirs in its layout pass; a board's faces take the yes button's
    // pointer style, image and colour each time the question opens, before
    // the pointer is held.
    enum class Faces { OwnPointer, YesButtonsPointer };

    // Registers the handlers with `window` (call it while the window is
    // constructed). A click on a choice or on its face runs `yes` or `no`,
    // the window's answer, which frees the pointer first (release(), or
    // close() for an answer that leaves the window open).
    ExitConfirmation(Form& window, Faces faces, std::function<void()> yes, std::function<void()> no);
    ExitConfirmation(const ExitConfirmation&) = delete;
    ExitConfirmation& operator=(const ExitConfirmation&) = delete;

    // Opens the question, or sets it up afresh when it is open: centred in
    // the window and in front of its controls, in the window's background
    // colour, both choices grey with the captions of the yes and no texts
    // (in capitals with MaiuscoloPrimaParola) in one fitted size, the system
    // pointer on the buttons with MouseDiSistema, the pointer held in the
    // frame at its centre, the focus on yes.
    void present();
    // Frees the pointer: it may reach the whole screen again.
    void release();
    // Frees the pointer and hides the frame.
    void close();
    // Lets the pointer go when it is held inside the window, as the window
    // unloads; the hold of another window that is open stays.
    void releaseWithWindow();

    // Whether the question is shown (never loads the window to tell).
    bool shown() const;
    // Whether it is shown with the focus on one of its choices: the keys
    // are then its own.
    bool holdsKeyboard() const;
    // An open question stays in front of whatever the window brings
    // forward afterwards (a board's deal may come after it opened).
    void keepInFront();
    // The frame (loading the window when it is not loaded, as ctl() does).
    Control& frame() const { return *frame_; }

private:
    void holdPointer();
    void prepareChoices();
    void fitCaptions();
    void facesTakeYesPointer();
    // The hover colours: the pointer over a choice, or on the frame
    // between them.
    void hover(Control& choice, Control& other, Control& face, Control& otherFace);
    void rest();

    Form& window_;
    Faces faces_;
    std::function<void()> answerYes_, answerNo_;
    ControlRef<> frame_{window_, QStringLiteral("FrameUscita")};
    ControlRef<> si_{window_, QStringLiteral("CommandSi")};
    ControlRef<> no_{window_, QStringLiteral("CommandNo")};
    ControlRef<> pictureSi_{window_, QStringLiteral("PictureSi")};
    ControlRef<> pictureNo_{window_, QStringLiteral("PictureNo")};
    ControlRef<> imageSi_{window_, QStringLiteral("ImageSi")};
    ControlRef<> imageNo_{window_, QStringLiteral("ImageNo")};
    ControlRef<> labelSi_{window_, QStringLiteral("LabelSi")};
    ControlRef<> labelNo_{window_, QStringLiteral("LabelNo")};
    ControlRef<> measure_{window_, QStringLiteral("LabelDimensionaFont")};
};

} // namespace zv
