/*
 * Checks that tabbing into the edit puts the cursor at position 3, or at the end of a shorter
 * text, and that tabbing out emits returnPressed exactly once.
 */
#include <QSignalSpy>
#include <QTest>

#include <QVBoxLayout>

#include "framework/widgets/hx4400fp_newlineEdit.h"

class tst_newlineEdit : public QObject
{
    Q_OBJECT

private slots:
    void tabbingInAndOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        // setText() leaves the cursor at the end, 5 here, so finding it at 3 shows that gaining
        // the focus moved it.
        QTest::newRow("long text") << "12345" << 3;
        QTest::newRow("three letters") << "123" << 3;
        QTest::newRow("shorter text: its end") << "12" << 2;
    }
    void tabbingInAndOut()
    {
        QFETCH(QString, text);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit;
        auto *edit = new hx4400fp_newlineEdit;
        layout->addWidget(before);
        layout->addWidget(edit);
        edit->setText(text);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window, so hasFocus() would be unreliable before this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QSignalSpy commits(edit, &QLineEdit::returnPressed);

        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(edit->hasFocus());
        QTEST(edit->cursorPosition(), "cursor");
        QCOMPARE(commits.count(), 0);

        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(commits.count(), 1);
    }
};

QTEST_MAIN(tst_newlineEdit)
#include "tst_newlineEdit.moc"
