/*
 * Shows the pictures embedded in the file at InfoPath one at a time and lets the user browse, add
 * and delete them. LoadAlbumArt sets the index and count in the shared state, and the button
 * handlers work from those numbers, so it has to run first for a file. Each handler checks its
 * precondition and passes the work to a private method through reportErrors, which turns an
 * AlbumArtError into a message box. A picture enters CurrentPicture from the tag in showPicture or
 * from an image file in addPicture, and reaches the screen through DrawAlbumArt.
 */
#include "AlbumArtPanel.h"

#include "CmdBtn.h"
#include "MainWindowState.h"
#include "ModAPI.h"
#include "OpenFileDialog.h"
#include "PictureBox.h"
#include "PictureFit.h"
#include "ProgramArt.h"
#include "TextColour.h"
#include "modAlbumArt.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>

namespace art = modAlbumArt;

// The order is the mapping: selectType uses the type byte as the row to select, and addPicture
// passes the selected row on as the type, so moving an entry would mislabel pictures.
const std::array<const char*, 21> AlbumArtPanel::PictureTypeNames = {
    "Other",
    "32x32 pixels 'file icon' (PNG only)",
    "Other file icon",
    "Cover (front)",
    "Cover (back)",
    "Leaflet page",
    "Media (e.g. label side of CD)",
    "Lead artist/lead performer/soloist",
    "Artist/performer",
    "Conductor",
    "Band/Orchestra",
    "Composer",
    "Lyricist/text writer",
    "Recording Location",
    "During recording",
    "During performance",
    "Movie/video screen capture",
    "A bright coloured fish",
    "Illustration",
    "Band/artist logotype",
    "Publisher/Studio logotype",
};

namespace {
// The art area on the right of the information panel, clear of the tag text on its left.
const QRect PictureGeometry(396, 24, 160, 160);
const QRect ControlsGeometry(562, 24, 112, 160);
// One row takes 22 + 6 = 28 pixels, so the four rows start at 0, 28, 56 and 84 and end at 106,
// inside the column's height of 160.
constexpr int ControlHeight = 22, ControlGap = 6, StepButtonWidth = 30;

const QString ImageFilter = QStringLiteral("Image (*.JPG,*.GIF,*.BMP)|*.JPG;*.GIF;*.BMP");
const QString ImageDialogTitle = QStringLiteral("Выбрать файл");

CmdBtn* makeButton(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* button = new CmdBtn(parent);
    button->SetCaption(caption);
    button->setGeometry(geometry);
    return button;
}

// Row `row` of the controls' column, full width unless a part of it is given.
QRect controlRow(int row, int left = 0, int width = ControlsGeometry.width()) {
    return {left, row * (ControlHeight + ControlGap), width, ControlHeight};
}
}  // namespace

AlbumArtPanel::AlbumArtPanel(MainWindowState& state, QWidget* panel) : state_(state) {
    createControls(panel);
    connect(cmdBefore, &CmdBtn::Click, this, &AlbumArtPanel::cmdBefore_Click);
    connect(cmdNext, &CmdBtn::Click, this, &AlbumArtPanel::cmdNext_Click);
    connect(cmdAddPicture, &CmdBtn::Click, this, &AlbumArtPanel::cmdAddPicture_Click);
    connect(cmdDeletePicture, &CmdBtn::Click, this, &AlbumArtPanel::cmdDeletePicture_Click);
}

void AlbumArtPanel::createControls(QWidget* panel) {
    picAlbumArt = new PictureBox(panel);
    picAlbumArt->setObjectName(QStringLiteral("picAlbumArt"));
    picAlbumArt->setGeometry(PictureGeometry);
    // DrawAlbumArt and ClearAlbumArt read this colour back through the palette, so the margins
    // beside a picture match the blank box.
    picAlbumArt->setPalette(QPalette(QColor(0x1B, 0x1D, 0x1F)));

    // Created after picAlbumArt with the same parent and geometry, so it lies on top; hiding it is
    // what uncovers the picture.
    ImageAlbumArt = new QLabel(panel);
    ImageAlbumArt->setObjectName(QStringLiteral("ImageAlbumArt"));
    ImageAlbumArt->setPixmap(ProgramArtPixmap(QStringLiteral(":/art/album_art_placeholder.png")));
    ImageAlbumArt->setScaledContents(true);
    ImageAlbumArt->setGeometry(PictureGeometry);

    PicMP3Cont = new QWidget(panel);
    PicMP3Cont->setObjectName(QStringLiteral("PicMP3Cont"));
    PicMP3Cont->setGeometry(ControlsGeometry);
    cmbPictureType = new QComboBox(PicMP3Cont);
    for (const char* name : PictureTypeNames)
        cmbPictureType->addItem(QString::fromLatin1(name));
    // A combo box selects the first item added to it, so the selection is cleared after filling;
    // until a picture's type or the user sets it, currentIndex gives -1.
    cmbPictureType->setCurrentIndex(-1);
    cmbPictureType->setGeometry(controlRow(0));
    cmdBefore = makeButton(PicMP3Cont, QStringLiteral("<"), controlRow(1, 0, StepButtonWidth));
    lblIndex = new QLabel(QStringLiteral("0 / 0"), PicMP3Cont);
    lblIndex->setAlignment(Qt::AlignCenter);
    SetTextColour(*lblIndex, QColor(0xD8, 0xDE, 0xD0));
    const int rowWidth = ControlsGeometry.width();
    lblIndex->setGeometry(controlRow(1, StepButtonWidth, rowWidth - 2 * StepButtonWidth));
    cmdNext = makeButton(PicMP3Cont, QStringLiteral(">"), controlRow(1, rowWidth - StepButtonWidth, StepButtonWidth));
    cmdAddPicture = makeButton(PicMP3Cont, QStringLiteral("Add Picture"), controlRow(2));
    cmdDeletePicture = makeButton(PicMP3Cont, QStringLiteral("Delete Picture"), controlRow(3));
    // Nothing to add to or delete from until a file is loaded.
    cmdAddPicture->SetEnabled(false);
    cmdDeletePicture->SetEnabled(false);
}

void AlbumArtPanel::LoadAlbumArt() {
    if (state_.InfoPath.isEmpty())
        return;
    // Blanking comes before any reading, so the previous file's picture is gone even when the new
    // tag cannot be read.
    ClearAlbumArt();
    // Loading is quiet: a damaged tag leaves the box cleared and the counts as far as they got.
    try {
        if (!art::HasId3v2Tag(state_.InfoPath)) {
            state_.PictureIndex = 0;
            state_.PictureCount = 0;
        } else {
            state_.PictureCount = art::CountPictures(state_.InfoPath);
            state_.PictureIndex = state_.PictureCount < 1 ? 0 : 1;
            if (state_.PictureIndex == 1)
                showPicture(1);
        }
    } catch (const art::AlbumArtError&) {
    }
    updateIndexCaption();
    UpdatePlaceholder();
    cmdAddPicture->SetEnabled(true);
    cmdDeletePicture->SetEnabled(true);
}

void AlbumArtPanel::DrawAlbumArt() {
    QImage frame(picAlbumArt->size(), QImage::Format_RGB32);
    frame.fill(picAlbumArt->palette().window().color());
    // The painter is a temporary that ends with this statement, so drawing is finished before the
    // frame is handed to picAlbumArt; the fill above stays visible where the fitted picture leaves
    // a margin.
    QPainter(&frame).drawImage(FittedPictureRect(state_.CurrentPicture.size(), frame.size()),
                               state_.CurrentPicture);
    picAlbumArt->StretchPicture(frame);
}

void AlbumArtPanel::ClearAlbumArt() {
    QImage blank(picAlbumArt->size(), QImage::Format_RGB32);
    blank.fill(picAlbumArt->palette().window().color());
    picAlbumArt->StretchPicture(blank);
}

void AlbumArtPanel::UpdatePlaceholder() {
    ImageAlbumArt->setVisible(state_.PictureIndex < 1);
}

void AlbumArtPanel::cmdBefore_Click() {
    // From index 2 on there is a predecessor, and the step leaves the index at 1 or more, so the
    // placeholder needs no update.
    if (state_.PictureIndex >= 2)
        reportErrors([this] { step(-1); });
}

void AlbumArtPanel::cmdNext_Click() {
    if (state_.PictureIndex < state_.PictureCount)
        reportErrors([this] { step(+1); });
}

void AlbumArtPanel::cmdAddPicture_Click() {
    QWidget* owner = picAlbumArt->window();
    const QString chosen = ShowOpenFileDialog(owner, ImageFilter, ModAPI::FolderPart(state_.BackgroundPath),
                                              ImageDialogTitle);
    // A cancelled dialog changes nothing; BackgroundPath keeps the last picture chosen.
    if (chosen.isEmpty())
        return;
    // Stored before InfoPath is checked, so the next dialog starts from this picture's folder even
    // when nothing could be added.
    state_.BackgroundPath = chosen;
    if (QFileInfo(state_.InfoPath).isFile())
        reportErrors([&] { addPicture(chosen); });
}

void AlbumArtPanel::cmdDeletePicture_Click() {
    if (QFileInfo(state_.InfoPath).isFile())
        reportErrors([this] { deletePicture(); });
}

void AlbumArtPanel::step(int delta) {
    // The box is blanked and the caption moved before the read; if showPicture finds nothing or
    // throws, the new number stands beside an empty box and not beside the old picture.
    ClearAlbumArt();
    state_.PictureIndex += delta;
    updateIndexCaption();
    showPicture(state_.PictureIndex);
}

void AlbumArtPanel::addPicture(const QString& imagePath) {
    state_.CurrentPicture = QImage(imagePath);
    if (state_.CurrentPicture.isNull())
        throw art::AlbumArtError(
            QStringLiteral("\"%1\" is not a picture that can be read.").arg(imagePath).toStdString());
    // The counts move after AddPicture reports success, since a false result or an exception
    // leaves this method first. Adding at 2 / 5 gives 3 / 6, and at 0 / 0 gives 1 / 1.
    if (!art::AddPicture(state_.InfoPath, state_.PictureIndex, state_.CurrentPicture,
                         cmbPictureType->currentIndex(), true))
        return;
    ClearAlbumArt();
    state_.PictureCount += 1;
    state_.PictureIndex += 1;
    DrawAlbumArt();
    updateIndexCaption();
    UpdatePlaceholder();
}

void AlbumArtPanel::deletePicture() {
    // Kept because the new index derives from the old one: deleting 3 of 5 shows 2 of 4, deleting
    // 1 of 3 shows 1 of 2, and deleting 1 of 1 gives 0 / 0.
    const int deleted = state_.PictureIndex;
    if (!art::DeletePicture(state_.InfoPath, deleted, true))
        return;
    ClearAlbumArt();
    state_.PictureCount -= 1;
    // The predecessor is shown; after the first, the picture that followed it.
    state_.PictureIndex = deleted >= 2 ? deleted - 1 : (state_.PictureCount >= 1 ? 1 : 0);
    updateIndexCaption();
    UpdatePlaceholder();
    if (state_.PictureIndex >= 1)
        showPicture(state_.PictureIndex);
}

// Reads picture n into CurrentPicture, selects its type and draws it; nothing when it is missing.
void AlbumArtPanel::showPicture(int n) {
    int type = -1;
    if (!art::ReadPicture(state_.InfoPath, n, state_.CurrentPicture, type))
        return;
    selectType(type);
    DrawAlbumArt();
}

// A type byte beyond the list's 21 entries keeps the selection as it was.
void AlbumArtPanel::selectType(int type) {
    if (type >= 0 && type < cmbPictureType->count())
        cmbPictureType->setCurrentIndex(type);
}

void AlbumArtPanel::updateIndexCaption() {
    lblIndex->setText(QStringLiteral("%1 / %2").arg(state_.PictureIndex).arg(state_.PictureCount));
}

// Runs a button's file operation; its error reaches the user as a message naming the cause.
template <typename Operation>
void AlbumArtPanel::reportErrors(Operation operation) {
    // Only AlbumArtError becomes a message; other exceptions pass through to the caller. The
    // operation runs before this method returns, so a handler may let it capture locals by
    // reference.
    try {
        operation();
    } catch (const art::AlbumArtError& error) {
        QMessageBox::warning(picAlbumArt->window(), QGuiApplication::applicationDisplayName(),
                             QString::fromStdString(error.what()));
    }
}
