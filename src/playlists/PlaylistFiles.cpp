/*
 * Checks or repairs a caption and turns it into a playlist path. PathOf refuses an unsafe caption
 * instead of repairing it, so a caller with a raw caption runs it through SafeCaption first.
 */
#include "PlaylistFiles.h"

#include "ProgramFolder.h"

#include <algorithm>

namespace PlaylistFiles {
namespace {
// Both slashes, control characters and : * ? " < > |, so a caption stays one plain, portable
// file name.
bool IsForbidden(QChar c) {
    return c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c);
}

bool IsDotName(const QString& caption) {
    return caption == QStringLiteral(".") || caption == QStringLiteral("..");
}
}  // namespace

bool IsSafeCaption(const QString& caption) {
    if (caption.isEmpty() || IsDotName(caption))
        return false;
    return std::none_of(caption.begin(), caption.end(), IsForbidden);
}

QString SafeCaption(const QString& caption) {
    if (caption.isEmpty() || IsDotName(caption))
        return QString::fromLatin1(DefaultCaption);
    QString safe = caption;
    // Replacement is one for one, so different captions can end up equal: "a:b" and "a?b" both
    // give "a_b". Keeping captions distinct is left to the caller.
    for (QChar& c : safe)
        if (IsForbidden(c))
            c = QLatin1Char('_');
    return safe;
}

QString PathOf(const QString& caption) {
    if (!IsSafeCaption(caption))
        return QString();
    return ProgramFolder::PlayListFolder() + QLatin1Char('/') + caption + QStringLiteral(".datl");
}

}  // namespace PlaylistFiles
