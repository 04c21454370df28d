// The floor: a bare Qt Widgets window of the main window's size (545×283 client area under a
// menu bar), shown and painted once, then the process ends.
//
//   bench_bare_window [--splash]    --splash: behind an empty splash of the program's splash's
//                                   size, on screen and painted first, gone as the window shows

#include <QApplication>
#include <QByteArray>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    first_paint::mark("Qt application");
    std::unique_ptr<QWidget> splash;
    if (argc == 2 && QByteArray(argv[1]) == "--splash") {
        splash = std::make_unique<QWidget>(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
        splash->setFixedSize(162, 218);
        splash->show();
        while (!splash->windowHandle()->isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        splash->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        first_paint::mark("splash");
    }
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("&Меню"));
    bar->addMenu(QStringLiteral("&?"));
    layout->setMenuBar(bar);
    auto* client = new QWidget(&window);
    client->setFixedSize(545, 283);
    layout->addWidget(client);
    new QuitAfterFirstPaint(&window);
    window.show();
    if (splash) splash->hide();
    const int status = QApplication::exec();
    first_paint::mark("window torn down");
    return status;
}
