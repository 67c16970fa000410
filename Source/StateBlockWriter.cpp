/*
 * Writes a tree as XML with the current version attribute added, wrapped by copyXmlToBinary; the
 * block reader saves through it too, to judge what a state will become.
 */
#include "StateBlockWriter.h"

#include "StateMigration.h"

namespace tarnwickstate
{
void writeStateBlock (const juce::ValueTree& state, juce::MemoryBlock& block)
{
    auto xml = state.createXml();
    if (xml == nullptr)
        return;

    xml->setAttribute (kVersionAttribute, kCurrentVersion);
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
}
} // namespace tarnwickstate
