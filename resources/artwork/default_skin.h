#pragma once
// The built-in window skin: a dark frame with rounded top corners, its caption buttons in four
// states and the menu bar's pieces, drawn into one picture and written with the skin's record.

#include <QString>

// Draws the skin and writes it as the skin file `path`; false when the file cannot be written.
bool WriteDefaultSkin(const QString& path);
