#include "HyperListView.h"

#include "GlossHeader.h"
#include "GlossScrollBar.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

HyperListView::HyperListView(QWidget* parent) : QTreeView(parent) {
    setHeader(new GlossHeader(this));
    setVerticalScrollBar(new GlossScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new GlossScrollBar(Qt::Horizontal, this));
    corner_ = new QLabel(this);
    corner_->setScaledContents(true);
    corner_->setPixmap(QPixmap(QStringLiteral(":/art/gloss_corner.png")));
    corner_->hide();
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

void HyperListView::SetBackgroundPicture(const QImage& picture, bool tiled, bool centred) {
    picture_ = picture;
    tiled_ = tiled;
    centred_ = centred;
    viewport()->update();
}

void HyperListView::BlendOverRow(int row, const QImage& bar, uint8_t opacity) {
    bar_ = {RowRect(row), bar, opacity};
    viewport()->update(bar_.rect);
}

void HyperListView::paintEvent(QPaintEvent* event) {
    if (!picture_.isNull()) {
        QPainter painter(viewport());
        paintBackgroundPicture(painter);
    }
    QTreeView::paintEvent(event);
    if (bar_.image.isNull())
        return;
    QPainter painter(viewport());
    painter.setOpacity(bar_.opacity / 255.0);
    painter.drawImage(bar_.rect.topLeft(), bar_.image);
    bar_ = {};  // drawn once: later paints of the row leave it out
}

void HyperListView::paintBackgroundPicture(QPainter& painter) const {
    const QRect area = viewport()->rect();
    if (tiled_) {
        painter.drawTiledPixmap(area, QPixmap::fromImage(picture_));
        return;
    }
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
    QTreeView::mousePressEvent(event);
    emit InputHandled();
}

void HyperListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    emit ButtonReleased(RowAt(event->position().toPoint()), event->button());
}

void HyperListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    emit InputHandled();
    const int row = RowAt(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton)
        emit RowDoubleClicked(row);
}

void HyperListView::keyPressEvent(QKeyEvent* event) {
    QTreeView::keyPressEvent(event);
    emit InputHandled();
}
