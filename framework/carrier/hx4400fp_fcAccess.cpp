/*
 * Builds the tab of one function card and carries its register, FIFO block and reset accesses to
 * the driver. Each access goes through the function block of the current session's record, with
 * the selected access mode deciding the element width and, above 16 bits, the layout. FIFO
 * transfers work directly on d_buffer, which d_fifo announces to its views; a read has to be
 * announced afterwards, since the driver writes past d_fifo. The element field shows and edits the
 * same buffer, and two flags, d_showingElement and d_storingElement, keep showing and storing from
 * triggering each other. A saved setup is applied modes first, because the value fields take their
 * width from them.
 */
#include "framework/carrier/hx4400fp_fcAccess.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>

#include "framework/carrier/hx_accessMode.h"
#include "framework/carrier/panelControls.h"
#include "framework/carrier/setup/setupReport.h"
#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoElementBytes.h"
#include "framework/carrier/workbench/fifoWorkbench.h"
#include "framework/registersWindow/registersWindow.h"
#include "framework/shell/desktop.h"
#include "framework/shell/driverStatus.h"
#include "framework/trace/registerNames.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"

namespace {

constexpr ViUInt32 fifoPorts[] = {0x1000, 0x2000, 0x4000, 0x6000, 0x8000, 0xA000, 0xC000};
// Start value of the word count, the block length of d_fifo and the element index range. The three
// are set separately during construction and have to agree.
constexpr int initialWordCount = 4096;

// Lists mode m when capability bit firstBit + m is set. The table index travels as item data
// because the list can have gaps: with modes 0 and 2 offered, the second item carries 2, not 1.
void addOfferedModes(QComboBox *selector, ViUInt32 capabilities, int firstBit)
{
    for (int mode = 0; mode < accessModeCount; ++mode)
        if (capabilities & (1u << (firstBit + mode)))
            selector->addItem(QString::fromLatin1(accessModes[mode].text), mode);
}

// An index without an item (an empty selector) means mode 0.
const hx_accessMode &modeAt(const QComboBox *selector, int index)
{
    // The selector's index is not the table index, so the way leads through the item data. For
    // index -1 Qt returns an invalid QVariant, whose toInt() is 0.
    return accessModes[selector->itemData(index).toInt()];
}

const hx_accessMode &currentMode(const QComboBox *selector)
{
    return modeAt(selector, selector->currentIndex());
}

void setWidth(hx4400fp_digitCtrl *control, int width)
{
    const ViUInt64 signBit = 1ull << (width - 1);
    control->setRange(static_cast<qint64>(signBit), static_cast<qint64>(signBit - 1), 1, width);
}

// The reset mask is 16 bits wide: slots beyond 16 cannot be named in it.
ViUInt16 cardMask(int card)
{
    // Slot 1 is bit 0, so slot 3 gives 0x0004 and slot 16 gives 0x8000. The range check comes
    // before the shift, as slot 0 would shift by -1, which is undefined.
    return card >= 1 && card <= 16 ? static_cast<ViUInt16>(1u << (card - 1)) : 0;
}

} // namespace

// The construction order matters: the buffer is filled before d_fifo wraps it, both groups exist
// before their modes are read, and the driver buttons are connected last. What depends on the
// capabilities or the demo flag is decided here once.
hx4400fp_fcAccess::hx4400fp_fcAccess(QWidget *parent, const carrierSession &session, int card,
                                     int cardId)
    : QWidget(parent), d_session(session), d_card(card), d_cardId(cardId), d_buffer{}
{
    // Gives each 16-bit word its own index as start content: word 5 lies at bytes 10 and 11 and
    // holds 5. In a wider mode several of these words show up in one element.
    for (int i = 0; i < fifoElements; ++i)
        storeElement(d_buffer + 2 * i, 16, i);
    d_fifo = new ::fifoBuffer(d_buffer, fifoElements, this);
    d_fifo->setBlockCount(initialWordCount);
    // The slot reads elementIndex, which buildFifoGroup() creates later; nothing may announce a
    // buffer change before then.
    connect(d_fifo, &::fifoBuffer::elementsChanged, this, &hx4400fp_fcAccess::elementsChanged);

    setHelp(this, tr("This Tab allows to access the registers of Function Card %1").arg(card));
    auto *grid = new QGridLayout(this);
    auto *cardIdLabel = new QLabel(tr("Function Card ID: 0x%1").arg(cardId, 0, 16));
    grid->addWidget(cardIdLabel, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(buildRegisterGroup(), 1, 0);
    // Spans two rows, so that the reset row fits below the register group alone.
    grid->addWidget(buildFifoGroup(), 1, 1, 2, 1);
    if (capabilities() & hx_FC_RESET)
        grid->addLayout(buildResetRow(), 2, 0);
    // The two groups share what the tab grows by; the card id and the reset row keep their height.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Filling the selector picks its first item without emitting activated(), so blkModeChanged()
    // has not run and the buffer has to be told the width here.
    d_fifo->setWidth(currentMode(fifoMode).width);
    // In demo mode the buttons stay without a slot, so a click on them starts no driver call. The
    // fields, the register window and the workbench work in both cases.
    if (!d_session.demo)
        connectDriverButtons();
    // The reset button is null when the card does not offer a reset.
    for (QPushButton *button :
         {readButton, writeButton, resetCardButton, readBlockButton, writeBlockButton})
        if (button)
            noteDemoMode(button, d_session.demo);
    for (QWidget *value :
         {static_cast<QWidget *>(cardIdLabel), static_cast<QWidget *>(registerValue),
          static_cast<QWidget *>(elementValue)})
        noteCarrierValue(value);
}

// handle(), capabilities() and the access methods look into d_session on every call, so the next
// access uses the new session, including one from an open register window. The mode lists, the
// reset row and the button connections stay as the constructor made them.
void hx4400fp_fcAccess::setSession(const carrierSession &session)
{
    d_session = session;
}

// The workbench goes first: its views still read the buffer while they close. The Registers
// window reaches the card through the tab.
hx4400fp_fcAccess::~hx4400fp_fcAccess()
{
    delete d_workbench;
    delete d_registersWindow;
    // The namer was installed with this tab as its owner, so it is withdrawn under the same pair
    // of card and owner.
    removeRegisterNamer(d_card, this);
}

// The bits decide which modes the two selectors list and whether there is a reset row;
// modeOfWidth() asks them again for each access of the register window.
ViUInt32 hx4400fp_fcAccess::capabilities() const
{
    return d_session.record->functionCard->header.capabilities;
}

hx_instrHandle *hx4400fp_fcAccess::handle() const
{
    return d_session.record->handle;
}

QWidget *hx4400fp_fcAccess::buildRegisterGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Register Access"));
    group->setObjectName(QStringLiteral("registerGroup"));
    auto *grid = new QGridLayout(group);

    registerMode = new QComboBox;
    registerMode->setObjectName(QStringLiteral("registerMode"));
    setHelp(registerMode, QStringLiteral("Selects the width and layout of the register access\n"
                                         "Only the modes the carrier offers are listed"));
    addOfferedModes(registerMode, capabilities(), hx_FC_REG_MODES);
    // activated() reports the user's choices, not setCurrentIndex(). Code that changes the mode
    // has to call swModeChanged() itself, as applyModes() does.
    connect(registerMode, &QComboBox::activated, this, &hx4400fp_fcAccess::swModeChanged);

    registerAddress = newRegisterControl();
    registerAddress->setObjectName(QStringLiteral("registerAddress"));
    setHelp(registerAddress, QStringLiteral("Specifies the address of Function Card register to "
                                            "access\nValue should be in hexadecimal format"));

    registerValue = newRegisterControl();
    registerValue->setObjectName(QStringLiteral("registerValue"));
    setHelp(registerValue,
            QStringLiteral("Specifies the value to be written to\nOr displays the value retrieved "
                           "from the\nselected Function Card register\nThe value displayed and "
                           "should be written\nin hexadecimal format"));

    readButton = new QPushButton(QStringLiteral("Read"));
    readButton->setObjectName(QStringLiteral("readButton"));
    setHelp(readButton,
            QStringLiteral("Reads the value from the\nselected Function Card register"));
    writeButton = new QPushButton(QStringLiteral("Write"));
    writeButton->setObjectName(QStringLiteral("writeButton"));
    setHelp(writeButton,
            QStringLiteral("Writes specified Value to the\nselected Function Card register"));

    grid->addWidget(newLabel("Access Mode"), 0, 0);
    grid->addWidget(registerMode, 0, 1);
    grid->addWidget(newLabel("Register Address"), 1, 0);
    grid->addWidget(registerAddress, 1, 1);
    grid->addWidget(newLabel("Register Value"), 2, 0);
    grid->addWidget(registerValue, 2, 1);
    grid->addWidget(readButton, 3, 0);
    grid->addWidget(writeButton, 3, 1);
    // This call also creates registersButton, which the next line places, and it connects to
    // registerAddress, so it has to stay between the two.
    grid->addWidget(buildRegisterNaming(), 1, 2);
    grid->addWidget(registersButton, 4, 0, 1, 2);
    return group;
}

QLabel *hx4400fp_fcAccess::buildRegisterNaming()
{
    registerName = new QLabel;
    registerName->setObjectName(QStringLiteral("registerName"));
    // Keeps room for eight wide letters, so that the column does not collapse while the address
    // has no name.
    registerName->setMinimumWidth(8 * registerName->fontMetrics().horizontalAdvance(u'M'));
    setHelp(registerName, tr("Names the register at the Register Address,\n"
                             "as the card's register description names it"));
    connect(registerAddress, qOverload<qint64>(&hx4400fp_digitCtrl::valueChanged), this,
            &hx4400fp_fcAccess::showRegisterName);

    registersButton = new QPushButton(tr("Registers..."));
    registersButton->setObjectName(QStringLiteral("registersButton"));
    connect(registersButton, &QPushButton::clicked, this, &hx4400fp_fcAccess::openRegisters);
    // Starts in the state without a description: button disabled, help text set, name empty. It
    // needs both registerName and registersButton, hence its place at the end.
    setRegisterMap({});
    return registerName;
}

// Takes over the result of the search for the card's description. The help of the button tells the
// outcomes apart: a map, a refused description, an empty slot (card id 0) or no description found.
// The namer and the shown name follow in the same call, so they never lag behind the map.
void hx4400fp_fcAccess::setRegisterMap(const registerMapResult_t &found)
{
    const QString id = QString::number(d_cardId, 16).toUpper();
    // A shared copy of its own, so the caller's result may go; null stands for "no map" in the
    // rest of the class.
    d_registers = found.map ? std::make_shared<const registerMap_t>(*found.map) : nullptr;
    registersButton->setEnabled(d_registers != nullptr);
    if (d_registers)
        setHelp(registersButton, tr("Opens the registers of Function Card %1 in a window:\n"
                                    "each register with its bit fields, read, written and watched\n"
                                    "by name, and compared with its reset value")
                                     .arg(d_card));
    else if (found.refusal)
        setHelp(registersButton, tr("The register description of Function Card ID 0x%1 "
                                    "was refused:\n%2")
                                     .arg(id, found.refusal->text()));
    else if (d_cardId == 0)
        setHelp(registersButton, tr("There is no function card in this slot"));
    else
        setHelp(registersButton, tr("No register description of Function Card ID 0x%1 was "
                                    "found (%2)")
                                     .arg(id, registerMapFileName(quint16(d_cardId))));
    if (d_registers) {
        // The function holds its own share of the map instead of reaching through the tab, so its
        // names stay valid when d_registers is replaced. An address without a register gives an
        // empty string.
        installRegisterNamer(d_card, this, [map = d_registers](quint32 address) {
            const cardRegister_t *reg = map->at(address);
            return reg ? reg->name.toLatin1().toStdString() : std::string();
        });
    } else {
        removeRegisterNamer(d_card, this);
    }
    showRegisterName();
}

// Runs on each change of the address and after each change of the map. An address the map does not
// know clears the label, so no name of an earlier address remains.
void hx4400fp_fcAccess::showRegisterName()
{
    const cardRegister_t *reg = d_registers ? d_registers->at(shownBits(registerAddress)) : nullptr;
    registerName->setText(reg ? reg->name : QString());
}

void hx4400fp_fcAccess::openRegisters()
{
    if (!d_registers)
        return;
    // Built at the first opening with the map of that moment; later calls bring the same window to
    // the front.
    if (!d_registersWindow) {
        // The window knows widths, not modes, so the port translates each access with
        // modeOfWidth(). Both functions capture the tab, which is why the window must not outlive
        // it.
        registerPort port{[this](quint32 address, unsigned width, ViUInt64 *value) {
                              return readRegister(modeOfWidth(width), address, value);
                          },
                          [this](quint32 address, unsigned width, ViUInt64 value) {
                              return writeRegister(modeOfWidth(width), address, value);
                          }};
        d_registersWindow =
            new registersWindow(d_registers, std::move(port), d_card, d_session.demo, this);
        placeBeside(d_registersWindow, this);
    }
    d_registersWindow->show();
    d_registersWindow->raise();
    d_registersWindow->activateWindow();
}

// The first mode the carrier offers at the width (Width before Height); one at the width all the
// same when it offers none, so that the driver answers why.
const hx_accessMode &hx4400fp_fcAccess::modeOfWidth(unsigned width) const
{
    // Uses the same bit numbering as addOfferedModes(). If the carrier offers just the second of
    // two 32-bit modes, this loop returns that one; if it offers neither, the loop below returns
    // the first.
    for (int mode = 0; mode < accessModeCount; ++mode)
        if (unsigned(accessModes[mode].width) == width
            && (capabilities() & (1u << (hx_FC_REG_MODES + mode))))
            return accessModes[mode];
    for (const hx_accessMode &mode : accessModes)
        if (unsigned(mode.width) == width)
            return mode;
    // Reached for a width that no entry of the table has.
    return accessModes[0];
}

QWidget *hx4400fp_fcAccess::buildFifoGroup()
{
    auto *group = new QGroupBox(QStringLiteral("FIFO Block Access"));
    group->setObjectName(QStringLiteral("fifoGroup"));
    auto *grid = new QGridLayout(group);

    fifoMode = new QComboBox;
    fifoMode->setObjectName(QStringLiteral("fifoMode"));
    setHelp(fifoMode, QStringLiteral("Selects the element width and layout of the block transfer\n"
                                     "Only the modes the carrier offers are listed"));
    addOfferedModes(fifoMode, capabilities(), hx_FC_FIFO_MODES);
    connect(fifoMode, &QComboBox::activated, this, &hx4400fp_fcAccess::blkModeChanged);

    fifoPort = new QComboBox;
    fifoPort->setObjectName(QStringLiteral("fifoPort"));
    // The text is for display; transfers and setups use the number in the item data.
    for (const ViUInt32 port : fifoPorts)
        fifoPort->addItem(QStringLiteral("0x%1").arg(port, 0, 16), port);
    setHelp(fifoPort, QStringLiteral("Specifies the address of the FC FIFO port"));

    wordCount = new QSpinBox;
    wordCount->setObjectName(QStringLiteral("wordCount"));
    // The minimum of 1 keeps the last index of a block, count - 1, from becoming negative.
    wordCount->setRange(1, fifoElements);
    // Set before the signal is connected, because nWordChanged() uses elementIndex, which does not
    // exist yet.
    wordCount->setValue(initialWordCount);
    setHelp(wordCount, QStringLiteral("Specifies the number of 16-bit words to be transferred\nto "
                                      "/ from Function Card FIFO\nMaximum size limited by 0x10000 "
                                      "words"));
    connect(wordCount, &QSpinBox::valueChanged, this, &hx4400fp_fcAccess::nWordChanged);

    readBlockButton = new QPushButton(QStringLiteral("Read Block"));
    readBlockButton->setObjectName(QStringLiteral("readBlockButton"));
    setHelp(readBlockButton,
            tr("Starts the Block Read from the FIFO\nof Function Card %1").arg(d_card));
    writeBlockButton = new QPushButton(QStringLiteral("Write Block"));
    writeBlockButton->setObjectName(QStringLiteral("writeBlockButton"));
    setHelp(writeBlockButton,
            tr("Starts the Block Write to the FIFO\nof Function Card %1").arg(d_card));

    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    elementIndex = new QSpinBox;
    elementIndex->setObjectName(QStringLiteral("elementIndex"));
    // nWordChanged() has not run at this point, so the range for the initial word count is set by
    // hand.
    elementIndex->setRange(0, initialWordCount - 1);
    elementIndex->setValue(0);
    setHelp(elementIndex, QStringLiteral("Selects the index of value from the FIFO buffer\nto be "
                                         "displayed"));
    connect(elementIndex, &QSpinBox::valueChanged, this, &hx4400fp_fcAccess::idxChanged);

    elementValue = newRegisterControl();
    elementValue->setObjectName(QStringLiteral("elementValue"));
    setHelp(elementValue, QStringLiteral("Displays one element from FIFO buffer\nselected by 'Idx' "
                                         "control"));
    // The signal also comes when the program sets the value; valChanged() uses d_showingElement to
    // tell that from an edit.
    connect(elementValue, qOverload<qint64>(&hx4400fp_digitCtrl::valueChanged), this,
            &hx4400fp_fcAccess::valChanged);

    bufferButton = new QPushButton(tr("Buffer..."));
    bufferButton->setObjectName(QStringLiteral("bufferButton"));
    setHelp(bufferButton, tr("Opens the whole FIFO buffer of Function Card %1 in a window:\n"
                             "a table, patterns, files, a compare of the read block\n"
                             "with the written one, and a plot")
                              .arg(d_card));
    connect(bufferButton, &QPushButton::clicked, this, &hx4400fp_fcAccess::openWorkbench);

    auto *elementRow = new QHBoxLayout;
    elementRow->addWidget(newLabel("Idx"));
    elementRow->addWidget(elementIndex);
    elementRow->addWidget(newLabel("Value"));
    elementRow->addWidget(elementValue, 150);

    grid->addWidget(newLabel("Access Mode"), 0, 0);
    grid->addWidget(fifoMode, 0, 1);
    grid->addWidget(newLabel("Fifo Port Address"), 1, 0);
    grid->addWidget(fifoPort, 1, 1);
    grid->addWidget(newLabel("Words to transfer"), 2, 0);
    grid->addWidget(wordCount, 2, 1);
    grid->addWidget(readBlockButton, 3, 0);
    grid->addWidget(writeBlockButton, 3, 1);
    grid->addWidget(separator, 4, 0, 1, 2);
    grid->addLayout(elementRow, 5, 0, 1, 2);
    grid->addWidget(bufferButton, 6, 0, 1, 2);
    return group;
}

QLayout *hx4400fp_fcAccess::buildResetRow()
{
    resetCardButton = new QPushButton(QStringLiteral("Reset Function Card"));
    resetCardButton->setObjectName(QStringLiteral("resetCardButton"));
    setHelp(resetCardButton, QStringLiteral("Reset particular function card to the default state"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(resetCardButton);
    row->addStretch();
    return row;
}

// Called for a live session only. These are the connections that lead from the tab's own buttons
// to the driver.
void hx4400fp_fcAccess::connectDriverButtons()
{
    connect(readButton, &QPushButton::clicked, this, &hx4400fp_fcAccess::fcRead);
    connect(writeButton, &QPushButton::clicked, this, &hx4400fp_fcAccess::fcWrite);
    if (resetCardButton)
        connect(resetCardButton, &QPushButton::clicked, this, &hx4400fp_fcAccess::fcReset);
    connect(readBlockButton, &QPushButton::clicked, this, &hx4400fp_fcAccess::fcReadBlock);
    connect(writeBlockButton, &QPushButton::clicked, this, &hx4400fp_fcAccess::fcWriteBlock);
}

// The field is set whatever the status is. As an example of the sign extension, 0x8001 read at 16
// bits is set as -32767, whose low 16 bits are 0x8001 again.
void hx4400fp_fcAccess::fcRead()
{
    const hx_accessMode &mode = currentMode(registerMode);
    ViUInt64 value = 0;
    reportDriverStatus(readRegister(mode, shownBits(registerAddress), &value));
    // Sign-extended from the register width, so that a decimal view shows what a hexadecimal
    // one does instead of clamping.
    registerValue->setValue(signExtended(value, mode.width));
}

// The field may hold a negative number; writeRegister() cuts it to the register width, so -1 goes
// out as 0xFFFF in a 16-bit mode.
void hx4400fp_fcAccess::fcWrite()
{
    reportDriverStatus(writeRegister(currentMode(registerMode), shownBits(registerAddress),
                                     lowBits(registerValue)));
}

void hx4400fp_fcAccess::fcReset()
{
    // The driver call takes a mask of slots, not a card number, so a single bit is set to leave
    // the other cards alone.
    reportDriverStatus(d_session.record->functionCard->resetCards(handle(), cardMask(d_card), 2));
}

// Works in a fixed order: transfer, announcement, compare, report. The views are up to date before
// the user is told the status.
void hx4400fp_fcAccess::fcReadBlock()
{
    const int count = wordCount->value();
    const ViStatus status =
        readBlock(currentMode(fifoMode), fifoPort->currentData().toUInt(), ViUInt32(count));
    // The announcement shows the element anew too: the index lies within the block.
    d_fifo->announceChange(0, count - 1);
    // VISA warnings are positive and count as success here; errors are negative. After an error
    // the buffer is not the card's answer, so nothing is compared.
    if (d_workbench && status >= VI_SUCCESS && d_fifo->hasWrittenBlock())
        d_fifo->compareWithWrittenBlock(count);
    reportDriverStatus(status);
}

// Sends the buffer from its first element on, as it stands after edits in the tab or the
// workbench. A block is remembered for the compare after a successful write only.
void hx4400fp_fcAccess::fcWriteBlock()
{
    const int count = wordCount->value();
    const ViStatus status =
        writeBlock(currentMode(fifoMode), fifoPort->currentData().toUInt(), ViUInt32(count));
    // Only the workbench shows the compare: without it a block costs no copy.
    if (d_workbench && status >= VI_SUCCESS)
        d_fifo->rememberWrittenBlock(count);
    reportDriverStatus(status);
}

// Creates the workbench on first use. From then on d_workbench is set, which also switches on the
// remembering and comparing of blocks; a block written earlier is not available for a compare.
fifoWorkbench *hx4400fp_fcAccess::workbench()
{
    if (!d_workbench) {
        d_workbench = new fifoWorkbench(d_fifo, d_card, this);
        // Beside the panel, so that the tab's controls stay in view; later it stays where the
        // user puts it.
        placeBeside(d_workbench, this);
    }
    return d_workbench;
}

void hx4400fp_fcAccess::openWorkbench()
{
    // This call has to come first, as it creates the window that the next lines use.
    workbench()->show();
    d_workbench->raise();
    d_workbench->activateWindow();
}

// Modes are saved by their text rather than by list position, because the positions depend on what
// the carrier offers.
benchSetup::card hx4400fp_fcAccess::setup() const
{
    benchSetup::card setup;
    setup.card = d_card;
    setup.cardId = d_cardId;
    setup.registerMode = registerMode->currentText();
    setup.address = shownBits(registerAddress);
    // Saved as bits of the current register width; applySetup() extends the sign again when it
    // puts the value back.
    setup.value = elementBits(qint64(lowBits(registerValue)), currentMode(registerMode).width);
    setup.addressFormat = registerAddress->formatName();
    setup.valueFormat = registerValue->formatName();
    setup.fifoMode = fifoMode->currentText();
    setup.fifoPort = fifoPort->currentData().toUInt();
    setup.words = wordCount->value();
    setup.elementFormat = elementValue->formatName();
    // A workbench that was never opened leaves its part empty, and applySetup() then does not
    // create one.
    if (d_workbench)
        setup.workbench = d_workbench->setup();
    return setup;
}

// A setup for another card id changes nothing on the tab. Otherwise everything that fits is
// applied, and each item that does not is reported by itself.
void hx4400fp_fcAccess::applySetup(const benchSetup::card &setup, setupReport &report)
{
    const QString tab = cardTabTitle(d_card);
    if (setup.cardId != d_cardId) {
        report.notFitting(tab, tr("the setup is for card id 0x%1, this slot holds 0x%2")
                                   .arg(setup.cardId, 0, 16)
                                   .arg(d_cardId, 0, 16));
        return;
    }
    // Comes before the values, as a new mode sets the range of the value field. C++ does not fix
    // which of the two calls runs first, so neither may rely on the other.
    const QStringList refused = applyModes(setup) + applyFormats(setup);
    // The address is treated as a 16-bit field: 0xA000 is set as -24576, which has the same low 16
    // bits.
    registerAddress->setValue(signExtended(setup.address, 16));
    // Reads the mode anew: if the setup's mode was refused, the width of the mode still selected
    // applies.
    registerValue->setValue(signExtended(setup.value, currentMode(registerMode).width));
    // The spin box limits the number to its range, and its signal passes the block length on to
    // d_fifo before the workbench is set up.
    wordCount->setValue(setup.words);
    if (setup.workbench)
        workbench()->applySetup(*setup.workbench);
    for (const QString &item : refused)
        report.notFitting(tab + QLatin1Char(' ') + item, tr("not offered here"));
    report.applied(tr("%1: register and FIFO fields").arg(tab));
}

// Each mode as the user picks it, so that the fields take its width.
QStringList hx4400fp_fcAccess::applyModes(const benchSetup::card &setup)
{
    QStringList refused;
    const auto pick = [&refused](QComboBox *selector, const QString &mode, const QString &what,
                                 auto picked) {
        // A carrier that offers no mode leaves both the setup's and this selector empty.
        if (mode.isEmpty() && selector->count() == 0)
            return;
        const int index = selector->findText(mode);
        if (index < 0) {
            refused << QStringLiteral("%1 \"%2\"").arg(what, mode);
            return;
        }
        selector->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), so the slot is called directly; without it
        // the fields would keep the old width.
        picked(index);
    };
    pick(registerMode, setup.registerMode, tr("Register Access Mode"),
         [this](int index) { swModeChanged(index); });
    pick(fifoMode, setup.fifoMode, tr("FIFO Access Mode"),
         [this](int index) { blkModeChanged(index); });
    // Looked up by number, not by text. An unknown port is refused and the present one stays
    // selected.
    const int port = fifoPort->findData(setup.fifoPort);
    if (port < 0)
        refused << tr("Fifo Port Address 0x%1").arg(setup.fifoPort, 0, 16);
    else
        fifoPort->setCurrentIndex(port);
    return refused;
}

// A format name that a field does not know is collected as refused; the remaining fields are still
// set.
QStringList hx4400fp_fcAccess::applyFormats(const benchSetup::card &setup)
{
    const std::pair<hx4400fp_digitCtrl *, std::pair<QString, QString>> fields[] = {
        {registerAddress, {tr("Register Address format"), setup.addressFormat}},
        {registerValue, {tr("Register Value format"), setup.valueFormat}},
        {elementValue, {tr("FIFO Value format"), setup.elementFormat}}};
    QStringList refused;
    for (const auto &[field, format] : fields)
        if (!field->showFormatNamed(format.second))
            refused << QStringLiteral("%1 \"%2\"").arg(format.first, format.second);
    return refused;
}

// Refreshes the element field when its index lies in the changed range, both ends included. A
// change that comes from the field itself is skipped, so that the value is not set again under the
// user's typing.
void hx4400fp_fcAccess::elementsChanged(int first, int last)
{
    const int index = elementIndex->value();
    if (!d_storingElement && index >= first && index <= last)
        idxChanged(index);
}

void hx4400fp_fcAccess::nWordChanged(int n)
{
    // For 4096 words the highest index is 4095. If the index was above that, the spin box lowers
    // it and thereby shows the new element, before the block itself is shortened.
    elementIndex->setMaximum(qBound(1, n, fifoElements) - 1);
    d_fifo->setBlockCount(qBound(1, n, fifoElements));
}

void hx4400fp_fcAccess::idxChanged(int i)
{
    showElement(i, currentMode(fifoMode));
}

// Stores an edit of the shown element. While showElement() or a mode change sets the field,
// d_showingElement is true and nothing is written back to the buffer.
void hx4400fp_fcAccess::valChanged(qint64 v)
{
    const int index = elementIndex->value();
    if (d_showingElement || index < 0 || index >= fifoElements)
        return;
    // Tells elementsChanged() that the coming change is this one; the flag is restored on every
    // way out.
    const QScopedValueRollback<bool> storing(d_storingElement, true);
    d_fifo->setElement(index, v);
}

void hx4400fp_fcAccess::swModeChanged(int index)
{
    setWidth(registerValue, modeAt(registerMode, index).width);
}

// Changes how the bytes are read, not the bytes: element 1 is word 1 at 16 bits, but words 2 and 3
// at 32 bits. Field, buffer and shown value have to change together, and the value comes last
// because it needs the new range.
void hx4400fp_fcAccess::blkModeChanged(int index)
{
    const hx_accessMode &mode = modeAt(fifoMode, index);
    {
        // The narrower range clamps the shown value; that is no edit of the buffer.
        const QScopedValueRollback<bool> showing(d_showingElement, true);
        setWidth(elementValue, mode.width);
    }
    d_fifo->setWidth(mode.width);
    showElement(elementIndex->value(), mode);
}

// The one way to the driver for register reads, used by the Read button and the register window. A
// 16-bit read has no layout to pass on, and a width other than 16 or 32 is handled as 64.
ViStatus hx4400fp_fcAccess::readRegister(const hx_accessMode &mode, ViUInt32 address,
                                         ViUInt64 *value) const
{
    const hx_functionCardBlock &fc = *d_session.record->functionCard;
    const auto card = static_cast<ViUInt16>(d_card);
    switch (mode.width) {
    case 16: {
        // The driver fills just 16 bits, so it gets a variable of that size. The assignment below
        // then clears the upper bits of the caller's value; after a failure it is 0 unless the
        // driver stored something.
        ViUInt16 element = 0;
        const ViStatus status = fc.readReg16(handle(), card, address, &element);
        *value = element;
        return status;
    }
    case 32: {
        ViUInt32 element = 0;
        const ViStatus status = fc.readReg32(handle(), mode.layout, card, address, &element);
        *value = element;
        return status;
    }
    default: return fc.readReg64(handle(), mode.layout, card, address, value);
    }
}

// The casts keep the low bits of the value, so the upper bits of a sign-extended number are
// dropped: 0xFFFFFFFFFFFF8001 is written as 0x8001 in a 16-bit mode.
ViStatus hx4400fp_fcAccess::writeRegister(const hx_accessMode &mode, ViUInt32 address,
                                          ViUInt64 value) const
{
    const hx_functionCardBlock &fc = *d_session.record->functionCard;
    const auto card = static_cast<ViUInt16>(d_card);
    switch (mode.width) {
    case 16: return fc.writeReg16(handle(), card, address, static_cast<ViUInt16>(value));
    case 32:
        return fc.writeReg32(handle(), mode.layout, card, address, static_cast<ViUInt32>(value));
    default: return fc.writeReg64(handle(), mode.layout, card, address, value);
    }
}

// Overwrites d_buffer from its start without d_fifo noticing, so the caller has to announce the
// change. The casts here and in writeBlock() require the buffer to be aligned for 64-bit elements.
ViStatus hx4400fp_fcAccess::readBlock(const hx_accessMode &mode, ViUInt32 port, ViUInt32 count)
{
    const hx_functionCardBlock &fc = *d_session.record->functionCard;
    const auto card = static_cast<ViUInt16>(d_card);
    switch (mode.width) {
    case 16:
        return fc.readFifo16(handle(), card, port, count, reinterpret_cast<ViUInt16 *>(d_buffer));
    case 32:
        return fc.readFifo32(handle(), mode.layout, card, port, count,
                             reinterpret_cast<ViUInt32 *>(d_buffer));
    default:
        return fc.readFifo64(handle(), mode.layout, card, port, count,
                             reinterpret_cast<ViUInt64 *>(d_buffer));
    }
}

// The width has to be the one the buffer was edited at, as the bytes go out unconverted.
// fcWriteBlock() ensures this by passing the current FIFO mode.
ViStatus hx4400fp_fcAccess::writeBlock(const hx_accessMode &mode, ViUInt32 port,
                                       ViUInt32 count) const
{
    const hx_functionCardBlock &fc = *d_session.record->functionCard;
    const auto card = static_cast<ViUInt16>(d_card);
    switch (mode.width) {
    case 16:
        return fc.writeFifo16(handle(), card, port, count,
                              reinterpret_cast<const ViUInt16 *>(d_buffer));
    case 32:
        return fc.writeFifo32(handle(), mode.layout, card, port, count,
                              reinterpret_cast<const ViUInt32 *>(d_buffer));
    default:
        return fc.writeFifo64(handle(), mode.layout, card, port, count,
                              reinterpret_cast<const ViUInt64 *>(d_buffer));
    }
}

// Shows one element without counting as an edit. The mode is a parameter because blkModeChanged()
// already has it at hand.
void hx4400fp_fcAccess::showElement(int index, const hx_accessMode &mode)
{
    if (index < 0 || index >= fifoElements)
        return;
    const QScopedValueRollback<bool> showing(d_showingElement, true);
    // The index counts elements of the mode's width: index 3 starts at byte 6 for 16 bits, at byte
    // 12 for 32 bits and at byte 24 for 64 bits.
    elementValue->setValue(loadElement(d_buffer + index * (mode.width / 8), mode.width));
}
