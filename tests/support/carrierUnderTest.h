#pragma once

#include <QString>
#include <string>

#include "platform/carrierRecord.h"

// The record a dialog is made with: a model's demo record, or the live record of a carrier of
// the default bench opened for the test and closed after it.
class carrierUnderTest
{
public:
    // "generic", "lxi", or either with " live".
    explicit carrierUnderTest(const QString &name);
    ~carrierUnderTest();
    carrierUnderTest(const carrierUnderTest &) = delete;
    carrierUnderTest &operator=(const carrierUnderTest &) = delete;

    const hx_carrierRecord *record = nullptr;
    ViSession vi = 0;
    int demo = 1;
    std::string descriptor; // of a live carrier, as the simulator's control API takes it
};
