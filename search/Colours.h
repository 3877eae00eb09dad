#pragma once

#include <QtGlobal>

#include <array>

namespace quintavio {

// A colour as the window system's 24-bit colour word 0x00BBGGRR: blue in the high
// byte, red in the low byte (not a QRgb, whose order is 0xAARRGGBB).
using ColorWord = quint32;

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

// The isotope colour of each position E1..E5: index 0 is E1.
inline constexpr std::array<ColorWord, 5> positions = {lime, blue, red, yellow, white};

} // namespace colour

} // namespace quintavio
