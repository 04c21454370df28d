// What the help checks of a link is what Qt's opener opens: for every address of the table,
// one the help keeps live is one QUrl reads as valid, with the very host the help checked, and
// no address that QUrl takes to this machine is live.

#include <QHostAddress>
#include <QTest>
#include <QUrl>

#include "help/link_policy.h"
#include "shared/link_cases.h"

namespace {

bool isWeb(const QUrl& url) { return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"); }

// This machine as the opener would reach it: by name or by any of its addresses.
bool namesThisMachine(const QUrl& url) {
    QString host = url.host(QUrl::FullyEncoded);
    if (host.endsWith(u'.')) host.chop(1);
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"))) return true;
    QHostAddress address(host);
    if (address.isNull()) return false;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) address = QHostAddress(v4);
    return address.isLoopback() || address == QHostAddress(QHostAddress::AnyIPv4) ||
           address == QHostAddress(QHostAddress::AnyIPv6);
}

}  // namespace

class LinkOpening : public QObject {
    Q_OBJECT

private slots:
    void checkedIsOpened_data() {
        QTest::addColumn<QString>("link");
        for (const linkcases::AddressCase& row : linkcases::Addresses)
            QTest::newRow(row.name) << QString::fromStdString(row.link);
    }
    void checkedIsOpened() {
        QFETCH(QString, link);
        const std::string text = link.toStdString();
        const std::optional<std::string> host = help::linkHost(text);
        // As the program hands it over.
        const QUrl url(link);
        if (isWeb(url) && url.isValid()) QVERIFY2(!(host && namesThisMachine(url)), qPrintable(url.host()));
        if (!host) return;
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        if (!isWeb(url)) return;
        const QString opened = url.host(QUrl::FullyEncoded);
        QVERIFY(!opened.isEmpty());
        if (opened.contains(u':')) {
            QCOMPARE(QHostAddress(opened), QHostAddress(QString::fromStdString(*host).mid(1).chopped(1)));
        } else {
            QCOMPARE(opened, QString::fromStdString(*host));
        }
    }
};

QTEST_APPLESS_MAIN(LinkOpening)
#include "tst_link_opening.moc"
