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
//
// Settings that belong together (the tab set, the close's save step) are written inside a Group:
// the file is read once when the group opens, every read and write of that file meanwhile works
// on the group's copy, and the group replaces the file once, so a crash leaves the old group or
// the new one, never a mix, and the cost follows the number of groups, not keys times file size.
// A failed replace is reported through SaveFailure (SaveFailure.h), as every failed write is.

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
// A failed write (read-only file, full disk, missing folder, which is not created) leaves the
// file as it was and is reported through SaveFailure; the caller goes on. storing the value the file already holds does not rewrite it.
void WriteSetting(const QString& file, const QString& section, const QString& key,
                  const QString& value);

// Removes the section with all its keys (every copy of it, should the file hold several);
// nothing happens when it does not exist.
void DeleteSettingsSection(const QString& file, const QString& section);

// Reads and writes of one settings file made together, on the thread that opened the group.
// While a group is open, a further group joins it and the outermost one alone writes (a group of
// another file then groups nothing). Reads and writes of other files are not affected.
class Group {
public:
    explicit Group(const QString& file);
    // Writes what is still unwritten, as Commit does.
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    // Replaces the file once with everything written in the group so far (nothing when nothing
    // changed); false when that replace failed, the old file then staying as it was.
    bool Commit();

private:
    bool outermost_ = false;
};

}  // namespace INI
