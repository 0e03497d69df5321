#pragma once

// Included once by each test program that runs discovery's concurrent map (and painting beside
// it) under ThreadSanitizer. Qt here is not built with the sanitizer: the hand-overs inside its
// thread pool, its concurrent engine and its painting threads go through locks the sanitizer cannot
// see, and the memory they pass on is allocated and freed inside Qt. Only reports from inside Qt
// are silenced, and glibc's time zone state, which a lock of glibc's own guards; the probes'
// records, the search's steps and the opening's result have hand-overs of their own that it does
// see.
#if defined(__SANITIZE_THREAD__)
extern "C" const char *__tsan_default_suppressions()
{
    return "race:QtConcurrent::ThreadEngine<void>::asynchronousFinish\n"
           "race:QtConcurrent::ThreadEngineBase::startThreads\n"
           "race:QtConcurrent::startMap\n"
           "race_top:QtConcurrent::IterateKernel\n"
           "race_top:QtConcurrent::ThreadEngineBase\n"
           "race_top:std::__invoke_impl<void, void (*&)(getResourceInfo_params_t*)\n"
           "race:QThreadPoolPrivate::enqueueTask\n"
           "race:QRunnable::create\n"
           "race:QCoreApplication::removePostedEvents\n"
           "race:libQt6Gui.so\n"
           "race_top:memmove\n"
           "race_top:realloc\n"
           "race_top:operator delete\n"
           "race:QFutureInterfaceBase::~QFutureInterfaceBase\n"
           "race_top:QtConcurrent::RunFunctionTaskBase\n"
           "race_top:qtconcurrentstoredfunctioncall.h\n"
           "race:tzset_internal\n";
}
#endif
