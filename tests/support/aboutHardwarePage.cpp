/*
 * Reads a row of the About dialog's hardware page by walking the form layouts of its group boxes.
 * A missing dialog, group or row gives an empty string alike, so callers cannot tell these cases
 * apart.
 */
#include "tests/support/aboutHardwarePage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "framework/shell/hx4400fp_About.h"

QString aboutHardwareRow(const QWidget *window, const QString &rowLabel)
{
    const auto *about = window->findChild<hx4400fp_About *>();
    if (!about)
        return {};
    for (const QGroupBox *group : about->findChildren<QGroupBox *>()) {
        const auto *form = qobject_cast<QFormLayout *>(group->layout());
        if (group->title() != QLatin1String("Hardware Information") || !form)
            continue;
        for (int row = 0; row < form->rowCount(); ++row) {
            const QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
            const QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
            // A row may lack an item in either role, and an item may hold a layout instead of a
            // widget; such rows are passed over.
            const auto *labelText = label ? qobject_cast<QLabel *>(label->widget()) : nullptr;
            const auto *fieldText = field ? qobject_cast<QLabel *>(field->widget()) : nullptr;
            if (labelText && fieldText && labelText->text() == rowLabel)
                return fieldText->text();
        }
    }
    return {};
}
