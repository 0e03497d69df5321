/*
 * Waits through answerNextModal for the next modal window; if that is the module selection dialog,
 * finds the row by its status tip at any depth of the tree, makes it current and clicks OK.
 */
#include "tests/support/moduleChoice.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "framework/connection/hx4400fp_mbSelect.h"
#include "tests/support/modalAnswer.h"

void chooseInSelectionDialog(const QString &descriptor)
{
    answerNextModal([descriptor](QWidget *modal) {
        auto *select = qobject_cast<hx4400fp_mbSelect *>(modal);
        if (!select) {
            // Another modal window came first: it gets no answer here, and the wait starts again
            // 10 ms later.
            QTimer::singleShot(10, [descriptor] { chooseInSelectionDialog(descriptor); });
            return;
        }
        auto *tree = select->findChild<QTreeView *>(QStringLiteral("tree"));
        const QModelIndexList found =
            tree->model()->match(tree->model()->index(0, 0), Qt::StatusTipRole, descriptor, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        // Without a match the dialog's current row stays as it is, and OK is clicked all the same.
        if (!found.isEmpty())
            tree->setCurrentIndex(found.first());
        select->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
}
