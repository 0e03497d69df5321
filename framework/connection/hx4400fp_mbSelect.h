#pragma once

#include <QDialog>
#include <QFuture>
#include <QList>
#include <QModelIndex>
#include <QString>

#include "framework/connection/carrierTreeModel.h"
#include "framework/connection/getResourceInfo_params_t.h"
#include "framework/connection/resourceInfo_t.h"
#include "platform/visa.h"

class QPushButton;
class QTreeView;
class hx4400fp_genMB;

// Lists the carriers that discovery found and lets the user choose one; it also holds the outcome
// of the whole connection workflow for the carrier panel.
class hx4400fp_mbSelect : public QDialog
{
    Q_OBJECT
public:
    explicit hx4400fp_mbSelect(hx4400fp_genMB *model);

    // Searches VISA for carriers, probing every resource at once, and refills the tree. The VISA
    // calls all run on discovery's threads, the first of which may read a large bench. Returns
    // how many rows may be chosen; with at least one, `descriptor` names the last of them.
    virtual qint32 findModules();

    // One discovery probe; runs on a pool thread and writes only its own record (and the
    // model's atomic connectedModel).
    static void getResourceInfo(getResourceInfo_params_t *params);

public slots:
    void dblClick(const QModelIndex &index);
    void okPressed();

protected:
    void showEvent(QShowEvent *event) override;

    QPushButton *okButton;
    QTreeView *tree;
    QPushButton *cancelButton;

public:
    QString descriptor;
    qint32 demoMode;
    ViSession session;
    hx4400fp_genMB *model;
    // Whether the carrier was (or, opened by the panel, is to be) reset when opened.
    bool resetOnConnect = true;

private:
    carrierTreeModel *carriers;
    // Fitting measures a row of text at a time: it waits until the tree is shown, which it never
    // is when a single carrier is connected at once.
    bool columnsToFit = false;

    // What one search hands from step to step.
    struct search;
    static void findResources(search &found);
    // Runs a step of the search on discovery's step thread.
    QFuture<void> onStepThread(search &found, void (*step)(search &));
    QFuture<void> probeAll(search &found);
    static void finishSearch(search &found);
    qint32 fillTree(carrierTreeModel::groups groups);
    void fitColumns();
};
