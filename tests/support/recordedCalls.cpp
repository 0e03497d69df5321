/*
 * Reads the ring of the process-wide call trace: a test takes lastSequence as a mark, makes its
 * calls, then fetches those recorded since with callsAfter and turns them into text.
 */
#include "tests/support/recordedCalls.h"

#include "framework/trace/callText.h"
#include "framework/trace/hx4400fp_callTrace.h"

quint64 lastSequence()
{
    return hx4400fp_callTrace::instance().ring().recorded();
}

std::vector<callRecord_t> callsAfter(quint64 sequence)
{
    std::vector<callRecord_t> calls;
    hx4400fp_callTrace::instance().ring().copyAfter(sequence, calls, hx4400fp_callTrace::capacity);
    return calls;
}

QStringList callTexts(const std::vector<callRecord_t> &calls)
{
    QStringList texts;
    for (const callRecord_t &call : calls)
        texts.append(callText(call));
    return texts;
}
