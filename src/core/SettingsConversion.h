#pragma once
// Turning settings text into numbers the way the start-up steps need it.

#include <QString>
#include <stdexcept>

// A stored value that should be a number is not one. During start-up it ends the reading step
// it occurs in; the keys after it keep the window's design values.
struct SettingsConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace SettingsConversion {

// The value as a whole number (a fraction is rounded half to even; blanks around it are
// allowed); throws SettingsConversionError for anything else, the empty text included.
long WholeNumber(const QString& text);
// The value as a whole number, or `fallback` when it is not one.
long WholeNumberOr(const QString& text, long fallback);
// The value as a colour 0x00BBGGRR, or `fallback` when it is not a whole number in that range.
long ColorOr(const QString& text, long fallback);
// True when the value is numerically 1; anything that is not a number counts as different.
bool IsOne(const QString& text);
// The value of the leading decimal digits; 0 when the text does not start with one.
long LeadingDigits(const QString& text);

}  // namespace SettingsConversion
