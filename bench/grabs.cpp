// Pictures of every window in the states a user brings it to, as the screen holds them, to
// tell whether a change of the Qt backend changed any pixel: the main window with the focus
// on each control and the pointer on each link, every question and result of each test, the
// About box, the help viewer on every page the contents link to, and the splash.
//
//   bench_grabs OUT-FOLDER          writes NNN-window.png
//   bench_grabs --compare A B       exit 0 when both folders hold the same pictures, pixel for pixel

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QKeyEvent>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QAction>

#include "app/splash.h"
#include "app/startup.h"
#include "platform/qt/qt_backend.h"
#include "probe.h"
#include "shared/program_windows.h"

using namespace bench;

namespace {

int compare(const QString& a, const QString& b) {
    const QStringList names = QDir(a).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (names != QDir(b).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        std::puts("the folders hold different sets of pictures");
        return 1;
    }
    int differ = 0;
    for (const QString& name : names) {
        const QImage x = QImage(a + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
        const QImage y = QImage(b + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
        if (x.isNull() || x != y) {
            std::printf("differs: %s\n", qPrintable(name));
            ++differ;
        }
    }
    std::printf("%lld pictures, %d differ\n", static_cast<long long>(names.size()), differ);
    return differ || names.isEmpty() ? 1 : 0;
}

class Grabber {
public:
    explicit Grabber(QString folder) : folder_(std::move(folder)) {}

    void grab(QWidget* w) {
        int paints = 0;
        settle(counter_, w, Clock::now(), paints, [w] { return exposed(w); });
        const QPixmap shot = w->screen()->grabWindow(w->winId());
        const QString name = QStringLiteral("%1/%2-%3.png").arg(folder_).arg(++count_, 3, 10, QLatin1Char('0')).arg(w->objectName());
        if (shot.isNull() || !shot.save(name)) fail("cannot save " + name.toStdString());
    }

    // Each Tab moves the focus along the window's chain; a picture for each place.
    void tabThrough(QWidget* w, int steps) {
        for (int i = 0; i < steps; ++i) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : w, &release);
            grab(w);
        }
    }

    void test(const programwindows::Questionnaire& q) {
        QWidget* main = window("Form1");
        child(main, std::string(q.offer->button).c_str())->click();
        QWidget* w = window(q.form.c_str());
        grab(w);
        tabThrough(w, 3);
        for (size_t turn = 0;; ++turn) {
            std::vector<QAbstractButton*> enabled;
            for (const std::string& name : q.answers)
                if (QAbstractButton* b = child(w, name.c_str()); b->isEnabled()) enabled.push_back(b);
            if (enabled.empty()) break;
            enabled[turn % enabled.size()]->click();
            grab(w);
        }
        child(w, q.exitTest.c_str())->click();
        grab(main);
    }

private:
    QString folder_;
    PaintCounter counter_;
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--compare") {
        prepare();
        QGuiApplication app(argc, argv);
        return compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT-FOLDER | --compare A B\n", argv[0]);
        return 2;
    }
    prepare();
    platform::qt::QtBackend backend(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) fail("cannot make " + folder.toStdString());
    app::Program program(backend);
    program.application().mainForm()->show();
    QWidget* main = window("Form1");
    // The logo holds still on its first frame, so that every picture of it is the same.
    for (QMovie* movie : main->findChildren<QMovie*>()) {
        movie->setPaused(true);
        movie->jumpToFrame(0);
    }

    Grabber g(folder);
    g.grab(main);
    g.tabThrough(main, 9);
    for (QLabel* link : main->findChildren<QLabel*>()) {
        if (link->cursor().shape() != Qt::PointingHandCursor) continue;
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(link, &enter);
        g.grab(main);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        g.grab(main);
    }

    for (const programwindows::Questionnaire& q : programwindows::of(program.application()).questionnaires) g.test(q);

    child<QAction>(main, "N6")->trigger();
    QWidget* about = window("Form5");
    g.grab(about);
    g.tabThrough(about, 4);
    child(about, "Button1")->click();
    g.grab(main);

    child<QAction>(main, "N8")->trigger();
    QWidget* help = window("helpWindow");
    g.grab(help);
    auto* text = child<QTextBrowser>(help, "helpText");
    for (const QString& href : links(text)) {
        emit text->anchorClicked(QUrl(href));
        g.grab(help);
        child(help, "helpBack")->click();
        g.grab(help);
    }
    help->close();

    app::TSplashForm splash(program.application());
    splash.show();
    g.grab(bench::window("SplashForm"));
    splash.hide();
    return 0;
}
