// A bare full-screen Qt window, linked only against QtWidgets: the yardstick
// of bench_startup.
//
// Without a window manager (the bench's X server has none) showFullScreen()
// only asks for the full-screen state, and the window would stay at Qt's
// default size; it takes the screen's size itself, as the program's windows
// do, so that both send frames of the same size.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    w.showFullScreen();
    return QApplication::exec();
}
