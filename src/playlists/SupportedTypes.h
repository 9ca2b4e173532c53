#pragma once
// The file types the player lists, by extension.

#include "ModAPI.h"

#include <QString>
#include <QStringList>

namespace SupportedTypes {

// The extensions in lower case, without the dot.
inline const QStringList Extensions = {"flac", "mo3", "xm",  "mod", "s3m", "it",  "mtm", "umx",
                                       "mp3",  "mp2", "mp1", "ogg", "wav", "aif", "ape", "wma"};

// Whether the file `name` (or path) is of a listed type, by the text after its last "." in any case.
inline bool IsSupported(const QString& name) { return Extensions.contains(ModAPI::ExtensionLower(name)); }

}  // namespace SupportedTypes
