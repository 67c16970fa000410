// Saving and restoring TarnwickProcessor's state: the parameter tree as XML in JUCE's binary wrapper, with a version
// so that older states can be migrated. Runs on the message thread.
#include "StateBlockReader.h"
#include "StateBlockWriter.h"
#include "TarnwickProcessor.h"

#include <algorithm>

void TarnwickProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    tarnwickstate::writeStateBlock (parameterTree.copyState(), destData);
}

void TarnwickProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes > 0)
        loadState (data, static_cast<size_t> (sizeInBytes));
}

bool TarnwickProcessor::loadState (const void* data, size_t sizeInBytes)
{
    // Anything refused is ignored whole, and every parameter keeps its value.
    const auto reading = tarnwickstate::readStateBlock (data, sizeInBytes, getParameters());
    if (!reading.accepted())
        return false;

    parameterTree.replaceState (reading.state);
    return true;
}

bool TarnwickProcessor::isStateInformationAccepted (const void* data, int sizeInBytes)
{
    const auto size = static_cast<size_t> (std::max (sizeInBytes, 0));
    return tarnwickstate::readStateBlock (data, size, getParameters()).accepted();
}
