/*
 * Logs each reported path first and then calls the one handler held for the whole process, so the
 * log entry does not depend on a handler being installed.
 */
#include "SaveFailure.h"

#include <QLoggingCategory>

namespace SaveFailure {
namespace {
Q_LOGGING_CATEGORY(files, "zarno.files")

Handler& installed() {
    static Handler handler;
    return handler;
}
}  // namespace

void Report(const QString& path) {
    qCWarning(files) << "could not write" << path;
    if (const Handler& handler = installed())
        handler(path);
}

void SetHandler(Handler handler) { installed() = std::move(handler); }

}  // namespace SaveFailure
