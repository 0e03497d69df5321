#include "hx4400fp_mbEnterAddress.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "connectionIcon.h"
#include "hx4400fp_genMB.h"

namespace {
QString settingsFilePath()
{
    const QString base = qEnvironmentVariable("ALLUSERSPROFILE");
#ifdef Q_OS_WIN
    const QString folder = base.isEmpty() ? QStringLiteral("c:\\vxipnp") : base;
    return folder + QStringLiteral("\\Halvorn\\DefaultInstrDescr.ini");
#else
    const QString folder = base.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               : base;
    return folder + QStringLiteral("/Halvorn/DefaultInstrDescr.ini");
#endif
}

// QSettings keeps what it parsed of a file for the whole process and reports a parse error only
// while it first parses, so the file is judged on a private copy of its bytes, parsed in full.
bool settingsFileUsable(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    QTemporaryFile copy;
    if (!file.open(QIODevice::ReadOnly) || !copy.open() || copy.write(file.readAll()) < 0 || !copy.flush())
        return false;
    const QSettings parsed(copy.fileName(), QSettings::IniFormat);
    static_cast<void>(parsed.allKeys());
    return parsed.status() == QSettings::NoError;
}

QString historyKey(int entry)
{
    return QStringLiteral("%1.Descriptor").arg(entry);
}

const char toolTipText[] =
    "Enter the Instrument descriptor for the Module you want to connect to.<br>Examples:<br>"
    "<b>VXI0::1::INSTR</b> - VXI mainframe 0, Module with Logical Address 1<br>"
    "<b>TCPIP::192.168.2.60::INSTR</b> - Network Instrument with IP Address 192.168.2.60";
} // namespace

hx4400fp_mbEnterAddress::hx4400fp_mbEnterAddress(hx4400fp_genMB *model)
    : QDialog(nullptr),
      comboBox(new QComboBox(this)),
      settingsPath(settingsFilePath())
{
    group = model->modelNumberText();
    setWindowTitle(QStringLiteral("Tessaro ") + model->modelNumberText()
                   + QStringLiteral(" SFP: Enter Module Address"));
    setWindowIcon(connectionIcon());

    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setEditable(true);
    comboBox->setMinimumWidth(18 * fontMetrics().height());
    comboBox->setToolTip(QString::fromLatin1(toolTipText));
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(new QLabel(QStringLiteral("Instrument Descriptor:"), this));
    fieldRow->addWidget(comboBox);

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fieldRow);
    layout->addLayout(buttonRow);
}

void hx4400fp_mbEnterAddress::loadHistory()
{
    comboBox->clear();
    history.clear();
    // A file that cannot be read or parsed counts as no history.
    if (settingsFileUsable(settingsPath)) {
        QSettings settings(settingsPath, QSettings::IniFormat);
        settings.beginGroup(group);
        for (int entry = 1; entry <= historyLength; ++entry)
            history.append(settings.value(historyKey(entry)).toString());
        settings.endGroup();
    }
    history.removeAll(QString());
    comboBox->addItems(history);
    if (history.isEmpty())
        comboBox->addItem(defaultDescriptor());
}

QString hx4400fp_mbEnterAddress::enteredDescriptor()
{
    const QString text = comboBox->currentText();
    if (text.isEmpty())
        return QString();
    history.removeOne(text);
    history.prepend(text);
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
    // The history is on disk before this returns: the process may end at once afterwards.
    // A file that could not be read or parsed is left as it is, so nobody's history is lost.
    if (!settingsFileUsable(settingsPath) || !QDir().mkpath(QFileInfo(settingsPath).absolutePath()))
        return;
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(group);
    for (int entry = 1; entry <= historyLength; ++entry)
        settings.setValue(historyKey(entry), history.value(entry - 1));
    settings.endGroup();
    settings.sync();
}
