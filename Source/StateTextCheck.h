#pragma once

#include <cstddef>

// The byte-level check of a saved state's XML text, run before any XML parser sees it. Plain C++ with no JUCE.
//
// JUCE 7.0.5's XmlDocument is not safe on untrusted text: a processing instruction followed by text inside an
// element makes it loop forever, it recurses once per nesting level (tens of thousands of levels overflow the
// stack), and a broken UTF-8 sequence or a "&#x" at the very end makes it read past the terminating zero. A text
// that passes this check is well-formed XML of bounded depth in valid UTF-8 with none of those shapes in it.
namespace tarnwickstate
{
enum class TextFault
{
    none,
    invalidCharacter,      // not UTF-8, or a character XML does not allow (a control character, a lone surrogate)
    processingInstruction, // "<?" anywhere but the XML declaration at the very start
    declaration,           // "<!DOCTYPE" or any other "<!" that is neither a comment nor CDATA
    tooDeep,               // elements nested deeper than kMaxTextDepth
    tooManyAttributes,     // more than kMaxAttributesPerElement on one element
    duplicateAttribute,    // the same attribute twice on one element
    badReference,          // "&" that does not begin a predefined entity or a reference to an allowed character
    malformed,             // markup that is not well-formed: a bad name, a missing quote or '=', a stray '<'
    mismatchedTag,         // an end tag that does not close the element it ends
    incomplete,            // the text ends inside markup or before the root element is closed
    notOneRootElement,     // no root element, a second one, or text outside it
};

// Our states nest two levels (the root and its parameters); anything far deeper is not one of ours.
inline constexpr int kMaxTextDepth = 16;
inline constexpr int kMaxAttributesPerElement = 32;

// Checks length bytes of text (no terminating zero needed; a zero byte inside is a fault).
TextFault checkStateText (const char* text, size_t length);

// A short English description of a fault, for test messages and refusal reasons.
const char* describe (TextFault fault);
} // namespace tarnwickstate
