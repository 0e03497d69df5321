/*
 * Drives controls as a user would and reads back what lists hold, for tests that check the effect
 * afterwards.
 */
#include "tests/support/widgetInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "framework/widgets/hx4400fp_digitCtrl.h"

void type(hx4400fp_digitCtrl *control, const QString &text)
{
    auto *edit = control->findChild<QLineEdit *>();
    // A failed check leaves this function only; the calling test goes on, though it is marked as
    // failed.
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    // Setting the index in code does not emit the activated signals, which Qt keeps for the user's
    // choice, so they are emitted by hand.
    list->setCurrentIndex(index);
    emit list->activated(index);
    emit list->textActivated(text);
}

QStringList itemTexts(const QComboBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemText(i);
    return result;
}

QList<int> itemData(const QComboBox *list)
{
    QList<int> result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemData(i).toInt();
    return result;
}
