#pragma once
// A window with two Flash controls side by side, as two tiles of a board,
// and a fixture that shows it with our SWF player in its controls.
#include "platform/forms/FlashPlayer.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureControls.h"
#include "platform/media/SwfFlashPlayer.h"
#include "platform/media/SwfPlayerWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        }
            .client(2 * side_, side_);
    }

private:
    int side_;
};

class TwoMovieTest : public ::testing::Test {
public:
    explicit TwoMovieTest(int side) : form(side) {}
    void SetUp() override
    {
        installSwfFlashPlayer();
        form.show();
    }
    void TearDown() override
    {
        form.unload();
        // Nothing of the window is left for a later test to meet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setFlashPlayerFactory(nullptr);
    }
    // A movie file in the test's own folder.
    QString write(const QString& name, const QByteArray& data)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    }
    FlashControl& flash(int i = 0) { return form.control<FlashControl>("ShockwaveFlash1", i); }
    SwfPlayerWidget* player(int i = 0) { return qobject_cast<SwfPlayerWidget*>(flash(i).widget()); }

    QTemporaryDir dir;
    TwoMovieForm form;
};

} // namespace zv::test
