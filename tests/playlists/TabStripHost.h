#pragma once
// A real widget hosting a tab strip the way the main window does: it hands the strip its image on
// RequestRedraw, forwards its mouse events in pixels, and records the strip's events in order.

#include "DefaultPainter.h"
#include "TabItem.h"
#include "TabManager.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

// The default look with widths read from the captions ("50" is 50 pixels wide, any other caption
// 60), so layout arithmetic does not depend on the installed fonts.
class CaptionWidthPainter : public DefaultPainter {
public:
    int CalculateTabWidth(TabItem* item, MemoryDC&) override {
        bool numeric = false;
        const int width = item->Caption().toInt(&numeric);
        return numeric ? width : 60;
    }
};

class TabStripHost : public QWidget {
public:
    TabManager strip;
    QImage surface;
    QStringList events;
    bool cancelChanging = false;
    bool cancelClosing = false;

    explicit TabStripHost(int width, int closeMode = 1, bool captionWidths = true) {
        resize(width, TabManager::StripHeight);
        setMouseTracking(true);
        surface = QImage(width, TabManager::StripHeight, QImage::Format_RGB32);
        surface.fill(Qt::white);
        QObject::connect(&strip, &TabManager::RequestRedraw, [this](QImage*& hDC) { hDC = &surface; });
        QObject::connect(&strip, &TabManager::ItemChanging, [this](TabItem* item, bool& cancel) {
            events << "ItemChanging " + Name(item);
            cancel = cancelChanging;
        });
        QObject::connect(&strip, &TabManager::ItemClick,
                         [this](TabItem* item) { events << "ItemClick " + Name(item); });
        QObject::connect(&strip, &TabManager::MouseUp, [this](int button, TabItem* item) {
            events << QStringLiteral("MouseUp %1 %2").arg(button).arg(Name(item));
        });
        QObject::connect(&strip, &TabManager::ItemClosing, [this](TabItem* item, bool fromButton, bool& cancel) {
            events << QStringLiteral("ItemClosing %1 %2").arg(Name(item)).arg(fromButton);
            cancel = cancelClosing;
        });
        if (captionWidths)
            strip.PaintManager().SetTabTheme(std::make_unique<CaptionWidthPainter>());
        strip.PaintManager().SetShowCloseButton(closeMode);
        strip.Move(0, 0, width, TabManager::StripHeight);
    }

    // Appends tabs with these captions.
    void Add(const QStringList& captions) {
        for (const QString& caption : captions)
            strip.InsertItem(caption);
    }
    // Captions in position order.
    QStringList Captions() const {
        QStringList captions;
        for (TabItem* tab : strip.Items().NewEnum())
            captions << tab->Caption();
        return captions;
    }
    // Caption of a tab, the pseudo item's glyph in brackets, or "none".
    static QString Name(const TabItem* item) {
        if (!item)
            return QStringLiteral("none");
        return item->Index() > 0 ? item->Caption() : "[" + item->Caption() + "]";
    }
    // A mouse move with `buttons` held, as a real event (the widget is never shown).
    void MoveTo(QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
        QMouseEvent move(QEvent::MouseMove, pos, mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &move);
    }
    // A move with the left button held.
    void DragTo(QPoint pos) { MoveTo(pos, Qt::LeftButton); }

protected:
    static int Code(Qt::MouseButton button) { return button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : 4; }
    // Only the left button presses, pushes and selects, as the strip's own rules are for it.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            strip.MouseDown(e->position().x(), e->position().y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        strip.MouseMove(e->buttons() & Qt::LeftButton ? 1 : 0, e->position().x(), e->position().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        strip.MouseUpAt(Code(e->button()), e->position().x(), e->position().y());
    }
};
