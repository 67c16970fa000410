#pragma once

// Names the kit shows in the plain title bar, on the logo badge and in the About panel. The build sets each of them
// once (the root CMakeLists.txt), the same that the plug-in formats announce to hosts, so they cannot disagree.
// The maker's web address is checked before anything opens it.
#if !defined(TARNWICK_PRODUCT_NAME) || !defined(TARNWICK_PRODUCT_VERSION) || !defined(TARNWICK_MAKER_NAME) ||          \
    !defined(TARNWICK_VENDOR_URL)
#error "The product's name, version, maker and web address must be set by the build"
#endif

namespace kw
{
inline constexpr const char* kProductName = TARNWICK_PRODUCT_NAME;
inline constexpr const char* kProductVersion = TARNWICK_PRODUCT_VERSION;
inline constexpr const char* kMakerName = TARNWICK_MAKER_NAME;
inline constexpr const char* kMakerWebAddress = TARNWICK_VENDOR_URL;
} // namespace kw
