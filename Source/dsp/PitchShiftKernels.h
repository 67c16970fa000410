#pragma once

#include <cstdint>

// The pitch reader's two inner loops, written with the compiler's vector types. Each has a form for any x86-64
// processor (SSE2) and one for processors with AVX2; the form for this processor is chosen once, when the library
// is loaded, on every platform alike (so not through ifunc, which only ELF has). Both forms take the same steps
// in the same order, so they agree bit for bit. The choice is made by a static initialiser: do not call these
// from another one.
namespace tarnwick::pitchkernels
{
// Both heads of a reader at once, one in each lane.
typedef double HeadPair __attribute__ ((vector_size (16)));

// For every candidate q = first ... end - 1 (of 0 ... lastCandidate): the cross-correlation of the window
// candidates + lastCandidate - q with the reference, and that window's energy, over gridCount samples.
using CorrelateFunction = void (*) (const double* candidates,
                                    const double* reference,
                                    int gridCount,
                                    int lastCandidate,
                                    int first,
                                    int end,
                                    double* crossOut,
                                    double* energyOut);
extern const CorrelateFunction correlateCandidates;

// The Catmull-Rom interpolation of both heads over a run of samples, weighted by their grain windows: sample k
// of head h reads taps[h] + whole[h][k] ... + 3 at fraction[k][h] with weight weights[h][k], and out[k] is the sum
// of the two heads.
using InterpolateFunction = void (*) (const float* const* taps,
                                      const int* wholeA,
                                      const int* wholeB,
                                      const HeadPair* fraction,
                                      const double* weightsA,
                                      const double* weightsB,
                                      int run,
                                      float* out);
extern const InterpolateFunction interpolateHeads;
} // namespace tarnwick::pitchkernels
