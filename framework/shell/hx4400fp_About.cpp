/*
 * Builds the About dialog and steps through its hardware pages. The labels exist once and show the
 * current page, while the string lists hold the texts of all pages. The first addHardwareInfo()
 * creates the form rows and fills them, and later calls add to the lists and bring up the paging
 * buttons. next() and prev() move pageIndex and let showPage() copy the texts into the labels, so
 * the three hardware lists must stay equally long.
 */
#include "framework/shell/hx4400fp_About.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/trace/tracedHx4400.h"
#include "framework/widgets/controlHelp.h"

namespace {

QString panelRevision()
{
    ViChar buffer[hx4400_LIBRARY_REVISION_LEN] = {};
    // Only a negative status is a failure and leaves the revision blank; with a warning the text
    // is still used.
    if (traced::hx4400_library_revision(buffer) < 0)
        return QString();
    // The length is bounded by the buffer, so a text that fills it without a terminating NUL is
    // not read past its end.
    return QString::fromLatin1(buffer, qstrnlen(buffer, sizeof buffer));
}

QLabel *centredLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The bottom of the picture, about nineteen text lines high (the whole picture when it is shorter).
QLabel *pictureLabel(int lineHeight)
{
    const QPixmap picture(QStringLiteral(":/about.png"));
    const int shown = std::min(19 * lineHeight, picture.height());
    auto *label = new QLabel;
    // With a line height of 16 and a picture 400 high, 304 rows are shown, starting at row 96.
    label->setPixmap(picture.copy(0, picture.height() - shown, picture.width(), shown));
    return label;
}

QFormLayout *revisionForm(int lineHeight)
{
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(lineHeight);
    form->setContentsMargins(lineHeight, lineHeight, lineHeight, lineHeight);
    return form;
}

QPushButton *rowButton(const QString &text, const QString &help)
{
    auto *button = new QPushButton(text);
    setHelp(button, help);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return button;
}

} // namespace

// The texts are converted to QString here, so the caller's buffers need not outlive the call.
hx4400fp_About::hx4400fp_About(const char *driverRevision, const char *libraryRevision,
                               const char *modelText, const char *noticeText, QWidget *parent,
                               int commonPages)
    : QDialog(parent), pageIndex(0), commonPages(commonPages), softwareForm(nullptr),
      hardwareForm(nullptr), nextButton(nullptr), prevButton(nullptr)
{
    const int h = fontMetrics().height();
    const QString model = QString::fromLatin1(modelText);
    setWindowTitle(QStringLiteral("About Tessaro %1 Soft Front Panel").arg(model));
    setMinimumSize(380, 300);
    resize(380, 300);
    auto *mainLayout = new QVBoxLayout(this);
    // Ties the dialog to its layout's size hint: it grows by itself when rows or paging buttons
    // appear later, and the user cannot resize it.
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);

    QLabel *heading = centredLabel(
        QStringLiteral("<font size='5' bold>Tessaro %1 VXIplug&play Driver<br>Soft Front Panel "
                       "Application</font>")
            .arg(model));
    heading->setTextFormat(Qt::RichText);
    mainLayout->addWidget(heading);
    mainLayout->addWidget(centredLabel(QString::fromLatin1(noticeText)));
    mainLayout->addSpacing(h);

    auto *row = new QHBoxLayout;
    row->addWidget(pictureLabel(h));
    auto *column = new QVBoxLayout;
    column->addWidget(buildSoftwareGroup(QString::fromLatin1(libraryRevision),
                                         QString::fromLatin1(driverRevision), h));
    column->addWidget(buildHardwareGroup(h));
    column->addLayout(buildButtonRow());
    row->addLayout(column);
    mainLayout->addLayout(row);
}

QWidget *hx4400fp_About::buildSoftwareGroup(const QString &libraryRevision,
                                            const QString &driverRevision, int lineHeight)
{
    auto *group = new QGroupBox(QStringLiteral("Software Revisions"));
    softwareForm = revisionForm(lineHeight);
    group->setLayout(softwareForm);
    // The value labels are members, yet the layout makes them children of the group. Members are
    // destroyed before the QDialog base deletes its children, and each label then leaves its
    // parent, so none is deleted twice.
    softwareForm->addRow(QStringLiteral("Tessaro Common Library:"), &libraryValue);
    softwareForm->addRow(QStringLiteral("Instrument Driver:"), &driverValue);
    softwareForm->addRow(QStringLiteral("Soft Front Panel:"), &panelValue);
    // This becomes entry 0 of the lists, the one showPage() uses for the common pages.
    driverRevisions.append(driverRevision);
    panelRevisions.append(panelRevision());
    libraryValue.setText(libraryRevision);
    driverValue.setText(driverRevisions.first());
    panelValue.setText(panelRevisions.first());
    return group;
}

QWidget *hx4400fp_About::buildHardwareGroup(int lineHeight)
{
    auto *group = new QGroupBox(QStringLiteral("Hardware Information"));
    hardwareForm = revisionForm(lineHeight);
    group->setLayout(hardwareForm);
    return group;
}

QLayout *hx4400fp_About::buildButtonRow()
{
    auto *row = new QHBoxLayout;
    prevButton = rowButton(QStringLiteral("< Previous"), QStringLiteral("Shows the previous page"));
    nextButton = rowButton(QStringLiteral("Next >"), QStringLiteral("Shows the next page"));
    QPushButton *okButton =
        rowButton(QStringLiteral("OK"), QStringLiteral("Closes the About panel"));
    // Page 0 comes first, so there is nothing before it. Both paging buttons stay hidden until a
    // second page is added.
    prevButton->setEnabled(false);
    prevButton->hide();
    nextButton->hide();
    connect(nextButton, &QPushButton::clicked, this, &hx4400fp_About::next);
    connect(prevButton, &QPushButton::clicked, this, &hx4400fp_About::prev);
    // Hiding leaves pageIndex and the labels as they are, so the dialog comes back on the page
    // last shown.
    connect(okButton, &QPushButton::clicked, this, &QWidget::hide);
    row->addWidget(prevButton);
    row->addWidget(nextButton);
    row->addWidget(okButton);
    return row;
}

void hx4400fp_About::addHardwareInfo(const QString &serial, const QString &revision,
                                     const QString &model)
{
    // An empty list marks the first page, which goes straight into the labels. Later pages are
    // only stored and wait for next().
    if (models.isEmpty()) {
        hardwareForm->addRow(QStringLiteral("Device Model:"), &modelValue);
        hardwareForm->addRow(QStringLiteral("Revision:"), &revisionValue);
        hardwareForm->addRow(QStringLiteral("Serial Number:"), &serialValue);
        modelValue.setText(model);
        revisionValue.setText(revision);
        serialValue.setText(serial);
    } else {
        nextButton->show();
        prevButton->show();
    }
    // Appended only after the test above, which relies on the list still being empty at the first
    // call. One entry goes to each list, so that one index serves all three.
    models.append(model);
    revisions.append(revision);
    serialNumbers.append(serial);
}

void hx4400fp_About::addBenchInfo(const QString &bench)
{
    auto *value = new QLabel(bench);
    value->setObjectName(QStringLiteral("benchValue"));
    // Each call adds a further row; none replaces an earlier one.
    softwareForm->addRow(QStringLiteral("Simulated Bench:"), value);
}

// Past either end there is no page to show; the buttons are disabled there, the slots refuse too.
void hx4400fp_About::next()
{
    if (pageIndex + 1 >= models.size())
        return;
    showPage(++pageIndex);
    if (pageIndex == models.size() - 1)
        nextButton->setEnabled(false);
    prevButton->setEnabled(true);
}

void hx4400fp_About::prev()
{
    if (pageIndex <= 0)
        return;
    showPage(--pageIndex);
    if (pageIndex == 0)
        prevButton->setEnabled(false);
    // After a step back there is a later page again, whatever the button's state was.
    nextButton->setEnabled(true);
}

// The first commonPages pages share software entry 0; every later page has an entry of its own.
void hx4400fp_About::showPage(int page)
{
    // With commonPages 2, pages 0 and 1 give entry 0, page 2 gives entry 1 and page 3 gives entry
    // 2.
    const int entry = page < commonPages ? 0 : page - commonPages + 1;
    // value() yields an empty string for an entry the list does not have. at() below needs a valid
    // index, which next() and prev() ensure by their checks.
    driverValue.setText(driverRevisions.value(entry));
    panelValue.setText(panelRevisions.value(entry));
    modelValue.setText(models.at(page));
    revisionValue.setText(revisions.at(page));
    serialValue.setText(serialNumbers.at(page));
}
