#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "framework/connection/descriptorHistoryFile.h"

class QComboBox;
class hx4400fp_genMB;

// Asks for a VISA resource descriptor, offering the five most recently entered ones, which are
// kept per program in a settings file that both programs share.
class hx4400fp_mbEnterAddress : public QDialog
{
    Q_OBJECT
public:
    explicit hx4400fp_mbEnterAddress(hx4400fp_genMB *model);

    // Refills the history and the field from the settings file.
    void loadHistory();
    // The field's text; a non-empty one is first put at the front of the history and saved.
    QString enteredDescriptor();

    static constexpr int historyLength = descriptorHistoryFile::length;

    QComboBox *comboBox;
    QStringList history;
    QString group;
    QString settingsPath;

private:
    QString defaultDescriptor() const;
    void saveHistory();
    void tellOnce(const QString &problem, const char *message);

    QStringList toldProblems;
};
