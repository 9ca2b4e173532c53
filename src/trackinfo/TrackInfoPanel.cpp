/*
 * Builds a heading and a text label at the left of a host panel and fills the text for one
 * playlist row. ShowTrackInfo stores the row's path in the shared window state, opens a stream on
 * it, has the art loaded, joins the text lines and frees the stream. The art loader and this code
 * both work through that state: InfoPath must be set before the loader runs, and PictureIndex is
 * read only after it. Art widgets are looked up by name and may be absent.
 */
#include "TrackInfoPanel.h"

#include "MainWindowState.h"
#include "PictureBox.h"
#include "PlaylistRow.h"
#include "TextColour.h"
#include "TrackInfoText.h"
#include "TrackStream.h"
#include "ucHyperListNG.h"

#include <QFileInfo>
#include <QLabel>

namespace {
constexpr int TextLeft = 8, HeadingTop = 4, HeadingHeight = 18, TextTop = 22, TextHeight = 195, FontPixels = 12;
const QColor TextColor(0xD8, 0xDE, 0xD0);

QLabel* makeLabel(QWidget& panel, const QString& name, const QRect& geometry) {
    // The panel, as Qt parent, deletes the label.
    auto* label = new QLabel(&panel);
    label->setObjectName(name);
    label->setGeometry(geometry);
    SetTextColour(*label, TextColor);
    QFont font = label->font();
    font.setPixelSize(FontPixels);
    label->setFont(font);
    return label;
}

// The existence test of the panel: hidden files count as missing.
bool VisibleFileExists(const QFileInfo& file) { return file.isFile() && !file.isHidden(); }

void Clear(QWidget* picture) {
    // The cast gives null for a null pointer or another widget type, and then nothing is cleared.
    if (auto* box = qobject_cast<PictureBox*>(picture)) {
        box->Canvas().fill(box->palette().color(QPalette::Window));
        box->update();
    }
}

void SetVisible(QWidget* control, bool visible) {
    if (control)
        control->setVisible(visible);
}

bool IsMpegLayer2Or3(modBass::DWORD type) { return type == modBass::CtypeMp3 || type == modBass::CtypeMp2; }
}  // namespace

TrackInfoPanel::TrackInfoPanel(QWidget& panel, ucHyperListNG& list, MainWindowState& state,
                               std::function<void()> loadAlbumArt)
    : panel_(panel), list_(list), state_(state), loadAlbumArt_(std::move(loadAlbumArt)) {
    // 390 - 2 * 8 = 374 pixels, which leaves the same margin on both sides.
    const int textWidth = ArtAreaLeft - 2 * TextLeft;
    Heading = makeLabel(panel, QStringLiteral("Heading"), QRect(TextLeft, HeadingTop, textWidth, HeadingHeight));
    Heading->setText(QStringLiteral("Общая информация"));
    QFont bold = Heading->font();
    bold.setBold(true);
    Heading->setFont(bold);
    TxtTagsIno = makeLabel(panel, QStringLiteral("TxtTagsIno"), QRect(TextLeft, TextTop, textWidth, TextHeight));
    TxtTagsIno->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tag values come from the file; as plain text, any markup in them is shown literally.
    TxtTagsIno->setTextFormat(Qt::PlainText);
    TxtTagsIno->setVisible(false);
}

void TrackInfoPanel::ShowTextWhenListHasRows() { TxtTagsIno->setVisible(list_.Count() > 0); }

void TrackInfoPanel::ShowTrackInfo(int32_t index) {
    ShowTextWhenListHasRows();
    // A closed panel stops here, before InfoPath changes or a stream is opened.
    if (panel_.height() <= 1)
        return;
    const int32_t rows = list_.Count();
    if (index < 0 || index >= rows)
        return;
    state_.InfoPath = list_.SubItemText(index, PlaylistRow::PathColumn);
    const modBass::DWORD handle = TrackStream::Open(state_.InfoPath);
    modBass::ChannelInfo info;
    modBass::ChannelGetInfo(handle, &info);
    SetVisible(artControl("PicMP3Cont"), IsMpegLayer2Or3(info.ctype));
    if (loadAlbumArt_)
        loadAlbumArt_();

    // Stays 0 when the attribute cannot be read, so the quality line then states 0 Hz.
    float rate = 0;
    modBass::ChannelGetAttribute(handle, modBass::AttribFreq, &rate);
    QString text = TrackInfoText::TagLines(handle) + TrackInfoText::QualityLine(rate, info)
                   + TrackInfoText::PositionLine(index, rows);
    const QFileInfo file(state_.InfoPath);
    // A visible file that no decoder opens has handle 0 and is treated like a missing one.
    if (VisibleFileExists(file) && handle != 0) {
        text += TrackInfoText::SizeDateLine(file.size(), file.lastModified());
    } else {
        // Has to follow loadAlbumArt_, since it overrides whatever picture and index the loader
        // left.
        showMissingFile();
        text += TrackInfoText::MissingSizeDateLine();
    }
    TxtTagsIno->setText(text);
    SetVisible(artControl("ImageAlbumArt"), state_.PictureIndex < 1);
    // The tag and rate reads above need the open handle, so it is freed last; the early returns
    // all come before Open.
    TrackStream::Free(handle);
}

void TrackInfoPanel::showMissingFile() {
    state_.PictureIndex = 0;
    Clear(artControl("picAlbumArt"));
    SetVisible(artControl("ImageAlbumArt"), true);
}

// Searches nested children too and gives null when none matches, which SetVisible and Clear
// accept.
QWidget* TrackInfoPanel::artControl(const char* name) const {
    return panel_.findChild<QWidget*>(QLatin1String(name));
}
