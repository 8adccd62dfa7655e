// A bare full-screen Qt window, linked only against QtWidgets: the yardstick
// of the benchmarks that run the program on an X server.
//
//   bench_bare_window              the window alone
//   bench_bare_window --label      with one label in the middle (the start's yardstick)
//   bench_bare_window --timer MS   with a timer every MS milliseconds that does
//                                  nothing (the yardstick of a board's processor time:
//                                  a board's focus timer runs every 20 ms)
//
// Without a window manager (the bench's X server has none) showFullScreen()
// only asks for the full-screen state, and the window would stay at Qt's
// default size; it takes the screen's size itself, as the program's windows
// do, so that both send frames of the same size.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool label = false;
    int timerMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--label") == 0)
            label = true;
        else if (std::strcmp(argv[i], "--timer") == 0 && i + 1 < argc)
            timerMs = std::atoi(argv[++i]);
    }
    QWidget w;
    if (label) {
        auto* layout = new QVBoxLayout(&w);
        auto* text = new QLabel(QStringLiteral("Zirvano"), &w);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
    }
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &w, [] {});
    if (timerMs > 0)
        timer.start(timerMs);
    w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    w.showFullScreen();
    return QApplication::exec();
}
