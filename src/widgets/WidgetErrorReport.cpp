/*
 * Writes the log line before opening the box, because the static warning call blocks until the
 * user closes it.
 */
#include "WidgetErrorReport.h"

#include "ProgramLog.h"

#include <QApplication>
#include <QMessageBox>

namespace WidgetErrorReport {

void Raise(const QString& typeName, const QString& routine, const QString& message) {
    const QString where = typeName + '.' + routine;
    ProgramLog::Append(QStringLiteral("Error"), where + ": " + message);
    QMessageBox::warning(QApplication::activeWindow(), "Error in " + where, message + '.');
}

}  // namespace WidgetErrorReport
