#pragma once
// Tells when a system tray starts on the screen (the tray's "MANAGER" announcement on the root
// window, X11): a tray that restarted has forgotten every icon, and the program adds its own
// again. Elsewhere it never fires.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class TrayRestartWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TrayRestartWatch(QObject* parent = nullptr);
    ~TrayRestartWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void TrayStarted();

private:
    uint32_t managerAtom_ = 0;
    uint32_t trayAtom_ = 0;
};
