/*
 * Turns a test name into a carrier record: the model's demo descriptor, or for a name ending in "
 * live" the record attached to a newly opened session as user data.
 */
#include "tests/support/carrierUnderTest.h"

#include "framework/carrier/carrierDescriptors.h"
#include "platform/hx4400_64.h"

namespace {
const char *const genericResource = "VXI0::1::INSTR";
const char *const lxiResource = "TCPIP0::localhost::inst0::INSTR";
} // namespace

carrierUnderTest::carrierUnderTest(const QString &name)
{
    const bool lxi = name.startsWith(QLatin1String("lxi"));
    if (!name.endsWith(QLatin1String(" live"))) {
        record = lxi ? lxiCarrierDescriptor() : genericCarrierDescriptor();
        return;
    }
    descriptor = lxi ? lxiResource : genericResource;
    // When opening fails, record stays null and demo stays 1.
    if (hx4400_init(descriptor.data(), 0, 0, &vi) != VI_SUCCESS)
        return;
    void *userData = nullptr;
    if (viGetAttribute(vi, VI_ATTR_USER_DATA, &userData) == VI_SUCCESS)
        record = static_cast<const hx_carrierRecord *>(userData);
    demo = 0;
}

carrierUnderTest::~carrierUnderTest()
{
    if (vi)
        hx4400_close(vi);
}
