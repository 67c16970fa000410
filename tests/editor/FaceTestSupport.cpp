#include "FaceTestSupport.h"

namespace facetest
{
juce::RangedAudioParameter& parameter (TarnwickProcessor& p, const char* id)
{
    return *p.parameterTree.getParameter (id);
}

float plainValue (TarnwickProcessor& p, const char* id)
{
    auto& param = parameter (p, id);
    return param.convertFrom0to1 (param.getValue());
}

void setPlainValue (TarnwickProcessor& p, const char* id, float value)
{
    auto& param = parameter (p, id);
    param.setValueNotifyingHost (param.convertTo0to1 (value));
}

juce::Image snapshot (juce::Component& c, float scale)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}
} // namespace facetest
