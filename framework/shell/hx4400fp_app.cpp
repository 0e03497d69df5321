/*
 * Builds the frame of the main window, a banner, a side column and a status line around a content
 * area, and turns the user's clicks into signals. Until the constructor sets frameBuilt,
 * setLayout() serves the window itself; from then on it fills the content area. The state of the
 * connection comes in through connectionWatch and the last operation through operationWatch, and
 * both end in labels and buttons here. The two start buttons exclude each other, and after a run
 * both stay disabled until enableStart() or userBreak() frees them.
 */
#include "framework/shell/hx4400fp_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <array>
#include <functional>

#include "framework/shell/connectReset.h"
#include "framework/shell/connectionWatch.h"
#include "framework/shell/desktop.h"
#include "framework/shell/hx4400fp_About.h"
#include "framework/shell/modelCaption.h"
#include "framework/shell/operationWatch.h"
#include "framework/widgets/controlHelp.h"
#include "framework/widgets/hx4400fp_led.h"

namespace {

const QColor startGreen(0x00, 0x80, 0x00);
const QColor stopRed(0x80, 0x00, 0x00);

// Gives `draw` a painter on a fully transparent image, so what it leaves unpainted stays
// see-through in the icon.
QPixmap drawIcon(QSize size, const std::function<void(QPainter &)> &draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    // Ended before the conversion, so that no painter is still active on the image when it is
    // read.
    painter.end();
    return QPixmap::fromImage(image);
}

// Rows of a 3 x 4 pixel letter, one string per row.
void drawPixelLetter(QPainter &painter, int left, int top, const std::array<const char *, 4> &rows)
{
    // Reads three characters of each row, so no string may be shorter; any character but '#'
    // leaves the pixel as it is.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            if (rows[y][x] == '#')
                painter.fillRect(left + x, top + y, 1, 1, Qt::white);
}

// Two grey bars with a red and a blue lamp over the white letters "SFP".
QPixmap windowIconPixmap()
{
    return drawIcon(QSize(16, 16), [](QPainter &painter) {
        painter.fillRect(1, 1, 8, 3, QColor(0x80, 0x80, 0x80));
        painter.fillRect(1, 6, 8, 3, QColor(0x80, 0x80, 0x80));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xe0, 0x10, 0x10));
        painter.drawEllipse(QPointF(13, 2.5), 2.2, 2.2);
        painter.setBrush(QColor(0x20, 0x40, 0xe0));
        painter.drawEllipse(QPointF(13, 7.5), 2.2, 2.2);
        // The letters start at columns 2, 7 and 12, each 3 wide with 2 free columns between, and
        // fill the last four rows, 12 to 15, of the 16 pixel icon.
        drawPixelLetter(painter, 2, 12, {"###", "#..", "..#", "###"});
        drawPixelLetter(painter, 7, 12, {"###", "#..", "##.", "#.."});
        drawPixelLetter(painter, 12, 12, {"###", "#.#", "###", "#.."});
    });
}

// The tip is at `right`, halfway down, so the triangle points to the right. It spans rows 1 to 11
// of a 12 pixel icon.
void drawTriangle(QPainter &painter, qreal left, qreal right)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(startGreen);
    painter.drawPolygon(QPolygonF({QPointF(left, 1), QPointF(right, 6), QPointF(left, 11)}));
}

QIcon singleShotIcon()
{
    return drawIcon(QSize(12, 12), [](QPainter &painter) { drawTriangle(painter, 2, 11); });
}

// Two triangles of 6 pixels each, meeting at column 6, take the width of the icon.
QIcon repetitiveIcon()
{
    return drawIcon(QSize(12, 12), [](QPainter &painter) {
        drawTriangle(painter, 0, 6);
        drawTriangle(painter, 6, 12);
    });
}

QIcon stopIcon()
{
    return drawIcon(QSize(12, 12),
                    [](QPainter &painter) { painter.fillRect(2, 2, 8, 8, stopRed); });
}

// An arrow pointer with a question mark, as the what's-this cursor looks.
QPixmap helpPixmap()
{
    return drawIcon(QSize(20, 17), [](QPainter &painter) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 13), QPoint(3, 10), QPoint(5, 15),
                                      QPoint(7, 14), QPoint(5, 9), QPoint(9, 9)}));
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath question;
        question.moveTo(12.5, 4.5);
        // Starts at the left end of the circle, where moveTo() put the pen, and runs 270 degrees
        // clockwise over the top and the right side to the bottom, at (15.5, 7.5). The stem goes
        // straight down from there.
        question.arcTo(QRectF(12.5, 1.5, 6, 6), 180, -270);
        question.lineTo(15.5, 10.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPath(question);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Centred on x = 15.5, in line with the stem above it.
        painter.drawEllipse(QRectF(14.5, 13, 2, 2));
    });
}

QLabel *centredLabel(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The caption "OFF" matches the unchecked state a new button has. The slot connected to the toggle
// has to change the caption along with the state.
QPushButton *offToggle(const QString &objectName, const QString &help)
{
    auto *toggle = new QPushButton(QStringLiteral("OFF"));
    toggle->setObjectName(objectName);
    toggle->setCheckable(true);
    setHelp(toggle, help);
    return toggle;
}

QPushButton *sideButton(const QString &text, const QString &objectName, const QString &whatsThis)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    setHelp(button, whatsThis);
    return button;
}

QLabel *imageLabel(const QString &resource, const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setPixmap(QPixmap(resource));
    return label;
}

// A running acquisition shows stop on its button and locks the other one out; once it ends both
// buttons wait for enableStart() or userBreak().
void showAcquisition(QPushButton *button, QPushButton *other, bool running, const QIcon &startIcon,
                     const QString &help)
{
    button->setIcon(running ? stopIcon() : startIcon);
    setHelp(button, help);
    // Disabled at the end of a run too, so that neither button can start a new one before the
    // panel is ready.
    other->setEnabled(false);
    if (!running)
        button->setEnabled(false);
}

// Left-aligned like a status bar; a failed operation in dark red, as long as it is the last one.
QString statusLineStyle(bool failed)
{
    return failed ? QStringLiteral("QPushButton { text-align: left; color: #a00000; }")
                  : QStringLiteral("QPushButton { text-align: left; }");
}

QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

} // namespace

hx4400fp_app::hx4400fp_app()
    : QWidget(nullptr, Qt::Window), helpButton(nullptr), aboutDialog(nullptr), aboutButton(nullptr),
      contentArea(nullptr), frameBuilt(false), headerLabel(nullptr), interfaceLogo(nullptr),
      moduleLabel(nullptr), activeLed(nullptr), connectionState(nullptr), closeButton(nullptr),
      statusLayout(nullptr), autoscaleLabel(nullptr), autoscaleToggle(nullptr),
      identifyLabel(nullptr), identifyToggle(nullptr), resetButton(nullptr),
      singleShotButton(nullptr), repetitiveButton(nullptr), reconnectButton(nullptr),
      reconnectReset(nullptr), statusLine(nullptr)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Spacings and margins are given in text line heights, so that the frame scales with the font.
    const int h = fontMetrics().height();
    auto *mainLayout = new QVBoxLayout;
    mainLayout->setSpacing(h);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto *bannerRow = new QHBoxLayout;
    bannerRow->setSpacing(0);
    auto *bodyRow = new QHBoxLayout;
    bodyRow->setSpacing(h);
    bodyRow->setContentsMargins(h / 2, 0, 0, h / 2);
    auto *sideColumn = new QVBoxLayout;
    sideColumn->setSpacing(h / 2);
    sideColumn->setContentsMargins(0, 0, h / 2, h / 2);
    // Only created here; buildSideColumn() puts it into its group box and fills it.
    statusLayout = new QVBoxLayout;
    statusLayout->setObjectName(QStringLiteral("statusLayout"));
    statusLayout->setSpacing(h);
    contentArea = new QWidget;
    contentArea->setObjectName(QStringLiteral("contentArea"));
    mainLayout->addLayout(bannerRow);
    mainLayout->addLayout(bodyRow);
    bodyRow->addWidget(contentArea);
    bodyRow->addLayout(sideColumn);
    // frameBuilt is still false, so this reaches QWidget::setLayout(). With the layout installed
    // before the rows are filled, widgets added later get the window as their parent at once.
    setLayout(mainLayout);

    setWindowIcon(windowIconPixmap());
    buildBanner(bannerRow);
    buildSideColumn(sideColumn);
    buildStatusLine(mainLayout);

    // From here on setLayout() goes to contentArea. Set any earlier, it would send the main layout
    // into a widget which that layout itself holds.
    frameBuilt = true;
    // The window cannot be made smaller than its contents need, but it can still grow.
    mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // Uses the size the window has now, with the content area still empty; a window that is to be
    // centred with its contents has to be centred again.
    centerOnDesktop(this);
}

void hx4400fp_app::buildBanner(QLayout *bannerRow)
{
    bannerRow->addWidget(
        imageLabel(QStringLiteral(":/halvorn-logo.bmp"), QStringLiteral("makerLogo")));
    headerLabel = new QLabel;
    headerLabel->setObjectName(QStringLiteral("headerLabel"));
    headerLabel->setStyleSheet(
        QStringLiteral("QLabel { background-color: #1a2c5e; color: #ffffff; font: bold 20px}"));
    headerLabel->setAlignment(Qt::AlignCenter);
    // Lets the header take all the width the two logos leave.
    headerLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    bannerRow->addWidget(headerLabel);
    interfaceLogo = imageLabel(QStringLiteral(":/vxi-logo.bmp"), QStringLiteral("interfaceLogo"));
    bannerRow->addWidget(interfaceLogo);
}

// Fills the column from top to bottom, so the order of the calls is the order on the screen. The
// stretches between the groups share the spare height.
void hx4400fp_app::buildSideColumn(QVBoxLayout *sideColumn)
{
    auto *statusGroup = new QGroupBox;
    statusGroup->setLayout(statusLayout);
    activeLed = new hx4400fp_led(QStringLiteral("Active"), Qt::green, Qt::magenta);
    activeLed->setObjectName(QStringLiteral("activeLed"));
    activeLed->setWhatsThis(QStringLiteral(
        "Green light means that the Soft Front Panel works\nin Real (not Demo) mode."));
    connectionState = new QLabel;
    connectionState->setObjectName(QStringLiteral("connectionState"));
    connectionState->setWhatsThis(QStringLiteral("Names the state of the connection when it is not "
                                                 "the usual one:\n\"Demo mode\", or \"Connection "
                                                 "lost\" after a call on the carrier\nanswered "
                                                 "that the connection is lost"));
    auto *ledRow = new QHBoxLayout;
    ledRow->addWidget(activeLed);
    ledRow->addWidget(connectionState);
    statusLayout->addLayout(ledRow);
    moduleLabel = new QLabel;
    moduleLabel->setObjectName(QStringLiteral("moduleLabel"));
    statusLayout->addWidget(moduleLabel);
    sideColumn->addWidget(statusGroup);
    sideColumn->addStretch();

    autoscaleLabel = centredLabel(QStringLiteral("Autoscale"), QStringLiteral("autoscaleLabel"));
    autoscaleToggle = offToggle(QStringLiteral("autoscaleToggle"),
                                QStringLiteral("Enables/Disables plot autorescale feature"));
    connect(autoscaleToggle, &QPushButton::toggled, this, &hx4400fp_app::autoscaleToggledSlot);
    sideColumn->addWidget(autoscaleLabel);
    sideColumn->addWidget(autoscaleToggle);
    // Hidden widgets take no room in the layout, so the column shows no gap for them beyond the
    // stretches.
    autoscaleLabel->hide();
    autoscaleToggle->hide();
    sideColumn->addStretch();

    identifyLabel = centredLabel(QStringLiteral("Identify"), QStringLiteral("identifyLabel"));
    identifyToggle = offToggle(QStringLiteral("identifyToggle"),
                               QStringLiteral("Enables/Disables visual identification mechanism"));
    connect(identifyToggle, &QPushButton::toggled, this, &hx4400fp_app::identToggledSlot);
    sideColumn->addWidget(identifyLabel);
    sideColumn->addWidget(identifyToggle);
    showIdentify(false);
    sideColumn->addStretch();

    singleShotButton = makeStartButton(QStringLiteral("singleShotButton"), singleShotIcon(),
                                       QStringLiteral("Starts the Single-Shot Data Acquisition"));
    // Connected to toggled and not to clicked, so that setChecked() from code, as in userBreak(),
    // runs the slot as well.
    connect(singleShotButton, &QPushButton::toggled, this, &hx4400fp_app::startToggledSlot);
    repetitiveButton = makeStartButton(QStringLiteral("repetitiveButton"), repetitiveIcon(),
                                       QStringLiteral("Starts the Repetititve Data Acquisition"));
    connect(repetitiveButton, &QPushButton::toggled, this, &hx4400fp_app::startContToggledSlot);
    sideColumn->addWidget(singleShotButton);
    sideColumn->addWidget(repetitiveButton);
    sideColumn->addStretch();

    resetButton = sideButton(QStringLiteral("Reset Device"), QStringLiteral("resetButton"),
                             QStringLiteral("Reset the device to the default state"));
    connect(resetButton, &QPushButton::clicked, this, &hx4400fp_app::resetPressed);
    sideColumn->addWidget(resetButton);
    sideColumn->addStretch();

    helpButton =
        sideButton(QString(), QStringLiteral("helpButton"),
                   QStringLiteral("Show on-line help for Instrument Soft Front Panel components"));
    const QPixmap help = helpPixmap();
    helpButton->setIcon(help);
    // Without this the picture, 20 by 17 pixels, would be shrunk to the style's usual icon size.
    helpButton->setIconSize(help.size());
    connect(helpButton, &QPushButton::clicked, this, &hx4400fp_app::enterWIT);
    aboutButton = sideButton(QStringLiteral("About"), QStringLiteral("aboutButton"),
                             QStringLiteral("Displays \"About\" panel"));
    closeButton = sideButton(QStringLiteral("Close"), QStringLiteral("closeButton"),
                             QStringLiteral("Close main panel and terminates program"));
    // Goes through close(), so closeEvent() asks its question here just as for the window's own
    // close button.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    sideColumn->addWidget(helpButton);
    sideColumn->addWidget(aboutButton);
    sideColumn->addWidget(closeButton);
}

QPushButton *hx4400fp_app::makeStartButton(const QString &objectName, const QIcon &icon,
                                           const QString &help)
{
    auto *button = new QPushButton;
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setCheckable(true);
    setHelp(button, help);
    // Hidden at first, so that a panel without data acquisition shows no start button.
    button->hide();
    return button;
}

// Call this before showSimulatedBench(), which reads demoMode and the label text set here. A
// repeated call is fine: Qt::UniqueConnection keeps showConnectionLost() connected only once.
void hx4400fp_app::setDemoMode(bool demo)
{
    demoMode = demo;
    activeLed->setValue(demo ? 0 : 1);
    connectionState->setText(demo ? tr("Demo mode") : QString());
    // Watched from the moment the panel is connected: discovery's probes of other resources
    // say nothing about this connection.
    if (!demo)
        connect(&connectionWatch::instance(), &connectionWatch::connectionLost, this,
                &hx4400fp_app::showConnectionLost, Qt::UniqueConnection);
}

void hx4400fp_app::showSimulatedBench(const QString &bench)
{
    // Demo mode calls no driver, so the bench plays no part and "Demo mode" stays on the label.
    if (demoMode)
        return;
    // The suffix goes onto the title as it stands, so the title must be set before, and this
    // method called once.
    setWindowTitle(windowTitle() + QStringLiteral(" (Simulated)"));
    // Only an empty label is filled, so a "Connection lost" that is already shown is not covered
    // up.
    if (connectionState->text().isEmpty())
        connectionState->setText(tr("Simulated bench"));
    activeLed->setWhatsThis(QStringLiteral("Green light means that the Soft Front Panel works\non "
                                           "the simulated bench (not in Demo mode)."));
    connectionState->setWhatsThis(
        QStringLiteral("Names the state of the connection when it is not the usual one:\n"
                       "\"Simulated bench\" while the simulator stands in for the carriers,\n"
                       "or \"Connection lost\" after a call on the carrier\nanswered that the "
                       "connection is lost"));
    // The name is not kept for later: the About dialog must exist by now to list the bench.
    if (aboutDialog)
        aboutDialog->addBenchInfo(bench);
}

void hx4400fp_app::buildReconnect(QHBoxLayout *row)
{
    reconnectButton = sideButton(tr("Reconnect"), QStringLiteral("reconnectButton"),
                                 tr("Opens the same carrier again, then connects the routes and "
                                    "installs\nthe handlers this panel had; the ones that fail "
                                    "are reported"));
    // Starts unchecked, so a reconnect leaves the carrier's state alone unless the user asks for
    // the reset.
    reconnectReset = new QCheckBox(resetOnConnectCaption());
    reconnectReset->setObjectName(QStringLiteral("reconnectReset"));
    setHelp(reconnectReset, resetOnConnectHelp());
    // The box is read at the moment of the click, and its state travels with the signal.
    connect(reconnectButton, &QPushButton::clicked, this,
            [this] { emit reconnectPressed(reconnectReset->isChecked()); });
    row->addWidget(reconnectButton);
    row->addWidget(reconnectReset);
    // Both appear in showConnectionLost() and go again in showConnectionBack().
    reconnectButton->hide();
    reconnectReset->hide();
}

// Across the whole window under the body, after Reconnect while the connection is lost; it takes
// the width it is given and cuts a longer line, which its tooltip shows whole.
void hx4400fp_app::buildStatusLine(QVBoxLayout *mainLayout)
{
    statusLine = new QPushButton;
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setFlat(true);
    statusLine->setStyleSheet(statusLineStyle(false));
    // With Ignored the layout disregards the width of the text, so a long line cannot widen the
    // window.
    statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setHelp(statusLine, tr("The last operation on the carrier and its result, with the time it "
                           "began\nClick it to see that call in the Call Trace window"));
    connect(statusLine, &QPushButton::clicked, this, [this] {
        // 0 means that no operation has been shown yet, and a click then does nothing.
        if (shownOperation != 0)
            emit statusLineClicked(shownOperation);
    });
    connect(&operationWatch::instance(), &operationWatch::operationDone, this,
            &hx4400fp_app::showOperation);
    const int h = fontMetrics().height();
    auto *row = new QHBoxLayout;
    row->setContentsMargins(h / 2, 0, h / 2, h / 2);
    buildReconnect(row);
    row->addWidget(statusLine, 1);
    mainLayout->addLayout(row);
}

void hx4400fp_app::showOperation(quint64 sequence, const QString &line, bool failed)
{
    // Kept so that a click can name the call this line belongs to.
    shownOperation = sequence;
    statusLine->setText(line);
    statusLine->setToolTip(line + QLatin1Char('\n')
                           + tr("Click to see the call in the Call Trace window"));
    // Set anew for each operation, so a success clears the red of a failure before it.
    statusLine->setStyleSheet(statusLineStyle(failed));
}

void hx4400fp_app::showConnectionLost()
{
    // The signal comes for each call that fails this way. Only the first may save the text, or
    // "Connection lost" itself would become the state to return to.
    if (!connectionLost)
        stateBeforeLoss = connectionState->text();
    connectionLost = true;
    activeLed->setOnColour(Qt::red);
    // Lit whatever it showed before, as the red colour has to be seen.
    activeLed->setValue(1);
    connectionState->setText(tr("Connection lost"));
    showConnectionLoss(this, true);
    reconnectButton->show();
    reconnectReset->show();
}

void hx4400fp_app::showConnectionBack()
{
    // Without a loss there is nothing to restore, and stateBeforeLoss would overwrite the label
    // with an old or empty text.
    if (!connectionLost)
        return;
    connectionLost = false;
    // The value is still 1 from showConnectionLost(), so changing the colour is enough to show a
    // working connection.
    activeLed->setOnColour(Qt::green);
    connectionState->setText(stateBeforeLoss);
    showConnectionLoss(this, false);
    reconnectButton->hide();
    reconnectReset->hide();
}

void hx4400fp_app::setModuleInfo(const QString &text, const QString &whatsThis)
{
    moduleLabel->setText(text);
    // An empty help text keeps the one set before, so the module's text can be updated on its own.
    if (!whatsThis.isEmpty())
        moduleLabel->setWhatsThis(whatsThis);
}

void hx4400fp_app::showIdentify(bool show)
{
    identifyLabel->setVisible(show);
    identifyToggle->setVisible(show);
}

void hx4400fp_app::setHeaderText(const QString &text)
{
    headerLabel->setText(text);
}

// Hides QWidget::setLayout(), which is not virtual: a call through a QWidget pointer would bypass
// this and address the window itself. A widget takes one layout only, so the contents can be set
// once.
void hx4400fp_app::setLayout(QLayout *layout)
{
    if (frameBuilt)
        contentArea->setLayout(layout);
    else
        QWidget::setLayout(layout);
}

void hx4400fp_app::setLxiLogo(bool lxi)
{
    // Works in one direction: false leaves the picture as it is and does not bring the VXI logo
    // back.
    if (lxi)
        interfaceLogo->setPixmap(QPixmap(QStringLiteral(":/lxi-logo.bmp")));
}

void hx4400fp_app::enterWIT()
{
    QWhatsThis::enterWhatsThisMode();
}

// Ends whichever acquisition is running. Unchecking a button runs its toggled slot, which emits
// stopCont() or breakSingle() and then leaves both buttons disabled, so enableStart() has to come
// last.
void hx4400fp_app::userBreak()
{
    if (repetitiveButton->isChecked())
        repetitiveButton->setChecked(false);
    if (singleShotButton->isChecked())
        singleShotButton->setChecked(false);
    enableStart();
}

// Checks nothing: called during a run, it would also free the button that the run has locked.
void hx4400fp_app::enableStart()
{
    repetitiveButton->setEnabled(true);
    singleShotButton->setEnabled(true);
}

void hx4400fp_app::autoscaleToggledSlot(bool status)
{
    // The caption changes before the signal goes out, so receivers find the button already in its
    // new state.
    autoscaleToggle->setText(onOff(status));
    emit autoscaleToggled(status);
}

void hx4400fp_app::identToggledSlot(bool status)
{
    identifyToggle->setText(onOff(status));
    emit identToggled(status);
}

// The frame acquires nothing itself; it only asks for it. Pressing the button turns it into a stop
// button, locks the repetitive one and emits startSingle(). Pressing it again, or userBreak(),
// emits breakSingle() with both buttons disabled.
void hx4400fp_app::startToggledSlot(bool status)
{
    showAcquisition(singleShotButton, repetitiveButton, status, singleShotIcon(),
                    status ? QStringLiteral("Breaks the Single-Shot Data Acquisition")
                           : QStringLiteral("Starts the Single-Shot Data Acquisition"));
    // Emitted after the buttons are settled. A receiver that calls enableStart() or userBreak() at
    // once would otherwise have its change undone by showAcquisition().
    if (status)
        emit startSingle();
    else
        emit breakSingle();
}

// The counterpart of startToggledSlot() with the buttons' roles swapped; its end is reported by
// stopCont().
void hx4400fp_app::startContToggledSlot(bool status)
{
    showAcquisition(repetitiveButton, singleShotButton, status, repetitiveIcon(),
                    status ? QStringLiteral("Stops the Data Acquisition process")
                           : QStringLiteral("Starts the Repetititve Data Acquisition"));
    if (status)
        emit startCont();
    else
        emit stopCont();
}

// Runs for each attempt to close the window, the Close button included. The box has its own event
// loop, so timers and signals are still served while the question is open.
void hx4400fp_app::closeEvent(QCloseEvent *event)
{
    const auto answer = QMessageBox::question(
        QApplication::activeWindow(),
        QStringLiteral("Tessaro ") + modelCaption + QStringLiteral(" SFP"),
        QStringLiteral("Do you really want to exit?"), QMessageBox::Yes | QMessageBox::No);
    // Dismissing the box with Escape counts as No, so only an explicit Yes lets the window close.
    if (answer == QMessageBox::Yes)
        event->accept();
    else
        event->ignore();
}
