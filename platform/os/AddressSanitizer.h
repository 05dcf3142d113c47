#pragma once

// FRETSCRIPT_ADDRESS_SANITIZER is defined in a build under AddressSanitizer, with its interface to mark
// memory and to show the leak checker where pointers live. GCC says so by __SANITIZE_ADDRESS__; clang
// before version 15 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define FRETSCRIPT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FRETSCRIPT_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(FRETSCRIPT_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif
