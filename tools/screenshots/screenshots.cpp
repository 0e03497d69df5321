// Writes the docs pictures: both programs' composed splashes, the FIFO workbench after a block
// round trip on the simulated bench, the Registers window of a card of the default bench after a
// Read All and a field's write, the generic program's window in demo mode as a user reaches
// it (the connect question answered with "Run In Demo Mode"), and its Call Trace window after a
// session on the simulator's default bench, its status line after that session, its lost
// connection state after a read that found the carrier gone, and the session replayed on the bench
// that times out on register reads; then the connect question, both programs' panels on the
// default bench and a card tab of the LXI carrier's.
// Usage: screenshots <docs folder>
#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QSplashScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <utility>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoBufferModel.h"
#include "framework/carrier/workbench/fifoPlot.h"
#include "framework/carrier/workbench/fifoWorkbench.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "framework/registers/registerMapFile.h"
#include "framework/registersWindow/registerTreeModel.h"
#include "framework/registersWindow/registersWindow.h"
#include "framework/shell/frontPanelMain.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"
#include "framework/traceWindow/replayResultDialog.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "lxi/hx8800_mb.h"
#include "lxi/hx8800fp_App.h"
#include "platform/simulator/hxsim.h"

namespace {

QDir docs;
bool written = true;

void save(const QPixmap &picture, const QString &name)
{
    const QString path = docs.filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        written = false;
        return;
    }
    std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
}

bool clickButton(QWidget *box, const QString &text)
{
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == text) {
            button->click();
            return true;
        }
    }
    return false;
}

// Answers demo mode, photographs the window once it has settled, then closes it with Yes.
void playUser()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static int ticksShown = 0;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (!clickButton(modal, QStringLiteral("Run In Demo Mode")))
                clickButton(modal, QStringLiteral("Yes"));
            return;
        }
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->inherits("hx4400fp_AppMB") && ++ticksShown == 10) {
                save(window->grab(), QStringLiteral("frame.png"));
                QTimer::singleShot(0, window, &QWidget::close);
            }
        }
    });
    timer->start(50);
}

void pressButton(QWidget *parent, const char *name)
{
    parent->findChild<QAbstractButton *>(QLatin1String(name))->click();
}

// Changes the first writable field with named values to another of its names: a write the
// window marks.
void changeNamedField(registersWindow *window)
{
    registerTreeModel *model = window->model();
    for (qsizetype r = 0; r < model->registerCount(); ++r) {
        const cardRegister_t &reg = model->registerAt(r);
        for (qsizetype f = 0; f < reg.fields.size(); ++f) {
            const QModelIndex value =
                model->index(int(f), registerTreeModel::valueColumn, model->indexOfRegister(r));
            if (!(value.flags() & Qt::ItemIsEditable))
                continue;
            for (const enumeratedValue_t &named : reg.fields[f].values)
                if (named.value != value.data(Qt::EditRole).toULongLong()) {
                    model->setData(value, QVariant::fromValue(named.value));
                    return;
                }
        }
    }
}

// The card's Registers window, read, with one field changed.
void photographRegistersOf(const carrierSession &session, int card, ViUInt16 cardId)
{
    const registerMapResult_t found = registerMapFor(cardId);
    if (!found.map) {
        std::fprintf(stderr, "no register description of card 0x%X: %s\n", cardId,
                     found.refusal ? qPrintable(found.refusal->text()) : "none found");
        written = false;
        return;
    }
    hx4400fp_fcAccess tab(nullptr, session, card, cardId);
    tab.setRegisterMap(found);
    tab.openRegisters();
    registersWindow *window = tab.registers();
    window->readAll();
    QTreeView *view = window->view();
    view->expandAll();
    changeNamedField(window);
    view->setCurrentIndex(window->model()->index(1, 0));
    window->resize(1100, 560);
    window->show();
    QApplication::processEvents();
    save(window->grab(), QStringLiteral("registers-window.png"));
}

// The carrier's session and its record, or VI_NULL (said on standard error) when it cannot be
// opened.
template <class Model>
ViSession openCarrier(Model &model, const char *descriptor, hx_carrierRecord **record)
{
    QByteArray name(descriptor);
    ViSession vi = VI_NULL;
    if (model.init(name.data(), VI_FALSE, VI_TRUE, &vi) == VI_SUCCESS) {
        if (viGetAttribute(vi, VI_ATTR_USER_DATA, record) == VI_SUCCESS)
            return vi;
        model.close(vi);
    }
    std::fprintf(stderr, "cannot open %s\n", descriptor);
    written = false;
    return VI_NULL;
}

// The card in slot 6 of the default bench's generic carrier, as its description says.
void photographRegisters()
{
    hx4400_mb model;
    hx_carrierRecord *record = nullptr;
    const ViSession vi = openCarrier(model, "VXI0::1::INSTR", &record);
    if (vi == VI_NULL)
        return;
    constexpr int card = 6;
    photographRegistersOf(carrierSession{vi, record, false}, card,
                          record->handle->config->cardId[card - 1]);
    model.close(vi);
}

// Two blocks written, the second with three elements changed, then one read: the read block is
// the first one, so the compare against the last written block finds those three.
void photographWorkbench()
{
    hx8800_mb model;
    hx_carrierRecord *record = nullptr;
    const ViSession vi = openCarrier(model, "TCPIP0::localhost::inst0::INSTR", &record);
    if (vi == VI_NULL)
        return;
    {
        hx4400fp_fcAccess tab(nullptr, carrierSession{vi, record, false}, 1, 0x0B01);
        auto *mode = tab.findChild<QComboBox *>(QStringLiteral("fifoMode"));
        mode->setCurrentIndex(mode->findText(QStringLiteral("Double Width")));
        tab.blkModeChanged(mode->currentIndex());
        tab.findChild<QSpinBox *>(QStringLiteral("wordCount"))->setValue(512);
        tab.openWorkbench();
        fifoWorkbench *workbench = tab.findChild<fifoWorkbench *>();
        fifoPattern sine;
        sine.kind = fifoPattern::ramp;
        sine.value = 0;
        sine.step = 0x100;
        workbench->fill(sine, 512);
        pressButton(&tab, "writeBlockButton");
        for (const int index : {5, 9, 300})
            tab.buffer()->setElement(index, tab.buffer()->element(index) ^ 0x40);
        pressButton(&tab, "writeBlockButton");
        pressButton(&tab, "readBlockButton");
        workbench->resize(1100, 640);
        workbench->show();
        workbench->plot()->refresh();
        QApplication::processEvents();
        fifoPlot *plot = workbench->plot();
        const QPointF over = plot->mapFromScene(plot->chart()->mapToScene(
            plot->chart()->mapToPosition(QPointF(300, qreal(tab.buffer()->element(300))))));
        QMouseEvent move(QEvent::MouseMove, over, plot->mapToGlobal(over), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot->viewport(), &move);
        QApplication::processEvents();
        save(workbench->grab(), QStringLiteral("fifo-workbench.png"));
        const QPointF centre =
            plot->chart()->mapToPosition(QPointF(300, qreal(tab.buffer()->element(300))));
        const QSizeF size = plot->chart()->plotArea().size() / 8;
        plot->chart()->zoomIn(QRectF(centre - QPointF(size.width(), size.height()) / 2, size));
        QApplication::processEvents();
        save(workbench->plot()->grab(), QStringLiteral("fifo-plot.png"));
    }
    model.close(vi);
}

template <class Widget>
Widget *child(const QWidget *parent, const char *name)
{
    return parent->findChild<Widget *>(QLatin1String(name));
}

void typeInto(const QWidget *parent, const char *control, const QString &text)
{
    auto *edit = child<QWidget>(parent, control)->findChild<QLineEdit *>();
    edit->setText(text);
    emit edit->returnPressed();
}

void choose(const QWidget *parent, const char *list, const QString &text)
{
    auto *combo = child<QComboBox>(parent, list);
    combo->setCurrentIndex(combo->findText(text));
    emit combo->activated(combo->currentIndex());
}

void chooseCarrier(hx4400fp_mbSelect *select, const QString &descriptor)
{
    auto *tree = child<QTreeView>(select, "tree");
    const QModelIndexList found =
        tree->model()->match(tree->model()->index(0, 0), Qt::StatusTipRole, descriptor, 1,
                             Qt::MatchExactly | Qt::MatchRecursive);
    if (!found.isEmpty())
        tree->setCurrentIndex(found.first());
    pressButton(select, "okButton");
}

// Answers every box of the session: Auto Find, the carrier VXI0::1::INSTR, No to the offer to
// exit after an error, OK to a warning, Yes to the exit question.
bool answerSessionBox(QWidget *modal)
{
    if (auto *select = qobject_cast<hx4400fp_mbSelect *>(modal)) {
        chooseCarrier(select, QStringLiteral("VXI0::1::INSTR"));
        return true;
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (box && box->text() == QLatin1String("Do you really want to exit?"))
        return clickButton(box, QStringLiteral("Yes"));
    for (const char *answer : {"Auto Find", "No", "OK"})
        if (clickButton(modal, QLatin1String(answer)))
            return true;
    return false;
}

// While it lives, answers the boxes a panel opens as it connects; photographs the first one
// (the connect question) when given a picture name.
class sessionAnswerer
{
public:
    explicit sessionAnswerer(const QString &firstBoxPicture) : firstBoxPicture(firstBoxPicture)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (!this->firstBoxPicture.isEmpty())
                save(modal->grab(), std::exchange(this->firstBoxPicture, QString()));
            answerSessionBox(modal);
        });
        timer.start(20);
    }

private:
    QString firstBoxPicture;
    QTimer timer;
};

// A program's panel connected to its carrier of the default bench, then handed to `then`, the
// boxes of both answered.
template <class Model, class App, class Then>
void photographPanel(const QString &name, const QString &questionName, Then then)
{
    sessionAnswerer answerer(questionName);
    Model model;
    App panel(&model);
    panel.show();
    QApplication::processEvents();
    save(panel.grab(), name);
    then(&panel);
}

// The LXI carrier's second card after a read of its ID register and a double-width block read.
void photographCardTab(QWidget *panel)
{
    auto *tabs = child<QTabWidget>(panel, "cardTabs");
    QWidget *card2 = tabs->widget(1);
    tabs->setCurrentWidget(card2);
    typeInto(card2, "registerAddress", QStringLiteral("200"));
    pressButton(card2, "readButton");
    choose(card2, "fifoMode", QStringLiteral("Double Width"));
    child<QSpinBox>(card2, "wordCount")->setValue(1024);
    pressButton(card2, "readBlockButton");
    child<QSpinBox>(card2, "elementIndex")->setValue(5);
    QApplication::processEvents();
    save(tabs->grab(), QStringLiteral("fcAccess.png"));
}

void photographPanels()
{
    photographPanel<hx4400_mb, hx4400fp_App>(QStringLiteral("panel-hx4400fp.png"),
                                             QStringLiteral("connect-question.png"),
                                             [](QWidget *) {});
    photographPanel<hx8800_mb, hx8800fp_App>(QStringLiteral("panel-hx8800fp.png"), QString(),
                                             photographCardTab);
}

// What the session does on the panel: a register write and read, a read of an empty slot (which
// fails), a FIFO block out and back and one more read than is queued (which warns), a route, and
// a handler whose line the card's interrupt register then fires 1030 times.
void runSession(QWidget *window)
{
    auto *tabs = child<QTabWidget>(window, "cardTabs");
    QWidget *card1 = tabs->widget(0);
    typeInto(card1, "registerAddress", QStringLiteral("10"));
    typeInto(card1, "registerValue", QStringLiteral("1234"));
    pressButton(card1, "writeButton");
    pressButton(card1, "readButton");
    pressButton(tabs->widget(1), "readButton");
    child<QSpinBox>(card1, "wordCount")->setValue(16);
    pressButton(card1, "writeBlockButton");
    pressButton(card1, "readBlockButton");
    pressButton(card1, "readBlockButton");

    auto *triggers = window->findChild<hx4400fp_trgControl *>();
    choose(triggers, "srcGroupList", QStringLiteral("VXI_TTL"));
    choose(triggers, "srcLineList", QStringLiteral("TTL 0"));
    choose(triggers, "destGroupList", QStringLiteral("FC_A"));
    for (QAbstractButton *button : triggers->findChildren<QAbstractButton *>())
        if (button->text() == QLatin1String("Connect"))
            button->click();

    for (QDialog *dialog : window->findChildren<QDialog *>())
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text() == QLatin1String("Install Handler"))
                button->click();
    typeInto(card1, "registerAddress", QStringLiteral("7FF0"));
    typeInto(card1, "registerValue", QStringLiteral("406"));
    pressButton(card1, "writeButton");
}

// The session replayed on a bench whose generic carrier now times out on register reads.
void photographReplay(QWidget *window)
{
    auto *trace = child<hx4400fp_callTraceWindow>(window, "callTraceWindow");
    hxsim::forceStatus("VXI0::1::INSTR", "readReg16", VI_ERROR_TMO);
    replayResultDialog *result = trace->replayResult();
    result->resize(1400, 300);
    trace->view()->selectAll();
    trace->replaySelection();
    hxsim::clearForcedStatuses();
    QApplication::processEvents();
    save(result->grab(), QStringLiteral("replay.png"));
    result->close();
}

void photographCallTrace(QWidget *window)
{
    pressButton(window, "callTraceButton");
    auto *trace = child<hx4400fp_callTraceWindow>(window, "callTraceWindow");
    trace->resize(1400, 560);
    trace->refresh();
    trace->view()->selectRow(trace->view()->model()->rowCount() - 1);
    QApplication::processEvents();
    save(trace->grab(), QStringLiteral("call-trace.png"));
    trace->hide();
}

// The status line names the session's last operation; then a read answers that the connection
// is lost (its box answered No), and the panel waits for Reconnect.
void photographStatusAndLoss(QWidget *window)
{
    QApplication::processEvents();
    save(window->grab(), QStringLiteral("status-line.png"));
    hxsim::forceStatus("VXI0::1::INSTR", "readReg16", VI_ERROR_CONN_LOST);
    pressButton(child<QTabWidget>(window, "cardTabs")->widget(0), "readButton");
    QApplication::processEvents();
    save(window->grab(), QStringLiteral("reconnect.png"));
    hxsim::clearForcedStatuses();
    QTimer::singleShot(0, window, &QWidget::close);
}

// Plays the session once the window shows, waits a little over a second for the interrupt
// counts, then photographs the Call Trace window and closes the program with Yes.
void playSession()
{

    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static bool played = false;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            answerSessionBox(modal);
            return;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (played || std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) {
                return qobject_cast<QSplashScreen *>(w) != nullptr;
            }))
            return;
        for (QWidget *window : windows) {
            if (window->isVisible() && window->inherits("hx4400fp_AppMB")) {
                played = true;
                // On a timer of its own, so that this one goes on answering the boxes it opens.
                QTimer::singleShot(0, window, [window] {
                    runSession(window);
                    QTimer::singleShot(1500, window, [window] {
                        photographCallTrace(window);
                        photographStatusAndLoss(window);
                        photographReplay(window);
                    });
                });
            }
        }
    });
    timer->start(20);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots <docs folder>\n");
        return 2;
    }
    docs.setPath(QString::fromLocal8Bit(argv[1]));
    {
        QApplication application(argc, argv);
        save(hx4400_mb().splashPixmap(), QStringLiteral("splash-hx4400fp.png"));
        save(hx8800_mb().splashPixmap(), QStringLiteral("splash-hx8800fp.png"));
        photographWorkbench();
        photographRegisters();
    }
    int programArgc = 1;
    QTimer::singleShot(0, playUser);
    runFrontPanel<hx4400_mb, hx4400fp_App>(programArgc, argv, WindowPlacement::CentreAfterContents);
    QTimer::singleShot(0, playSession);
    runFrontPanel<hx4400_mb, hx4400fp_App>(programArgc, argv, WindowPlacement::CentreAfterContents);
    {
        // After the session, whose Call Trace window would list these panels' calls too.
        QApplication application(argc, argv);
        photographPanels();
    }
    return written ? 0 : 1;
}
