#pragma once
// The settings file: a classic INI-layout text file read and written one key at a time.
//
// There is no in-memory settings object: every call opens the file, reads or rewrites it and
// closes it. Section and key names match without regard to case; a value read back is cut to
// its first 254 characters; CR and LF in a written value become blanks so it stays on one line.
// Names and values are local 8-bit text (UTF-8 here); a header is "[name]" and a key line
// "key=value", blanks around either ignored; the first matching section, and in it the first
// matching key, counts. A value in a pair of double or single quotes is read without them.
// Every rewrite replaces the file atomically (see AtomicFile.h): a crash or a full disk leaves
// either the old file or the new one. Lines the module does not understand are kept byte for
// byte, so a damaged file loses nothing that a rewrite did not touch.

#include <QString>

namespace INI {

// Longest value a read returns; longer stored values are cut to this many characters.
inline constexpr int MaxValueLength = 254;

// The value under section/key, or `defaultValue` when the file, section or key is absent or the
// file cannot be read. Never fails.
QString ReadSetting(const QString& file, const QString& section, const QString& key,
                    const QString& defaultValue);

// Stores `value` under section/key, creating the file, the section and the key as needed and
// replacing an existing value in place (the stored spelling of the key stays). New lines end in
// CR LF; a new key goes after the last key of its section, a new section at the end of the file.
// A failed write (read-only file, full disk, missing folder, which is not created) is ignored
// and leaves the file as it was; storing the value the file already holds does not rewrite it.
void WriteSetting(const QString& file, const QString& section, const QString& key,
                  const QString& value);

// Removes the section with all its keys (every copy of it, should the file hold several);
// nothing happens when it does not exist.
void DeleteSettingsSection(const QString& file, const QString& section);

}  // namespace INI
