// A bare full-screen Qt window, linked only against QtWidgets: the yardstick
// of bench_startup.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.showFullScreen();
    return QApplication::exec();
}
