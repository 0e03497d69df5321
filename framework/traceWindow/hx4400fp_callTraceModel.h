#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <deque>
#include <vector>

#include "framework/trace/callRecord_t.h"

class hx4400fp_callRing;

// The calls of a ring as table rows, oldest first: takes new calls in batches when refreshed,
// keeps at most as many as the ring does (dropping the oldest) and shows those that pass its
// filter. Rows are written out only when they are shown.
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

    const callRecord_t &call(int row) const;
    QStringList rowTexts(int row) const;

private:
    bool passes(const callRecord_t &call) const;
    const callRecord_t &callAt(quint64 position) const;
    quint64 oldestPosition() const;
    void dropShownBefore(quint64 position);
    void keep(const callRecord_t &call);

    const hx4400fp_callRing &d_ring;
    const std::size_t d_capacity;
    std::vector<callRecord_t> d_calls; // a ring of the calls taken, d_head the oldest when full
    std::size_t d_head = 0;
    quint64 d_taken = 0;         // positions count the calls ever taken
    std::deque<quint64> d_shown; // positions of the rows, in order
    std::vector<callRecord_t> d_batch;
    quint64 d_lastSequence = 0;
    bool d_paused = false;
    QString d_filterText;
    bool d_problemsOnly = false;
    QIcon d_errorIcon;
    QIcon d_warningIcon;
};
