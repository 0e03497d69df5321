#include "platform/simulator/simLiveRecord.h"

#include "platform/simulator/carrierEntries.h"
#include "platform/simulator/carrierModels.h"

simLiveRecord::simLiveRecord(const simModel &model, const simCarrierSetup &carrier,
                             const ViInt16 *currentVxiIrqLine)
    : d_handle(carrier)
{
    using namespace carrierEntries;
    d_carrier.header = model.carrier;
    d_carrier.resetCarrier = resetCarrier;

    d_functionCard.header = model.functionCard;
    d_functionCard.resetCards = resetCards;
    d_functionCard.readReg16 = readReg16;
    d_functionCard.readReg32 = readReg32;
    d_functionCard.readReg64 = readReg64;
    d_functionCard.writeReg16 = writeReg16;
    d_functionCard.writeReg32 = writeReg32;
    d_functionCard.writeReg64 = writeReg64;
    d_functionCard.broadcastReg16 = broadcastReg16;
    d_functionCard.readFifo16 = readFifo16;
    d_functionCard.writeFifo16 = writeFifo16;
    d_functionCard.readFifo32 = readFifo32;
    d_functionCard.writeFifo32 = writeFifo32;
    d_functionCard.readFifo64 = readFifo64;
    d_functionCard.writeFifo64 = writeFifo64;

    d_reference.header = model.reference;
    d_reference.levelCount = &simReferenceLevelCount;
    d_reference.levels = simReferenceLevels;
    d_reference.setReference = setReference;

    d_interrupt.header = model.interrupt;
    d_interrupt.currentVxiIrqLine = currentVxiIrqLine;
    d_interrupt.setVxiIrqLine = setVxiIrqLine;
    d_interrupt.installInterruptHandler = installInterruptHandler;
    d_interrupt.removeInterruptHandler = removeInterruptHandler;

    d_trigger.header = model.trigger;
    d_trigger.groups = model.groups;
    d_trigger.routeTrigger = routeTrigger;
    d_trigger.driveTrigger = driveTrigger;
    d_trigger.readTriggerStates = readTriggerStates;

    for (int i = 0; i < 3; ++i)
        d_further[i].header = model.further[i];
    d_further[1].data[0] = &d_secondFurtherValue;
    if (model.thirdFurtherBlockHasData) {
        d_further[2].data[0] = d_thirdFurtherPair;
        d_further[2].data[1] = d_thirdFurtherZeros;
    }

    d_record.handle = d_handle.handle();
    d_record.modelCode = model.modelCode;
    d_record.carrier = &d_carrier;
    d_record.functionCard = &d_functionCard;
    d_record.reference = &d_reference;
    d_record.interrupt = &d_interrupt;
    d_record.trigger = &d_trigger;
    for (int i = 0; i < 3; ++i)
        d_record.further[i] = &d_further[i];
}
