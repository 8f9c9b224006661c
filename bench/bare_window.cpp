// The yardstick of bench_startup: the least a Qt Widgets program does to show a window, at the
// client's window size. The preloaded start-up probe ends it once the window is shown.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(433, 640);
    window.show();
    return app.exec();
}
