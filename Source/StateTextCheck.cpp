/*
 * Decides whether a state block's text is one well-formed XML document of the limited kind states
 * use, before any XML parser reads it. checkStateText first checks every byte as strict UTF-8
 * whose characters XML allows, then runs one Scanner pass over the text. The Scanner keeps only
 * views into the text: the names of the open elements and of the current element's attributes, in
 * fixed arrays limited by kMaxTextDepth and kMaxAttributesPerElement. Its steps record the first
 * fault through fail and stop there. describe turns a fault into the words of a refusal.
 */
#include "StateTextCheck.h"

#include <array>
#include <cstring>
#include <string_view>

namespace tarnwickstate
{
namespace
{
// Characters XML 1.0 allows in a document.
bool isXmlCharacter (unsigned long c)
{
    // Tab, line feed and carriage return are the only characters below 0x20 let through; the
    // surrogates and U+FFFE and U+FFFF fall in the gaps, so 0x1 or 0xFFFE is refused.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool isContinuation (unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no sequence cut short; and every
// character one that XML allows.
bool isValidXmlUtf8 (const unsigned char* p, size_t length)
{
    size_t i = 0;
    while (i < length)
    {
        const unsigned char b = p[i];
        unsigned long c = 0;
        size_t extra = 0;
        // Only the second byte can have a narrower range; every later continuation byte may be
        // anything from 0x80 to 0xBF.
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte

        // Lead bytes C0, C1 and F5 to FF, and a continuation byte standing alone, reach the final
        // else and are refused; C0 and C1 could only start overlong two-byte forms.
        if (b < 0x80)
            c = b;
        else if (b >= 0xC2 && b <= 0xDF)
            c = b & 0x1Fu, extra = 1;
        else if (b >= 0xE0 && b <= 0xEF)
        {
            c = b & 0x0Fu, extra = 2;
            // E0 80 80 would spell NUL in three bytes and is refused because E0's second byte must
            // be A0 or more; ED A0 80, U+D800, is refused because ED's second byte stops at 9F.
            if (b == 0xE0)
                low = 0xA0; // no overlong three-byte forms
            else if (b == 0xED)
                high = 0x9F; // no UTF-16 surrogates
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            c = b & 0x07u, extra = 3;
            if (b == 0xF0)
                low = 0x90; // no overlong four-byte forms
            else if (b == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        }
        else
            return false;

        // Subtracting from what is left cannot underflow, since i < length; a lone C3 as the last
        // byte leaves 0 < 1 and is refused.
        if (length - i - 1 < extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned char next = p[i + k];
            if (!isContinuation (next) || (k == 1 && (next < low || next > high)))
                return false;
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
            // 0xE9, U+00E9.
            c = (c << 6) | (next & 0x3Fu);
        }

        // Checked after decoding, so a NUL byte or an encoded U+FFFE is refused here even though
        // its UTF-8 form is valid.
        if (!isXmlCharacter (c))
            return false;

        i += extra + 1;
    }
    return true;
}

bool isSpace (char c)
{
    // XML's four white-space characters only; a no-break space or other Unicode space counts as
    // text.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiLetter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Names are kept to ASCII: every name this product writes is, and JUCE's parser accepts all of these.
bool isNameStart (char c)
{
    return isAsciiLetter (c) || c == '_' || c == ':';
}

bool isNameCharacter (char c)
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Walks the text once, keeping the names of the open elements, so its cost and memory stay bounded.
class Scanner
{
public:
    explicit Scanner (std::string_view textIn)
        : text (textIn)
    {
    }

    TextFault run()
    {
        // Only a declaration at the very first byte is skipped; one after leading spaces reaches
        // the "<?" test below as a processing instruction.
        skipXmlDeclaration();
        if (fault != TextFault::none)
            return fault;

        bool rootSeen = false;

        // Each branch moves position on or calls fail, which moves it to the end, so the loop
        // always ends.
        while (fault == TextFault::none && position < text.size())
        {
            const char c = text[position];

            if (c == '<')
            {
                if (startsWith ("<?"))
                    return TextFault::processingInstruction;
                // Comments are skipped at any depth, also around the root; the search starts four
                // bytes on so that "<!-->" does not close itself.
                if (startsWith ("<!--"))
                    skipPast ("-->", 4);
                else if (startsWith ("<![CDATA["))
                {
                    // A CDATA section outside the root would be text beside it.
                    if (depth == 0)
                        return TextFault::notOneRootElement;
                    skipPast ("]]>", 9);
                }
                else if (startsWith ("<!"))
                    return TextFault::declaration;
                else if (startsWith ("</"))
                    endTag();
                else
                {
                    // A second start tag at depth 0 is a second root.
                    if (depth == 0 && rootSeen)
                        return TextFault::notOneRootElement;
                    rootSeen = true;
                    startTag();
                }
            }
            else if (depth == 0)
            {
                // Around the root only white space may stand; an '&' here is text too and is
                // refused.
                if (!isSpace (c))
                    return TextFault::notOneRootElement;
                ++position;
            }
            else if (c == '&')
                reference();
            else
                ++position;
        }

        if (fault != TextFault::none)
            return fault;
        // Elements still open at the end mean the text was cut short.
        if (depth > 0)
            return TextFault::incomplete;
        // Text holding only white space and comments has no root.
        return rootSeen ? TextFault::none : TextFault::notOneRootElement;
    }

private:
    // substr stops at the end of the text, so a prefix that runs past it compares shorter and does
    // not match.
    bool startsWith (std::string_view prefix) const { return text.substr (position, prefix.size()) == prefix; }

    bool atEnd() const { return position >= text.size(); }

    // Keeps the first fault only; moving position to the end makes every loop of the scanner stop
    // at its next check.
    void fail (TextFault f)
    {
        if (fault == TextFault::none)
            fault = f;
        position = text.size();
    }

    // Moves past the first `terminator` found at least `from` bytes on; the text ending first is incomplete.
    void skipPast (std::string_view terminator, size_t from)
    {
        const auto found = text.find (terminator, position + from);
        if (found == std::string_view::npos)
            fail (TextFault::incomplete);
        else
            position = found + terminator.size();
    }

    bool skipSpaces()
    {
        const auto start = position;
        while (!atEnd() && isSpace (text[position]))
            ++position;
        // Tells startTag whether any space came before the next attribute, which it requires.
        return position > start;
    }

    // "<?xml" followed by a space, up to "?>", and only as the very first bytes.
    void skipXmlDeclaration()
    {
        // The size check keeps text[5] in range; "<?xml?>" or "<?xml-stylesheet" is no declaration
        // and is refused later as a processing instruction.
        if (startsWith ("<?xml") && text.size() > 5 && isSpace (text[5]))
            skipPast ("?>", 5);
    }

    // Returns a view into the text; at the end of the text the fault is incomplete, anywhere else
    // malformed.
    std::string_view name()
    {
        const auto start = position;
        if (atEnd() || !isNameStart (text[position]))
        {
            fail (atEnd() ? TextFault::incomplete : TextFault::malformed);
            return {};
        }
        while (!atEnd() && isNameCharacter (text[position]))
            ++position;
        return text.substr (start, position - start);
    }

    void startTag()
    {
        ++position; // '<'
        const auto tagName = name();
        // Names are only compared with each other, so views suffice and the array bounds the work
        // for one element.
        std::array<std::string_view, kMaxAttributesPerElement> attributeNames;
        size_t attributeCount = 0;

        while (fault == TextFault::none)
        {
            const bool spaced = skipSpaces();
            if (atEnd())
                return fail (TextFault::incomplete);

            if (text[position] == '>' || startsWith ("/>"))
            {
                // A self-closing element opens nothing, so depth and openNames stay as they were.
                const bool selfClosing = text[position] == '/';
                position += selfClosing ? 2 : 1;
                if (!selfClosing)
                {
                    // Checked before writing, so openNames is never indexed past kMaxTextDepth.
                    if (depth == kMaxTextDepth)
                        return fail (TextFault::tooDeep);
                    openNames[static_cast<size_t> (depth++)] = tagName;
                }
                return;
            }

            // In <a b='1'c='2'> no space comes before c, so the tag is refused.
            if (!spaced)
                return fail (TextFault::malformed);

            const auto attributeName = name();
            if (fault != TextFault::none)
                return;
            if (attributeCount == attributeNames.size())
                return fail (TextFault::tooManyAttributes);
            for (size_t i = 0; i < attributeCount; ++i)
                if (attributeNames[i] == attributeName)
                    return fail (TextFault::duplicateAttribute);
            attributeNames[attributeCount++] = attributeName;

            skipSpaces();
            if (atEnd())
                return fail (TextFault::incomplete);
            if (text[position] != '=')
                return fail (TextFault::malformed);
            ++position;
            skipSpaces();
            attributeValue();
        }
    }

    void attributeValue()
    {
        if (atEnd())
            return fail (TextFault::incomplete);

        // Either quote may enclose a value and the other kind may stand inside it; '>' is allowed,
        // '<' is refused, and each '&' must be a valid reference.
        const char quote = text[position];
        if (quote != '"' && quote != '\'')
            return fail (TextFault::malformed);
        ++position;

        while (fault == TextFault::none)
        {
            if (atEnd())
                return fail (TextFault::incomplete);

            const char c = text[position];
            if (c == quote)
            {
                ++position;
                return;
            }
            if (c == '<')
                return fail (TextFault::malformed);
            if (c == '&')
                reference();
            else
                ++position;
        }
    }

    void endTag()
    {
        position += 2; // "</"
        const auto tagName = name();
        if (fault != TextFault::none)
            return;
        // Space is allowed after the name, as in "</a >", but not before it, where name() finds no
        // name start.
        skipSpaces();
        if (atEnd())
            return fail (TextFault::incomplete);
        if (text[position] != '>')
            return fail (TextFault::malformed);
        // Refuses an end tag with nothing open or one that does not close the innermost element,
        // as in <a><b></a>.
        if (depth == 0 || openNames[static_cast<size_t> (depth - 1)] != tagName)
            return fail (TextFault::mismatchedTag);
        ++position;
        --depth;
    }

    // "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#digits;" or "&#xhex;" naming a character XML allows.
    void reference()
    {
        const auto end = text.find (';', position);
        // The longest references accepted, "&#1114111;" and "&#x10FFFF;", have their ';' nine
        // bytes after the '&'; one further on is refused.
        if (end == std::string_view::npos || end - position > 10)
            return fail (TextFault::badReference);

        const auto body = text.substr (position + 1, end - position - 1);
        position = end + 1;

        if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos")
            return;

        if (body.size() < 2 || body[0] != '#')
            return fail (TextFault::badReference);

        // Only a lowercase 'x' marks hexadecimal; in "&#X41;" the 'X' is read as a digit and
        // refused.
        const bool hex = body[1] == 'x';
        const auto digits = body.substr (hex ? 2 : 1);
        // Six hex or seven decimal digits reach past U+10FFFF and still fit in code; "&#x41;"
        // gives 0x41, 'A'.
        if (digits.empty() || digits.size() > (hex ? 6u : 7u))
            return fail (TextFault::badReference);

        unsigned long code = 0;
        for (const char d : digits)
        {
            int value = -1;
            if (d >= '0' && d <= '9')
                value = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                value = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                value = d - 'A' + 10;
            if (value < 0)
                return fail (TextFault::badReference);
            code = code * (hex ? 16u : 10u) + static_cast<unsigned long> (value);
        }

        // A reference must name a character the text could hold directly, so "&#0;" or "&#xFFFE;"
        // is refused.
        if (!isXmlCharacter (code))
            fail (TextFault::badReference);
    }

    std::string_view text;
    size_t position = 0;
    int depth = 0;
    // The names of the open elements, the innermost at depth - 1, as views into text.
    std::array<std::string_view, kMaxTextDepth> openNames;
    TextFault fault = TextFault::none;
};
} // namespace

TextFault checkStateText (const char* text, size_t length)
{
    if (text == nullptr || length == 0)
        return TextFault::notOneRootElement;

    // All bytes are checked first; each byte of a multibyte sequence is 0x80 or more, so the
    // scanner, which acts only on ASCII markup bytes, never takes one of them for markup.
    if (!isValidXmlUtf8 (reinterpret_cast<const unsigned char*> (text), length))
        return TextFault::invalidCharacter;

    return Scanner (std::string_view (text, length)).run();
}

const char* describe (TextFault fault)
{
    // The block reader returns these words as its reason for refusing.
    switch (fault)
    {
    case TextFault::none:
        return "well-formed";
    case TextFault::invalidCharacter:
        return "not valid UTF-8, or a character XML does not allow";
    case TextFault::processingInstruction:
        return "a processing instruction after the XML declaration";
    case TextFault::declaration:
        return "a DOCTYPE or other declaration";
    case TextFault::tooDeep:
        return "elements nested too deeply";
    case TextFault::tooManyAttributes:
        return "too many attributes on one element";
    case TextFault::duplicateAttribute:
        return "the same attribute twice on one element";
    case TextFault::badReference:
        return "an '&' that is not a valid entity or character reference";
    case TextFault::malformed:
        return "markup that is not well-formed";
    case TextFault::mismatchedTag:
        return "an end tag that does not match its element";
    case TextFault::incomplete:
        return "the text ends before the document does";
    case TextFault::notOneRootElement:
        return "not exactly one root element";
    }
    // Reached only for a value that is none of the enumerators listed.
    return "unknown";
}
} // namespace tarnwickstate
