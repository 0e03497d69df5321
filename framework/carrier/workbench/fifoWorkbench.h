#pragma once

#include <QWidget>

#include "framework/carrier/setup/benchSetup.h"
#include "framework/carrier/workbench/fifoPattern.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class fifoBuffer;
class fifoBufferModel;
class fifoPlot;

// A window on one function card tab's FIFO buffer: the elements as a table and a plot, filled
// with patterns, saved to and loaded from files, and compared after a block read with the block
// written before it. It works on the buffer alone, so it serves in demo mode too.
class fifoWorkbench : public QWidget
{
    Q_OBJECT
public:
    fifoWorkbench(fifoBuffer *buffer, int card, QWidget *parent = nullptr);

    // The first `count` elements become the pattern's.
    void fill(const fifoPattern &pattern, int count);
    // Empty on success, else the fault, which is also shown in a box.
    QString saveFile(const QString &path);
    QString loadFile(const QString &path);

    // The format and the pattern controls, as a setup keeps them.
    benchSetup::workbench setup() const;
    // Sets them as the user would; names the setup file reader has checked.
    void applySetup(const benchSetup::workbench &setup);

    fifoBufferModel *model() const { return d_model; }
    fifoPlot *plot() const { return d_plot; }
    QString comparisonText() const;

private:
    QWidget *buildViewGroup();
    QWidget *buildPatternGroup();
    QWidget *buildFileGroup();
    QWidget *buildCompareGroup();
    QWidget *buildPlotPane();
    void formatChosen();
    void fitTable();
    void elementCountChosen(int count);
    void patternChosen();
    void fillChosen();
    void newSeed();
    void saveChosen();
    bool replaceConfirmed(const QString &path);
    void loadChosen();
    void showComparison();
    void showCursor(int index, qint64 value);
    QString shown(qint64 value) const;
    // Says in a box why the user's request was not carried out.
    void refuse(const QString &why);

    fifoBuffer *const d_buffer;
    fifoBufferModel *d_model;
    fifoPlot *d_plot;
    QTableView *d_table = nullptr;
    QComboBox *d_format = nullptr;
    QSpinBox *d_elementCount = nullptr;
    QComboBox *d_patternKind = nullptr;
    QLineEdit *d_patternValue = nullptr;
    QLineEdit *d_patternStep = nullptr;
    QLineEdit *d_patternSeed = nullptr;
    QLabel *d_comparison = nullptr;
    QLabel *d_cursor = nullptr;
    QLabel *d_fileStatus = nullptr;
};
