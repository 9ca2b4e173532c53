#pragma once
// How the window plumbing reports a failure: a line in the program's log file
// (<program folder>/Data/Zarno.log) and a warning box, after which the operation stops.

#include <QString>

namespace WidgetErrorReport {

// Logs "<typeName>.<routine>: <message>" and shows a warning box titled
// "Error in <typeName>.<routine>" whose text is the message followed by ".".
void Raise(const QString& typeName, const QString& routine, const QString& message);

}  // namespace WidgetErrorReport
