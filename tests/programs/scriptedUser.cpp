/*
 * Works a Qt front panel from inside its own process, as a user would. A timer polls for a modal
 * window, which is answered at once, or for the panel, which is worked once and then closed. The
 * stage moves from Connecting through Working to Closing and decides how a box is answered. The
 * script's descriptor, empty for a demo run, decides whether the cards are worked at all. Findings
 * are printed line by line, and a failure ends the process with status 1.
 */
#include "tests/programs/scriptedUser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplashScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int pollIntervalMs = 20;
constexpr int giveUpAfterMs = 120000;
constexpr int fifoWords = 64;

void report(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    // Flushed line by line because std::_Exit in fail() does not flush the stream, and the lines
    // would be lost.
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &what)
{
    report(QStringLiteral("failed ") + what);
    // Ends the process on the spot, without destructors or exit handlers, so it works from within
    // any nested event loop.
    std::_Exit(1);
}

// Searches all descendants, not just direct children. The result is never null, since fail() does
// not return, so callers use it unchecked.
template <class Widget>
Widget *part(const QWidget *parent, const char *name)
{
    auto *found = parent->findChild<Widget *>(QLatin1String(name));
    if (!found)
        fail(QStringLiteral("no %1 in %2").arg(QLatin1String(name), parent->windowTitle()));
    return found;
}

QAbstractButton *buttonWithText(const QWidget *parent, const QString &text)
{
    const auto buttons = parent->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        // The ampersand marks the shortcut letter: "&Yes" matches "Yes". Only a copy of the text
        // is changed.
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
}

void click(const QWidget *parent, const QString &text)
{
    QAbstractButton *button = buttonWithText(parent, text);
    if (!button)
        fail(QStringLiteral("no button %1 in %2").arg(text, parent->windowTitle()));
    button->click();
}

void clickNamed(const QWidget *parent, const char *name)
{
    part<QAbstractButton>(parent, name)->click();
}

void choose(const QWidget *parent, const char *name, const QString &text)
{
    auto *list = part<QComboBox>(parent, name);
    const int index = list->findText(text);
    if (index < 0)
        fail(QStringLiteral("no %1 in %2").arg(text, QLatin1String(name)));
    list->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand
    // for slots connected to that signal.
    emit list->activated(index);
}

// A numeric control is typed into like any line edit and committed with Return.
void type(const QWidget *parent, const char *name, const QString &text)
{
    // The line edit is looked for inside the named control, as in a spin box; a control that is
    // itself a line edit would not be found.
    auto *edit = part<QWidget>(parent, name)->findChild<QLineEdit *>();
    if (!edit)
        fail(QStringLiteral("%1 takes no text").arg(QLatin1String(name)));
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString shown(const QWidget *parent, const char *name)
{
    return part<QWidget>(parent, name)->findChild<QLineEdit *>()->text();
}

bool splashShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return qobject_cast<const QSplashScreen *>(window) != nullptr;
    });
}

QWidget *shownPanel()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Asking for the class by name avoids needing its header here.
        if (window->isVisible() && window->inherits("hx4400fp_AppMB"))
            return window;
    }
    return nullptr;
}

// The platform's libraries among the files the process has mapped.
void reportLoadedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no /proc/self/maps"));
    static const QRegularExpression library(
        QStringLiteral("(/\\S*/lib(visa|hx4400_64|hx8800_64|hxsimcore)\\.so)$"));
    QStringList files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // A library is mapped in several pieces, each on a line of its own, so a path already
        // listed is skipped. Sorting then makes the report independent of where the libraries were
        // mapped.
        const QRegularExpressionMatch match = library.match(QString::fromLocal8Bit(line));
        if (match.hasMatch() && !files.contains(match.captured(1)))
            files << match.captured(1);
    }
    files.sort();
    for (const QString &file : files)
        report(QStringLiteral("loaded ") + file);
}

// Every row of the tree, groups before their rows, in the order shown.
QModelIndexList treeRows(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    QModelIndexList rows;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        rows << model->index(r, 0, parent);
        rows += treeRows(model, rows.last());
    }
    return rows;
}

void chooseResource(QWidget *selection, const QString &descriptor)
{
    auto *tree = part<QTreeView>(selection, "tree");
    QStringList found;
    for (const QModelIndex &row : treeRows(tree->model())) {
        // The descriptor is read from the row's status tip, not its visible text. The names seen
        // so far are kept for the failure message.
        const QString name = row.data(Qt::StatusTipRole).toString();
        found << name;
        if (name == descriptor) {
            // The row must be current before OK is clicked, as that is how the choice reaches the
            // dialog.
            tree->setCurrentIndex(row);
            report(QStringLiteral("chose ") + descriptor);
            clickNamed(selection, "okButton");
            return;
        }
    }
    fail(QStringLiteral("%1 not among %2").arg(descriptor, found.join(QLatin1Char(' '))));
}

} // namespace

// Owned by the application object, which must therefore exist already. "bench VXI0::1::INSTR"
// leaves "VXI0::1::INSTR" as the descriptor; demo and quit leave it empty.
scriptedUser::scriptedUser(const QString &script) : QObject(qApp), d_script(script)
{
    if (script.startsWith(QLatin1String("bench ")))
        d_descriptor = script.section(QLatin1Char(' '), 1);
    else if (script != QLatin1String("demo") && script != QLatin1String("quit"))
        fail(QStringLiteral("script \"%1\" is neither demo, quit nor bench <descriptor>")
                 .arg(script));
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &scriptedUser::poll);
    timer->start(pollIntervalMs);
    QTimer::singleShot(giveUpAfterMs, this, [] { fail(QStringLiteral("timed out")); });
}

// The panel is worked outside the poll, so that polls go on answering the boxes it opens.
void scriptedUser::poll()
{
    // Modal windows come first at every stage, because they block the panel behind them.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        answer(modal);
        return;
    }
    if (d_stage != Stage::Connecting || splashShown())
        return;
    if (QWidget *window = shownPanel()) {
        // Set before the work is queued, so later polls do not start it a second time.
        d_stage = Stage::Working;
        report(QStringLiteral("shown ") + window->windowTitle());
        reportLoadedLibraries();
        const QString state = part<QLabel>(window, "connectionState")->text();
        if (!state.isEmpty())
            report(QStringLiteral("state ") + state);
        // Queued, so this poll returns before the work begins and the timer can fire again while a
        // click is waiting on a box.
        QMetaObject::invokeMethod(
            this,
            [this, window] {
                if (!d_descriptor.isEmpty())
                    work(window);
                close(window);
            },
            Qt::QueuedConnection);
    }
}

// The order of the tests matters: progress windows are left to finish, the resource tree is
// recognised by its content, and the platform box by its name before the stage is looked at. What
// remains is a connection question while connecting, and otherwise a box to report and pass.
void scriptedUser::answer(QWidget *modal)
{
    if (qobject_cast<QProgressDialog *>(modal))
        return; // discovery or an open at work
    if (d_stage == Stage::Connecting && modal->findChild<QTreeView *>(QStringLiteral("tree"))) {
        chooseResource(modal, d_descriptor);
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box)
        fail(QStringLiteral("unexpected window ") + modal->windowTitle());
    if (box->objectName() == QLatin1String("platformBox")) {
        answerPlatformBox(box);
        return;
    }
    if (d_stage == Stage::Connecting) {
        click(box, d_descriptor.isEmpty() ? QStringLiteral("Run In Demo Mode")
                                          : QStringLiteral("Auto Find"));
        return;
    }
    report(QStringLiteral("box ") + box->text());
    // While closing, the box is the question whether to close, so it gets Yes; during the work OK
    // is enough.
    if (d_stage == Stage::Closing)
        click(box, QStringLiteral("Yes"));
    else if (QAbstractButton *ok = buttonWithText(box, QStringLiteral("OK")))
        ok->click();
    else
        fail(QStringLiteral("a box that cannot be passed"));
}

void scriptedUser::answerPlatformBox(QMessageBox *box)
{
    QStringList buttons;
    for (const QAbstractButton *button : box->buttons())
        buttons << button->text();
    // Written to the error stream, which keeps the lines on standard output the same whether or
    // not this box appears.
    std::fprintf(stderr, "platform box [%s] %s\n", qPrintable(box->text()),
                 qPrintable(buttons.join(QLatin1Char('|'))));
    std::fflush(stderr);
    if (d_script == QLatin1String("quit")) {
        click(box, QStringLiteral("Quit"));
        return;
    }
    // Without the simulated bench on offer, a bench script goes on as a demo one.
    if (!d_descriptor.isEmpty() && buttonWithText(box, QStringLiteral("Simulated Bench"))) {
        click(box, QStringLiteral("Simulated Bench"));
        return;
    }
    // Emptying the descriptor turns the rest of the run into a demo: later boxes get "Run In Demo
    // Mode", and poll() closes the panel without working it.
    d_descriptor.clear();
    click(box, QStringLiteral("Run In Demo Mode"));
}

// Works the first card only. The interrupt step reuses the register controls of the same tab, in
// the mode workRegisters chose.
void scriptedUser::work(QWidget *window)
{
    auto *tabs = part<QTabWidget>(window, "cardTabs");
    QWidget *tab = tabs->widget(0);
    if (!tab)
        fail(QStringLiteral("no card tab"));
    tabs->setCurrentIndex(0);
    report(QStringLiteral("tab ") + tabs->tabText(0));
    workRegisters(tab);
    workFifo(tab);
    workInterrupts(window, tab);
}

void scriptedUser::workRegisters(QWidget *tab)
{
    choose(tab, "registerMode", QStringLiteral("Single Width"));
    type(tab, "registerAddress", QStringLiteral("10"));
    type(tab, "registerValue", QStringLiteral("BEEF"));
    clickNamed(tab, "writeButton");
    // Overwrites the field with 0 first, so a BEEF shown afterwards must have been read from the
    // card. The fields take hexadecimal, so "10" is address 0x10.
    type(tab, "registerValue", QStringLiteral("0"));
    clickNamed(tab, "readButton");
    report(QStringLiteral("register 0x10 reads ") + shown(tab, "registerValue"));
}

// The buffer starts as 0, 1, 2, ...: after the write an edited element comes back from the FIFO
// as it was written, and the FIFO is then empty.
void scriptedUser::workFifo(QWidget *tab)
{
    choose(tab, "fifoMode", QStringLiteral("Single Width"));
    part<QSpinBox>(tab, "wordCount")->setValue(fifoWords);
    clickNamed(tab, "writeBlockButton");
    // The edit follows the write, so it changes the buffer alone: element 5 went into the FIFO as
    // 5, shows 7777 now, and must show 5 again after the read.
    part<QSpinBox>(tab, "elementIndex")->setValue(5);
    type(tab, "elementValue", QStringLiteral("7777"));
    report(QStringLiteral("element 5 edited to ") + shown(tab, "elementValue"));
    clickNamed(tab, "readBlockButton");
    report(QStringLiteral("element 5 read back as ") + shown(tab, "elementValue"));
    // All 64 words are out by now, so this read meets an empty FIFO; a box it opens is reported
    // and passed by answer().
    clickNamed(tab, "readBlockButton");
}

void scriptedUser::workInterrupts(QWidget *window, QWidget *tab)
{
    clickNamed(window, "interruptsButton");
    // A text view of either kind: both show their text as the plainText property.
    auto *log = part<QWidget>(window, "logArea");
    // The log is found through the panel, and its window() gives the dialog that holds the lists
    // and the button.
    QWidget *dialog = log->window();
    choose(dialog, "groupList", QStringLiteral("FC_A"));
    choose(dialog, "lineList", QStringLiteral("FC 1"));
    click(dialog, QStringLiteral("Install Handler"));
    type(tab, "registerAddress", QStringLiteral("7FF0"));
    // The handler must be installed before this write. The count is typed in hexadecimal, like
    // every value in this field.
    type(tab, "registerValue", QString::number(interruptCount, 16));
    clickNamed(tab, "writeButton");
    const auto entries = [log] {
        return log->property("plainText").toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // Waits up to 10 s while events go on being handled, so the log can fill. Too few entries are
    // reported, not fatal, and the ones that came are still listed.
    if (!QTest::qWaitFor([&] { return entries().size() >= interruptCount; }, 10000))
        report(QStringLiteral("too few interrupts logged"));
    QTest::qWait(200); // room for any interrupt beyond the count
    const QStringList logged = entries();
    report(QStringLiteral("interrupts logged %1").arg(logged.size()));
    // What stands before "Group" is cut off; an entry without that word is reported whole.
    for (const QString &entry : logged)
        report(QStringLiteral("logged ") + entry.mid(entry.indexOf(QLatin1String("Group"))));
    dialog->close();
}

void scriptedUser::close(QWidget *window)
{
    // Set before the window is closed, so that the question this may bring is answered with Yes.
    d_stage = Stage::Closing;
    report(QStringLiteral("closing"));
    // Runs from the event loop after this function has returned, and is dropped if the window is
    // gone by then.
    QTimer::singleShot(0, window, &QWidget::close);
}
