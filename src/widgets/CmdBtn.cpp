/*
 * Builds the button from stacked labels: two hidden ones hold the faces, one shows the current
 * face and the caption lies on top. As the caption covers the whole button it receives the mouse,
 * and an event filter on it turns left presses and releases into press and release. Resizing and
 * enabling only restyle these labels.
 */
#include "CmdBtn.h"

#include "ButtonFaces.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// No alpha is given because QColor ignores it when built from a QRgb.
constexpr QRgb EnabledCaption = 0xC0C0C0;
constexpr QRgb DisabledCaption = 0x808080;
// Buttons taller than 20 pixels (300 twips) carry the larger caption.
constexpr int LargeCaptionAbove = 20;
constexpr int LargeCaptionPoints = 11;
constexpr int SmallCaptionPoints = 9;

// The label is owned by its parent and serves only as a store for the pixmap that showFace copies.
QLabel* hiddenFace(QWidget* parent, const QString& name, const QImage& picture) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QPixmap::fromImage(picture));
    label->hide();
    return label;
}

}  // namespace

CmdBtn::CmdBtn(QWidget* parent)
    : QWidget(parent),
      BTNCurrent(new QLabel(this)),
      BTNNorm(hiddenFace(this, QStringLiteral("BTNNorm"), NormalButtonFace())),
      BTNPressed(hiddenFace(this, QStringLiteral("BTNPressed"), PressedButtonFace())),
      BTNCaption(new QLabel(this)) {
    BTNCurrent->setObjectName(QStringLiteral("BTNCurrent"));
    BTNCurrent->setScaledContents(true);
    BTNCaption->setObjectName(QStringLiteral("BTNCaption"));
    BTNCaption->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(SmallCaptionPoints);
    BTNCaption->setFont(font);
    BTNCaption->installEventFilter(this);
    BTNCaption->raise();
    showFace(BTNNorm);
    applyCaptionColor();
}

QString CmdBtn::Caption() const { return BTNCaption->text(); }

void CmdBtn::SetCaption(const QString& caption) { BTNCaption->setText(caption); }

bool CmdBtn::eventFilter(QObject* watched, QEvent* event) {
    // A filter sees the mouse even on a disabled widget, which the toolkit would have ignored.
    if (watched != BTNCaption || !isEnabled())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // The second press of a quick pair arrives as a double click, so it must sink the button too.
    const bool isPress = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!isPress && type != QEvent::MouseButtonRelease)
        return false;
    // Other mouse buttons are swallowed without any effect.
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return true;
    if (isPress)
        press();
    else
        release();
    return true;
}

void CmdBtn::press() {
    showFace(BTNPressed);
    BTNCaption->move(1, 1);
}

void CmdBtn::release() {
    showFace(BTNNorm);
    BTNCaption->move(0, 0);
    // Sent last, so the button already looks released while the receivers run.
    emit Click();
}

void CmdBtn::showFace(const QLabel* face) { BTNCurrent->setPixmap(face->pixmap()); }

void CmdBtn::resizeEvent(QResizeEvent* event) {
    BTNCurrent->resize(size());
    BTNCaption->resize(width(), height());
    QFont font = BTNCaption->font();
    // A height of 20 still gets 9 points; 21 gets 11.
    font.setPointSize(height() > LargeCaptionAbove ? LargeCaptionPoints : SmallCaptionPoints);
    BTNCaption->setFont(font);
    QWidget::resizeEvent(event);
}

void CmdBtn::changeEvent(QEvent* event) {
    // Follows the effective state, so disabling a parent greys the caption as well.
    if (event->type() == QEvent::EnabledChange)
        applyCaptionColor();
    QWidget::changeEvent(event);
}

void CmdBtn::applyCaptionColor() {
    QPalette palette = BTNCaption->palette();
    // Every colour group, so the disabled label draws exactly this grey and nothing etched.
    palette.setColor(QPalette::WindowText, QColor(isEnabled() ? EnabledCaption : DisabledCaption));
    BTNCaption->setPalette(palette);
}
