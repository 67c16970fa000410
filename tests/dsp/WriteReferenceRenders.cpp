// Writes the engine's reference renders (tests/dsp/reference) from the engine as it is built now:
//   tarnwick_write_reference_renders [FOLDER]
// Run it only for a change that is meant to alter the sound, and say so in the commit that carries the files.
#include "ReferenceRenders.h"

#include <cstdio>

int main (int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : TARNWICK_REFERENCE_DIR;
    for (const auto& c : reference::cases())
    {
        if (!reference::writeStored (c, reference::render (c), folder))
        {
            std::fprintf (stderr, "could not write %s\n", reference::storedPath (c, folder).c_str());
            return 1;
        }
        std::printf ("%s\n", reference::storedPath (c, folder).c_str());
    }
    return 0;
}
