// Another program with icons in the system tray: it shows one more icon for every line on its
// standard input and ends when the input closes. The panel tests watch the tray grow with it.

#include <QApplication>
#include <QPixmap>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include <unistd.h>

#include <memory>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPixmap picture(16, 16);
    picture.fill(Qt::darkCyan);
    std::vector<std::unique_ptr<QSystemTrayIcon>> icons;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QApplication::quit();
            return;
        }
        for (ssize_t index = 0; index < count; ++index) {
            if (buffer[index] != '\n')
                continue;
            icons.push_back(std::make_unique<QSystemTrayIcon>(QIcon(picture)));
            icons.back()->show();
        }
    });
    return QApplication::exec();
}
