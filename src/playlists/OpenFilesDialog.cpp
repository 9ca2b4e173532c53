/*
 * Builds the filter text once at program start, and flattens the list of files chosen in
 * ShowOpenDialog into a single string.
 */
#include "OpenFilesDialog.h"

#include "OpenFileDialog.h"
#include "SupportedTypes.h"


namespace {
// The label each type's own entry has always carried in the dialog.
QString typeLabel(const QString& extension) {
    return extension == QLatin1String("flac") || extension == QLatin1String("it") ? QStringLiteral("flac")
                                                                                   : QStringLiteral("JPEG");
}
}  // namespace

const QString SupportedFilesFilter = [] {
    QStringList patterns;
    for (const QString& extension : SupportedTypes::Extensions)
        patterns << QStringLiteral("*.") + extension;
    QString filter = QStringLiteral("Всё поддерживаемые|") + patterns.join(QLatin1Char(';'));
    // Both "%2" places take the extension, so "flac" adds "|flac (*.flac)|*.flac": the description
    // first, then its pattern.
    for (const QString& extension : SupportedTypes::Extensions)
        filter += QStringLiteral("|%1 (*.%2)|*.%2").arg(typeLabel(extension), extension);
    return filter;
}();

QString ShowOpenFilesDialog(QWidget* owner, const QString& filter, const QString& initialFolder,
                            const QString& title) {
    const QStringList chosen = ShowOpenDialog(owner, filter, initialFolder, title, true);
    if (chosen.size() == 1)
        return chosen.constFirst();
    // Every path gets its own CR LF, the last one too. An empty choice skips the loop and gives
    // the empty text that stands for a cancelled dialog.
    QString paths;
    for (const QString& path : chosen)
        paths += path + QStringLiteral("\r\n");
    return paths;
}
