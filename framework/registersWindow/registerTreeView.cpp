#include "framework/registersWindow/registerTreeView.h"

#include <QAccessible>
#include <QHeaderView>

registerTreeView::registerTreeView(QWidget *parent) : QTreeView(parent)
{
    // Rows of one height also let the view lay out thousands of registers without measuring them.
    setUniformRowHeights(true);
}

// The tree hears value changes by a direct connection: Qt's own, by name, looks up the view's
// classes at every change. The header shows the titles only and fits no column to its contents, so
// a change of values is nothing to it; told of each, it would look at every changed column's
// resize mode.
void registerTreeView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, &QAbstractItemModel::dataChanged, this, &registerTreeView::dataChanged);
    QTreeView::setModel(model);
    if (!model)
        return;
    for (QAbstractItemView *listener :
         {static_cast<QAbstractItemView *>(this), static_cast<QAbstractItemView *>(header())})
        disconnect(model, SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)), listener,
                   SLOT(dataChanged(QModelIndex, QModelIndex, QList<int>)));
    connect(model, &QAbstractItemModel::dataChanged, this, &registerTreeView::dataChanged);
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
