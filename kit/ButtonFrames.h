#pragma once

#include <algorithm>

namespace kw
{
// Which frame of a button film strip to draw: 0 off, 1 on, and with three or more frames 2 for hovering while off
// (hovering while on stays 1). The result is limited to the strip's last frame.
inline int buttonFrameIndex (int frameCount, bool isOn, bool isHighlighted)
{
    auto frame = isOn ? 1 : 0;

    if (frameCount > 2 && isHighlighted && !isOn)
        frame = 2;

    return std::min (frame, frameCount - 1);
}
} // namespace kw
