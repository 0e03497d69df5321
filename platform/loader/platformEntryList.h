// The entries of platform/facts/entryList.h that the platform's libraries export: those of the
// kinds visa and driver, each as PLATFORM_ENTRY(identifier, name). (No #pragma once: the includer
// defines PLATFORM_ENTRY, includes the list and undefines it again.)
#define HX_EXPORTED_visa(identifier, name) PLATFORM_ENTRY(identifier, name)
#define HX_EXPORTED_driver(identifier, name) PLATFORM_ENTRY(identifier, name)
#define HX_EXPORTED_handle(identifier, name)
#define HX_EXPORTED_record(identifier, name)
#define HX_EXPORTED_handlerCount(identifier, name)
#define TRACED(identifier, name, kind, ...) HX_EXPORTED_##kind(identifier, name)
#define UNTRACED(name, kind)
#include "platform/facts/entryList.h"
#undef TRACED
#undef UNTRACED
#undef HX_EXPORTED_visa
#undef HX_EXPORTED_driver
#undef HX_EXPORTED_handle
#undef HX_EXPORTED_record
#undef HX_EXPORTED_handlerCount
