// The floor: a bare Qt Widgets window of the main window's size (545×283 client area under a
// menu bar), shown and painted once, then the process ends.

#include <QApplication>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    first_paint::mark("Qt application");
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
    const int status = QApplication::exec();
    first_paint::mark("window torn down");
    return status;
}
