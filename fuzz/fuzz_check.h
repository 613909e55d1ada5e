/*
 * FUZZ_CHECK prints a failed condition's source text, file and line to standard error, then aborts
 * the process, which ends the run on that input.
 */
#pragma once
// A broken invariant aborts, so that libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

// The do-while(0) wrapper makes each use a single statement that takes its semicolon, even after
// an if without braces.
#define FUZZ_CHECK(condition)                                                                       \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)
