/*
 * Shows the rows as a flat list and turns mouse, keyboard and drag input into signals; a drop is
 * only reported here, and moving the row is left to the receiver. A drag starts in startDrag,
 * passes through the enter and move handlers, which accept it and mark the target row, and ends in
 * dropEvent. Painting goes in layers: background picture, rows, veil over the drop target, then a
 * bar that is drawn once. dropTarget_ and bar_ carry what the input and blending calls leave for
 * paintEvent.
 */
#include "HyperListView.h"

#include "GlossHeader.h"
#include "GlossScrollBar.h"
#include "ProgramArt.h"

#include <QHeaderView>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

HyperListView::HyperListView(QWidget* parent) : QTreeView(parent) {
    // Header() and SetScrollBarsSkinned cast to these gloss types without a check, so the header
    // and both bars must stay of these classes.
    setHeader(new GlossHeader(this));
    setVerticalScrollBar(new GlossScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new GlossScrollBar(Qt::Horizontal, this));
    corner_ = new QLabel(this);
    corner_->setScaledContents(true);
    corner_->setPixmap(ProgramArtPixmap(QStringLiteral(":/art/gloss_corner.png")));
    corner_->hide();
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);  // the target row is marked instead
    // During a drag the list scrolls once the pointer is within 24 pixels of an edge.
    setAutoScrollMargin(24);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // the view then measures one row, not all of them
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
}

int HyperListView::RowAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

// The rectangle spans all columns and is in viewport coordinates, so it is out of date after a
// scroll. A row that does not exist, -1 included, gives an empty one, which callers here pass on
// to update() without harm.
QRect HyperListView::RowRect(int row) const {
    const QModelIndex first = model() ? model()->index(row, 0) : QModelIndex();
    if (!first.isValid())
        return {};
    const QRect cell = visualRect(first);
    return QRect(cell.left(), cell.top(), header()->length(), cell.height());
}

GlossHeader& HyperListView::Header() const { return *static_cast<GlossHeader*>(header()); }

void HyperListView::SetScrollBarsSkinned(bool on) {
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        static_cast<GlossScrollBar*>(bar)->SetSkinned(on);
    // The corner where the bars meet takes the look's piece; without it the view's own corner.
    setCornerWidget(on ? corner_ : nullptr);
    if (on)
        corner_->show();
}

// Without a dragText function no drag starts; without an image function the drag has an empty
// pixmap.
void HyperListView::SetRowDrag(std::function<QString(int)> dragText, std::function<QPixmap()> image) {
    dragText_ = std::move(dragText);
    dragImage_ = std::move(image);
}

// A row is known by its form alone: no URLs, and text with a CR LF in it. The text that dragText
// returns must therefore contain one, or the list refuses its own rows.
bool HyperListView::IsRowDrag(const QMimeData* data) {
    return data && !data->hasUrls() && data->hasText() && data->text().size() > 1
           && data->text().contains(QStringLiteral("\r\n"));
}

// Replaces the base version, which would remove the dragged row itself after a move. The button
// comes from mousePressEvent, as this call brings no event to ask.
void HyperListView::startDrag(Qt::DropActions /*supportedActions*/) {
    const int row = currentIndex().row();
    if (pressedButton_ != Qt::LeftButton || row < 0 || !dragText_)
        return;
    // Sent before the text is fetched, so a receiver knows the row before dragText_ runs.
    emit RowDragStarted(row);
    auto* data = new QMimeData;
    data->setText(dragText_(row));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(dragImage_ ? dragImage_() : QPixmap());
    // The negative hot spot puts the picture 8 pixels right of and below the pointer.
    drag->setHotSpot(QPoint(-8, -8));
    selectionModel()->clearSelection();
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // exec returns when the drag is over, also when it was cancelled or ended elsewhere and
    // dropEvent never ran here.
    markDropTarget(-1);
}

// Files, and rows of a list, are taken; anything else dragged over the list is not.
void HyperListView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() || IsRowDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HyperListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls() && !IsRowDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);  // scrolls near the edges
    const int row = RowAt(event->position().toPoint());
    // Over the empty area the mark stays on the row last passed.
    if (row >= 0)
        markDropTarget(row);
    // Comes after the base handler, which may have ignored the event because the model's rows
    // carry no drop flag.
    event->acceptProposedAction();
}

void HyperListView::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    // URLs are looked at first. Those that are not local files are skipped, so the reported list
    // can be empty.
    if (data->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        event->acceptProposedAction();
        emit FilesDropped(paths);
        return;
    }
    // A row of a list that may be moved is moved; a copy, or text from elsewhere, changes nothing.
    if (!IsRowDrag(data) || !(event->possibleActions() & Qt::MoveAction) || !model() || model()->rowCount() == 0) {
        event->ignore();
        return;
    }
    const int row = RowAt(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    markDropTarget(-1);
    // Below the last row a user drags "to the end".
    emit RowDropped(row >= 0 ? row : model()->rowCount() - 1);
}

void HyperListView::markDropTarget(int row) {
    if (row == dropTarget_)
        return;
    const int before = dropTarget_;
    dropTarget_ = row;
    // Both rows need repainting: the old one loses its veil and the new one gets it.
    viewport()->update(RowRect(before));
    viewport()->update(RowRect(row));
}

void HyperListView::SetBackgroundPicture(const QImage& picture, bool tiled, bool centred) {
    // Kept in two forms: the image is drawn once at a place, the pixmap is tiled. A null picture
    // turns the background off.
    picture_ = picture;
    tile_ = QPixmap::fromImage(picture);
    tiled_ = tiled;
    centred_ = centred;
    viewport()->update();
}

void HyperListView::BlendOverRow(int row, const QImage& bar, uint8_t opacity) {
    // The place is fixed now and the bar is drawn by the next paint, so each later showing needs a
    // new call.
    bar_ = {RowRect(row), bar, opacity};
    viewport()->update(bar_.rect);
}

void HyperListView::paintEvent(QPaintEvent* event) {
    if (!picture_.isNull()) {
        // This painter must end before the base class opens its own on the same viewport, hence
        // the inner block.
        QPainter painter(viewport());
        paintBackgroundPicture(painter);
    }
    QTreeView::paintEvent(event);
    if (dropTarget_ >= 0) {  // the drop target shows dimmed
        QPainter painter(viewport());
        QColor veil = palette().color(QPalette::Base);
        // At 140 of 255 the base colour covers the row by about 55 percent.
        veil.setAlpha(140);
        painter.fillRect(RowRect(dropTarget_), veil);
    }
    if (bar_.image.isNull())
        return;
    QPainter painter(viewport());
    // Maps 0 to 255 onto 0.0 to 1.0; 128 gives about half.
    painter.setOpacity(bar_.opacity / 255.0);
    painter.drawImage(bar_.rect.topLeft(), bar_.image);
    bar_ = {};  // drawn once: later paints of the row leave it out
}

void HyperListView::paintBackgroundPicture(QPainter& painter) const {
    const QRect area = viewport()->rect();
    if (tiled_) {
        painter.drawTiledPixmap(area, tile_);
        return;
    }
    // In a viewport of 400 x 300 the centre is (199, 149), so a picture of 100 x 60 starts at
    // (149, 119). A picture larger than the view starts at a negative place and is cut on both
    // sides.
    const QPoint at = centred_ ? area.center() - QPoint(picture_.width() / 2, picture_.height() / 2) : QPoint(0, 0);
    painter.drawImage(at, picture_);
}

// The picture stays where it is while the rows move over it: the whole view is repainted.
void HyperListView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    if (!picture_.isNull())
        viewport()->update();
}

void HyperListView::mousePressEvent(QMouseEvent* event) {
    // Stored before the base handler runs, for startDrag to read.
    pressedButton_ = event->button();
    QTreeView::mousePressEvent(event);
    // Sent last, when the view has already dealt with the press.
    emit InputHandled();
}

void HyperListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    // The row is -1 when the button is released off the rows.
    emit ButtonReleased(RowAt(event->position().toPoint()), event->button());
}

void HyperListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    // Goes out for any button and place, and ahead of RowDoubleClicked, which needs the left
    // button on a row.
    emit InputHandled();
    const int row = RowAt(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton)
        emit RowDoubleClicked(row);
}

// Esc hands the keyboard back to the window, Space only repaints; the rest is the view's own
// (Tab moves on to the next control).
void HyperListView::keyPressEvent(QKeyEvent* event) {
    // Only the bare key counts; with a modifier it goes to the view. Esc and Space both return
    // early, so neither sends InputHandled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clearFocus();
        return;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        viewport()->update();
        return;
    }
    QTreeView::keyPressEvent(event);
    emit InputHandled();
}
