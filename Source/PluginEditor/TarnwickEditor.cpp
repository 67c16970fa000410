/*
 * Builds Tarnwick's editor on a resource set, binding the gearstick gate, the blend slider and the
 * mode choice to the processor's parameter tree. Whether the face is shown is settled once in the
 * constructor by checking the art, and layout and painting branch on that flag. In face mode, two
 * parameter attachments keep the isSend and shownBlend mirrors and the key toggle states in step
 * with "mode" and "blend", and painting reads those mirrors. Clicks on the keys only ask for a
 * parameter change, and the pictures follow when the parameter answers.
 */
#include "TarnwickEditor.h"

#include "EmbeddedArt.h"
#include "FaceArt.h"
#include "FaceGeometry.h"

#include <ParameterIds.h>
#include <TarnwickProcessor.h>

namespace
{
const char* const kBlendHelp = "How much of the echoes: the middle is the gear's own level, cold is none, hot is more. "
                               "The dry voice never changes.";
const char* const kBlendFaceHelp = " On the face it is the heater slider: cold blue on the left, hot red on the right. "
                                   "Drag the tab; the left and right arrow keys move it too.";
const char* const kModeHelp = "Send: echoes only, for a delay on an aux. Insert: the voice and its echoes.";
} // namespace

// Delegates to the two-argument constructor with the embedded art set.
TarnwickEditor::TarnwickEditor (TarnwickProcessor& processorToEdit)
    : TarnwickEditor (processorToEdit, tarnwickui::embeddedArtSource())
{
}

TarnwickEditor::TarnwickEditor (TarnwickProcessor& processorToEdit, const kw::ArtSource& artSource)
    : kw::EditorBase (processorToEdit, artSource, tarnwickui::kDesignWidth, tarnwickui::kDesignHeight)
    , processorRef (processorToEdit)
    , gearGate (processorToEdit.parameterTree, paramids::kGear)
    , blendAttachment (processorToEdit.parameterTree, paramids::kBlend, blendSlider)
    , modeGroup (processorToEdit.parameterTree, paramids::kMode, "Insert or send")
{
    blendSlider.setTitle ("Blend");
    blendSlider.setDescription ("Blend");
    blendSlider.setHelpText (kBlendHelp);
    // A double-click, or a click with JUCE's default modifier (Alt), puts the blend back in the middle.
    blendSlider.setDoubleClickReturnValue (true, 50.0);
    blendSlider.setWantsKeyboardFocus (true);
    // Without this listener a focused slider would step "blend" by its interval with no gesture.
    // The listener sends its arrow keys to nudgeBlend instead.
    blendSlider.addKeyListener (&blendArrowKeys);

    modeGroup.setHelpText (kModeHelp);

    // Must be settled before setupFace and setInitialSize, since every later branch between face
    // and fallback reads it.
    hasFace = hasFaceArt();

    if (hasFace)
    {
        setupFace();
    }
    else
    {
        blendSlider.setLookAndFeel (&temperatureLook);
        // The fallback's slider uses 300 as its mouse drag sensitivity.
        blendSlider.setMouseDragSensitivity (300);
        addAndMakeVisible (gearGate);
        addAndMakeVisible (blendSlider);
        addAndMakeVisible (modeGroup);
    }

    // Every press inside the editor ends keyboard navigation, whichever child it lands on.
    addMouseListener (this, true);

    setInitialSize();
}

TarnwickEditor::~TarnwickEditor()
{
    // Undoes the deep self-listener added in the constructor.
    removeMouseListener (this);
    blendSlider.removeKeyListener (&blendArrowKeys);
    // Drops the slider's reference to the look-and-feel it was given.
    blendSlider.setLookAndFeel (nullptr);
}

bool TarnwickEditor::hasFaceArt() const
{
    return tarnwickui::faceArtPresent (skin);
}

void TarnwickEditor::setupFace()
{
    // The face slider look takes its thumbFraction from the face geometry.
    faceSliderLook.thumbFraction = tarnwickui::kFaceThumbFraction;
    blendSlider.setLookAndFeel (&faceSliderLook);
    blendSlider.onFocusChange = [this]
    {
        float corner = 0.0f;
        // The ring is drawn partly outside the slider, so the editor repaints the ring's box
        // itself. Two extra pixels take in the stroke on its edge. The corner value is only an
        // out-parameter here and goes unused.
        repaint (blendRingArea (corner).getSmallestIntegerContainer().expanded (2));
    };
    blendSlider.setSliderSnapsToMousePosition (true);
    blendSlider.setHelpText (blendSlider.getHelpText() + kBlendFaceHelp);

    insertKey.setTitle ("Insert");
    insertKey.setDescription ("Insert or send: Insert");
    insertKey.setHelpText ("Insert: the voice and its echoes. Key I.");
    sendKey.setTitle ("Send");
    sendKey.setDescription ("Insert or send: Send");
    sendKey.setHelpText ("Send: echoes only, for a delay on an aux. Key S.");

    // The keys' toggle states follow "mode" only; a click asks for the change and the picture follows the parameter.
    for (auto* key : {&insertKey, &sendKey})
    {
        // The keys must not flip themselves; only the mode attachment sets their toggle state.
        key->setClickingTogglesState (false);
        key->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        key->setWantsKeyboardFocus (true);
    }

    insertKey.onClick = [this] { setSendMode (false); };
    sendKey.onClick = [this] { setSendMode (true); };

    auto& tree = processorRef.parameterTree;

    // If "mode" is missing, modeAttachment stays null and setSendMode does nothing.
    if (auto* mode = tree.getParameter (paramids::kMode))
    {
        modeAttachment = std::make_unique<juce::ParameterAttachment> (
            *mode,
            [this] (float value)
            {
                // A value of 1 reads as Send and 0 as Insert.
                isSend = value > 0.5f;
                // dontSendNotification keeps this mirror update from firing the keys' callbacks.
                insertKey.setToggleState (!isSend, juce::dontSendNotification);
                sendKey.setToggleState (isSend, juce::dontSendNotification);
                repaint();
            },
            tree.undoManager);
        // Brings the mirrors and toggles into line with the current parameter before the first
        // paint.
        modeAttachment->sendInitialUpdate();
    }

    if (auto* blend = tree.getParameter (paramids::kBlend))
    {
        blendFaceAttachment = std::make_unique<juce::ParameterAttachment> (
            *blend,
            [this] (float value)
            {
                // The attachment passes the value in the parameter's own units, so the tab is
                // placed on the 0 to 100 scale.
                shownBlend = value;
                repaint();
            },
            tree.undoManager);
        blendFaceAttachment->sendInitialUpdate();
    }

    // The face shows the two keys in place of modeGroup, which is left unshown.
    addAndMakeVisible (gearGate);
    addAndMakeVisible (blendSlider);
    addAndMakeVisible (insertKey);
    addAndMakeVisible (sendKey);
}
