#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <deque>
#include <vector>

#include "framework/trace/callRecord_t.h"
#include "framework/trace/callText.h"

class hx4400fp_callRing;

// The calls of a ring as table rows, oldest first: takes new calls in batches when refreshed,
// keeps at most as many as the ring does (dropping the oldest) and shows those that pass its
// filter; folded, a run of calls that repeat one another is one row, its newest call with the
// run's count. Rows are written out only when they are shown.
class hx4400fp_callTraceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit hx4400fp_callTraceModel(const hx4400fp_callRing &ring, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes the calls recorded since the last refresh (none while paused), dropping the oldest
    // beyond the ring's capacity.
    void refresh();
    void setPaused(bool paused);
    bool isPaused() const { return d_paused; }
    // Forgets the calls taken so far; later calls show as they come.
    void clear();
    // Shows only the calls that hold `text` in any case (all when it is empty) and, with
    // `problemsOnly`, only those that failed or warned.
    void setFilter(const QString &text, bool problemsOnly);
    // Shows each run of shown calls that repeat one another as one row, or every call as its own.
    void setFolded(bool folded);

    // The row's call; the newest of a folded run.
    const callRecord_t &call(int row) const;
    // How many calls the row stands for: 1 unless folded.
    int repeatCount(int row) const;
    // The row that shows the call with this sequence number (the row of its run when folded), or
    // -1 when no row shows it.
    int rowOf(quint64 sequence) const;
    QStringList rowTexts(int row) const;

private:
    bool passes(const callRecord_t &call) const;
    const callRecord_t &callAt(quint64 position) const;
    quint64 oldestPosition() const;
    QString rowText(int row, callColumn column) const;
    void showPassing();
    void dropShownBefore(quint64 position);
    void keep(const callRecord_t &call);
    void appendShown(const std::vector<quint64> &positions);
    std::size_t foldOntoLastRow(const std::vector<quint64> &positions);
    bool repeats(quint64 earlier, quint64 later) const;
    int rowsFor(const std::vector<quint64> &positions, std::size_t from) const;
    void addRows(const std::vector<quint64> &positions, std::size_t from);

    const hx4400fp_callRing &d_ring;
    const std::size_t d_capacity;
    std::vector<callRecord_t> d_calls; // a ring of the calls taken, d_head the oldest when full
    std::size_t d_head = 0;
    quint64 d_taken = 0;         // positions count the calls ever taken
    std::deque<quint64> d_shown; // positions of the shown calls, in order
    // Rows count the shown calls since the last rebuild: row r ends before the shown call
    // d_rowEnds[r] and begins where row r - 1 ends; d_shownDropped of them have left the front.
    std::deque<quint64> d_rowEnds;
    quint64 d_shownDropped = 0;
    std::vector<callRecord_t> d_batch;
    quint64 d_lastSequence = 0;
    bool d_paused = false;
    QString d_filterText;
    bool d_problemsOnly = false;
    bool d_folded = false;
    QIcon d_errorIcon;
    QIcon d_warningIcon;
};
