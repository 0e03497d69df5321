#pragma once

#include <QList>
#include <QString>
#include <memory>

class QWidget;
class hx4400fp_genMB;

// One program's panel as a user reaches it, in demo mode or connected (Auto Find) to the one
// carrier of a bench of its own, with a FIFO workbench made for every card tab, so that all its
// windows exist.
class panelUnderTest
{
public:
    // "generic" or "lxi", either with " live".
    explicit panelUnderTest(const QString &name);
    ~panelUnderTest();
    panelUnderTest(const panelUnderTest &) = delete;
    panelUnderTest &operator=(const panelUnderTest &) = delete;

    QWidget *panel() const { return d_panel.get(); }
    // The panel and every window and dialog it owns.
    QList<QWidget *> windows() const;

private:
    std::unique_ptr<hx4400fp_genMB> d_model;
    std::unique_ptr<QWidget> d_panel;
};
