#include "tests/support/moduleChoice.h"

#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "framework/connection/hx4400fp_mbSelect.h"
#include "tests/support/modalAnswer.h"

void chooseInSelectionDialog(const QString &descriptor)
{
    answerNextModal([descriptor](QWidget *modal) {
        auto *select = qobject_cast<hx4400fp_mbSelect *>(modal);
        if (!select) {
            QTimer::singleShot(10, [descriptor] { chooseInSelectionDialog(descriptor); });
            return;
        }
        auto *tree = select->findChild<QTreeWidget *>(QStringLiteral("tree"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, Qt::StatusTipRole).toString() == descriptor)
                tree->setCurrentItem(*it);
        }
        select->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
}
