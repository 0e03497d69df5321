/*
 * Builds a real model and panel for a named variant. The name's start chooses the program and its
 * end chooses demo or live, where the bench is loaded before the model is made. The panel works on
 * the model it is given, so the model is made first.
 */
#include "tests/support/panelUnderTest.h"

#include <QPushButton>
#include <QWidget>

#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "lxi/hx8800_mb.h"
#include "lxi/hx8800fp_App.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"

namespace {

const char genericBench[] = R"({ "resources": [
  { "descriptor": "VXI0::1::INSTR", "slot": 5, "serialAttribute": 1141377045,
    "carrier": { "model": 4400, "cards": { "1": 257, "3": 2578, "6": 4097 } } } ] })";
const char lxiBench[] = R"({ "resources": [
  { "descriptor": "TCPIP0::localhost::inst0::INSTR",
    "carrier": { "model": 8800, "slots": 4, "cards": { "1": 2817, "2": 2818 } } } ] })";

} // namespace

panelUnderTest::panelUnderTest(const QString &name)
{
    const bool lxi = name.startsWith(QLatin1String("lxi"));
    const bool live = name.endsWith(QLatin1String(" live"));
    if (live && !hxsim::loadBench(lxi ? lxiBench : genericBench))
        qWarning("bench refused");
    // Stands ready before the model and the panel are constructed, so that a box raised during
    // either is answered; it lasts until the constructor ends.
    boxAnswerer answerer({live ? QStringLiteral("Auto Find") : QStringLiteral("Run In Demo Mode")});
    if (lxi) {
        d_model = std::make_unique<hx8800_mb>();
        d_panel = std::make_unique<hx8800fp_App>(d_model.get());
    } else {
        d_model = std::make_unique<hx4400_mb>();
        d_panel = std::make_unique<hx4400fp_App>(d_model.get());
    }
    for (QPushButton *button : d_panel->findChildren<QPushButton *>(QStringLiteral("bufferButton")))
        button->click();
}

// Members go in reverse order of declaration: the panel is destroyed first, while the model it
// points to still exists.
panelUnderTest::~panelUnderTest() = default;

QList<QWidget *> panelUnderTest::windows() const
{
    QList<QWidget *> found{d_panel.get()};
    for (QWidget *widget : d_panel->findChildren<QWidget *>())
        if (widget->isWindow())
            found.append(widget);
    return found;
}
