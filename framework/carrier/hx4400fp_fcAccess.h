#pragma once

#include <QWidget>
#include <memory>

#include "framework/carrier/setup/benchSetup.h"
#include "framework/registers/registerMapFile.h"
#include "framework/shell/carrierSession.h"
#include "platform/carrierRecord.h"
#include "platform/visa.h"

class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QSpinBox;
class hx4400fp_digitCtrl;
class fifoBuffer;
class fifoWorkbench;
class registersWindow;
class setupReport;
struct hx_accessMode;

// The tab of one function card slot: single register access in the widths the carrier offers,
// card reset, and block transfers between a FIFO port of the card and a buffer kept in the tab.
class hx4400fp_fcAccess : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fifoElements = 65536;
    static constexpr int fifoBytes = fifoElements * 8;

    hx4400fp_fcAccess(QWidget *parent, const carrierSession &session, int card, int cardId);
    ~hx4400fp_fcAccess() override;

    // The transfer buffer as bytes, in the carrier's native element order.
    const unsigned char *fifoBuffer() const { return d_buffer; }
    // The same buffer as the workbench sees it.
    ::fifoBuffer *buffer() const { return d_fifo; }
    // Opens the workbench window on the buffer (made on first use).
    void openWorkbench();
    // What was found of the card's register description: with a map, the tab names the register
    // at its address, the trace names the card's registers, and "Registers..." opens them.
    void setRegisterMap(const registerMapResult_t &found);
    // Opens the Registers window (made on first use); nothing without a register description.
    void openRegisters();
    registersWindow *registers() const { return d_registersWindow; }
    // The panel reconnected: the tab works on the new session from now on.
    void setSession(const carrierSession &session);

    // The register and FIFO fields and, once it was opened, the workbench's, as a setup keeps
    // them.
    benchSetup::card setup() const;
    // Sets the fields as the user would, without a driver call; what this carrier does not offer
    // is named in the report and left as it is.
    void applySetup(const benchSetup::card &setup, setupReport &report);

public slots:
    void fcRead();
    void fcWrite();
    void fcReset();
    void fcReadBlock();
    void fcWriteBlock();
    void nWordChanged(int n);
    void idxChanged(int i);
    void valChanged(qint64 v);
    void swModeChanged(int index);
    void blkModeChanged(int index);

private:
    QWidget *buildRegisterGroup();
    QWidget *buildFifoGroup();
    QLayout *buildResetRow();
    QLabel *buildRegisterNaming();
    void connectDriverButtons();
    void showRegisterName();
    const hx_accessMode &modeOfWidth(unsigned width) const;
    ViStatus readRegister(const hx_accessMode &mode, ViUInt32 address, ViUInt64 *value) const;
    ViStatus writeRegister(const hx_accessMode &mode, ViUInt32 address, ViUInt64 value) const;
    ViStatus readBlock(const hx_accessMode &mode, ViUInt32 port, ViUInt32 count);
    ViStatus writeBlock(const hx_accessMode &mode, ViUInt32 port, ViUInt32 count) const;
    void showElement(int index, const hx_accessMode &mode);
    ViUInt32 capabilities() const;
    hx_instrHandle *handle() const;
    void elementsChanged(int first, int last);
    fifoWorkbench *workbench();
    QStringList applyModes(const benchSetup::card &setup);
    QStringList applyFormats(const benchSetup::card &setup);

    carrierSession d_session;
    const int d_card;
    const int d_cardId;
    QComboBox *registerMode = nullptr;
    hx4400fp_digitCtrl *registerAddress = nullptr;
    hx4400fp_digitCtrl *registerValue = nullptr;
    QPushButton *readButton = nullptr;
    QPushButton *writeButton = nullptr;
    QPushButton *resetCardButton = nullptr;
    QLabel *registerName = nullptr;
    QPushButton *registersButton = nullptr;
    std::shared_ptr<const registerMap_t> d_registers;
    registersWindow *d_registersWindow = nullptr;
    QComboBox *fifoMode = nullptr;
    QComboBox *fifoPort = nullptr;
    QSpinBox *wordCount = nullptr;
    QPushButton *readBlockButton = nullptr;
    QPushButton *writeBlockButton = nullptr;
    QSpinBox *elementIndex = nullptr;
    hx4400fp_digitCtrl *elementValue = nullptr;
    QPushButton *bufferButton = nullptr;
    ::fifoBuffer *d_fifo = nullptr;
    fifoWorkbench *d_workbench = nullptr;
    // Set while the tab itself puts an element into the element control, so that only the
    // user's edits are written back to the buffer.
    bool d_showingElement = false;
    // Set while a Value edit is stored, so that the tab does not show the element back to it.
    bool d_storingElement = false;
    alignas(256) unsigned char d_buffer[fifoBytes];
};
