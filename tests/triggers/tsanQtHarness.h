// Included once by each test that runs under ThreadSanitizer. The test harness's watchdog thread
// and the harness's teardown synchronise inside the uninstrumented Qt libraries, which the
// sanitizer cannot see; only those two reports are silenced.
#pragma once

#if defined(__SANITIZE_THREAD__)
extern "C" const char *__tsan_default_suppressions()
{
    return "race:QWaitCondition::~QWaitCondition\n"
           "race:QTest::qRun\n";
}
#endif
