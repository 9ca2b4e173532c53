#pragma once
// The program's log, <program folder>/Data/Zarno.log: one timestamped line per entry. Failures
// the program goes on after are told through the "zarno.*" logging categories; once Install has
// run, their warnings land in the log as well as wherever Qt sends messages.

#include <QLoggingCategory>
#include <QString>

// A guarded step of a sequence failed and was skipped.
Q_DECLARE_LOGGING_CATEGORY(guardedSteps)

namespace ProgramLog {

// Appends "<ISO date and time> <level> <text>" to the log; a log that cannot be written is left
// alone. Safe from any thread.
void Append(const QString& level, const QString& text);
// Sends warnings and worse of the "zarno.*" categories to the log, then on to the handler that
// was installed before.
void Install();

}  // namespace ProgramLog
