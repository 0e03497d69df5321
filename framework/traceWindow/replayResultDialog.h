#pragma once

#include <QDialog>
#include <vector>

#include "framework/trace/callReplay.h"

class QLabel;
class QStandardItemModel;
class QTableView;

// The result of a replay: how many calls were made again and how many differ, and a table of each
// call whose status or results differ from the recorded ones (sequence, call, recorded, now),
// with the calls not made again and why, greyed.
class replayResultDialog : public QDialog
{
    Q_OBJECT
public:
    explicit replayResultDialog(QWidget *parent);

    void showOutcomes(const QString &source, const std::vector<replayOutcome_t> &outcomes);

    QLabel *summary() const { return d_summary; }
    QStandardItemModel *model() const { return d_model; }

private:
    QLabel *d_summary;
    QStandardItemModel *d_model;
    QTableView *d_view;
};
