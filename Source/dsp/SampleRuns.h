#pragma once

// Copying and filling the engine's short runs of samples. Plain loops, which the compiler keeps inline and
// vectorises (the engine is built with -fno-tree-loop-distribute-patterns), where std::copy_n and std::fill_n
// become calls into the C library: cheap with glibc, but several times the work of the loop itself with MinGW's
// msvcrt under Wine, at a dozen calls per voice and block.
namespace tarnwick
{
__attribute__ ((always_inline)) inline void copySamples (const float* from, int count, float* to)
{
    for (int j = 0; j < count; ++j)
        to[j] = from[j];
}

__attribute__ ((always_inline)) inline void fillSamples (float* to, int count, float value)
{
    for (int j = 0; j < count; ++j)
        to[j] = value;
}
} // namespace tarnwick
