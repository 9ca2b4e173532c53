#include "EntryRoutine.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarno"));
    EntryResult start = RunEntryRoutine();
    if (!start.window)
        return 0;
    return QApplication::exec();
}
