/*
 * Converts a compact filter text into Qt name filters and runs a modal dialog with them. Both
 * dialog functions share one path: the single-file version calls the general one and takes the
 * first result.
 */
#include "OpenFileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {
// The patterns of one filter entry, each in its own, lower and upper case, without repeats.
QStringList CaseVariants(const QString& patterns) {
    QStringList variants;
    // "*.Jpg;*.PNG" becomes *.Jpg, *.jpg, *.JPG, *.PNG, *.png; the upper-case form of the second
    // pattern is a repeat and is left out.
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
            if (!variants.contains(variant))
                variants << variant;
    }
    return variants;
}
}  // namespace

QStringList OpenFileNameFilters(const QString& filter) {
    static const QRegularExpression separator(QStringLiteral("[|:]"));
    const QStringList parts = filter.split(separator);
    QStringList filters;
    // Parts are taken in pairs, and a last description without patterns is dropped:
    // "Images|*.jpg|All" has three parts and yields one entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], CaseVariants(parts[i + 1]).join(QLatin1Char(' ')));
    return filters;
}

QStringList ShowOpenDialog(QWidget* owner, const QString& filter, const QString& initialFolder, const QString& title,
                           bool severalFiles) {
    QFileDialog dialog(owner, title, initialFolder);
    dialog.setFileMode(severalFiles ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(OpenFileNameFilters(filter));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString ShowOpenFileDialog(QWidget* owner, const QString& filter, const QString& initialFolder,
                           const QString& title) {
    const QStringList chosen = ShowOpenDialog(owner, filter, initialFolder, title, false);
    // A cancelled dialog gives an empty list, on which constFirst must not be called.
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}
