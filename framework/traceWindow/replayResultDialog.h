#pragma once

#include <QDialog>
#include <vector>

#include "framework/trace/callReplay.h"

class QCheckBox;
class QLabel;
class QStandardItemModel;
class QTableView;

// The result of a replay: how many calls were made again and how many differ, and a table of each
// call whose status or results differ from the recorded ones (sequence, call, recorded, now),
// and on demand the calls not made again and why, greyed.
class replayResultDialog : public QDialog
{
    Q_OBJECT
public:
    explicit replayResultDialog(QWidget *parent);

    void showOutcomes(const QString &source, const std::vector<replayOutcome_t> &outcomes);

    QLabel *summary() const { return d_summary; }
    QStandardItemModel *model() const { return d_model; }
    QTableView *view() const { return d_view; }
    QCheckBox *skippedShown() const { return d_showSkipped; }

private:
    void showSkipped(bool shown);
    void fitColumns();

    QLabel *d_summary;
    QCheckBox *d_showSkipped;
    QStandardItemModel *d_model;
    QTableView *d_view;
};
