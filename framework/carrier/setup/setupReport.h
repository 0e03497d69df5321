#pragma once

#include <QString>
#include <QStringList>

// What opening a setup did, item by item, for one summary.
class setupReport
{
public:
    void applied(const QString &item);
    void failed(const QString &item, const QString &why);
    void notFitting(const QString &item, const QString &why);

    QStringList appliedItems() const { return d_applied; }
    QStringList failedItems() const { return d_failed; }
    QStringList notFittingItems() const { return d_notFitting; }

    // The lists under their headings, the empty ones left out.
    QString text() const;

private:
    QStringList d_applied;
    QStringList d_failed;
    QStringList d_notFitting;
};
