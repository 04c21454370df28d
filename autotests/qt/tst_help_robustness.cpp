// The program on the Qt layer takes its help file only from its own folders: a help file in the
// current directory, where anyone may have put one, is never read. A topic the file lacks is
// shown as missing, and stays so once the help window has the focus.

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "qt_harness.h"

using namespace harness;

namespace {

const QByteArray Decoy = "=== contents | ПОДДЕЛКА\nподделка\n=== 100 | ПОДДЕЛКА\nподделка\n";

}  // namespace

class HelpFolders : public QObject {
    Q_OBJECT
public:
    explicit HelpFolders(platform::Backend& backend) : backend_(backend) {}

private slots:
    void init() {
        QVERIFY(work_.isValid());
        for (const char* name : {"Lovehelp.hlp", "decoy-only.hlp"}) {
            QFile file(work_.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Decoy);
        }
        before_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work_.path()));
        program_ = std::make_unique<app::Program>(backend_);
        program_->application().mainForm()->show();
    }
    void cleanup() {
        program_.reset();
        QDir::setCurrent(before_);
        QFile::remove(besideTheProgram());
    }

    void theFileBesideTheProgramIsShownNotTheOneInTheCurrentDirectory() {
        const QString help = pressF1();
        QVERIFY2(help.contains(QStringLiteral("Главное окно")), qPrintable(help.left(200)));
        QVERIFY(!help.contains(QStringLiteral("ПОДДЕЛКА")));
    }

    void aFileOnlyInTheCurrentDirectoryIsNotFound() {
        program_->application().setHelpFile("decoy-only.hlp");
        const QString help = pressF1();
        QVERIFY2(help.contains(QStringLiteral("не найден")), qPrintable(help.left(200)));
        QVERIFY(!help.contains(QStringLiteral("ПОДДЕЛКА")));
    }

    void aMissingTopicStaysMissingAndBackHasNoStepToUndo() {
        QFile file(besideTheProgram());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("=== contents | Содержание\nтекст\n=== 301 | Тест\nтекст\n");
        file.close();
        program_->application().setHelpFile(OwnName);
        pressF1();
        QWidget* help = window("helpWindow");
        QVERIFY(help);
        QApplication::setActiveWindow(help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        // Whatever the window's activation and the list's focus set off has had its turn.
        QTest::qWait(50);
        const QString shown = child<QTextBrowser>("helpWindow", "helpText")->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("нет темы с номером 100")), qPrintable(shown.left(300)));
        QVERIFY(!child<QPushButton>("helpWindow", "helpBack")->isEnabled());
        QCOMPARE(child<QListWidget>("helpWindow", "helpTopics")->selectedItems().size(), 0);

        // The list still takes a choice from the keyboard, and that is a step to go back from.
        auto* topics = child<QListWidget>("helpWindow", "helpTopics");
        QVERIFY(topics->hasFocus());
        QTest::keyClick(topics, Qt::Key_Down);
        QTRY_COMPARE(child<QTextBrowser>("helpWindow", "helpText")->toPlainText(), QStringLiteral("Содержание\nтекст"));
        QVERIFY(child<QPushButton>("helpWindow", "helpBack")->isEnabled());
    }

private:
    static constexpr const char* OwnName = "tst_help_robustness.hlp";
    static QString besideTheProgram() {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(OwnName));
    }

    // F1 on the main window; the help window's text.
    QString pressF1() {
        QApplication::setActiveWindow(window("Form1"));
        QTest::keyClick(window("Form1"), Qt::Key_F1);
        auto* text = child<QTextBrowser>("helpWindow", "helpText");
        return text && window("helpWindow")->isVisible() ? text->toPlainText() : QStringLiteral("<no help window>");
    }

    platform::Backend& backend_;
    std::unique_ptr<app::Program> program_;
    QTemporaryDir work_;
    QString before_;
};

LADORIS_QTEST_MAIN(HelpFolders)
#include "tst_help_robustness.moc"
