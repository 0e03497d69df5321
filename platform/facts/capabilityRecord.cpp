/*
 * Builds a carrier session record from a model's capability table. Block headers are copied, then
 * the record is pointed at the blocks inside the same object. The trigger groups, the handle and
 * the interrupt line are held by pointer, so they must outlive it.
 */
#include "platform/facts/capabilityRecord.h"

capabilityRecord::capabilityRecord(const carrierCapabilities &model, hx_instrHandle *handle,
                                   const ViInt16 *currentVxiIrqLine)
{
    d_carrier.header = model.carrier;
    d_functionCard.header = model.functionCard;
    d_reference.header = model.reference;
    d_reference.levelCount = &hx_referenceLevelCount;
    d_reference.levels = hx_referenceLevels;
    d_interrupt.header = model.interrupt;
    d_interrupt.currentVxiIrqLine = currentVxiIrqLine;
    d_trigger.header = model.trigger;
    d_trigger.groups = model.groups;

    for (int i = 0; i < 3; ++i)
        d_further[i].header = model.further[i];
    // The first further block keeps null data; the third gets its own only for models that ask for
    // it.
    d_further[1].data[0] = &d_secondFurtherValue;
    if (model.thirdFurtherBlockHasData) {
        d_further[2].data[0] = d_thirdFurtherPair;
        d_further[2].data[1] = d_thirdFurtherZeros;
    }

    d_record.handle = handle;
    d_record.modelCode = model.modelCode;
    d_record.carrier = &d_carrier;
    d_record.functionCard = &d_functionCard;
    d_record.reference = &d_reference;
    d_record.interrupt = &d_interrupt;
    d_record.trigger = &d_trigger;
    for (int i = 0; i < 3; ++i)
        d_record.further[i] = &d_further[i];
}
