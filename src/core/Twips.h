#pragma once
// The window's outer rectangle and some containers are measured in twips, at a fixed 15 twips
// per pixel (a 96 dots-per-inch screen).

inline constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
