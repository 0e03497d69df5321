#pragma once

#include <QTreeView>

// The Registers window's tree. Its rows are all of one height, so a change of values moves no
// row: while no editor is open (nor an assistive tool listening), changes are shown by one
// repaint of what the view shows, asked for once until it is done, rather than by working out
// the place of every changed row, which costs more than the repaint when a Read All changes
// hundreds of registers.
class registerTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit registerTreeView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool d_repaintAsked = false;
};
