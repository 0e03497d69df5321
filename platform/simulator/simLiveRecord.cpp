/*
 * Turns a carrier record built from a capability model into one that can be called, by pointing
 * its entries at the functions of carrierEntries. capabilityRecord builds the record; the
 * constructor body then sets function pointers only, block by block through the record's own
 * pointers.
 */
#include "platform/simulator/simLiveRecord.h"

#include "platform/simulator/carrierEntries.h"

// d_handle has to be declared before d_announced, since members are built in declaration order and
// d_announced is given the address of the handle inside it.
simLiveRecord::simLiveRecord(const carrierCapabilities &model, const simCarrierSetup &carrier,
                             const ViInt16 *currentVxiIrqLine)
    : d_handle(carrier), d_announced(model, d_handle.handle(), currentVxiIrqLine)
{
    using namespace carrierEntries;
    hx_carrierRecord &record = *d_announced.record();
    record.carrier->resetCarrier = resetCarrier;

    hx_functionCardBlock &functionCard = *record.functionCard;
    functionCard.resetCards = resetCards;
    functionCard.readReg16 = readReg16;
    functionCard.readReg32 = readReg32;
    functionCard.readReg64 = readReg64;
    functionCard.writeReg16 = writeReg16;
    functionCard.writeReg32 = writeReg32;
    functionCard.writeReg64 = writeReg64;
    functionCard.broadcastReg16 = broadcastReg16;
    functionCard.readFifo16 = readFifo16;
    functionCard.writeFifo16 = writeFifo16;
    functionCard.readFifo32 = readFifo32;
    functionCard.writeFifo32 = writeFifo32;
    functionCard.readFifo64 = readFifo64;
    functionCard.writeFifo64 = writeFifo64;

    record.reference->setReference = setReference;

    record.interrupt->setVxiIrqLine = setVxiIrqLine;
    record.interrupt->installInterruptHandler = installInterruptHandler;
    record.interrupt->removeInterruptHandler = removeInterruptHandler;

    record.trigger->routeTrigger = routeTrigger;
    record.trigger->driveTrigger = driveTrigger;
    record.trigger->readTriggerStates = readTriggerStates;
}
