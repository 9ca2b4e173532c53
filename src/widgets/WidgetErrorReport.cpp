#include "WidgetErrorReport.h"

#include "ProgramFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>

namespace {

void AppendToLog(const QString& line) {
    QDir().mkpath(ProgramFolder::DataFolder());
    QFile log(ProgramFolder::DataFolder() + QDir::separator() + "Zarno.log");
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;  // a log that cannot be written must not stop the report's box
    QTextStream(&log) << QDateTime::currentDateTime().toString(Qt::ISODate) << " Error " << line << '\n';
}

}  // namespace

namespace WidgetErrorReport {

void Raise(const QString& typeName, const QString& routine, const QString& message) {
    const QString where = typeName + '.' + routine;
    AppendToLog(where + ": " + message);
    QMessageBox::warning(QApplication::activeWindow(), "Error in " + where, message + '.');
}

}  // namespace WidgetErrorReport
