#include "DelayEngine.h"

void DelayEngine::prepare (double, int largestBlock) { maxBlock = largestBlock; }
void DelayEngine::reset() {}
void DelayEngine::process (float* const*, int, int) {}
void DelayEngine::processChunk (float* const*, int, int) {}
