#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "framework/shell/carrierSession.h"
#include "framework/trace/callReading.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class hx4400fp_callRing;
class hx4400fp_callTraceModel;
class replayResultDialog;

// The "Call Trace" window: every VISA and driver call of the program in a table that follows new
// calls (unless the user has scrolled away from the end or selected rows), with a text filter, an
// errors and warnings filter and the folding of repeated calls, pause and resume, clear, copy of
// the selected rows and saving as CSV; the selected rows or a saved trace replayed on the
// connected carrier, and exported as a Python script.
class hx4400fp_callTraceWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 200;
    static constexpr int filterDelayMs = 150;

    // Shows the process-wide trace unless given another ring.
    explicit hx4400fp_callTraceWindow(QWidget *parent, const hx4400fp_callRing *ring = nullptr);

    hx4400fp_callTraceModel *model() const { return d_model; }
    QTableView *view() const { return d_view; }

    // The listed calls as CSV, one header row first; false, with the reason, when the file cannot
    // be written.
    bool saveCsv(const QString &path, QString *error) const;
    // The selected rows as CSV, one header row first.
    QString selectedCsv() const;

    // Opens the window with the call of this sequence number selected and in view; a filter that
    // hides it is cleared. A call the window no longer holds leaves the window as it is.
    void showCall(quint64 sequence);

    // The carrier that replays go to, asked for when a replay starts.
    void setCarrier(std::function<carrierSession()> carrier);
    // Makes the calls again on the carrier and shows which differ; false when there is no
    // carrier to make them on (in demo mode they do nothing, as the controls that reach the
    // carrier do; otherwise a warning says so).
    bool replaySelection();
    bool replayFile(const QString &path);
    // The selected rows (all listed rows when none is) as a Python script; false, with the
    // reason, when the script cannot be written.
    bool exportPython(const QString &path, QString *error) const;
    replayResultDialog *replayResult() const { return d_replayResult; }

public slots:
    void refresh();
    void pauseToggled(bool paused);
    void clearList();
    void copySelection();
    void saveAs();
    void applyFilter();
    void replayFileAsked();
    void exportAs();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLayout *buildFilterRow();
    QLabel *buildCounts();
    QLayout *buildButtonRow();
    void buildView();
    // Fits the columns and the window into `room` pixels of width.
    void fitWidthTo(int room);
    QString csvOfRows(const QList<int> &rows) const;
    QList<int> selectedRows() const;
    std::vector<traceRow_t> traceRows(const QList<int> &rows) const;
    std::vector<traceRow_t> listedRows() const;
    bool replay(const QString &source, const std::vector<traceRow_t> &rows);
    void showCounts();

    const hx4400fp_callRing &d_ring;
    hx4400fp_callTraceModel *d_model;
    QTableView *d_view;
    QLineEdit *d_filterText;
    QCheckBox *d_problemsOnly;
    QCheckBox *d_foldRepeats;
    QLabel *d_counts;
    QPushButton *d_pauseButton;
    QTimer *d_refreshTimer;
    QTimer *d_filterTimer;
    bool d_shownBefore = false;
    std::function<carrierSession()> d_carrier;
    replayResultDialog *d_replayResult;
    QPushButton *d_replayButton = nullptr;
};
