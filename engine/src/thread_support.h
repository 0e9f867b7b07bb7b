#pragma once

// A browser page built without shared memory (emscripten without -pthread) cannot start a
// thread: work the engine hands to threads elsewhere is done on the calling thread there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ENGINE_NO_THREADS 1
#else
#define ENGINE_NO_THREADS 0
#endif
