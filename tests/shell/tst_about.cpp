// The About dialog: texts, picture, software revisions and the paging of hardware pages.
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include "framework/shell/hx4400fp_About.h"
#include "platform/hx4400_64.h"
#include "tests/support/buttonLookup.h"

namespace {

// Builds About dialogs, feeds them made-up hardware entries and checks what a user could read and
// click. The helpers look at the dialog from outside, finding widgets by group title, form row and
// button text, so changing a visible text breaks them. They take a fresh snapshot at each call,
// which is why the tests call them again after every paging step. Each test works on a dialog of
// its own, so no page position carries over.
QFormLayout *form(const QDialog &about, const QString &group)
{
    for (QGroupBox *box : about.findChildren<QGroupBox *>())
        if (box->title() == group)
            return qobject_cast<QFormLayout *>(box->layout());
    // Ends the whole test program, not just the current test, so callers need no check for a
    // missing group.
    qFatal("no group %s", qPrintable(group));
}

QLabel *cell(QFormLayout *rows, int row, QFormLayout::ItemRole role)
{
    // The row must be below rowCount() and hold a label in the given role, because itemAt() gives
    // null for an empty cell.
    return qobject_cast<QLabel *>(rows->itemAt(row, role)->widget());
}

QStringList rowNames(const QDialog &about, const QString &group)
{
    QFormLayout *rows = form(about, group);
    QStringList names;
    // A form without rows gives an empty list, which softwareRevisions() relies on for the
    // hardware group.
    for (int row = 0; row < rows->rowCount(); ++row)
        names << cell(rows, row, QFormLayout::LabelRole)->text();
    return names;
}

QStringList rowValues(const QDialog &about, const QString &group)
{
    QFormLayout *rows = form(about, group);
    QStringList values;
    for (int row = 0; row < rows->rowCount(); ++row)
        values << cell(rows, row, QFormLayout::FieldRole)->text();
    return values;
}

QStringList software(const QDialog &about)
{
    return rowValues(about, QStringLiteral("Software Revisions"));
}

QStringList hardware(const QDialog &about)
{
    return rowValues(about, QStringLiteral("Hardware Information"));
}

QPushButton *button(const QDialog &about, const QString &text)
{
    if (QPushButton *found = buttonWithText(&about, text))
        return found;
    qFatal("no button %s", qPrintable(text));
}

QPushButton *nextButton(const QDialog &about)
{
    return button(about, QStringLiteral("Next >"));
}

QPushButton *prevButton(const QDialog &about)
{
    return button(about, QStringLiteral("< Previous"));
}

// What the common driver library reports as the panel's revision.
QString panelRevision()
{
    ViChar buffer[hx4400_LIBRARY_REVISION_LEN] = {};
    // VISA statuses below zero are errors, while positive ones are warnings and still count as
    // success. After an error the tests expect an empty revision label.
    if (hx4400_library_revision(buffer) < 0)
        return QString();
    // The length stops at the terminator or at the end of the buffer, whichever comes first.
    return QString::fromLatin1(buffer, qstrnlen(buffer, sizeof buffer));
}

// Fixes the constructor arguments that the tests don't vary. The two revisions differ in their
// last part, so swapped rows would show up.
struct aboutDialog : hx4400fp_About
{
    explicit aboutDialog(int commonPages, const char *model = "4400")
        : hx4400fp_About("4.2.0.6940", "4.2.0.1234", model, "Copyright \xA9 Halvorn", nullptr,
                         commonPages)
    { }
    // Numbering restarts at 0 on each call, so page(i) matches the dialog's page i only when the
    // entries come from a single call.
    void addPages(int count)
    {
        for (int i = 0; i < count; ++i)
            addHardwareInfo(QStringLiteral("serial %1").arg(i), QStringLiteral("rev %1").arg(i),
                            QStringLiteral("model %1").arg(i));
    }
};

// Entry i in display order: model, revision, serial, whereas addHardwareInfo() takes serial,
// revision, model. For i = 1 this is "model 1", "rev 1", "serial 1".
QStringList page(int i)
{
    return {QStringLiteral("model %1").arg(i), QStringLiteral("rev %1").arg(i),
            QStringLiteral("serial %1").arg(i)};
}

} // namespace

class tst_about : public QObject
{
    Q_OBJECT

private slots:
    void titleNamesTheModel_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("title");
        QTest::newRow("generic") << QByteArray("4400") << "About Tessaro 4400 Soft Front Panel";
        QTest::newRow("LXI") << QByteArray("8800") << "About Tessaro 8800 Soft Front Panel";
    }

    void titleNamesTheModel()
    {
        QFETCH(QByteArray, model);
        QFETCH(QString, title);
        QByteArray copied = model;
        aboutDialog about(1, copied.constData());
        copied.fill('x');
        QCOMPARE(about.windowTitle(), title);
        QStringList texts;
        for (QLabel *label : about.findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(
            texts.contains(QStringLiteral("<font size='5' bold>Tessaro %1 VXIplug&play Driver<br>"
                                          "Soft Front Panel Application</font>")
                               .arg(QString::fromLatin1(model))));
        // The constructor got the sign as the single byte A9, so this passes only if that byte is
        // decoded as Latin-1.
        QVERIFY(texts.contains(QStringLiteral("Copyright \u00A9 Halvorn")));
    }

    void softwareRevisions()
    {
        aboutDialog about(1);
        QCOMPARE(
            rowNames(about, QStringLiteral("Software Revisions")),
            QStringList({"Tessaro Common Library:", "Instrument Driver:", "Soft Front Panel:"}));
        // The second constructor argument lands in the first row and the first argument in the
        // second. The third row comes from the driver library.
        QCOMPARE(software(about), QStringList({"4.2.0.1234", "4.2.0.6940", panelRevision()}));
        QVERIFY(rowNames(about, QStringLiteral("Hardware Information")).isEmpty());
    }

    void onePageShowsNoPagingButtons()
    {
        aboutDialog about(1);
        about.addHardwareInfo(QStringLiteral("2281706625"), QStringLiteral("1.3"),
                              QStringLiteral("8800"));
        // Children of a hidden window are never visible, so without this call the two negative
        // checks below would pass whatever the dialog did.
        about.show();
        QCOMPARE(rowNames(about, QStringLiteral("Hardware Information")),
                 QStringList({"Device Model:", "Revision:", "Serial Number:"}));
        QCOMPARE(hardware(about), QStringList({"8800", "1.3", "2281706625"}));
        QVERIFY(!nextButton(about)->isVisible());
        QVERIFY(!prevButton(about)->isVisible());
        QVERIFY(button(about, QStringLiteral("OK"))->isVisible());
    }

    void secondPageShowsThePagingButtons()
    {
        aboutDialog about(1);
        about.addPages(2);
        about.show();
        QVERIFY(nextButton(about)->isVisible());
        QVERIFY(nextButton(about)->isEnabled());
        QVERIFY(prevButton(about)->isVisible());
        QVERIFY(!prevButton(about)->isEnabled());
        QCOMPARE(hardware(about), page(0));
        // The second entry must wait on its own page and not append three more rows to the form.
        QCOMPARE(rowNames(about, QStringLiteral("Hardware Information")).size(), 3);
    }

    void pagingWithOneCommonPage()
    {
        aboutDialog about(1);
        about.addPages(2);
        // click() does nothing on a disabled button, so reaching page 1 also shows that the button
        // was enabled.
        nextButton(about)->click();
        QCOMPARE(hardware(about), page(1));
        QVERIFY(!nextButton(about)->isEnabled());
        QVERIFY(prevButton(about)->isEnabled());
        prevButton(about)->click();
        QCOMPARE(hardware(about), page(0));
        QCOMPARE(software(about), QStringList({"4.2.0.1234", "4.2.0.6940", panelRevision()}));
        QVERIFY(!prevButton(about)->isEnabled());
        QVERIFY(nextButton(about)->isEnabled());
    }

    // Walks pages 0, 1, 2, 1, 0 with three common pages. The software rows must stay as they were
    // on page 0, and both buttons are enabled only on page 1.
    void commonPagesShareTheFirstSoftwareEntry()
    {
        aboutDialog about(3);
        about.addPages(3);
        const QStringList firstSoftware = software(about);
        about.next();
        QCOMPARE(hardware(about), page(1));
        QCOMPARE(software(about), firstSoftware);
        QVERIFY(nextButton(about)->isEnabled());
        about.next();
        QCOMPARE(hardware(about), page(2));
        QCOMPARE(software(about), firstSoftware);
        QVERIFY(!nextButton(about)->isEnabled());
        QVERIFY(prevButton(about)->isEnabled());
        about.prev();
        QCOMPARE(hardware(about), page(1));
        QVERIFY(nextButton(about)->isEnabled());
        QVERIFY(prevButton(about)->isEnabled());
        about.prev();
        QCOMPARE(hardware(about), page(0));
        QVERIFY(!prevButton(about)->isEnabled());
    }

    void pagingStopsAtBothEnds()
    {
        // With no entries yet, both calls must leave the position alone, so that the entries added
        // next start at page 0.
        aboutDialog about(1);
        about.prev();
        about.next();
        about.addPages(2);
        about.prev();
        QCOMPARE(hardware(about), page(0));
        // Calling next() directly tests its own limit, since a disabled button would swallow the
        // click. The first call reaches page 1 and the second must stay there.
        about.next();
        about.next();
        QCOMPARE(hardware(about), page(1));
        QVERIFY(!nextButton(about)->isEnabled());
        QVERIFY(prevButton(about)->isEnabled());
    }

    void okOnlyHides()
    {
        aboutDialog about(1);
        // QPointer turns null when its object is destroyed, which tells a hidden dialog from a
        // deleted one.
        QPointer<QDialog> alive(&about);
        about.show();
        button(about, QStringLiteral("OK"))->click();
        QVERIFY(about.isHidden());
        QVERIFY(alive);
        about.show();
        QVERIFY(about.isVisible());
        QVERIFY(!about.isModal());
    }

    void pictureShowsTheBottomOfTheImage()
    {
        aboutDialog about(1);
        const QImage image(QStringLiteral(":/about.png"));
        // At most 19 text lines high. With a line height of 16 and an image 400 high, 304 rows are
        // shown, starting at row 96 of the image.
        const int shown = qMin(19 * about.fontMetrics().height(), image.height());
        QPixmap picture;
        for (QLabel *label : about.findChildren<QLabel *>())
            if (!label->pixmap().isNull())
                picture = label->pixmap();
        // If no label holds a picture, the pixmap stays null and its zero size fails here.
        QCOMPARE(picture.size(), QSize(110, shown));
        // QImage comparison takes the pixel format into account, and a trip through QPixmap may
        // change it, so both sides are brought to one format.
        QCOMPARE(picture.toImage().convertToFormat(QImage::Format_RGB32),
                 image.copy(0, image.height() - shown, 110, shown)
                     .convertToFormat(QImage::Format_RGB32));
    }

    void takesItsLayoutsSize()
    {
        aboutDialog about(1);
        about.addPages(1);
        about.show();
        // This constraint keeps the dialog at its size hint, so it follows its contents and the
        // user can't resize it.
        QCOMPARE(about.layout()->sizeConstraint(), QLayout::SetFixedSize);
        QCOMPARE(about.size(), about.sizeHint());
    }
};

QTEST_MAIN(tst_about)
#include "tst_about.moc"
