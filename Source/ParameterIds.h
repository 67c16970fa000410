#pragma once

// The three parameters' string ids: the only thing the processor and the editor agree on.
// Everything that names a parameter (processor, editor, CLAP client, tests) reads them from here.
namespace paramids
{
inline constexpr const char* kGear = "gear";
inline constexpr const char* kBlend = "blend";
inline constexpr const char* kMode = "mode";
} // namespace paramids
