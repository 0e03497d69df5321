/*
 * Lets the user type or pick an instrument descriptor and keeps the history behind the combo box.
 * The constructor fixes the settings path and the group, which loading and saving both use.
 * loadHistory fills the list and the box from the file; enteredDescriptor takes the box's text,
 * moves it to the front of the list and writes the list back. Load before reading the entry:
 * otherwise the list written holds just the new text. File problems arrive as text, and an empty
 * text means there was none.
 */
#include "framework/connection/hx4400fp_mbEnterAddress.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "framework/connection/connectionIcon.h"
#include "framework/connection/descriptorHistoryFile.h"
#include "framework/shell/hx4400fp_genMB.h"
#include "framework/shell/messageBoxes.h"
#include "framework/widgets/controlHelp.h"

namespace {
QString settingsFilePath()
{
    // Unset and empty look the same here, so both lead to the fallback folder.
    const QString base = qEnvironmentVariable("ALLUSERSPROFILE");
#ifdef Q_OS_WIN
    const QString folder = base.isEmpty() ? QStringLiteral("c:\\vxipnp") : base;
    return folder + QStringLiteral("\\Halvorn\\DefaultInstrDescr.ini");
#else
    const QString folder =
        base.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                       : base;
    return folder + QStringLiteral("/Halvorn/DefaultInstrDescr.ini");
#endif
}

const char toolTipText[] =
    "Enter the Instrument descriptor for the Module you want to connect to.<br>Examples:<br>"
    "<b>VXI0::1::INSTR</b> - VXI mainframe 0, Module with Logical Address 1<br>"
    "<b>TCPIP::192.168.2.60::INSTR</b> - Network Instrument with IP Address 192.168.2.60";
} // namespace

hx4400fp_mbEnterAddress::hx4400fp_mbEnterAddress(hx4400fp_genMB *model)
    : QDialog(nullptr), comboBox(new QComboBox(this)), settingsPath(settingsFilePath())
{
    group = model->modelNumberText();
    setWindowTitle(QStringLiteral("Tessaro ") + model->modelNumberText()
                   + QStringLiteral(" SFP: Enter Module Address"));
    setWindowIcon(connectionIcon());

    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setEditable(true);
    // Scales with the font: a font 16 pixels high gives at least 288 pixels.
    comboBox->setMinimumWidth(18 * fontMetrics().height());
    comboBox->setToolTip(QString::fromLatin1(toolTipText));
    comboBox->setWhatsThis(comboBox->toolTip());
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(new QLabel(QStringLiteral("Instrument Descriptor:"), this));
    fieldRow->addWidget(comboBox, 1);

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    setHelp(okButton, QStringLiteral("Connects to the carrier at the address in the field\n"
                                     "and keeps the address in the history"));
    setHelp(cancelButton, QStringLiteral("Gives up connecting: the program ends"));
    // Accepting stores nothing by itself: the history changes when enteredDescriptor is called.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    // Wider shows longer descriptors; taller would only part the two rows.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    layout->addLayout(fieldRow);
    layout->addLayout(buttonRow);
}

void hx4400fp_mbEnterAddress::loadHistory()
{
    comboBox->clear();
    // A file that cannot be used counts as no history.
    QString problem;
    history = descriptorHistoryFile(settingsPath, group).read(&problem);
    tellOnce(problem, QT_TR_NOOP("Cannot read the address history from %1: %2"));
    history.removeAll(QString());
    // The first item added to an empty box becomes current, so the newest entry appears in the
    // field.
    comboBox->addItems(history);
    // The default goes into the box but not into the history; it is kept only once it is entered.
    if (history.isEmpty())
        comboBox->addItem(defaultDescriptor());
}

QString hx4400fp_mbEnterAddress::enteredDescriptor()
{
    const QString text = comboBox->currentText();
    if (text.isEmpty())
        return QString();
    // Removing before prepending moves a known entry instead of doubling it: entering C with A, B,
    // C stored gives C, A, B.
    history.removeOne(text);
    history.prepend(text);
    // The list grows by one entry at most, so dropping one, the oldest, is enough if it was within
    // the limit before.
    if (history.size() > historyLength)
        history.removeLast();
    saveHistory();
    return comboBox->currentText();
}

QString hx4400fp_mbEnterAddress::defaultDescriptor() const
{
    return group == QLatin1String("8800") ? QStringLiteral("TCPIP::192.168.2.60::INSTR")
                                          : QStringLiteral("VXI0::1::INSTR");
}

void hx4400fp_mbEnterAddress::saveHistory()
{
    // The history is on disk before this returns: the process may end at once afterwards. When
    // the file cannot be written it stays as it was and the history is not kept this time.
    tellOnce(descriptorHistoryFile(settingsPath, group).write(history),
             QT_TR_NOOP("Cannot save the address history to %1: %2"));
}

// A file that cannot be used meets every load and save with the same problem: the user hears of
// it the first time.
void hx4400fp_mbEnterAddress::tellOnce(const QString &problem, const char *message)
{
    // Compares the problem text alone, so a save that fails with the same text as an earlier load
    // stays silent, while a different text is shown.
    if (problem.isEmpty() || toldProblems.contains(problem))
        return;
    toldProblems.append(problem);
    // Both values go in with one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    showWarning(tr(message).arg(QDir::toNativeSeparators(settingsPath), problem));
}
