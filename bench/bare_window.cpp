// The floor: a bare Qt Widgets window of the main window's size (545×283 client area under a
// menu bar), shown and painted once, then the process ends.
//
//   bench_bare_window [--splash | --texts]    --splash: behind an empty splash of the program's
//                                             splash's size, on screen and painted first, gone
//                                             as the window shows
//                                             --texts: the fair anchor, drawing the main
//                                             window's texts where it has them, in the same
//                                             faces and sizes: the fonts and glyphs the
//                                             program must pay for too

#include <QApplication>
#include <QByteArray>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "first_paint.h"

namespace {

struct Text {
    int x, y;
    const char* family;
    int pixels;
    bool bold, italic;
    const char* text;
};

// The main window's texts at their places; its buttons' captions in the window's own font.
const Text MainWindowTexts[] = {
    {79, 16, "Liberation Sans", 16, false, false, "Мудрые индийцы еще в древности говорили, чтобы"},
    {135, 40, "Liberation Sans", 16, false, false, "добиться успеха нужно познать себя."},
    {91, 72, "Liberation Sans", 16, true, false, "Сделай первый шаг -"},
    {280, 72, "Liberation Sans", 16, true, false, "http://www.example.org"},
    {80, 104, "Liberation Sans", 13, false, false, "Сайт посвящен:"},
    {80, 128, "Liberation Sans", 13, false, false, "психологическим тестам"},
    {80, 152, "Liberation Sans", 13, false, false, "хиромантии"},
    {80, 176, "Liberation Sans", 13, false, false, "и другим темам..."},
    {416, 192, "Liberation Serif", 21, true, true, "Korvessa"},
    {512, 192, "Liberation Sans", 11, false, false, "tm"},
    {25, 246, "Liberation Sans", 11, false, false, "Первый тест"},
    {121, 246, "Liberation Sans", 11, false, false, "Второй тест"},
    {217, 246, "Liberation Sans", 11, false, false, "Третий тест"},
    {476, 246, "Liberation Sans", 11, false, false, "Выход"},
};

class Client : public QWidget {
public:
    Client(QWidget* parent, bool texts) : QWidget(parent), texts_(texts) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!texts_) return;
        QPainter painter(this);
        for (const Text& t : MainWindowTexts) {
            QFont font{QString::fromLatin1(t.family)};
            font.setPixelSize(t.pixels);
            font.setBold(t.bold);
            font.setItalic(t.italic);
            painter.setFont(font);
            painter.drawText(QPoint(t.x, t.y + QFontMetrics(font).ascent()), QString::fromUtf8(t.text));
        }
    }

private:
    bool texts_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    first_paint::mark("Qt application");
    const QByteArray option = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    std::unique_ptr<QWidget> splash;
    if (option == "--splash") {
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
    auto* client = new Client(&window, option == "--texts");
    client->setFixedSize(545, 283);
    layout->addWidget(client);
    new QuitAfterFirstPaint(&window);
    window.show();
    if (splash) splash->hide();
    const int status = QApplication::exec();
    first_paint::mark("window torn down");
    return status;
}
