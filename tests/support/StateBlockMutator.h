#pragma once

// A seeded mutator that damages state blocks the ways a session file can be damaged or crafted.

#include "StateBlocks.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <string>
#include <vector>

namespace stateblocks
{
// Damages seed blocks the ways a file or a crafting hand does: bit flips, stray and broken UTF-8 bytes,
// truncations, length fields, splices of other blocks, and edits of the XML with the shapes that break parsers.
// The same seed gives the same blocks on every platform (juce::Random is portable).
class Mutator
{
public:
    Mutator (std::vector<Bytes> seedsIn, juce::int64 seed)
        : seeds (std::move (seedsIn))
        , random (seed)
    {
    }

    Bytes next()
    {
        auto block = seeds[static_cast<size_t> (random.nextInt (static_cast<int> (seeds.size())))];
        const int edits = 1 + random.nextInt (3);
        for (int i = 0; i < edits; ++i)
            mutate (block);

        // Half the time the length field is mended, so the text itself is what gets judged.
        if (random.nextBool())
            makeLengthConsistent (block);
        return block;
    }

private:
    size_t textPosition (const Bytes& block)
    {
        if (block.size() <= 9)
            return block.size();
        return 8 + static_cast<size_t> (random.nextInt (static_cast<int> (block.size() - 8)));
    }

    void insert (Bytes& block, const std::string& snippet)
    {
        const auto at = textPosition (block);
        block.insert (block.begin() + static_cast<long> (at), snippet.begin(), snippet.end());
    }

    void mutate (Bytes& block)
    {
        static const char* const snippets[] = {
            "<?x?>",
            "<?x?>1",
            "<!DOCTYPE s [<!ENTITY e \"<a/>\">]>",
            "&e;",
            "&#x",
            "&#0;",
            "&#xD800;",
            "&amp;",
            "&lt;",
            "<![CDATA[x]]>",
            "<!--c-->",
            "<!--",
            "<PARAM id=\"blend\" value=\"nan\"/>",
            "<PARAM id=\"gear\" value=\"2\"/>",
            "<PARAM id=\"mode\" value=\"1e39\"/>",
            "<OTHER id=\"mode\" value=\"1\"/>",
            "<param id=\"gear\" value=\"5\"/>",
            " singerLevelDb=\"-20\"",
            " tarnwickStateVersion=\"1\"",
            " base64:value=\"AAAA\"",
            " id=\"gear\"",
            " value=\"inf\"",
            "</STATE>",
            "<STATE>",
            "</PARAM>",
            ">",
            "<",
            "\"",
            "/",
            "=",
            "\r\n",
        };
        static const unsigned char brokenUtf8[][4] = {
            {0xe2, 0, 0, 0},          // a three-byte sequence cut after its first byte
            {0xc0, 0x80, 0, 0},       // an overlong NUL
            {0xed, 0xa0, 0x80, 0},    // a UTF-16 surrogate
            {0xf4, 0x90, 0x80, 0x80}, // beyond U+10FFFF
            {0xff, 0, 0, 0},          // never valid
            {0x80, 0, 0, 0},          // a lone continuation byte
        };

        if (block.empty())
            return;

        switch (random.nextInt (11))
        {
        case 0: // flip a bit
        {
            const auto at = static_cast<size_t> (random.nextInt (static_cast<int> (block.size())));
            block[at] ^= static_cast<unsigned char> (1 << random.nextInt (8));
            break;
        }
        case 1: // a random byte in the text
        {
            const auto at = textPosition (block);
            if (at < block.size())
                block[at] = static_cast<unsigned char> (random.nextInt (256));
            break;
        }
        case 2: // truncate
            block.resize (static_cast<size_t> (random.nextInt (static_cast<int> (block.size()) + 1)));
            break;
        case 3: // a length field that lies, a little or a lot
        {
            const std::uint32_t lies[] = {0u,
                                          1u,
                                          0xffffffffu,
                                          0x7fffffffu,
                                          static_cast<std::uint32_t> (block.size()),
                                          static_cast<std::uint32_t> (block.size() - 8),
                                          static_cast<std::uint32_t> (block.size() > 10 ? block.size() - 10 : 0)};
            setDeclaredLength (block, lies[random.nextInt (7)]);
            break;
        }
        case 4: // splice in a piece of another block
        {
            const auto& other = seeds[static_cast<size_t> (random.nextInt (static_cast<int> (seeds.size())))];
            const auto from = static_cast<size_t> (random.nextInt (static_cast<int> (other.size())));
            const auto length = static_cast<size_t> (random.nextInt (static_cast<int> (other.size() - from) + 1));
            const auto at = textPosition (block);
            block.insert (block.begin() + static_cast<long> (at), other.begin() + static_cast<long> (from),
                          other.begin() + static_cast<long> (from + length));
            break;
        }
        case 5: // cut a piece out
        {
            const auto at = textPosition (block);
            if (at < block.size())
            {
                const auto length =
                    1 +
                    static_cast<size_t> (random.nextInt (static_cast<int> (std::min<size_t> (block.size() - at, 40))));
                block.erase (block.begin() + static_cast<long> (at), block.begin() + static_cast<long> (at + length));
            }
            break;
        }
        case 6: // repeat a piece
        {
            const auto at = textPosition (block);
            if (at < block.size())
            {
                const auto length =
                    1 +
                    static_cast<size_t> (random.nextInt (static_cast<int> (std::min<size_t> (block.size() - at, 40))));
                const Bytes piece (block.begin() + static_cast<long> (at),
                                   block.begin() + static_cast<long> (at + length));
                block.insert (block.begin() + static_cast<long> (at), piece.begin(), piece.end());
            }
            break;
        }
        case 7:
        case 8: // an XML edit
            insert (block, snippets[random.nextInt (static_cast<int> (std::size (snippets)))]);
            break;
        case 9: // broken UTF-8
        {
            const auto& bytes = brokenUtf8[random.nextInt (static_cast<int> (std::size (brokenUtf8)))];
            std::string snippet;
            for (auto b : bytes)
                if (b != 0)
                    snippet += static_cast<char> (b);
            insert (block, snippet);
            break;
        }
        case 10: // nest elements deeply
        {
            std::string nest;
            const int levels = 1 + random.nextInt (40);
            for (int i = 0; i < levels; ++i)
                nest += "<n>";
            for (int i = 0; i < levels; ++i)
                nest += "</n>";
            insert (block, nest);
            break;
        }
        }
    }

    std::vector<Bytes> seeds;
    juce::Random random;
};
} // namespace stateblocks
