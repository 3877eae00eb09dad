#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep; a breach ends the run so that libFuzzer saves the input.
#define FUZZ_CHECK(condition, what)                                                         \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)
