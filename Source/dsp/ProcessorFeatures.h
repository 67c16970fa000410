#pragma once

// What the processor running the engine can do, for the kernels that choose their form when the library loads.
namespace tarnwick
{
// True where the processor has AVX2. Safe to call from a static initialiser: it sets up the compiler's CPU model
// itself rather than relying on that having happened first.
inline bool processorHasAvx2()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}
} // namespace tarnwick
