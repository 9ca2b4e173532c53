/*
 * Filters Qt's messages into the log file. Install puts handleMessage in front of the current
 * handler; handleMessage picks messages by type and category prefix, gives them to Append, and
 * then hands each message on to the earlier handler.
 */
#include "ProgramLog.h"

#include "ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTextStream>

Q_LOGGING_CATEGORY(guardedSteps, "zarno.steps")

namespace ProgramLog {
namespace {

QtMessageHandler previousHandler = nullptr;

QString levelName(QtMsgType type) {
    switch (type) {
    case QtWarningMsg: return QStringLiteral("Warning");
    case QtCriticalMsg: return QStringLiteral("Critical");
    case QtFatalMsg: return QStringLiteral("Fatal");
    default: return QStringLiteral("Info");
    }
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QLatin1String category(context.category ? context.category : "");
    // QtInfoMsg has a higher enum value than QtFatalMsg, so the two mild types are excluded by
    // name; an ordering test would let information through.
    if (type != QtDebugMsg && type != QtInfoMsg && category.startsWith(QLatin1String("zarno.")))
        Append(levelName(type), category + QStringLiteral(": ") + message);
    if (previousHandler)
        previousHandler(type, context, message);
}

}  // namespace

void Append(const QString& level, const QString& text) {
    // The mutex is not recursive: a "zarno.*" warning raised while it is held would re-enter here
    // through handleMessage and deadlock.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    QDir().mkpath(ProgramFolder::DataFolder());
    QFile log(ProgramFolder::DataFolder() + QDir::separator() + QStringLiteral("Zarno.log"));
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&log) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << level << ' ' << text << '\n';
}

void Install() {
    const QtMessageHandler before = qInstallMessageHandler(handleMessage);
    // A second Install gets handleMessage itself back; storing that would make it call itself
    // without end.
    if (before != handleMessage)
        previousHandler = before;
}

}  // namespace ProgramLog
