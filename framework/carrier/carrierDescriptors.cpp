#include "framework/carrier/carrierDescriptors.h"

const ViReal64 hx_referenceLevels[hx_REFERENCE_LEVEL_COUNT] = {
    0, 9, 4.5, 0.9, 0.45, 0.09, 0.045, 0.009, 0.0045,
    -0.0045, -0.009, -0.045, -0.09, -0.45, -0.9, -4.5, -9};

namespace {

struct BlockWords
{
    ViUInt32 first;
    ViUInt32 capabilities;
};

// What distinguishes the two models' descriptors.
struct ModelCapabilities
{
    ViInt32 modelCode;
    ViInt32 slots;
    BlockWords carrier, functionCard, reference, interrupt, trigger, further48, further50,
        further58;
    hx_triggerGroup groups[hx_TRIGGER_GROUPS];
    bool further58HasData;
};

// A descriptor with everything it points to, in one static object per model.
struct Descriptor
{
    hx_carrierConfig config{};
    hx_instrHandle handle{};
    hx_carrierBlock carrier{};
    hx_functionCardBlock functionCard{};
    hx_referenceBlock reference{};
    ViInt32 levelCount = hx_REFERENCE_LEVEL_COUNT;
    hx_interruptBlock interrupt{};
    ViInt16 vxiIrqLine = 1;
    hx_triggerBlock trigger{};
    hx_triggerGroup groups[hx_TRIGGER_GROUPS]{};
    hx_furtherBlock further[3]{};
    ViUInt32 further50Value = 0x08000000;
    ViUInt32 further58Pair[2] = {256, 256};
    ViUInt8 further58Zeros[256]{};
    hx_carrierRecord record{};

    explicit Descriptor(const ModelCapabilities &model)
    {
        config.slotCount = model.slots;
        handle.config = &config;
        carrier.header = header(model.carrier);
        functionCard.header = header(model.functionCard);
        reference.header = header(model.reference);
        reference.levelCount = &levelCount;
        reference.levels = hx_referenceLevels;
        interrupt.header = header(model.interrupt);
        interrupt.currentVxiIrqLine = &vxiIrqLine;
        trigger.header = header(model.trigger);
        for (int g = 0; g < hx_TRIGGER_GROUPS; ++g)
            groups[g] = model.groups[g];
        trigger.groups = groups;
        further[0].header = header(model.further48);
        further[1].header = header(model.further50);
        further[1].data[0] = &further50Value;
        further[2].header = header(model.further58);
        if (model.further58HasData) {
            further[2].data[0] = further58Pair;
            further[2].data[1] = further58Zeros;
        }
        record.handle = &handle;
        record.modelCode = model.modelCode;
        record.carrier = &carrier;
        record.functionCard = &functionCard;
        record.reference = &reference;
        record.interrupt = &interrupt;
        record.trigger = &trigger;
        for (int i = 0; i < 3; ++i)
            record.further[i] = &further[i];
    }

    static hx_blockHeader header(BlockWords words) { return {words.first, words.capabilities}; }
};

const ModelCapabilities genericCapabilities = {
    4480, 8,
    {1, 7}, {1, 0x185}, {1, 0}, {2, 7}, {1, 0x3FF}, {1, 1}, {1, 3}, {0, 0},
    {{15, 8, 0xF1}, {15, 8, 0xF1}, {2, 8, 0x48}, {1, 0, 0}, {13, 8, 0x9}, {9, 2, 0x9},
     {15, 8, 0x8B}, {29, 1, 0}, {1, 8, 0}, {2, 1, 0x143}, {0, 0, 0}},
    false};

const ModelCapabilities lxiCapabilities = {
    8800, 4,
    {1, 7}, {1, 0x139F}, {1, 0}, {2, 7}, {1, 0x800007CF}, {2, 6}, {1, 7}, {1, 3},
    {{15, 4, 0xCB}, {15, 4, 0xCB}, {2, 4, 0x48}, {1, 6, 0x27}, {0, 0, 0}, {0, 0, 0},
     {47, 8, 0x8B}, {29, 1, 0}, {1, 4, 0}, {2, 1, 0x543}, {1, 4, 0}},
    true};

} // namespace

const hx_carrierRecord *genericCarrierDescriptor()
{
    static Descriptor descriptor(genericCapabilities);
    return &descriptor.record;
}

const hx_carrierRecord *lxiCarrierDescriptor()
{
    static Descriptor descriptor(lxiCapabilities);
    return &descriptor.record;
}
