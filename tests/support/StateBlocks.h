#pragma once

// State blocks for the tests of loading, in every format: JUCE's binary XML wrapper around a text exactly as given,
// a saved state to cut, and the harmful blocks every format must refuse. Plain C++, for the test hosts of the
// built plug-ins see it through its binary interface only.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace stateblocks
{
using Bytes = std::vector<unsigned char>;

inline void setDeclaredLength (Bytes& block, std::uint32_t length)
{
    if (block.size() >= 8)
        for (size_t i = 0; i < 4; ++i)
            block[4 + i] = static_cast<unsigned char> (length >> (8 * i));
}

// The wrapper around `text` as getStateInformation writes it: magic number, text length (both 32-bit
// little-endian), text, one zero byte.
inline Bytes wrapText (const std::string& text)
{
    Bytes block (8 + text.size() + 1, 0);
    const unsigned char magic[] = {0x56, 0x43, 0x32, 0x21};
    std::copy (std::begin (magic), std::end (magic), block.begin());
    setDeclaredLength (block, static_cast<std::uint32_t> (text.size()));
    std::copy (text.begin(), text.end(), block.begin() + 8);
    return block;
}

// The text inside a block wrapText made (or getStateInformation wrote): the bytes between header and closing zero.
inline std::string unwrapText (const Bytes& block)
{
    return std::string (block.begin() + 8, block.end() - 1);
}

// The length field made to match the bytes after the header (less the closing zero), as a careful forger would.
inline void makeLengthConsistent (Bytes& block)
{
    if (block.size() > 9)
        setDeclaredLength (block, static_cast<std::uint32_t> (block.size() - 9));
}

inline Bytes cut (const Bytes& block, size_t length)
{
    return Bytes (block.begin(), block.begin() + static_cast<long> (length));
}

inline std::string repeated (const std::string& piece, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

inline std::string hexOf (const Bytes& block, size_t limit = 400)
{
    std::string hex;
    char byte[4];
    for (size_t i = 0; i < block.size() && i < limit; ++i)
    {
        std::snprintf (byte, sizeof (byte), "%02x", block[i]);
        hex += byte;
    }
    return block.size() > limit ? hex + "..." : hex;
}

inline const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// The text every format saves for gear 4, blend 70 and Send: a 180-byte block, the one the cuts below were seen
// to be taken wrongly at, before the reader judged blocks.
inline const std::string kSavedGear4Blend70Send =
    kDeclaration + R"( <STATE tarnwickStateVersion="2"><PARAM id="blend" value="70.0"/><PARAM id="gear" value="4.0"/>)"
                   R"(<PARAM id="mode" value="1.0"/></STATE>)";

struct HarmfulBlock
{
    std::string what;
    Bytes block;
    std::string reason; // a part of the reader's refusal
};

// Blocks that every format must refuse whole, quickly, and without reading outside them.
inline std::vector<HarmfulBlock> harmfulBlocks()
{
    const auto saved = wrapText (kSavedGear4Blend70Send);
    const auto deep = [] (int levels)
    { return "<STATE>" + repeated ("<a>", levels) + repeated ("</a>", levels) + "</STATE>"; };
    auto cutAndMended = cut (saved, 176);
    makeLengthConsistent (cutAndMended);

    return {
        {"a processing instruction before text (JUCE's parser never returns)", wrapText ("<STATE><?x?>1</STATE>"),
         "processing instruction"},
        {"30,000 nested elements (JUCE's recursive parser overflows the stack)", wrapText (deep (30000)),
         "larger than any state"},
        {"30,000 nested elements, never closed", wrapText ("<STATE>" + repeated ("<a>", 30000)),
         "larger than any state"},
        {"5,000 nested elements, within the size limit", wrapText (deep (5000)), "nested too deeply"},
        {"17 nested elements", wrapText (deep (16)), "nested too deeply"},
        {"a broken UTF-8 sequence at the end (JUCE reads past the text)", wrapText ("<S>\xe2"), "UTF-8"},
        {"\"&#x\" at the very end (JUCE reads past the text)", wrapText ("<STATE a=\"&#x"), "reference"},
        {"a NUL character", wrapText (std::string ("<STATE>\0</STATE>", 16)), "UTF-8"},
        {"two blend entries, the second NaN",
         wrapText (R"(<STATE><PARAM id="blend" value="50"/><PARAM id="blend" value="nan"/></STATE>)"), "two entries"},
        {"two gear entries", wrapText (R"(<STATE><PARAM id="gear" value="1"/><PARAM id="gear" value="3"/></STATE>)"),
         "two entries"},
        {"a second singerLevelDb on the root",
         wrapText (R"(<STATE singerLevelDb="-20" singerLevelDb="-3"><PARAM id="gear" value="2"/></STATE>)"),
         "same attribute twice"},
        {"a binary attribute beside the value",
         wrapText (R"(<STATE><PARAM id="gear" value="1" base64:value="AAAA"/></STATE>)"), "binary"},
        {"a DOCTYPE", wrapText (R"(<!DOCTYPE s [<!ENTITY e "x">]><STATE/>)"), "DOCTYPE"},
        {"the declaration alone", wrapText (kDeclaration), "root element"},
        {"the declaration and an unterminated root", wrapText (kDeclaration + "<STATE"), "ends before"},
        {"an end tag of another element", wrapText ("<STATE><PARAM></STATE></PARAM>"), "end tag"},
        {"a second root", wrapText ("<STATE/><STATE/>"), "root element"},
        {"text after the root", wrapText ("<STATE/>1"), "root element"},
        {"a saved state cut to 53 bytes", cut (saved, 53), "declares"},
        {"a saved state cut to 54 bytes", cut (saved, 54), "declares"},
        {"a saved state cut to 75 bytes", cut (saved, 75), "declares"},
        {"a saved state cut to 176 bytes", cut (saved, 176), "declares"},
        {"a saved state cut to 178 bytes", cut (saved, 178), "declares"},
        {"a saved state cut to 176 bytes, its length mended", cutAndMended, "ends before"},
    };
}
} // namespace stateblocks
