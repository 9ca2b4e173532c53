/*
 * Reads a window's bounding shape and pixels straight from the X server, over a connection that
 * the constructor opens and the destructor closes. Window ids arrive as decimal text and are
 * converted on each call. Both readers use the connection without checking it, so IsOpen() must be
 * true before either is called.
 */
#include "XWindowContents.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace {

Window windowId(const QString& window) { return Window(window.toULong()); }

// A window that vanished between the question and the answer is not worth ending the test for.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XWindowContents::XWindowContents(const QString& display) {
    display_ = XOpenDisplay(display.toLocal8Bit().constData());
    // Xlib keeps one error handler for the whole process, and its default one ends the process on
    // an error such as a bad window id.
    if (display_)
        XSetErrorHandler(ignoreErrors);
}

XWindowContents::~XWindowContents() {
    if (display_)
        XCloseDisplay(display_);
}

QRegion XWindowContents::Shape(const QString& window) const {
    int count = 0, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display_, windowId(window), ShapeBounding, &count, &ordering);
    QRegion shape;
    for (int i = 0; i < count; ++i)
        shape += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
    if (rectangles)
        XFree(rectangles);
    return shape;
}

QImage XWindowContents::Pixels(const QString& window) const {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, windowId(window), &attributes))
        return {};
    XImage* pixels = XGetImage(display_, windowId(window), 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                               AllPlanes, ZPixmap);
    if (!pixels)
        return {};
    QImage image(attributes.width, attributes.height, QImage::Format_RGB32);
    // Format_RGB32 expects 0xFF in the top byte, so a server pixel 0x00336699 is stored as
    // 0xFF336699.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            image.setPixel(x, y, QRgb(XGetPixel(pixels, x, y)) | 0xFF000000);
    XDestroyImage(pixels);
    return image;
}
