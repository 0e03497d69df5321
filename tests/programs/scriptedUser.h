#pragma once

#include <QObject>
#include <QString>

class QMessageBox;
class QWidget;

// A user who works a front panel program from inside its process, for tests that start the built
// or installed programs as they are. It is loaded with LD_PRELOAD, starts when the program makes
// its application object, and does what HX_SCRIPTED_USER says:
//   "demo": runs in demo mode, reports the window, closes it;
//   "bench <descriptor>": Auto Find, connects to the descriptor, then on the first card tab writes
//     and reads back a register, writes, edits and reads back a FIFO block, reads the empty FIFO,
//     installs the handler of FC_A line FC 1 and raises interrupts through register 0x7FF0, and
//     closes the window;
//   "quit": quits at the box that tells the platform's libraries could not be loaded.
// At that box "demo" chooses demo mode and "bench" the simulated bench (demo mode, going on as
// "demo", where the box does not offer it).
// Each thing seen is one line on standard output ("register 0xBEEF", "box Warning [...]"); with the
// window shown come the platform's libraries the process has mapped ("loaded <file>") and the
// label beside the LED when it says something ("state Demo mode"). The platform box goes to
// standard error ("platform box [<text>] Simulated Bench|Run In Demo Mode|Quit"). A step that
// cannot be done prints "failed ..." and ends the process with exit code 1.
class scriptedUser : public QObject
{
    Q_OBJECT

public:
    explicit scriptedUser(const QString &script);

    static constexpr int interruptCount = 5;

private:
    enum class Stage { Connecting, Working, Closing };

    void poll();
    void answer(QWidget *modal);
    void answerPlatformBox(QMessageBox *box);
    void work(QWidget *window);
    void workRegisters(QWidget *tab);
    void workFifo(QWidget *tab);
    void workInterrupts(QWidget *window, QWidget *tab);
    void close(QWidget *window);

    QString d_script;
    QString d_descriptor; // empty: demo mode
    Stage d_stage = Stage::Connecting;
};
