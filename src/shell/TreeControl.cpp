#include "TreeControl.h"

#include "MainWindowState.h"
#include "MouseEnter.h"
#include "PlaybackController.h"
#include "ProgramArt.h"
#include "SeekBar.h"
#include "WheelSelector.h"
#include "modBass.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <cmath>
#include <iterator>
#include <utility>

namespace {

constexpr int ButtonTop = 3;
constexpr int ButtonWidth = 25;
constexpr int ButtonHeight = 12;
// By TreeControl::Button: the pause picture takes the play picture's place.
constexpr int ButtonLeft[] = {3, 30, 30, 57, 84};
const char* const ButtonPictures[] = {"mini_previous", "mini_pause", "mini_play", "mini_next", "mini_wheel"};

constexpr QRect TrackGeometry(3, 17, 107, 7);
constexpr int FillRise = 2;  // the filled part starts above the track, so its bars fill the track's height
const QColor TrackColor(0x70, 0x77, 0x6F);
const QColor BarColor(0xC8, 0xD2, 0xC0);
constexpr int BarCount = 81;
constexpr int BarPointSize = 10;

// The colours FonState ANDs over the background, by index.
constexpr QRgb Tints[] = {0xFFFFFF, 0xFFFF00, 0x00FF00};

const QString Up = QStringLiteral("Up");
const QString Idle = QStringLiteral("Idle");
const QString Down = QStringLiteral("Down");
constexpr int IdleIndex = 1;
constexpr int WheelReceiverHeight = 22;

// A layer that ANDs its window colour into what is painted beneath it: white keeps every colour,
// and each channel the colour lacks is taken out.
class AndLayer : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.fillRect(rect(), palette().color(QPalette::Window));
    }
};

// A picture on the face that the pointer passes through to the face.
QLabel* makePicture(QWidget* face, const QString& name, const QPixmap& picture, const QRect& geometry) {
    auto* label = new QLabel(face);
    label->setObjectName(name);
    label->setPixmap(picture);
    label->setScaledContents(true);
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QPixmap art(const QString& name) { return ProgramArtPixmap(QStringLiteral(":/art/%1.png").arg(name)); }

bool isMouseEvent(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return true;
    default: return false;
    }
}

}  // namespace

TreeControl::TreeControl(Host host, MainWindowState& state, QWidget* parent)
    : QWidget(parent), host_(std::move(host)), state_(state) {
    resize(FaceWidth, FaceHeight);
    setMouseTracking(true);  // pointing at a button highlights it with no button held
    createPictures();
    createSeekTrack();
    createWheelReceiver();
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &TreeControl::Timer1_Timer);
}

void TreeControl::createPictures() {
    ImageFonSkin[0] = art(QStringLiteral("mini_lcd"));
    ImageDefalFon = makePicture(this, QStringLiteral("ImageDefalFon"), ImageFonSkin[0], rect());

    Shape2 = new AndLayer(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape2->setGeometry(rect());
    Shape2->hide();  // each opening starts untinted

    for (int i = 0; i < int(Image1.size()); ++i)
        Image1[i] = makePicture(this, QStringLiteral("Image1_%1").arg(i), art(QLatin1String(ButtonPictures[i])),
                                QRect(ButtonLeft[i], ButtonTop, ButtonWidth, ButtonHeight));
    Image1[Pause]->hide();

    Image22 = makePicture(this, QStringLiteral("Image22"), art(QStringLiteral("mini_hover")), QRect());
    Image4 = makePicture(this, QStringLiteral("Image4"), art(QStringLiteral("mini_pressed")), QRect());
}

void TreeControl::createSeekTrack() {
    PicProcrutka = new QWidget(this);
    PicProcrutka->setObjectName(QStringLiteral("PicProcrutka"));
    PicProcrutka->setGeometry(TrackGeometry);

    PicScrolProk = new QLabel(QString(BarCount, QLatin1Char('|')), PicProcrutka);
    PicScrolProk->setObjectName(QStringLiteral("PicScrolProk"));
    PicScrolProk->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bars = PicScrolProk->font();
    bars.setPointSize(BarPointSize);
    PicScrolProk->setFont(bars);
    PicScrolProk->setGeometry(0, -FillRise, 0, TrackGeometry.height() + FillRise);

    QPalette colours;
    colours.setColor(QPalette::Window, TrackColor);
    colours.setColor(QPalette::WindowText, BarColor);
    for (QWidget* part : {PicProcrutka, static_cast<QWidget*>(PicScrolProk)}) {
        part->setAutoFillBackground(true);
        part->setPalette(colours);
        part->setMouseTracking(true);  // the pointer moving over the track needs no button held
        part->installEventFilter(this);
    }
    PicProcrutka->setCursor(Qt::SizeHorCursor);
}

void TreeControl::createWheelReceiver() {
    cmbMouseWheel = new WheelSelector(this);
    cmbMouseWheel->setObjectName(QStringLiteral("cmbMouseWheel"));
    cmbMouseWheel->addItems({Up, Idle, Down});
    cmbMouseWheel->setCurrentIndex(IdleIndex);
    cmbMouseWheel->setGeometry(0, FaceHeight, FaceWidth, WheelReceiverHeight);  // below the face: never seen
    connect(cmbMouseWheel, &QComboBox::currentIndexChanged, this, &TreeControl::cmbMouseWheel_Click);
}

void TreeControl::FonState(int index) {
    if (index < 0 || index >= int(std::size(Tints)))
        return;
    QPalette tint = Shape2->palette();
    tint.setColor(QPalette::Window, QColor(Tints[index]));
    Shape2->setPalette(tint);
    Shape2->show();
    ImageDefalFon->setPixmap(ImageFonSkin[0]);
}

void TreeControl::TimerState(int interval) { Timer1.start(interval); }

void TreeControl::Timer1_Timer() {
    if (MouseOutside(this)) {
        hideHighlights();
        WheelClickDone = false;
    }
    const int channel = host_.ChannelState();
    const bool halted = channel == PlaybackController::Paused || channel == PlaybackController::Stopped;
    showPlayPicture(halted);
    PicProcrutka->setEnabled(!halted);
    readPosition();
    fillToPosition();
}

void TreeControl::readPosition() {
    const modBass::DWORD handle = state_.StreamHandle;
    const double seconds = modBass::ChannelBytes2Seconds(handle, modBass::ChannelGetPosition(handle, modBass::PosByte));
    if (seconds >= 0)  // -1: no such channel
        state_.PositionSeconds = int64_t(std::nearbyint(seconds));
}

void TreeControl::fillToPosition() {
    if (state_.TrackSeconds == 0)
        return;
    const int64_t width = PicProcrutka->width() * state_.PositionSeconds / state_.TrackSeconds;
    PicScrolProk->resize(int(width), PicScrolProk->height());
}

int TreeControl::buttonAt(QPoint pos) const {
    for (int i = 0; i < int(Image1.size()); ++i)
        if (!Image1[i]->isHidden() && Image1[i]->geometry().contains(pos))
            return i;
    return -1;
}

void TreeControl::hideHighlights() {
    Image22->setGeometry(0, 0, 0, 0);
    Image4->setGeometry(0, 0, 0, 0);
}

void TreeControl::showPlayPicture(bool play) {
    Image1[Play]->setVisible(play);
    Image1[Pause]->setVisible(!play);
}

void TreeControl::mouseMoveEvent(QMouseEvent* event) {
    const int button = buttonAt(event->position().toPoint());
    setCursor(button < 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (button < 0) {
        hideHighlights();
        return;
    }
    Image22->setGeometry(Image1[button]->geometry());
    if (button == WheelArea && !WheelClickDone) {
        focusWheel();  // what a click on the wheel area does, without the click
        WheelClickDone = true;
    }
}

void TreeControl::mousePressEvent(QMouseEvent* event) {
    pressed_ = buttonAt(event->position().toPoint());
    if (pressed_ < 0)
        return;
    Image4->setGeometry(Image1[pressed_]->geometry());
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
        hideHighlights();
}

// The release belongs to the button the press went to, wherever the pointer is now.
void TreeControl::mouseReleaseEvent(QMouseEvent* event) {
    releaseButton(std::exchange(pressed_, -1), event->button(), event->globalPosition().toPoint());
}

void TreeControl::releaseButton(int button, Qt::MouseButton mouseButton, QPoint globalPos) {
    if (button >= 0) {
        hideHighlights();
        if (mouseButton == Qt::LeftButton) {
            switch (button) {
            case Previous: host_.KeyClick(QStringLiteral("A")); break;
            case Pause:
            case Play: host_.PlayPause(); break;
            case Next: host_.KeyClick(QStringLiteral("D")); break;
            case WheelArea: focusWheel(); break;
            }
        }
        showPlayPicture(host_.ChannelState() == PlaybackController::Paused);
    }
    if (mouseButton == Qt::RightButton)
        host_.ShowMenu(globalPos);
    else if (mouseButton == Qt::MiddleButton)
        middleButton();
}

// The seek track and its filled part take the pointer while the track is enabled; a disabled
// track lets it through to the face, as its background.
bool TreeControl::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == PicProcrutka || watched == PicScrolProk) && PicProcrutka->isEnabled() && isMouseEvent(event))
        return trackMouse(static_cast<QMouseEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool TreeControl::trackMouse(QMouseEvent* event) {
    if (event->type() == QEvent::MouseMove)
        focusWheel();
    if (event->type() != QEvent::MouseButtonPress)
        return true;  // a release or a double click adds nothing to the press
    switch (event->button()) {
    case Qt::LeftButton: seekTo(PicProcrutka->mapFromGlobal(event->globalPosition()).toPoint().x()); break;
    case Qt::RightButton: host_.ShowMenu(event->globalPosition().toPoint()); break;
    case Qt::MiddleButton: middleButton(); break;
    default: break;
    }
    return true;
}

// The host closes the mini-player on the middle button, and may delete it: the call waits until
// the mouse event that asked for it is done with the face.
void TreeControl::middleButton() {
    QMetaObject::invokeMethod(this, [callback = host_.MiddleButton] { callback(); }, Qt::QueuedConnection);
}

// The same arithmetic as the main window's seek bar; without a length the last target stays.
void TreeControl::seekTo(int x) {
    const int filled = SeekBar::FilledWidth(PicProcrutka->width(), x);
    PicScrolProk->resize(filled, PicScrolProk->height());
    if (state_.TrackSeconds != 0)
        seekSeconds_ = SeekBar::TargetSecond(filled, PicProcrutka->width(), state_.TrackSeconds);
    SeekBar::SeekChannel(state_.StreamHandle, seekSeconds_);
}

// The wheel turns reach the receiver only while its window is the active one, as after a click.
void TreeControl::focusWheel() {
    if (!isActiveWindow())
        activateWindow();
    cmbMouseWheel->setFocus(Qt::MouseFocusReason);
}

void TreeControl::cmbMouseWheel_Click() {
    const QString entry = cmbMouseWheel->currentText();
    {
        // Back to "Idle" before the command, so a command that runs an event loop cannot leave the
        // list at an end where the next notch would not move it; the return is no step of its own.
        const QSignalBlocker quiet(cmbMouseWheel);
        cmbMouseWheel->setCurrentIndex(IdleIndex);
    }
    if (entry == Down)
        host_.KeyClick(QStringLiteral("S"));
    else if (entry == Up)
        host_.KeyClick(QStringLiteral("W"));
}
