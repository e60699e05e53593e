#include "TestEnv.h"

#include <BrowserHistory.h>

#include <QTest>

class TestBrowserHistory : public QObject
{
    Q_OBJECT

private slots:
    void newestFirstOnceEach_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("size");
        QByteArray full;
        for (int i = 0; i < BrowserHistory::MaxEntries; ++i)
            full += "http://site" + QByteArray::number(i) + ".example/\n";
        const QStringList added{"http://site7.example/", "https://b.example/p?q=1"};
        QTest::newRow("missing file") << QByteArray() << added << 2;
        QTest::newRow("bad file") << QByteArray("http://a.example/\n\xff\xfe\x80\n") << added << 2;
        QTest::newRow("full: oldest goes") << full << (added + QStringList{"http://site0.example/"}) << 500;
    }

    void newestFirstOnceEach()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, first);
        QFETCH(int, size);
        TestEnv env;
        const QString path = env.path("Brindle/wicket-history.txt");
        QVERIFY(content.isEmpty() || writeFile(path, content));
        BrowserHistory history(path);
        QVERIFY(history.add(QUrl("https://kid:secret@b.example/p?q=1")));
        QVERIFY(history.add(QUrl("http://site7.example/")));
        QVERIFY(!history.add(QUrl("file:///etc/passwd")));
        const QStringList list = BrowserHistory(path).addresses();
        QCOMPARE(list.mid(0, first.size()), first);
        QCOMPARE(list.size(), size);
        QVERIFY(!list.contains("http://site499.example/"));
    }
};

QTEST_GUILESS_MAIN(TestBrowserHistory)
#include "TestBrowserHistory.moc"
