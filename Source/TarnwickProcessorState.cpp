// Saving and restoring TarnwickProcessor's state: the parameter tree as XML in JUCE's binary wrapper, with a version
// so that older states can be migrated. Runs on the message thread.
#include "StateMigration.h"
#include "TarnwickProcessor.h"

void TarnwickProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto xml = parameterTree.copyState().createXml();
    if (xml == nullptr)
        return;

    xml->setAttribute (tarnwickstate::kVersionAttribute, tarnwickstate::kCurrentVersion);
    copyXmlToBinary (*xml, destData);
}

void TarnwickProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything that is not our wrapped XML, whole, is ignored, and every parameter keeps its value.
    if (!tarnwickstate::holdsAllItsText (data, sizeInBytes))
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName (tarnwickstate::kStateType))
        return;

    tarnwickstate::migrateToCurrentVersion (*xml);
    tarnwickstate::fillInDefaults (*xml, getParameters());
    parameterTree.replaceState (juce::ValueTree::fromXml (*xml));
}
