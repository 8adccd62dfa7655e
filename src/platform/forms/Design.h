/*
 * Describes a window's design as plain data: a Design holds the window's own values and a vector
 * of ControlSpec rows, one per control in creation order. Rows start from the kind helpers (label,
 * button and the rest), which set kind, name and array index through makeSpec, and are filled by
 * chained setters that each write one or two fields and return the row itself. Design's setters
 * chain the same way, and its initializer-list constructor and add() put rows in order.
 * fontFamilies reads a finished design. The std::optional fields keep "not given" apart from any
 * given value, including zero or an empty string.
 */
#pragma once
// The design table of a window: its controls in creation order, each with
// kind, name, array index, container and design values. See Form.h.
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

namespace zv {

// Picks the control class built for a row: makeControl has one case for each of these enumerators.
enum class Kind {
    Label,
    Button,
    Image,
    PictureBox,
    Frame,
    Option,
    Check,
    TextBox,
    ListBox,
    ComboBox,
    HScroll,
    Timer,
    Shape,
    TabStrip,
    StatusBar,
    ListView,
    ImageList,
    ProgressBar,
    DriveList,
    DirList,
    FileList,
    Menu,
    TMaxAni,
    ShockwaveFlash,
};

// Bit flags that combine with |: Bold | Italic is 3, Bold | Underline is 5.
enum FontStyle : int { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// Pointer kinds (MousePointer).
enum MousePointerKind : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbIconPointer = 4,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    // Stands apart from 0 to 15; mouseIcon() sets it whenever it stores an icon path.
    vbCustom = 99
};

// One row of the design table. Built with the helpers below and chained:
//   button("Command1").caption("&Avvio").at(2520, 5040, 3015, 1215).font("Comic Sans MS", 24, Bold)
struct ControlSpec {
    // Label only until makeSpec writes the row's real kind.
    Kind kind = Kind::Label;
    QString name;
    int index = -1;                                  // -1: not a member of a control array
    QString container;                               // "" = the window; else "Name" or "Name(3)"
    double left = 0, top = 0, width = 0, height = 0; // twips, in the container
    // Left unset, the caption was not given; caption("") sets it to an empty text, which counts as
    // given.
    std::optional<QString> captionText;
    QString toolTip, tagText, text, picturePath, mouseIconPath;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    int fontStyle = -1;                                   // -1: the default font's style
    std::optional<double> back, fore, borderCol, fillCol; // colour references
    bool visibleFlag = true, enabledFlag = true;
    bool transparent = false; // BackStyle 0
    int border = -1;          // BorderStyle; -1: the kind's default
    int borderW = 1;          // shapes, pixels
    // fillColor() sets this to 0, so giving a shape a fill colour also makes its fill solid.
    int fillStyleValue = 1;   // shapes: 1 transparent, 0 solid
    int shapeValue = 0;       // shapes: 0 rectangle, 2 oval ...
    int alignment = 0;        // 0 left, 1 right, 2 centre
    bool autoSizeFlag = false, stretchFlag = false, wordWrapFlag = false;
    bool choosesFlag = false; // images: a click chooses something; takes the focus and Enter/Space
    int pointer = vbDefault;
    int valueInt = 0; // option/check value, scroll bar, progress bar
    // range() and steps() set these in pairs; nothing in this struct checks that minValue is at
    // most maxValue or that valueInt lies between them.
    int minValue = 0, maxValue = 32767, smallStep = 1, largeStep = 1;
    int intervalMs = 0;                       // timers
    QStringList items;                        // list/combo entries, tab captions, status panels
    int style = 0;                            // combo: 0 editable, 2 list; button: 1 graphical
    QString pattern;                          // file lists
    bool checkedFlag = false;                 // menu items
    QString shortcutText;                     // menu items
    int imageSize = 0;                        // image lists: side of the images in pixels
    QString imageListName;                    // list views: the image list of their icons
    bool flashPlay = false, flashLoop = true; // ShockwaveFlash design settings
    // The same defaults as flash()'s own, so a row with flash(play, loop) keeps High and ShowAll
    // just as a row without flash() does.
    QString flashQuality = QStringLiteral("High"), flashScale = QStringLiteral("ShowAll");

    // Any string, the empty one included, makes the caption given.
    ControlSpec& caption(const QString& c)
    {
        captionText = c;
        return *this;
    }
    // The order is left, top, width, height, not two corners: the example above has its right edge
    // at 2520 + 3015 = 5535 twips.
    ControlSpec& at(double l, double t, double w, double h)
    {
        left = l;
        top = t;
        width = w;
        height = h;
        return *this;
    }
    // Stores the container name exactly as written; "" puts the control back on the window itself.
    ControlSpec& in(const QString& c)
    {
        container = c;
        return *this;
    }
    // Builds the array form of a container name: in("Frame1", 3) stores "Frame1(3)".
    ControlSpec& in(const QString& c, int i)
    {
        container = c + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
        return *this;
    }
    // Sets family, size and style together; the style defaults to Regular, so font("Arial", 10)
    // replaces any style given before with 0.
    ControlSpec& font(const QString& n, double size, int styleFlags = Regular)
    {
        fontName = n;
        fontSize = size;
        fontStyle = styleFlags;
        return *this;
    }
    // Leaves fontName as it was (unset unless font() ran before); the style is replaced here too.
    ControlSpec& fontSizeOnly(double size, int styleFlags = Regular)
    {
        fontSize = size;
        fontStyle = styleFlags;
        return *this;
    }
    // Colour references are kept as doubles, as every colour field of the row is.
    ControlSpec& backColor(double c)
    {
        back = c;
        return *this;
    }
    ControlSpec& foreColor(double c)
    {
        fore = c;
        return *this;
    }
    ControlSpec& borderColor(double c)
    {
        borderCol = c;
        return *this;
    }
    // Besides the colour, switches fillStyleValue to 0 (solid).
    ControlSpec& fillColor(double c)
    {
        fillCol = c;
        fillStyleValue = 0;
        return *this;
    }
    ControlSpec& borderWidth(int w)
    {
        borderW = w;
        return *this;
    }
    ControlSpec& borderStyle(int b)
    {
        border = b;
        return *this;
    }
    ControlSpec& shape(int s)
    {
        shapeValue = s;
        return *this;
    }
    ControlSpec& transparentBack()
    {
        transparent = true;
        return *this;
    }
    // Only clears the flag; no setter turns it on again, so the default true stands only until
    // this runs.
    ControlSpec& hidden()
    {
        visibleFlag = false;
        return *this;
    }
    // Like hidden(), one way only: enabledFlag goes from its default true to false.
    ControlSpec& disabled()
    {
        enabledFlag = false;
        return *this;
    }
    ControlSpec& tag(const QString& t)
    {
        tagText = t;
        return *this;
    }
    ControlSpec& tip(const QString& t)
    {
        toolTip = t;
        return *this;
    }
    ControlSpec& textValue(const QString& t)
    {
        text = t;
        return *this;
    }
    ControlSpec& picture(const QString& path)
    {
        picturePath = path;
        return *this;
    }
    ControlSpec& stretch()
    {
        stretchFlag = true;
        return *this;
    }
    // centred() writes 2 and rightAligned() writes 1 to the same field, so the last of them called
    // wins.
    ControlSpec& centred()
    {
        alignment = 2;
        return *this;
    }
    ControlSpec& rightAligned()
    {
        alignment = 1;
        return *this;
    }
    ControlSpec& autoSize()
    {
        autoSizeFlag = true;
        return *this;
    }
    ControlSpec& wordWrap()
    {
        wordWrapFlag = true;
        return *this;
    }
    // An image whose click chooses something (ChooserImage.h).
    ControlSpec& chooser()
    {
        choosesFlag = true;
        return *this;
    }
    ControlSpec& mousePointer(int p)
    {
        pointer = p;
        return *this;
    }
    // Also sets the pointer to vbCustom; a mousePointer() call after this replaces vbCustom but
    // keeps the path, so the order of the two calls matters.
    ControlSpec& mouseIcon(const QString& path)
    {
        mouseIconPath = path;
        pointer = vbCustom;
        return *this;
    }
    // One field serves every kind that has a value: an option's or check box's state, a scroll
    // bar's or progress bar's position.
    ControlSpec& value(int v)
    {
        valueInt = v;
        return *this;
    }
    // Taken as given: range(10, 5) stores minValue 10 and maxValue 5.
    ControlSpec& range(int mn, int mx)
    {
        minValue = mn;
        maxValue = mx;
        return *this;
    }
    ControlSpec& steps(int small, int large)
    {
        smallStep = small;
        largeStep = large;
        return *this;
    }
    ControlSpec& interval(int ms)
    {
        intervalMs = ms;
        return *this;
    }
    // Replaces the whole entry list; it does not append to it.
    ControlSpec& list(const QStringList& l)
    {
        items = l;
        return *this;
    }
    // styleValue() and graphical() both write style, so the later call wins: graphical() after
    // styleValue(2) leaves 1.
    ControlSpec& styleValue(int s)
    {
        style = s;
        return *this;
    }
    ControlSpec& graphical()
    {
        style = 1;
        return *this;
    }
    ControlSpec& filePattern(const QString& p)
    {
        pattern = p;
        return *this;
    }
    ControlSpec& checked(bool c = true)
    {
        checkedFlag = c;
        return *this;
    }
    ControlSpec& shortcut(const QString& s)
    {
        shortcutText = s;
        return *this;
    }
    ControlSpec& images(int side)
    {
        imageSize = side;
        return *this;
    }
    ControlSpec& icons(const QString& imageList)
    {
        imageListName = imageList;
        return *this;
    }
    // Sets all four Flash fields at once; quality and scale go back to High and ShowAll when they
    // are left out, even if an earlier call set others.
    ControlSpec& flash(bool play, bool loop, const QString& quality = QStringLiteral("High"),
                       const QString& scale = QStringLiteral("ShowAll"))
    {
        flashPlay = play;
        flashLoop = loop;
        flashQuality = quality;
        flashScale = scale;
        return *this;
    }
};

// Starts from a default row and sets only its three identifying fields; an index of -1 means the
// control is not a member of a control array.
inline ControlSpec makeSpec(Kind k, const QString& name, int index)
{
    ControlSpec s;
    s.kind = k;
    s.name = name;
    s.index = index;
    return s;
}
inline ControlSpec label(const QString& n, int i = -1) { return makeSpec(Kind::Label, n, i); }
inline ControlSpec button(const QString& n, int i = -1) { return makeSpec(Kind::Button, n, i); }
inline ControlSpec image(const QString& n, int i = -1) { return makeSpec(Kind::Image, n, i); }
inline ControlSpec pictureBox(const QString& n, int i = -1) { return makeSpec(Kind::PictureBox, n, i); }
inline ControlSpec frame(const QString& n, int i = -1) { return makeSpec(Kind::Frame, n, i); }
inline ControlSpec option(const QString& n, int i = -1) { return makeSpec(Kind::Option, n, i); }
inline ControlSpec checkBox(const QString& n, int i = -1) { return makeSpec(Kind::Check, n, i); }
inline ControlSpec textBox(const QString& n, int i = -1) { return makeSpec(Kind::TextBox, n, i); }
inline ControlSpec listBox(const QString& n, int i = -1) { return makeSpec(Kind::ListBox, n, i); }
inline ControlSpec comboBox(const QString& n, int i = -1) { return makeSpec(Kind::ComboBox, n, i); }
inline ControlSpec hScroll(const QString& n, int i = -1) { return makeSpec(Kind::HScroll, n, i); }
inline ControlSpec timer(const QString& n, int i = -1) { return makeSpec(Kind::Timer, n, i); }
inline ControlSpec shapeControl(const QString& n, int i = -1) { return makeSpec(Kind::Shape, n, i); }
// From here to fileList the helpers take no index and always pass -1, so these kinds cannot be
// made as array members through them; menu, animation and flashMovie take one again.
inline ControlSpec tabStrip(const QString& n) { return makeSpec(Kind::TabStrip, n, -1); }
inline ControlSpec statusBar(const QString& n) { return makeSpec(Kind::StatusBar, n, -1); }
inline ControlSpec listView(const QString& n) { return makeSpec(Kind::ListView, n, -1); }
inline ControlSpec imageList(const QString& n) { return makeSpec(Kind::ImageList, n, -1); }
inline ControlSpec progressBar(const QString& n) { return makeSpec(Kind::ProgressBar, n, -1); }
inline ControlSpec driveList(const QString& n) { return makeSpec(Kind::DriveList, n, -1); }
inline ControlSpec dirList(const QString& n) { return makeSpec(Kind::DirList, n, -1); }
inline ControlSpec fileList(const QString& n) { return makeSpec(Kind::FileList, n, -1); }
// A menu item; .in("parent menu") puts it in a menu, without it it stands
// in the menu bar.
inline ControlSpec menu(const QString& n, int i = -1) { return makeSpec(Kind::Menu, n, i); }
inline ControlSpec animation(const QString& n, int i = -1) { return makeSpec(Kind::TMaxAni, n, i); }
inline ControlSpec flashMovie(const QString& n, int i = -1) { return makeSpec(Kind::ShockwaveFlash, n, i); }

// The whole design of a window: its own values and its controls.
struct Design {
    Design() = default;
    // Copies the rows in the order listed, and that order is the creation order.
    Design(std::initializer_list<ControlSpec> c) : controls(c) {}

    std::vector<ControlSpec> controls;
    QString captionText;
    double clientWidth = 0, clientHeight = 0; // design inner area, twips (0: Qt's default)
    std::optional<double> back, fore;
    bool keyPreviewFlag = false;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    int pointer = vbDefault;
    QString mouseIconPath;
    QString tagText;

    Design& caption(const QString& c)
    {
        captionText = c;
        return *this;
    }
    Design& client(double w, double h)
    {
        clientWidth = w;
        clientHeight = h;
        return *this;
    }
    Design& backColor(double c)
    {
        back = c;
        return *this;
    }
    Design& foreColor(double c)
    {
        fore = c;
        return *this;
    }
    Design& keyPreview(bool k = true)
    {
        keyPreviewFlag = k;
        return *this;
    }
    // Unlike ControlSpec::font, takes no style: the window has no fontStyle field.
    Design& font(const QString& n, double size)
    {
        fontName = n;
        fontSize = size;
        return *this;
    }
    Design& mousePointer(int p)
    {
        pointer = p;
        return *this;
    }
    // Like ControlSpec::mouseIcon, sets the pointer to vbCustom along with the path, so a later
    // mousePointer() call replaces it.
    Design& mouseIcon(const QString& path)
    {
        mouseIconPath = path;
        pointer = vbCustom;
        return *this;
    }
    Design& tag(const QString& t)
    {
        tagText = t;
        return *this;
    }
    // Appends after any rows given to the constructor, so creation order is the list's order
    // followed by the order of the add() calls.
    Design& add(const ControlSpec& c)
    {
        controls.push_back(c);
        return *this;
    }
};

// The font families a design names (the window's and its controls'), each
// once, in the order of their first mention.
inline QStringList fontFamilies(const Design& d)
{
    QStringList families;
    // Skips unset and empty names and compares without case, keeping the first spelling: "Arial",
    // then "arial", yields only "Arial".
    const auto note = [&families](const std::optional<QString>& name) {
        if (name && !name->isEmpty() && !families.contains(*name, Qt::CaseInsensitive))
            families.append(*name);
    };
    // The window's font is noted first, so when it has one it heads the list.
    note(d.fontName);
    for (const ControlSpec& c : d.controls)
        note(c.fontName);
    return families;
}

} // namespace zv
