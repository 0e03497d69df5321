/*
 * One passing test shows that the Qt test program builds and starts.
 */
#include <QTest>
class tst_placeholder : public QObject { Q_OBJECT private slots: void builds() { QVERIFY(true); } };
QTEST_MAIN(tst_placeholder)
#include "tst_placeholder.moc"
