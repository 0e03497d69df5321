// The frame window, its exit question and the system-wide message boxes.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWhatsThis>
#include <QWindow>
#include <cstdio>
#include <memory>

#include "framework/shell/hx4400fp_app.h"
#include "framework/shell/messageBoxes.h"
#include "framework/shell/modelCaption.h"
#include "framework/widgets/hx4400fp_led.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/modalButtons.h"

namespace {

// Looks through nested layouts, but not into the layout that a child widget has of its own. A
// label laid out inside contentArea is therefore not held by the frame's layout, a difference that
// layoutAfterConstructionLandsInContentArea() relies on.
bool holds(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // An item is a widget, a nested layout or a spacer, and the calls for the other kinds
        // return null; hence the check before going deeper.
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

// Never returns null: a missing child ends the program through qFatal() with its name, so callers
// use the result unchecked. Without a template argument it looks for a push button.
template <class T = QPushButton>
T *part(const QWidget &frame, const char *name)
{
    T *widget = frame.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("the frame has no %s", name);
    return widget;
}

// A window that, like the carrier panel, fills the frame after the frame's own construction.
class contentWindow : public hx4400fp_app
{
public:
    contentWindow()
    {
        content = new QVBoxLayout;
        auto *label = new QLabel(QStringLiteral("panel content"));
        label->setObjectName(QStringLiteral("content"));
        content->addWidget(label);
        // Runs after the base constructor has finished, which is the point of this class: a layout
        // set from here on has to land in contentArea and not on the frame itself.
        setLayout(content);
    }
    QLayout *content;
};

// Shows where the process goes after showError: the exit question or a destructor would print.
class tracedWindow : public hx4400fp_app
{
public:
    ~tracedWindow() override { std::printf("destructor ran\n"); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The parent process compares the whole output, so this line appearing there would show
        // that the window was closed by way of its close event, where the exit question is asked.
        std::printf("close event\n");
        hx4400fp_app::closeEvent(event);
    }
};

// Yes in the first box; the boxes after it would be answered and told.
int showErrorAnsweredYes()
{
    // Held by pointer so that reset() below can destroy it at a known point, after the event
    // loop's result has been printed.
    auto window = std::make_unique<tracedWindow>();
    window->show();
    std::printf("printed before the box\n");
    // Has to be set up before the box opens, since showError() doesn't return until the box is
    // answered.
    clickInNextModal(QStringLiteral("Yes"));
    // Delayed until exec() runs, so that the Yes finds an event loop to end.
    QTimer::singleShot(0, window.get(), [] {
        showError(QStringLiteral("fatal"));
        std::printf("showError returned\n");
        // Neither of the next two calls should show a box. If one does, this adds a line to the
        // output, which fails the parent's comparison, and answers the box so that the process can
        // go on: OK is for the warning, No for the error.
        answerNextModal([](QWidget *modal) {
            std::printf("later box shown\n");
            if (!clickButton(modal, QStringLiteral("OK")))
                clickButton(modal, QStringLiteral("No"));
        });
        showError(QStringLiteral("later"));
        showWarning(QStringLiteral("later"));
    });
    // A way out if Yes fails to end the loop. At 20 seconds it comes before the parent's limit of
    // 30, so the parent gets to read "ended with 7" instead of running into its timeout.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(7); });
    const int loopResult = QApplication::exec();
    std::printf("event loop ended with %d\n", loopResult);
    window.reset();
    // Returns 0 whatever the loop gave; the loop's result reaches the parent through the printed
    // line alone.
    return 0;
}

// A key pressed on the error box goes where the user's would: to the button that has the focus.
int showErrorAnsweredByKey(Qt::Key key)
{
    tracedWindow window;
    window.show();
    answerNextModal([key](QWidget *modal) {
        // Focus is settled only once the box is active. Asked earlier, focusWidget() could be null
        // or belong to the window behind, and the key would miss the default button.
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : modal, key);
    });
    showError(QStringLiteral("routine"));
    std::printf("showError returned\n");
    return 0;
}

QImage iconImage(const QIcon &icon, QSize size)
{
    // One fixed format lets two images be compared pixel by pixel. pixmap() may return less than
    // the size asked for but not more, which is why icons() checks sizes as well.
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool containsColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)
                && qAlpha(image.pixel(x, y)) == 255)
                return true;
    return false;
}

} // namespace

class tst_frame : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each of its data rows. The caption is
    // global, so one set by an earlier row would otherwise show up in later titles.
    void init() { modelCaption.clear(); }

    void everyMemberIsFoundByName()
    {
        hx4400fp_app frame;
        // part() and the other tests look the widgets up by these names, so renaming one in the
        // frame breaks them as well.
        for (const char *name :
             {"helpButton", "aboutButton", "closeButton", "resetButton", "autoscaleToggle",
              "identifyToggle", "singleShotButton", "repetitiveButton"})
            QVERIFY2(frame.findChild<QPushButton *>(QLatin1String(name)), name);
        for (const char *name :
             {"headerLabel", "interfaceLogo", "moduleLabel", "autoscaleLabel", "identifyLabel"})
            QVERIFY2(frame.findChild<QLabel *>(QLatin1String(name)), name);
        QVERIFY(frame.findChild<QWidget *>(QStringLiteral("contentArea")));
        QVERIFY(frame.findChild<hx4400fp_led *>(QStringLiteral("activeLed")));
        QVERIFY(frame.findChild<QLayout *>(QStringLiteral("statusLayout")));
        QVERIFY(frame.windowTitle().isEmpty());
        QCOMPARE(frame.layout()->sizeConstraint(), QLayout::SetMinimumSize);
        // While the frame builds itself, its own layouts land on the frame.
        for (const char *name : {"headerLabel", "contentArea", "closeButton"})
            QVERIFY2(holds(frame.layout(), frame.findChild<QWidget *>(QLatin1String(name))), name);
        // The area must start without a layout, since a widget takes only one and a derived window
        // brings its own.
        QVERIFY(!frame.findChild<QWidget *>(QStringLiteral("contentArea"))->layout());
    }

    void hiddenUntilAsked()
    {
        hx4400fp_app frame;
        // isVisible() is true only for widgets whose window is shown, so the frame has to be on
        // screen before showIdentify() can be checked.
        frame.show();
        for (const char *name : {"autoscaleLabel", "identifyLabel"})
            QVERIFY(part<QLabel>(frame, name)->isHidden());
        for (const char *name :
             {"autoscaleToggle", "identifyToggle", "singleShotButton", "repetitiveButton"})
            QVERIFY(part(frame, name)->isHidden());
        frame.showIdentify(true);
        QVERIFY(part<QLabel>(frame, "identifyLabel")->isVisible());
        QVERIFY(part(frame, "identifyToggle")->isVisible());
        frame.showIdentify(false);
        QVERIFY(part(frame, "identifyToggle")->isHidden());
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Close button, No") << true << "No" << false;
        QTest::newRow("Close button, Yes") << true << "Yes" << true;
        QTest::newRow("window system close, No") << false << "No" << false;
        QTest::newRow("window system close, Yes") << false << "Yes" << true;
    }

    void exitQuestion()
    {
        QFETCH(bool, byButton);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        modelCaption = QStringLiteral("4400");
        hx4400fp_app frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QString title, text;
        // The references to local variables stay valid because the box is answered inside exec(),
        // which returns before this function does.
        answerNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            title = box->windowTitle();
            text = box->text();
            box->button(answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No)
                ->click();
            // Reached only when the event loop goes on after the answer.
            QTimer::singleShot(200, &frame, [] { QCoreApplication::exit(7); });
        });
        // Closing is put off until exec() is running; a Yes given before that would have no loop
        // to end.
        QTimer::singleShot(0, &frame, [&frame, byButton] {
            if (byButton)
                part(frame, "closeButton")->click();
            else
                frame.windowHandle()->close();
        });
        const int loopResult = QApplication::exec();
        QCOMPARE(title, QStringLiteral("Tessaro 4400 SFP"));
        QCOMPARE(text, QStringLiteral("Do you really want to exit?"));
        QCOMPARE(frame.isVisible(), !closes);
        QCOMPARE(loopResult, closes ? 0 : 7);
    }

    void messageBoxes_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The caption stands between two spaces, so while it is not yet set the title shows both
        // of them side by side.
        QTest::newRow("error, caption not yet set") << true << ""
                                                    << "Tessaro  SFP Error message"
                                                    << "lost\nDo you want to exit?";
        QTest::newRow("error") << true << "8800"
                               << "Tessaro 8800 SFP Error message"
                               << "lost\nDo you want to exit?";
        QTest::newRow("warning, caption not yet set") << false << ""
                                                      << "Tessaro  SFP Warning message"
                                                      << "lost";
        QTest::newRow("warning") << false << "4400"
                                 << "Tessaro 4400 SFP Warning message"
                                 << "lost";
    }

    // No in showError and OK in showWarning return to the caller; the box sits on the active
    // window.
    void messageBoxes()
    {
        QFETCH(bool, error);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, text);
        modelCaption = caption;
        hx4400fp_app frame;
        frame.show();
        frame.activateWindow();
        // The box is expected to take the active window as its parent, so the frame must be active
        // before the call.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QWidget *parent = nullptr;
        QMessageBox::StandardButtons buttons;
        bool answerIsDefault = false, answerIsEscape = false;
        QString shownTitle, shownText;
        // Only records what the box shows; the comparisons follow after it has closed. A failing
        // QCOMPARE in here would merely leave the lambda before the click, and the box would stay
        // open and block the test.
        answerNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            parent = box->parentWidget();
            buttons = box->standardButtons();
            QAbstractButton *answer = box->button(error ? QMessageBox::No : QMessageBox::Ok);
            answerIsDefault = box->defaultButton() == answer;
            answerIsEscape = box->escapeButton() == answer;
            shownTitle = box->windowTitle();
            shownText = box->text();
            // Has to come last, because the click closes the box, and its buttons and texts must
            // be read before that.
            answer->click();
        });
        if (error)
            showError(QStringLiteral("lost"));
        else
            showWarning(QStringLiteral("lost"));
        QCOMPARE(parent, &frame);
        QCOMPARE(buttons, error ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        if (error) { // a stray Enter or Escape answers No
            QVERIFY(answerIsDefault);
            QVERIFY(answerIsEscape);
        }
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownText, text);
        QVERIFY(frame.isVisible());
    }

    // Yes ends the event loop without the exit question, the window goes as after Close, and no
    // box shows after it. In a child process, since the exit holds for the rest of the process.
    void showErrorYesEndsTheProgramAsCloseDoes()
    {
        QProcess child;
        // Starts this same program again; main() sees the argument and runs showErrorAnsweredYes()
        // instead of the tests.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show-error-yes")});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The whole text is compared, so what is absent counts too: no "close event", hence no
        // exit question, and no "later box shown". The 0 shows that Yes ended the loop and not the
        // 20-second timer, which gives 7.
        QCOMPARE(output, QStringLiteral("printed before the box\nshowError returned\n"
                                        "event loop ended with 0\ndestructor ran\n"));
    }

    void showErrorKeysAnswerNo_data()
    {
        QTest::addColumn<int>("key");
        // Qt has separate codes for the main key, Return, and the one on the number pad, Enter, so
        // both are tried.
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    // In a child process, since a box that took a key for Yes would end the test program.
    void showErrorKeysAnswerNo()
    {
        QFETCH(int, key);
        QProcess child;
        // The key travels as a decimal number, which main() turns back into a Qt::Key. Return,
        // 0x01000004, is passed as 16777220.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--show-error-key"), QString::number(key)});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(output.contains(QLatin1String("showError returned")), qPrintable(output));
    }

    void ledShowsRealMode()
    {
        hx4400fp_app frame;
        auto *led = part<hx4400fp_led>(frame, "activeLed");
        // A new frame counts as being in demo mode, so the light starts at 0 before setDemoMode()
        // has been called.
        QCOMPARE(led->value(), 0);
        frame.setDemoMode(false);
        QCOMPARE(led->value(), 1);
        frame.setDemoMode(true);
        QCOMPARE(led->value(), 0);
        QVERIFY(led->whatsThis().startsWith(QLatin1String("Green light means")));
    }

    void moduleInfoKeepsEarlierHelpWhenNoneIsGiven()
    {
        hx4400fp_app frame;
        auto *label = part<QLabel>(frame, "moduleLabel");
        QVERIFY(label->text().isEmpty());
        frame.setModuleInfo(QStringLiteral("Slot 5"), QStringLiteral("which VXI module"));
        // An empty help text means "leave it as it is": the label changes to Slot 6 but keeps the
        // help given with Slot 5. A help text that isn't empty replaces it, as the next call
        // shows.
        frame.setModuleInfo(QStringLiteral("Slot 6"), QString());
        QCOMPARE(label->text(), QStringLiteral("Slot 6"));
        QCOMPARE(label->whatsThis(), QStringLiteral("which VXI module"));
        frame.setModuleInfo(QStringLiteral("127.0.0.1"), QStringLiteral("which LXI module"));
        QCOMPARE(label->whatsThis(), QStringLiteral("which LXI module"));
    }

    void toggles_data()
    {
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QByteArray>("signal");
        // SIGNAL() turns the signature into a string, so the signal can be a data column and go to
        // the string form of QSignalSpy.
        QTest::newRow("identify") << "identifyToggle" << QByteArray(SIGNAL(identToggled(bool)));
        QTest::newRow("autoscale")
            << "autoscaleToggle" << QByteArray(SIGNAL(autoscaleToggled(bool)));
    }

    void toggles()
    {
        QFETCH(QString, toggle);
        QFETCH(QByteArray, signal);
        hx4400fp_app frame;
        auto *button = part(frame, qPrintable(toggle));
        QSignalSpy spy(&frame, signal.constData());
        QCOMPARE(button->text(), QStringLiteral("OFF"));
        button->click();
        QCOMPARE(button->text(), QStringLiteral("ON"));
        button->click();
        QCOMPARE(button->text(), QStringLiteral("OFF"));
        // Two clicks give exactly two signals, each carrying the new state: true for ON, then
        // false for OFF.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
    }

    void acquisitionButtons_data()
    {
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("runningHelp");
        QTest::addColumn<QString>("idleHelp");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("single shot") << "singleShotButton"
                                     << "repetitiveButton"
                                     << "Breaks the Single-Shot Data Acquisition"
                                     << "Starts the Single-Shot Data Acquisition"
                                     << QStringList{"startSingle", "breakSingle"};
        QTest::newRow("repetitive")
            << "repetitiveButton"
            << "singleShotButton"
            << "Stops the Data Acquisition process"
            << "Starts the Repetititve Data Acquisition" << QStringList{"startCont", "stopCont"};
    }

    // Idle, running (stop icon, the other button disabled), stopped (both disabled), idle again.
    void acquisitionButtons()
    {
        QFETCH(QString, started);
        QFETCH(QString, other);
        QFETCH(QString, runningHelp);
        QFETCH(QString, idleHelp);
        QFETCH(QStringList, expected);
        hx4400fp_app frame;
        auto *button = part(frame, qPrintable(started));
        auto *otherButton = part(frame, qPrintable(other));
        QStringList emitted;
        connect(&frame, &hx4400fp_app::startSingle, this, [&] { emitted << "startSingle"; });
        connect(&frame, &hx4400fp_app::breakSingle, this, [&] { emitted << "breakSingle"; });
        connect(&frame, &hx4400fp_app::startCont, this, [&] { emitted << "startCont"; });
        connect(&frame, &hx4400fp_app::stopCont, this, [&] { emitted << "stopCont"; });
        // Taken before the first click, to check later that stopping brings the same icon back.
        const QImage startIcon = iconImage(button->icon(), QSize(12, 12));
        QCOMPARE(button->toolTip(), idleHelp);
        button->click();
        // The first click may emit only the start signal. In the single-shot row the list is
        // startSingle now and startSingle, breakSingle after the second click; a signal from the
        // other button would show up here as well.
        QCOMPARE(emitted, expected.mid(0, 1));
        QVERIFY(button->isEnabled());
        QVERIFY(!otherButton->isEnabled());
        QCOMPARE(button->toolTip(), runningHelp);
        QCOMPARE(button->whatsThis(), runningHelp);
        // Dark red is looked for as the mark of the stop icon.
        QVERIFY(containsColour(iconImage(button->icon(), QSize(12, 12)), qRgb(0x80, 0, 0)));
        button->click();
        QCOMPARE(emitted, expected);
        // Stopping doesn't allow a new start at once: both buttons stay disabled until
        // enableStart() is called.
        QVERIFY(!button->isEnabled());
        QVERIFY(!otherButton->isEnabled());
        QCOMPARE(button->whatsThis(), idleHelp);
        QCOMPARE(iconImage(button->icon(), QSize(12, 12)), startIcon);
        frame.enableStart();
        QVERIFY(button->isEnabled());
        QVERIFY(otherButton->isEnabled());
    }

    void userBreak_data()
    {
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing checked") << "" << QStringList();
        QTest::newRow("single-shot running") << "singleShotButton" << QStringList{"breakSingle"};
        QTest::newRow("repetitive running") << "repetitiveButton" << QStringList{"stopCont"};
    }

    void userBreak()
    {
        QFETCH(QString, checked);
        QFETCH(QStringList, expected);
        hx4400fp_app frame;
        auto *single = part(frame, "singleShotButton");
        auto *repetitive = part(frame, "repetitiveButton");
        if (checked.isEmpty()) {
            // The state after a run was stopped: both disabled, neither checked.
            single->click();
            single->click();
        } else {
            part(frame, qPrintable(checked))->click();
        }
        // Connected only after the clicks that prepare the state, so the list holds what
        // userBreak() itself emits. The start signals are watched too, since a break must not
        // start anything.
        QStringList emitted;
        connect(&frame, &hx4400fp_app::breakSingle, this, [&] { emitted << "breakSingle"; });
        connect(&frame, &hx4400fp_app::stopCont, this, [&] { emitted << "stopCont"; });
        connect(&frame, &hx4400fp_app::startSingle, this, [&] { emitted << "startSingle"; });
        connect(&frame, &hx4400fp_app::startCont, this, [&] { emitted << "startCont"; });
        frame.userBreak();
        QCOMPARE(emitted, expected);
        QVERIFY(!single->isChecked());
        QVERIFY(!repetitive->isChecked());
        // Unlike a second click on the running button, userBreak() leaves both buttons enabled
        // without a call to enableStart(). It also frees them in the first row, where it emits
        // nothing.
        QVERIFY(single->isEnabled());
        QVERIFY(repetitive->isEnabled());
    }

    void resetButtonEmitsResetPressed()
    {
        hx4400fp_app frame;
        QSignalSpy spy(&frame, &hx4400fp_app::resetPressed);
        part(frame, "resetButton")->click();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(part(frame, "resetButton")->toolTip(),
                 QStringLiteral("Reset the device to the default state"));
    }

    void helpButtonEntersWhatsThisMode()
    {
        hx4400fp_app frame;
        frame.show();
        part(frame, "helpButton")->click();
        QVERIFY(QWhatsThis::inWhatsThisMode());
        // The mode belongs to the whole application and would swallow the first click of a later
        // test.
        QWhatsThis::leaveWhatsThisMode();
    }

    void layoutAfterConstructionLandsInContentArea()
    {
        contentWindow window;
        auto *contentArea = window.findChild<QWidget *>(QStringLiteral("contentArea"));
        QCOMPARE(contentArea->layout(), window.content);
        QVERIFY(holds(window.layout(), contentArea));
        QVERIFY(!holds(window.layout(), window.findChild<QLabel *>(QStringLiteral("content"))));
        window.show();
        // Positions are settled only when the window has been shown and laid out, so the geometry
        // below is read after this.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *header = part<QLabel>(window, "headerLabel");
        auto *close = part(window, "closeButton");
        // Brought into the window's coordinates, because a widget's own position is relative to
        // its parent and the area may lie inside another widget.
        const QRect content(contentArea->mapTo(&window, QPoint()), contentArea->size());
        QVERIFY(header->geometry().bottom() < content.top());
        QVERIFY(close->mapTo(&window, QPoint()).x() > content.right());
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("content"))->isVisible());
    }

    void bannerAndLogos()
    {
        hx4400fp_app frame;
        auto *logo = part<QLabel>(frame, "interfaceLogo");
        // The picture from the resources is converted to the pixmap's format first, since images
        // in different formats can differ although they look alike. A new frame is expected to
        // show the VXI logo before setLxiLogo() is called.
        QCOMPARE(logo->pixmap().toImage(), QImage(QStringLiteral(":/vxi-logo.bmp"))
                                               .convertToFormat(logo->pixmap().toImage().format()));
        frame.setLxiLogo(false);
        QCOMPARE(logo->pixmap().size(), QSize(146, 84));
        frame.setLxiLogo(true);
        QCOMPARE(logo->pixmap().size(), QSize(121, 84));
        frame.setHeaderText(QStringLiteral("<html>Tessaro 4400</html>"));
        QCOMPARE(part<QLabel>(frame, "headerLabel")->text(),
                 QStringLiteral("<html>Tessaro 4400</html>"));
    }

    void icons()
    {
        hx4400fp_app frame;
        const QImage window = iconImage(frame.windowIcon(), QSize(16, 16));
        QCOMPARE(window.size(), QSize(16, 16));
        // The bottom left corner has to be fully transparent, so the icon isn't a filled square.
        QCOMPARE(qAlpha(window.pixel(0, 15)), 0);
        for (QRgb colour : {qRgb(0xff, 0xff, 0xff), qRgb(0x80, 0x80, 0x80)})
            QVERIFY(containsColour(window, colour));
        const QImage single = iconImage(part(frame, "singleShotButton")->icon(), QSize(12, 12));
        const QImage repetitive = iconImage(part(frame, "repetitiveButton")->icon(), QSize(12, 12));
        QCOMPARE(single.size(), QSize(12, 12));
        QVERIFY(containsColour(single, qRgb(0, 0x80, 0)));
        QVERIFY(containsColour(repetitive, qRgb(0, 0x80, 0)));
        // Both start icons contain the same green, so a direct comparison is needed to tell them
        // apart.
        QVERIFY(single != repetitive);
        auto *help = part(frame, "helpButton");
        QVERIFY(help->text().isEmpty());
        QCOMPARE(help->iconSize(), QSize(20, 17));
        // The icon holds one size only, equal to the icon size set on the button, so it is drawn
        // without scaling.
        QCOMPARE(help->icon().availableSizes(), QList<QSize>{QSize(20, 17)});
    }
};

// Written out instead of QTEST_MAIN because the program has two more modes, in which it acts as
// the child process of the showError() tests. The application object comes first, since those
// modes show windows too. Other arguments go on to Qt Test.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--show-error-yes") == 0)
        return showErrorAnsweredYes();
    if (argc == 3 && qstrcmp(argv[1], "--show-error-key") == 0)
        return showErrorAnsweredByKey(Qt::Key(QByteArray(argv[2]).toInt()));
    tst_frame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frame.moc"
