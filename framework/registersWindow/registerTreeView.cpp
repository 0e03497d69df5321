#include "framework/registersWindow/registerTreeView.h"

#include <QAccessible>
#include <QHeaderView>

registerTreeView::registerTreeView(QWidget *parent) : QTreeView(parent)
{
    // Rows of one height also let the view lay out thousands of registers without measuring them.
    setUniformRowHeights(true);
}

// The header shows the titles only and fits no column to its contents, so a change of values is
// nothing to it; told of each, it would look at every changed column's resize mode.
void registerTreeView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    if (model)
        disconnect(model, SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)), header(),
                   SLOT(dataChanged(QModelIndex, QModelIndex, QList<int>)));
}

// An open editor takes the new value, and an assistive tool hears of each changed item, only on
// the tree's own way. A view that is not shown paints all of itself when it is, so a repaint it
// was asked for while hidden is not waited for in vain.
void registerTreeView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QList<int> &roles)
{
    if (state() == EditingState || QAccessible::isActive()) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (d_repaintAsked)
        return;
    d_repaintAsked = true;
    viewport()->update();
}

void registerTreeView::paintEvent(QPaintEvent *event)
{
    d_repaintAsked = false;
    QTreeView::paintEvent(event);
}
