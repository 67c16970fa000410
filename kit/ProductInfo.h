#pragma once

// Names the kit shows in the plain title bar, on the logo badge and in the About panel.
// The maker's web address is a build setting (TARNWICK_VENDOR_URL); it is checked before anything opens it.
#ifndef TARNWICK_VENDOR_URL
 #define TARNWICK_VENDOR_URL ""
#endif

namespace kw
{
inline constexpr const char* kProductName = "Tarnwick";
inline constexpr const char* kProductVersion = "0.1.0";
inline constexpr const char* kMakerName = "Plovermoor";
inline constexpr const char* kMakerWebAddress = TARNWICK_VENDOR_URL;
} // namespace kw
