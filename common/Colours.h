#pragma once

#include <array>
#include <cstdint>

namespace quintavio {

// A colour as the window system's 24-bit colour word 0x00BBGGRR: blue in the high
// byte, red in the low byte (not a QRgb, whose order is 0xAARRGGBB).
using ColorWord = std::uint32_t;

namespace colour {

inline constexpr ColorWord silver = 12632256;   // C0 C0 C0, neutral cell background
inline constexpr ColorWord lime = 65280;        // 00 FF 00
inline constexpr ColorWord blue = 16711680;     // 00 00 FF
inline constexpr ColorWord red = 255;           // FF 00 00
inline constexpr ColorWord yellow = 65535;      // FF FF 00
inline constexpr ColorWord white = 16777215;    // FF FF FF

// The highlight of the "Figura" and of the "Cadenza" searches.
inline constexpr ColorWord figure = yellow;
inline constexpr ColorWord cadence = red;

// The window's own colours.
inline constexpr ColorWord window = 6272757;    // F5 B6 5F, the window and the grid cells
inline constexpr ColorWord panel = 5220351;     // FF A7 4F, the draw table's panel
inline constexpr ColorWord maroon = 128;        // 80 00 00, the "Anno" and "Concorso" captions
inline constexpr ColorWord gray = 8421504;      // 80 80 80, the wheel names' background
inline constexpr ColorWord shape = 951258;      // DA 83 0E, the grid's two bars
inline constexpr ColorWord notes = 11075583;    // FF FF A8, the notes' background

// The isotope colour of each position E1..E5: index 0 is E1.
inline constexpr std::array<ColorWord, 5> positions = {lime, blue, red, yellow, white};

} // namespace colour

} // namespace quintavio
