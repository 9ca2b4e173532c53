#include "SpectrumDisplay.h"

#include "INI.h"
#include "LevelIndicator.h"
#include "MainWindowState.h"
#include "Mscloll.h"
#include "PictureBox.h"
#include "PixelBlock.h"
#include "ProgramArt.h"
#include "ProgramFolder.h"
#include "SettingsConversion.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {
const QString Section = QStringLiteral("Board");
const QString GradientKey = QStringLiteral("Efect");
constexpr int DefaultGradient = 5;
// Bars are 4 pixels wide on a pitch of 5; markers are 2 pixels high.
constexpr int BarWidth = 4, BarPitch = 5, MarkerHeight = 2;
// The overlay starts this many pixels left of the centre per character, 3 pixels from the top.
constexpr int OverlayCharWidth = 15, OverlayTop = 3;
// The level indicator under the volume track and its scale, pixels: its strokes' length, up to
// ten times the last bar's height, follows the music; the place reaches past any window's edge.
constexpr QRect LevelPlace(387, 158, 4096, 5);

QImage gradientPicture(int index) {
    return ReadProgramArt(QStringLiteral(":/art/gradient%1.png").arg(index)).convertToFormat(QImage::Format_RGB32);
}
}  // namespace

SpectrumDisplay::SpectrumDisplay(PictureBox& board, QWidget& host, const MainWindowState& state, Mscloll& wheel)
    : tmrSpectrum(new QTimer(this)),
      Label9(new LevelIndicator(&host, LevelPlace, ProgramArtPixmap(QStringLiteral(":/art/level_strokes.png")))),
      board_(board), state_(state), wheel_(wheel) {
    for (int i = 0; i < int(ImageP.size()); ++i)
        ImageP[i] = gradientPicture(i);
    grad = ImageP[DefaultGradient];

    QPalette palette = board_.palette();
    palette.setColor(QPalette::Window, QColor(BoardBackground));
    board_.setPalette(palette);
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPixelSize(64);  // 48 points on the 96 dots-per-inch screen the design assumes
    font_.setBold(true);
    fontAscent_ = QFontMetrics(font_).ascent();
    board_.installEventFilter(this);

    Label9->setObjectName(QStringLiteral("Label9"));

    tmrSpectrum->setObjectName(QStringLiteral("tmrSpectrum"));
    tmrSpectrum->setInterval(FrameIntervalMs);
    connect(tmrSpectrum, &QTimer::timeout, this, [this] { DrawSpectrum(state_.StreamHandle); });
    host.window()->installEventFilter(this);
}

void SpectrumDisplay::DrawSpectrum(modBass::DWORD channel) {
    if (modBass::ChannelGetData(channel, magnitudes_.data(), modBass::DataFft4096) == static_cast<modBass::DWORD>(-1))
        magnitudes_.fill(0);
    DrawFrame(magnitudes_.data());
}

// Only where the bars and markers moved is the board laid anew and shown again; text over the
// board, and the frame after it, take it whole. Quiet music, and silence above all, repaint
// little or nothing.
void SpectrumDisplay::DrawFrame(const float* magnitudes) {
    bars_.Advance(magnitudes);
    QImage& canvas = board_.Canvas();
    if (canvas.isNull())
        return;
    const int width = std::min(board_.width(), canvas.width());
    const int height = std::min(board_.height(), canvas.height());
    const QRegion changed = changes_.Take(bars_, width, height);
    const bool overlaid = !state_.OverlayText.isEmpty();
    const bool whole = wholeBoard_ || overlaid;
    clearBoard(canvas, whole ? QRegion(canvas.rect()) : changed);
    drawBars(canvas, width, height);
    if (overlaid)
        drawOverlay(canvas, board_.width());
    const int bars = bars_.BarCount();
    const int lastHeight = bars > 0 ? bars_.Height(bars - 1) : 0;
    Label9->SetLevel((state_.VolumeLevel / 1000) * lastHeight);
    if (whole)
        board_.update();
    else if (!changed.isEmpty())
        board_.update(changed);
    wholeBoard_ = overlaid;
}

void SpectrumDisplay::SetSpectrumWidth(int width) { bars_.SetSpectrumWidth(width); }

void SpectrumDisplay::ResetSpectrumWidths() { bars_.ResetWidths(); }

void SpectrumDisplay::Board_Click() {
    grad = ImageP[GradientIndex];
    wholeBoard_ = true;  // bars that stand still change colour too
    INI::WriteSetting(ProgramFolder::SettingsPath(), Section, GradientKey, QString::number(GradientIndex));
    GradientIndex = static_cast<int16_t>((GradientIndex + 1) % int(ImageP.size()));
    wheel_.Ficus();
}

void SpectrumDisplay::KeepBoardPicture() {
    boardPicture_ = board_.Canvas().copy();
    background_ = QImage();
    wholeBoard_ = true;
}

void SpectrumDisplay::LoadSettings() {
    KeepBoardPicture();
    const QString stored = INI::ReadSetting(ProgramFolder::SettingsPath(), Section, GradientKey, "5");
    const long index = SettingsConversion::WholeNumberOr(stored, DefaultGradient);
    grad = ImageP[index >= 0 && index < long(ImageP.size()) ? index : DefaultGradient];
}

void SpectrumDisplay::StartAnalyser() {
    wanted_ = true;
    followWindow();
}

void SpectrumDisplay::StopAnalyser() {
    wanted_ = false;
    tmrSpectrum->stop();
}

bool SpectrumDisplay::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == &board_ && type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && board_.rect().contains(mouse->position().toPoint()))
            Board_Click();
    } else if (watched != &board_ && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange)) {
        followWindow();
    }
    return false;
}

void SpectrumDisplay::followWindow() {
    const QWidget* window = board_.window();
    if (wanted_ && window->isVisible() && !window->isMinimized()) {
        if (!tmrSpectrum->isActive())
            wholeBoard_ = true;  // whatever was drawn on the board while it stood still goes
        tmrSpectrum->start();
    } else
        tmrSpectrum->stop();
}

// The board's kept picture on the background colour, laid over `area`: elsewhere the board shows
// what this frame would lay there too. Remade only when the canvas has grown, and then laid whole.
void SpectrumDisplay::clearBoard(QImage& canvas, const QRegion& area) {
    if (background_.size() != canvas.size() || background_.format() != canvas.format()) {
        background_ = QImage(canvas.size(), canvas.format());
        background_.fill(QColor(BoardBackground));
        QPainter(&background_).drawImage(0, 0, boardPicture_);
        std::memcpy(canvas.bits(), background_.constBits(), std::size_t(canvas.sizeInBytes()));
        return;
    }
    for (const QRect& rect : area)
        CopyPixelBlock(canvas, canvas.width(), canvas.height(), rect.left(), rect.top(), background_, rect.left(),
                       rect.top(), rect.width(), rect.height());
}

void SpectrumDisplay::drawBars(QImage& canvas, int width, int height) {
    const int gradientHeight = grad.height();
    for (int i = 0; i < bars_.BarCount(); ++i) {
        const int peak = bars_.PeakHeight(i);
        const int h = bars_.Height(i);
        CopyPixelBlock(canvas, width, height, BarPitch * i, height - peak, grad, 0, gradientHeight - peak - 3, BarWidth,
                       MarkerHeight);
        CopyPixelBlock(canvas, width, height, BarPitch * i, height - h, grad, 0, gradientHeight - h, BarWidth, h);
    }
}

void SpectrumDisplay::drawOverlay(QImage& canvas, int boardWidth) {
    QPainter painter(&canvas);
    painter.setFont(font_);
    painter.setPen(QColor(state_.OverlayColor));
    const int left = boardWidth / 2 - OverlayCharWidth * int(state_.OverlayText.size());
    painter.drawText(QPoint(left, OverlayTop + fontAscent_), state_.OverlayText);
}
