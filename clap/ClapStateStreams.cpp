/*
 * Copies the processor's state block to and from a host's CLAP streams. Both functions loop,
 * because a single stream call may move only part of the data.
 */
#include "ClapStateStreams.h"

#include <StateBlockReader.h>

namespace
{
// Reads go through a stack buffer of this size, so reading allocates only as the block grows.
constexpr size_t kReadChunkBytes = 4096;
} // namespace

bool writeWholeStream (const clapabi::clap_ostream_t& stream, const juce::MemoryBlock& block)
{
    if (stream.write == nullptr)
        return false;

    const auto* bytes = static_cast<const char*> (block.getData());
    size_t done = 0;

    while (done < block.getSize())
    {
        const auto written = stream.write (&stream, bytes + done, static_cast<uint64_t> (block.getSize() - done));

        // A write of zero bytes counts as failure, since the loop would otherwise never end.
        if (written <= 0)
            return false;

        done += static_cast<size_t> (written);
    }

    return true;
}

bool readWholeStream (const clapabi::clap_istream_t& stream, juce::MemoryBlock& block)
{
    if (stream.read == nullptr)
        return false;

    // Clearing the block first keeps the result to this stream's bytes alone.
    block.reset();
    char chunk[kReadChunkBytes];

    for (;;)
    {
        const auto got = stream.read (&stream, chunk, sizeof (chunk));

        if (got < 0)
            return false;

        if (got == 0)
            return true;

        // A count larger than the buffer, or a total past the processor's limit, ends the read
        // with false before anything is appended.
        if (static_cast<uint64_t> (got) > sizeof (chunk) ||
            block.getSize() + static_cast<size_t> (got) > tarnwickstate::kMaxStateBytes)
            return false;

        block.append (chunk, static_cast<size_t> (got));
    }
}
