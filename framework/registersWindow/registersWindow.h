#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "framework/registers/registerMap_t.h"
#include "framework/registersWindow/registerFilter.h"
#include "framework/registersWindow/registerPort.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QTreeView;
class registerTreeModel;

// The Registers window of one function card: its registers as its description names them, each
// with its bit fields, read, written and watched through the card tab's register access, and
// compared with their reset values. In demo mode it shows the reset values and calls nothing.
class registersWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultWatchMs = 500;

    registersWindow(std::shared_ptr<const registerMap_t> map, registerPort port, int card,
                    bool demo, QWidget *parent = nullptr);

    registerTreeModel *model() const { return d_model; }
    QTreeView *view() const { return d_view; }
    bool isWatching() const;
    QString statusText() const;

    // The listed rows (registers and their fields) as CSV, one header row first.
    QString listedCsv() const;
    // The same into a file; false, with the reason, when it cannot be written.
    bool saveCsv(const QString &path, QString *error) const;

public slots:
    void readSelected();
    void writeSelected();
    void readAll();
    void setWatching(bool on);
    void compareWithReset(bool on);
    void copyListed();
    void saveAs();

private:
    QLayout *buildFilterRow();
    QLayout *buildAccessRow();
    QLayout *buildButtonRow();
    void buildView();
    void connectDriverControls();
    void showDemoValues();
    void listReadAll();
    QPushButton *newButton(const QString &text, const char *name, const QString &help);
    void filterBy(const QString &text);
    // Shows and hides the rows of the registers from `first` to `last` as the filter says.
    void applyFilter(qsizetype first, qsizetype last);
    bool isListed(qsizetype index) const;
    QList<qsizetype> selectedRegisters() const;
    qsizetype currentRegister() const;
    void showCurrent();
    void followValues(qsizetype first, qsizetype last);
    // Reads a register into the model; the status is the caller's to report.
    ViStatus readRegister(qsizetype index);
    ViStatus writeRegister(qsizetype index, quint64 value);
    // After a write: reads the register back where that changes nothing, else forgets its value.
    ViStatus readBack(qsizetype index);
    void writeField(qsizetype index, qsizetype field, quint64 value);
    void poll();
    void stopWatching();
    void showCompare();
    void report(const QString &text);

    std::shared_ptr<const registerMap_t> d_map;
    const registerPort d_port;
    const bool d_demo;
    registerTreeModel *d_model;
    registerFilter d_filter;
    QTreeView *d_view = nullptr;
    QLineEdit *d_filterText = nullptr;
    QPushButton *d_compareButton = nullptr;
    QLineEdit *d_value = nullptr;
    QPushButton *d_readButton = nullptr;
    QPushButton *d_writeButton = nullptr;
    QPushButton *d_readAllButton = nullptr;
    QPushButton *d_watchButton = nullptr;
    QSpinBox *d_watchInterval = nullptr;
    QLabel *d_status = nullptr;
    QTimer *d_watchTimer;
    QList<qsizetype> d_watched;
    // The registers Read All reads, and the number of readable ones it leaves out.
    std::vector<qsizetype> d_readAll;
    int d_leftOutOfReadAll = 0;
    // Set while a poll runs: its box must not let the timer start another.
    bool d_polling = false;
};
