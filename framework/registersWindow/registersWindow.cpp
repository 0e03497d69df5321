/*
 * Builds a window around a tree of a card's registers and carries its commands to the card through
 * the read and write calls of a port. What readRegister reads goes into the model, whose
 * valuesChanged comes back to followValues to refresh the compare list and the value entry. The
 * methods hand each other register indexes, which are also the tree's top-level rows. Filtering
 * only hides rows, and selecting, copying and saving skip the registers hidden. The slots use the
 * widgets without checking them, so the constructor builds them all before it connects signals or
 * fills in values.
 */
#include "framework/registersWindow/registersWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "framework/registersWindow/registerFieldDelegate.h"
#include "framework/registersWindow/registerRules.h"
#include "framework/registersWindow/registerTexts.h"
#include "framework/registersWindow/registerTreeModel.h"
#include "framework/registersWindow/registerTreeView.h"
#include "framework/shell/driverStatus.h"
#include "framework/shell/messageBoxes.h"
#include "framework/trace/csvText.h"
#include "framework/trace/wholeFile.h"
#include "framework/widgets/controlHelp.h"

namespace {

// Room for a column's usual text, in characters.
constexpr int columnCharacters[registerTreeModel::columnTotal] = {12, 18, 20, 6, 20, 20, 14, 40};

// Takes an index in any column of the row and gathers the display texts in column order, so the
// cells line up with the titles listedCsv writes.
QStringList rowTexts(const QModelIndex &row)
{
    QStringList texts;
    for (int column = 0; column < registerTreeModel::columnTotal; ++column)
        texts.append(row.siblingAtColumn(column).data().toString());
    return texts;
}

} // namespace

// Members are initialised in the order the class declares them, so d_map has to be declared before
// d_model, which is built from it: the parameter is empty once moved from.
registersWindow::registersWindow(std::shared_ptr<const registerMap_t> map, registerPort port,
                                 int card, bool demo, QWidget *parent)
    : QWidget(parent, Qt::Window), d_map(std::move(map)), d_port(std::move(port)), d_demo(demo),
      d_model(new registerTreeModel(d_map, !demo, this)), d_watchTimer(new QTimer(this))
{
    const QString title = tr("Registers of Function Card %1").arg(card);
    setWindowTitle(d_map->name.isEmpty() ? title : title + QStringLiteral(": ") + d_map->name);
    setHelp(this, tr("Shows the registers of Function Card %1 as its register description\n"
                     "names them, with their bit fields below each")
                      .arg(card));

    // This comes first because the layout takes d_view, and the selection model connected to below
    // exists only once buildView has set the model.
    buildView();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildFilterRow());
    layout->addWidget(d_view, 1);
    layout->addLayout(buildAccessRow());
    layout->addLayout(buildButtonRow());

    d_watchTimer->setObjectName(QStringLiteral("watchTimer"));
    d_watchTimer->setSingleShot(true);
    connect(d_watchTimer, &QTimer::timeout, this, &registersWindow::poll);
    connect(d_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &registersWindow::showCurrent);
    connect(d_model, &registerTreeModel::fieldEdited, this, &registersWindow::writeField);
    connect(d_model, &registerTreeModel::valuesChanged, this, &registersWindow::followValues);
    listReadAll();
    if (demo)
        showDemoValues();
    else
        connectDriverControls();
    for (QPushButton *button : {d_readButton, d_writeButton, d_readAllButton, d_watchButton})
        noteDemoMode(button, demo);
    // No row is current yet, so this disables Read, Write and the value entry until one is chosen.
    showCurrent();
    // Placed beside the panel the window may shrink, but not below a dozen rows of the tree.
    d_view->setMinimumHeight(12 * fontMetrics().height());
    // With a font height of 16 and columns 900 wide in total, the window opens 964 by 576; wider
    // columns stop it at 1100.
    resize(std::min(d_view->header()->length() + 4 * fontMetrics().height(), 1100),
           36 * fontMetrics().height());
}

// The button has no parent at first: it gets the window as parent when the row holding it joins
// the window's layout. The name is taken as Latin-1.
QPushButton *registersWindow::newButton(const QString &text, const char *name, const QString &help)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    setHelp(button, help);
    return button;
}

void registersWindow::buildView()
{
    d_view = new registerTreeView;
    d_view->setObjectName(QStringLiteral("registerTree"));
    d_view->setModel(d_model);
    d_view->setItemDelegateForColumn(registerTreeModel::valueColumn,
                                     new registerFieldDelegate(d_model, d_view));
    // Several registers can be selected for Read and Watch, while Write acts on the current one
    // alone.
    d_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    d_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    d_view->setAlternatingRowColors(true);
    // Widths are counted in digits: with a "0" 8 pixels wide, the 12 characters of the offset
    // column make 96 pixels. The model has to be set before this, as a header without sections
    // ignores the sizes.
    const int character = d_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < registerTreeModel::columnTotal; ++column)
        d_view->header()->resizeSection(column, columnCharacters[column] * character);
    d_view->header()->setStretchLastSection(true);
    setHelp(d_view, tr("The registers of the card, each with its bit fields below it\n"
                       "Double-click a field's value to change it: the register is read,\n"
                       "the field changed and the register written back\n"
                       "Values that changed since the read before are bold and red"));
}

QLayout *registersWindow::buildFilterRow()
{
    d_filterText = new QLineEdit;
    d_filterText->setObjectName(QStringLiteral("filterText"));
    d_filterText->setClearButtonEnabled(true);
    d_filterText->setPlaceholderText(tr("name or offset"));
    setHelp(d_filterText, tr("Lists only the registers whose name, offset\n"
                             "or fields' names hold this text"));
    // The signal comes with every change of the text, the clear button's included, so the list
    // follows the typing.
    connect(d_filterText, &QLineEdit::textChanged, this, &registersWindow::filterBy);

    d_compareButton = newButton(tr("Compare with Reset"), "compareButton",
                                tr("Lists only the registers whose value read last\n"
                                   "differs from their reset value"));
    d_compareButton->setCheckable(true);
    connect(d_compareButton, &QPushButton::toggled, this, &registersWindow::compareWithReset);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Filter")));
    row->addWidget(d_filterText, 1);
    row->addWidget(d_compareButton);
    return row;
}

QLayout *registersWindow::buildAccessRow()
{
    d_value = new QLineEdit;
    d_value->setObjectName(QStringLiteral("registerValue"));
    // Lets through an optional 0x and up to 16 hexadecimal digits, as many as 64 bits need, and
    // also an empty text. The register's own size comes in only when writeSelected hands it to
    // parsedValue.
    d_value->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(0[xX])?[0-9A-Fa-f]{0,16}")), d_value));
    setHelp(d_value, tr("Specifies the value to be written to\nOr displays the value read from "
                        "the\nselected register\nThe value should be in hexadecimal format"));
    d_readButton = newButton(tr("Read"), "readButton", tr("Reads the selected registers"));
    d_writeButton = newButton(tr("Write"), "writeButton",
                              tr("Writes the specified Value to the selected register"));
    d_readAllButton = newButton(tr("Read All"), "readAllButton",
                                tr("Reads every readable register of the card\n"
                                   "Registers that change when read are left out"));
    d_watchButton = newButton(tr("Watch"), "watchButton",
                              tr("Reads the selected registers again and again\n"
                                 "Stops at the first call that fails"));
    d_watchInterval = new QSpinBox;
    d_watchInterval->setObjectName(QStringLiteral("watchInterval"));
    d_watchInterval->setRange(50, 60000);
    d_watchInterval->setSingleStep(50);
    d_watchInterval->setValue(defaultWatchMs);
    d_watchInterval->setSuffix(tr(" ms"));
    setHelp(d_watchInterval, tr("Specifies how often Watch reads the registers"));

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Value")));
    row->addWidget(d_value, 1);
    // The list's type is spelled out because buttons and a spin box give the loop no common type
    // to deduce.
    for (QWidget *control : std::initializer_list<QWidget *>{
             d_readButton, d_writeButton, d_readAllButton, d_watchButton, d_watchInterval})
        row->addWidget(control);
    return row;
}

QLayout *registersWindow::buildButtonRow()
{
    d_status = new QLabel;
    d_status->setObjectName(QStringLiteral("status"));
    // A label otherwise asks for the width of its whole text, so a watch of many registers, all
    // named in the status, would force the window wider. Ignored, the text is cut off instead.
    d_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setHelp(d_status, tr("What the last command did"));
    QPushButton *copy = newButton(tr("Copy"), "copyButton",
                                  tr("Copies the listed rows to the clipboard as CSV text"));
    connect(copy, &QPushButton::clicked, this, &registersWindow::copyListed);
    QPushButton *save =
        newButton(tr("Save As CSV ..."), "saveButton", tr("Saves the listed rows to a CSV file"));
    connect(save, &QPushButton::clicked, this, &registersWindow::saveAs);
    QPushButton *close = newButton(tr("Close"), "closeButton", tr("Closes the Registers window"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *row = new QHBoxLayout;
    row->addWidget(d_status, 1);
    for (QPushButton *button : {copy, save, close})
        row->addWidget(button);
    return row;
}

// Called only outside demo mode, so in demo mode these four buttons have no slot here that would
// reach the port.
void registersWindow::connectDriverControls()
{
    connect(d_readButton, &QPushButton::clicked, this, &registersWindow::readSelected);
    connect(d_writeButton, &QPushButton::clicked, this, &registersWindow::writeSelected);
    connect(d_readAllButton, &QPushButton::clicked, this, &registersWindow::readAll);
    // Checkable only where it watches: in demo mode a click leaves it as it is.
    d_watchButton->setCheckable(true);
    connect(d_watchButton, &QPushButton::toggled, this, &registersWindow::setWatching);
}

// The demo values are the reset values, as a card has them after Reset Function Card.
void registersWindow::showDemoValues()
{
    // Registers that cannot be read are left without a value, so they show as not read even in
    // demo mode.
    for (qsizetype index = 0; index < d_model->registerCount(); ++index)
        if (isReadable(d_model->registerAt(index).access))
            d_model->setKnown(index, resetOrZero(d_model->registerAt(index)));
}

// The button's checked state is the one record of whether a watch runs, so there is no separate
// flag to keep in step with it.
bool registersWindow::isWatching() const
{
    return d_watchButton->isChecked();
}

QString registersWindow::statusText() const
{
    return d_status->text();
}

void registersWindow::report(const QString &text)
{
    d_status->setText(text);
}

void registersWindow::filterBy(const QString &text)
{
    d_filter.setText(text);
    // For a map without registers the range is 0 to -1, and no row is visited.
    applyFilter(0, d_model->registerCount() - 1);
}

// Only the rows whose state changes are touched: each costs the tree a look-up in its hidden rows.
// The value entry follows the current register into or out of the list.
void registersWindow::applyFilter(qsizetype first, qsizetype last)
{
    // Has to be taken before any row changes: if register 5 is current and gets hidden,
    // currentRegister goes from 5 to -1 without a currentChanged signal, and only this comparison
    // makes the entry follow.
    const qsizetype current = currentRegister();
    for (qsizetype index = first; index <= last; ++index)
        if (const bool hide = !d_filter.accepts(*d_model, index); hide != !isListed(index))
            d_view->setRowHidden(int(index), {}, hide);
    if (currentRegister() != current)
        showCurrent();
}

// The hidden rows of the view are where the filter's result is kept. The index serves directly as
// the top-level row, so the model must keep its rows in the order of the map.
bool registersWindow::isListed(qsizetype index) const
{
    return !d_view->isRowHidden(int(index), {});
}

// A selected row the filter hides is not the user's to act on.
QList<qsizetype> registersWindow::selectedRegisters() const
{
    QList<qsizetype> registers;
    for (const QModelIndex &row : d_view->selectionModel()->selectedRows())
        if (const qsizetype index = registerTreeModel::registerOf(row); isListed(index))
            registers.append(index);
    // Selecting register 3 and two of its fields yields 3 three times. Sorting brings equal
    // indexes together, which std::unique needs, so the register is acted on once and in map
    // order.
    std::sort(registers.begin(), registers.end());
    registers.erase(std::unique(registers.begin(), registers.end()), registers.end());
    return registers;
}

// A field's row stands for its register. No current row and a current row hidden by the filter
// both give -1, so callers have one case to test before they use the index.
qsizetype registersWindow::currentRegister() const
{
    const qsizetype index = registerTreeModel::registerOf(d_view->currentIndex());
    return index >= 0 && isListed(index) ? index : -1;
}

// The value entry follows the current register; Read and Write only what it allows.
void registersWindow::showCurrent()
{
    const qsizetype index = currentRegister();
    const cardRegister_t *reg = index < 0 ? nullptr : &d_model->registerAt(index);
    d_readButton->setEnabled(reg && isReadable(reg->access));
    d_writeButton->setEnabled(reg && isWritable(reg->access));
    d_value->setEnabled(reg && isWritable(reg->access));
    // Without a current register the entry keeps its old text and is merely disabled. A register
    // that cannot be read gets an empty entry, so no value of the register shown before is left
    // there to be written.
    if (reg)
        d_value->setText(isReadable(reg->access) ? valueText(d_model->value(index), reg->size)
                                                 : QString());
}

// The compare with reset lists the registers read as they are now; the entry shows the current
// register's new value, unless the user is typing one.
void registersWindow::followValues(qsizetype first, qsizetype last)
{
    if (d_filter.differingOnly())
        applyFilter(first, last);
    // Looked up after the filter has run, since that may just have hidden the current register;
    // the -1 it then gives lies below any range and leaves the entry alone.
    const qsizetype current = currentRegister();
    if (current >= first && current <= last && !d_value->hasFocus())
        showCurrent();
}

// A status above VI_SUCCESS is a warning: the value is stored all the same, and the caller decides
// whether to report it or stop. After an error the model keeps the value it had.
ViStatus registersWindow::readRegister(qsizetype index)
{
    const cardRegister_t &reg = d_model->registerAt(index);
    ViUInt64 value = 0;
    const ViStatus status = d_port.read(reg.offset, reg.size, &value);
    if (status >= VI_SUCCESS)
        d_model->setRead(index, value);
    return status;
}

// A failed write returns at once and leaves the shown value alone. Otherwise the status of the
// read back wins unless it is plain VI_SUCCESS, so a warning from the write is passed on only when
// the read back has nothing to tell.
ViStatus registersWindow::writeRegister(qsizetype index, quint64 value)
{
    const cardRegister_t &reg = d_model->registerAt(index);
    const ViStatus status = d_port.write(reg.offset, reg.size, value);
    if (status < VI_SUCCESS)
        return status;
    const ViStatus readStatus = readBack(index);
    return readStatus != VI_SUCCESS ? readStatus : status;
}

// Shows what the register holds after a write, not what was asked for. Where a read would itself
// change the register, or is not possible, the old value is dropped, since it no longer describes
// the card.
ViStatus registersWindow::readBack(qsizetype index)
{
    const cardRegister_t &reg = d_model->registerAt(index);
    if (isReadable(reg.access) && !readsWithSideEffect(reg))
        return readRegister(index);
    d_model->forget(index);
    return VI_SUCCESS;
}

void registersWindow::readSelected()
{
    // The loop runs over a list made beforehand, so a register that the compare filter hides as
    // its new value arrives does not upset the rest.
    for (const qsizetype index : selectedRegisters()) {
        if (!isReadable(d_model->registerAt(index).access))
            continue;
        // A warning is reported and the loop goes on; an error ends it, and the registers read so
        // far keep their new values.
        if (const ViStatus status = readRegister(index); status != VI_SUCCESS) {
            reportDriverStatus(status);
            if (status < VI_SUCCESS)
                return;
        }
    }
}

void registersWindow::writeSelected()
{
    // The current register is written, not the whole selection, because the entry shows the value
    // of that one.
    const qsizetype index = currentRegister();
    if (index < 0)
        return;
    const cardRegister_t &reg = d_model->registerAt(index);
    const std::optional<quint64> value = parsedValue(d_value->text(), reg.size);
    if (!value) {
        showWarning(
            tr("\"%1\" is not a %2-bit hexadecimal value.").arg(d_value->text()).arg(reg.size));
        return;
    }
    reportDriverStatus(writeRegister(index, *value));
}

// One read, the change of the field, one write: the other fields stay as read.
void registersWindow::writeField(qsizetype index, qsizetype field, quint64 value)
{
    const cardRegister_t &reg = d_model->registerAt(index);
    const registerField_t &edited = reg.fields[field];
    // This value may be older than what the card holds, so it only serves to spot an unchanged
    // edit; the value to write is built on a fresh read.
    const std::optional<quint64> shown = d_model->value(index);
    // An editor closed without a change asks for the value it shows: that is no write.
    if (shown && isFieldReadable(reg, edited) && edited.extract(*shown) == value)
        return;
    // Stays empty for a register that cannot be read, which tells fieldWriteValue that there are
    // no read bits to keep.
    std::optional<quint64> asRead;
    if (isReadable(reg.access)) {
        ViUInt64 read = 0;
        // Goes to the port directly so that the model sees only the read back. If 0x10 is shown,
        // the card holds 0x30 and 0x33 is written and read back, the marked bits are 0x23, all
        // that differs from what was shown; storing this read first would leave only 0x03 marked.
        const ViStatus status = d_port.read(reg.offset, reg.size, &read);
        // Without the current bits the other fields could not be kept, so an error here ends the
        // edit before anything is written.
        if (status < VI_SUCCESS) {
            reportDriverStatus(status);
            return;
        }
        asRead = read;
    }
    const ViStatus status = writeRegister(index, fieldWriteValue(reg, field, value, asRead));
    // An error clears the line, so that "written" from an earlier edit does not stand beside the
    // failure. A warning still counts as written.
    report(status < VI_SUCCESS ? QString() : tr("%1.%2 written").arg(reg.name, edited.name));
    reportDriverStatus(status);
}

// The map never changes, so which registers Read All reads is worked out once.
void registersWindow::listReadAll()
{
    for (qsizetype index = 0; index < d_model->registerCount(); ++index) {
        const cardRegister_t &reg = d_model->registerAt(index);
        if (!isReadable(reg.access))
            continue;
        // Only readable registers are counted as left out, since the text readAll shows says that
        // Read can read them.
        if (readsWithSideEffect(reg))
            ++d_leftOutOfReadAll;
        else
            d_readAll.push_back(index);
    }
}

void registersWindow::readAll()
{
    // Each way out of this method must call announceHeld, or the model would go on holding back
    // its changes and the views would show old values.
    d_model->holdAnnouncements();
    for (const qsizetype index : d_readAll) {
        const ViStatus status = readRegister(index);
        // Only errors stop the run; a register read with a warning keeps its value and counts as
        // read.
        if (status < VI_SUCCESS) {
            d_model->announceHeld();
            report(tr("Read All stopped at %1").arg(d_model->registerAt(index).name));
            reportDriverStatus(status);
            return;
        }
    }
    d_model->announceHeld();
    const int read = int(d_readAll.size());
    report(d_leftOutOfReadAll == 0 ? tr("%1 registers read").arg(read)
                                   : tr("%1 registers read; %2 that change when read were left out "
                                        "(Read reads them)")
                                         .arg(read)
                                         .arg(d_leftOutOfReadAll));
    // The list itself was already filtered again through followValues; this replaces the count of
    // registers read with the result of the comparison.
    if (d_filter.differingOnly())
        showCompare();
}

void registersWindow::setWatching(bool on)
{
    if (!on) {
        stopWatching();
        return;
    }
    // The registers are fixed when the watch starts: selecting or filtering other rows later does
    // not change what is polled.
    d_watched.clear();
    for (const qsizetype index : selectedRegisters())
        if (isReadable(d_model->registerAt(index).access))
            d_watched.append(index);
    if (d_watched.isEmpty()) {
        report(tr("Select the registers to watch"));
        stopWatching();
        return;
    }
    QStringList names;
    for (const qsizetype index : d_watched)
        names.append(d_model->registerAt(index).name);
    report(tr("Watching %1 every %2 ms")
               .arg(names.join(QLatin1String(", ")))
               .arg(d_watchInterval->value()));
    d_watchTimer->setInterval(d_watchInterval->value());
    // The first poll comes one interval from now, not at once.
    d_watchTimer->start();
}

// Unchecking a checked button emits toggled, which leads through setWatching(false) back here.
// That second call finds the button unchecked, so nothing more is emitted and it ends there.
void registersWindow::stopWatching()
{
    d_watchTimer->stop();
    d_watchButton->setChecked(false);
}

// The next poll is timed from the end of this one, so polls never overlap or queue up; the
// first failure stops the watch before its one box shows.
void registersWindow::poll()
{
    if (d_polling || !isWatching())
        return;
    // Turns away a timeout that arrives while this poll is still running, and is reset on every
    // way out, the return after a failure included.
    const QScopedValueRollback<bool> polling(d_polling, true);
    for (const qsizetype index : std::as_const(d_watched)) {
        const ViStatus status = readRegister(index);
        // Stricter than readSelected: a warning ends the watch too, as it would otherwise be
        // reported again at each poll.
        if (status != VI_SUCCESS) {
            stopWatching();
            report(tr("Watch stopped at %1").arg(d_model->registerAt(index).name));
            reportDriverStatus(status);
            return;
        }
    }
    // The interval is taken from the box anew, so a change made during the watch counts from the
    // next wait on.
    d_watchTimer->start(d_watchInterval->value());
}

void registersWindow::compareWithReset(bool on)
{
    d_filter.setDifferingOnly(on);
    applyFilter(0, d_model->registerCount() - 1);
    if (on)
        showCompare();
    else
        report({});
}

// Counts over the whole map, whatever the filter text hides, so the number can be larger than that
// of the rows listed.
void registersWindow::showCompare()
{
    int differing = 0;
    int unread = 0;
    for (qsizetype index = 0; index < d_model->registerCount(); ++index) {
        const cardRegister_t &reg = d_model->registerAt(index);
        // Without a reset value or a way to read it, a register has nothing to compare and counts
        // neither as differing nor as unread.
        if (!reg.reset || !isReadable(reg.access))
            continue;
        if (!d_model->value(index))
            ++unread;
        else if (d_model->differsFromReset(index))
            ++differing;
    }
    // Two differing and three unread registers give "2 registers differ from their reset values; 3
    // not read yet". None differing takes the plural form with 0.
    QString text = differing == 1
                       ? tr("1 register differs from its reset value")
                       : tr("%1 registers differ from their reset values").arg(differing);
    if (unread > 0)
        text += tr("; %1 not read yet").arg(unread);
    report(text);
}

// Writes the titles, then each listed register followed by all its fields, whether or not the tree
// has it expanded. Two listed registers with three fields and none make six rows: the titles, four
// for the first and one for the second.
QString registersWindow::listedCsv() const
{
    QStringList titles;
    for (int column = 0; column < registerTreeModel::columnTotal; ++column)
        titles.append(d_model->headerData(column, Qt::Horizontal).toString());
    QString csv = csvLine(titles);
    for (qsizetype index = 0; index < d_model->registerCount(); ++index) {
        if (!isListed(index))
            continue;
        const QModelIndex reg = d_model->indexOfRegister(index);
        csv += csvLine(rowTexts(reg));
        for (int field = 0; field < d_model->rowCount(reg); ++field)
            csv += csvLine(rowTexts(d_model->index(field, 0, reg)));
    }
    return csv;
}

// An empty error text means success. It is set on every call, so the pointer must not be null.
bool registersWindow::saveCsv(const QString &path, QString *error) const
{
    *error = saveWholeFile(path, listedCsv().toUtf8());
    return error->isEmpty();
}

void registersWindow::copyListed()
{
    QApplication::clipboard()->setText(listedCsv());
}

void registersWindow::saveAs()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Registers"), QStringLiteral("registers.csv"), tr("CSV files (*.csv)"));
    // An empty path means the dialog was cancelled, which is no error to tell of.
    if (path.isEmpty())
        return;
    QString error;
    if (!saveCsv(path, &error))
        showWarning(tr("Cannot save the registers to %1: %2").arg(path, error));
}
