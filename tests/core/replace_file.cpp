// Replaces the file named by its first argument with as many bytes as its second argument says,
// through the program's atomic replace; exit code 0 when that succeeded.
#include "AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QByteArray content(std::atoi(argv[2]), 'n');
    return AtomicFile::Replace(QString::fromLocal8Bit(argv[1]), content) ? 0 : 1;
}
