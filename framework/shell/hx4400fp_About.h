#pragma once

#include <QDialog>
#include <QLabel>
#include <QStringList>

class QFormLayout;
class QPushButton;

// The About dialog: product heading, notice, picture, software revisions and one or more pages of
// hardware identity. OK only hides it.
class hx4400fp_About : public QDialog
{
    Q_OBJECT
public:
    // The texts are NUL-terminated Latin-1; the leading commonPages hardware pages all show the
    // first software entry.
    hx4400fp_About(const char *driverRevision, const char *libraryRevision, const char *modelText,
                   const char *noticeText, QWidget *parent, int commonPages);

    void addHardwareInfo(const QString &serial, const QString &revision, const QString &model);
    // Names the simulator's bench: its file, or the built-in one.
    void addBenchInfo(const QString &bench);

public slots:
    void next();
    void prev();

private:
    QWidget *buildSoftwareGroup(const QString &libraryRevision, const QString &driverRevision,
                                int lineHeight);
    QWidget *buildHardwareGroup(int lineHeight);
    QLayout *buildButtonRow();
    void showPage(int page);

    int pageIndex;
    int commonPages;
    QFormLayout *softwareForm;
    QFormLayout *hardwareForm;
    QLabel libraryValue;
    QLabel driverValue;
    QLabel panelValue;
    QLabel modelValue;
    QLabel revisionValue;
    QLabel serialValue;
    QPushButton *nextButton;
    QPushButton *prevButton;
    QStringList driverRevisions;
    QStringList panelRevisions;
    QStringList models;
    QStringList revisions;
    QStringList serialNumbers;
};
