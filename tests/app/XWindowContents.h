#pragma once
// What the X server itself holds for a window: its bounding shape (the shape extension) and its
// pixels. A test reads these from the server, not from the program, so it sees what a user sees.

#include <QImage>
#include <QRegion>
#include <QString>

#include <memory>

class XWindowContents {
public:
    // Opens `display` (as DISPLAY names it); IsOpen() tells whether it answered.
    explicit XWindowContents(const QString& display);
    ~XWindowContents();
    XWindowContents(const XWindowContents&) = delete;
    XWindowContents& operator=(const XWindowContents&) = delete;

    bool IsOpen() const { return display_ != nullptr; }
    // The window's bounding shape in its own coordinates; empty when it has none or is gone.
    QRegion Shape(const QString& window) const;
    // The window's pixels as the server has them; null when they cannot be read.
    QImage Pixels(const QString& window) const;

private:
    struct _XDisplay* display_ = nullptr;
};
