#include "ucHyperListNG.h"

#include "AtomicFile.h"
#include "SaveFailure.h"
#include "HyperListModel.h"
#include "GlossHeader.h"
#include "HyperListView.h"
#include "PlaylistFile.h"
#include "SelectorBar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

namespace {
// The longest cell text a read returns; the row keeps the whole text.
constexpr int MaxCellTextLength = 255;

// Background pictures larger than this on a side are scaled down as they are read.
constexpr int LargestPictureSide = 4096;
// Styles of BackgroundPicture.
constexpr int32_t PictureRemoved = -1, PictureTiled = 16;
// The opacity the bar is prepared with when it is switched on unprepared and none is set.
constexpr int DefaultBarOpacity = 100;

// A picture file read whole, scaled down when it is very large; null when it is not a picture.
QImage readPicture(const QString& path) {
    QImageReader reader(path);
    QSize size = reader.size();
    if (size.isValid() && (size.width() > LargestPictureSide || size.height() > LargestPictureSide))
        reader.setScaledSize(size.scaled(LargestPictureSide, LargestPictureSide, Qt::KeepAspectRatio));
    return reader.read();
}

// The rows of a playlist file; none when it is missing or unreadable. The bytes are read rather
// than mapped: another program cutting the file short while it is parsed must not be able to
// crash the player (a mapping would fault). The read buffer is freed once the rows are made.
PlaylistFile::Content readPlaylist(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return PlaylistFile::Parse(file.readAll());
}
}  // namespace

ucHyperListNG::ucHyperListNG(QWidget* parent)
    : QWidget(parent), model_(new HyperListModel(this)), view_(new HyperListView(this)) {
    setFont(DefaultFont());
    view_->setModel(model_);
    view_->setItemDelegate(new HyperListDelegate(*model_, look_, view_));
    look_.foreColor = int32_t(0x80000008);
    look_.backColor = int32_t(0x80000005);
    view_->setIconSize(imageSize_);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(view_);
    updateRowHeight();
    applyColors();

    connect(view_, &HyperListView::InputHandled, this, &ucHyperListNG::settleStates);
    connect(view_, &HyperListView::ButtonReleased, this, &ucHyperListNG::onButtonReleased);
    connect(view_, &HyperListView::RowDoubleClicked, this, [this](int row) {
        lastPressed_ = row;
        emit eHItemDblClick(row);
    });
    view_->SetRowDrag([this](int row) { return DragText(row); }, [this] { return model_->Image(0); });
    connect(view_, &HyperListView::RowDragStarted, this, [this](int row) { lastPressed_ = row; });
    connect(view_, &HyperListView::RowDropped, this, &ucHyperListNG::onRowDropped);
    connect(view_, &HyperListView::FilesDropped, this, [this](const QStringList& paths) {
        Izmenenie = true;
        emit FilesDropped(paths);
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ucHyperListNG::scheduleSettle);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &ucHyperListNG::scheduleSettle);
    // The rows are never sorted: a header click is reported, and so is the sort that cannot be made.
    connect(view_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!ItemsSorted)
            return;
        emit eHColumnClick(column);
        emit eHErrCond(QStringLiteral("Sort_Control"), ErrCannotSort);
    });
}

ucHyperListNG::~ucHyperListNG() = default;

bool ucHyperListNG::checkRow(int32_t row, const char* operation) {
    if (model_->HasRow(row))
        return true;
    emit eHErrCond(QLatin1String(operation), ErrOutOfRange);
    return false;
}

// Rows.

bool ucHyperListNG::ItemAdd(int32_t lIndex, const QString& sKey, const QString& sText, int32_t lIcon,
                            int32_t lSmallIcon) {
    if (lIndex != Count()) {
        emit eHErrCond(QStringLiteral("ItemAdd"), ErrOutOfRange);
        return false;
    }
    model_->AppendRow().Add(lIndex, sKey, sText, lIcon, lSmallIcon);
    return true;
}

bool ucHyperListNG::SubItemsAdd(int32_t lIndex, int32_t lSubItem, const QString& sText) {
    if (lSubItem > ColumnCount() - 1)
        return false;
    if (!checkRow(lIndex, "SubItemsAdd"))
        return false;
    if (lSubItem < 1) {
        emit eHErrCond(QStringLiteral("SubItemsAdd"), ErrOutOfRange);
        return false;
    }
    model_->Row(lIndex).SubItem(lSubItem, sText);
    model_->CellsChanged(lIndex, lSubItem, lSubItem);
    return true;
}

bool ucHyperListNG::ItemRemove(int32_t lItem) {
    if (Count() == 0)
        return true;
    if (!checkRow(lItem, "ItemRemove"))
        return false;
    model_->RemoveRow(lItem);
    adoptStates();
    return true;
}

void ucHyperListNG::ClearList() {
    model_->ReplaceRows({});
    adoptStates();
}

int32_t ucHyperListNG::Count() const { return model_->rowCount(); }

bool ucHyperListNG::SetItemCount(int32_t lItems) {
    model_->ResizeRows(std::max(lItems, 0));
    adoptStates();
    view_->viewport()->update();
    return true;
}

QString ucHyperListNG::ItemText(int32_t lItem) { return checkRow(lItem, "ItemText") ? model_->Row(lItem).Text() : QString(); }

void ucHyperListNG::SetItemText(int32_t lItem, const QString& text) { SetSubItemText(lItem, 0, text); }

QString ucHyperListNG::SubItemText(int32_t lItem, int32_t lSubItem) {
    if (!checkRow(lItem, "SubItemText"))
        return {};
    const clsListItem& row = model_->Row(lItem);
    return (lSubItem == 0 ? row.Text() : row.SubItemText(lSubItem)).left(MaxCellTextLength);
}

void ucHyperListNG::SetSubItemText(int32_t lItem, int32_t lSubItem, const QString& text) {
    if (!checkRow(lItem, "SubItemText"))
        return;
    if (lSubItem < 0) {
        emit eHErrCond(QStringLiteral("SubItemText"), ErrOutOfRange);
        return;
    }
    clsListItem& row = model_->Row(lItem);
    if (lSubItem == 0)
        row.SetText(text);
    else
        row.SubItem(lSubItem, text);
    if (lSubItem < ColumnCount())
        model_->CellsChanged(lItem, lSubItem, lSubItem);
}

int32_t ucHyperListNG::ItemIcon(int32_t lItem) { return checkRow(lItem, "ItemIcon") ? model_->Row(lItem).Icon : 0; }

void ucHyperListNG::SetItemIcon(int32_t lItem, int32_t icon) {
    if (checkRow(lItem, "ItemIcon"))
        model_->Row(lItem).Icon = icon;
}

void ucHyperListNG::ItemRedraw(int32_t iIndex) {
    if (model_->HasRow(iIndex) && ColumnCount() > 0)
        model_->CellsChanged(iIndex, 0, ColumnCount() - 1);
}

bool ucHyperListNG::ItemEnsureVisible(int32_t lItem) {
    if (!checkRow(lItem, "ItemEnsureVisible"))
        return false;
    view_->scrollTo(model_->index(lItem, 0), QAbstractItemView::EnsureVisible);
    return true;
}

bool ucHyperListNG::ItemSelected(int32_t lItem) {
    return checkRow(lItem, "ItemSelected") && view_->selectionModel()->isRowSelected(lItem);
}

void ucHyperListNG::SetItemSelected(int32_t lItem, bool selected) {
    if (!checkRow(lItem, "ItemSelected"))
        return;
    using Flag = QItemSelectionModel::SelectionFlag;
    const QItemSelectionModel::SelectionFlags command =
        selected ? (MultiSelect() ? Flag::Select : Flag::ClearAndSelect) : Flag::Deselect;
    view_->selectionModel()->select(model_->index(lItem, 0), command | Flag::Rows);
    settleStates();
}

bool ucHyperListNG::ItemFocused(int32_t lItem) {
    return checkRow(lItem, "ItemFocused") && view_->selectionModel()->currentIndex().row() == lItem;
}

void ucHyperListNG::SetItemFocused(int32_t lItem, bool focused) {
    if (!checkRow(lItem, "ItemFocused"))
        return;
    QItemSelectionModel* selection = view_->selectionModel();
    if (focused)
        selection->setCurrentIndex(model_->index(lItem, 0), QItemSelectionModel::NoUpdate);
    else if (selection->currentIndex().row() == lItem)
        selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    settleStates();
}

int32_t ucHyperListNG::RowTopIndex() const { return std::max(view_->RowAt(QPoint(0, 0)), 0); }

int32_t ucHyperListNG::VisibleItemCount() const { return view_->viewport()->height() / RowHeight(); }

int ucHyperListNG::RowHeight() const {
    return std::max(QFontMetrics(font()).height(), imageSize_.height()) + 1;
}

void ucHyperListNG::ListRefresh(bool /*bErase*/) { view_->viewport()->update(); }

bool ucHyperListNG::Focus() const { return view_->hasFocus(); }

// The control taking the focus (not the view keeping it) selects its top visible row, scrolled
// fully into view, before the host marks a row of its own.
void ucHyperListNG::SetFocus(bool focus) {
    if (focus && !view_->hasFocus() && Count() > 0) {
        const QModelIndex top = model_->index(RowTopIndex(), 0);
        view_->scrollTo(top, QAbstractItemView::EnsureVisible);
        view_->setCurrentIndex(top);
    }
    QMetaObject::invokeMethod(
        view_, [view = view_, focus] { focus ? view->setFocus() : view->clearFocus(); }, Qt::QueuedConnection);
}

void ucHyperListNG::Resize() { view_->setGeometry(rect()); }

void ucHyperListNG::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Resize();
}

// Columns.

bool ucHyperListNG::ColumnAdd(int32_t lIndex, const QString& sText, int32_t lWidth, int32_t eAlign) {
    const int position = std::clamp<int32_t>(lIndex, 0, ColumnCount());
    model_->InsertColumn(position, {sText, eAlign});
    view_->setColumnWidth(position, std::max(lWidth, 0));
    return true;
}

int32_t ucHyperListNG::ColumnCount() const { return model_->columnCount(); }

int32_t ucHyperListNG::ColumnWidth(int32_t lColumn) {
    if (lColumn >= 0 && lColumn < ColumnCount())
        return view_->columnWidth(lColumn);
    emit eHErrCond(QStringLiteral("ColumnWidth"), ErrOutOfRange);
    return 0;
}

void ucHyperListNG::SetColumnWidth(int32_t lColumn, int32_t width) {
    if (lColumn >= 0 && lColumn < ColumnCount())
        view_->setColumnWidth(lColumn, std::max(width, 0));
    else
        emit eHErrCond(QStringLiteral("ColumnWidth"), ErrOutOfRange);
}

// Row images.

bool ucHyperListNG::InitImlSmall(int32_t cx, int32_t cy) {
    model_->ClearImages();
    imageSize_ = QSize(cx, cy);
    view_->setIconSize(imageSize_);
    updateRowHeight();
    return true;
}

int32_t ucHyperListNG::ImlSmallAddIcon(const QPixmap& picture) {
    return model_->AddImage(picture.size() == imageSize_
                                ? picture
                                : picture.scaled(imageSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The playlist file.

bool ucHyperListNG::SaveListArray(const QString& sPath, int32_t lSell, bool /*bClear*/) {
    if (!Izmenenie)
        return false;
    if (Count() == 0) {
        QFile::remove(sPath);
        return false;
    }
    QCoreApplication::processEvents();
    const int32_t lastVisible = RowTopIndex() + VisibleItemCount() - 1;
    if (!AtomicFile::Replace(sPath, PlaylistFile::Compose(model_->Rows(), lSell, lastVisible))) {
        SaveFailure::Report(sPath);  // the rows stay in the list, still marked as changed
        return false;
    }
    Izmenenie = false;
    return true;
}

int32_t ucHyperListNG::LoadFileListArray(const QString& sPath) {
    PlaylistFile::Content content = readPlaylist(sPath);
    model_->ReplaceRows(std::move(content.rows));
    adoptStates();
    if (Count() == 0)
        return 0;
    if (Count() == 1) {
        ItemEnsureVisible(0);
        return 0;
    }
    // A stored last visible row past the end (a list shorter than a page) names no row to show.
    if (content.lastVisible && model_->HasRow(*content.lastVisible))
        ItemEnsureVisible(*content.lastVisible);
    return content.current.value_or(0);
}

// Look and behaviour.

void ucHyperListNG::SetForeColor(int32_t color) {
    look_.foreColor = color;
    applyColors();
}

void ucHyperListNG::SetBackColor(int32_t color) {
    look_.backColor = color;
    applyColors();
}

QFont ucHyperListNG::DefaultFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

void ucHyperListNG::SetFont(const QFont& font) {
    setFont(font);
    view_->setFont(font);
    updateRowHeight();
    view_->viewport()->update();
}

bool ucHyperListNG::RowDecoration(int32_t eRowDecoration, int32_t lBaseClr, int32_t lOffsetClr, bool bXPColors,
                                  int32_t lRowDepth, int32_t nID, int32_t sCol) {
    look_.decoration.Build(Count(), eRowDecoration, lBaseClr, lOffsetClr, bXPColors, lRowDepth, nID, sCol);
    SetCustomDraw(true);
    return false;
}

void ucHyperListNG::SetCustomDraw(bool on) {
    look_.customDraw = on;
    applyColors();
    view_->viewport()->update();
}

bool ucHyperListNG::AlphaSelectorBar(int btTransparency, bool bUseThemeColor, bool bUseAlphaBackcolor) {
    barOpacity_ = SelectorBar::ClampOpacity(btTransparency);
    barTheme_ = bUseThemeColor;
    look_.themeBackColor = bUseAlphaBackcolor;
    barBitmap_ = SelectorBar::Bitmap();
    barPrepared_ = true;
    return true;
}

void ucHyperListNG::SetAlphaBarActive(bool on) {
    if (on && !barPrepared_)
        AlphaSelectorBar(barOpacity_ == 0 ? DefaultBarOpacity : barOpacity_, barTheme_, look_.themeBackColor);
    look_.alphaBarActive = on;
    applyColors();
    view_->viewport()->update();
}

void ucHyperListNG::drawSelectorBar(int row) {
    const QRect rect = view_->RowRect(row);
    if (!AlphaBarActive() || rect.isEmpty()) {
        emit eHErrCond(QStringLiteral("DrawAlphaSelectorBar"), ErrOutOfRange);
        return;
    }
    view_->BlendOverRow(row, SelectorBar::StretchedTo(barBitmap_, rect.size()), barOpacity_);
}

bool ucHyperListNG::BackgroundPicture(const QString& sPath, int32_t eStyle, bool bCenter) {
    // Removing works whatever became of the file: a picture moved away since must not stay.
    if (eStyle == PictureRemoved) {
        view_->SetBackgroundPicture({}, false, false);
        hasPicture_ = false;
        return true;
    }
    if (!QFileInfo(sPath).isFile()) {
        emit eHErrCond(QStringLiteral("BackgroundPicture"), ErrOutOfRange);
        return false;
    }
    const QImage picture = readPicture(sPath);
    if (picture.isNull()) {
        emit eHErrCond(QStringLiteral("BackgroundPicture"), ErrOutOfRange);
        return false;
    }
    view_->SetBackgroundPicture(picture, eStyle == PictureTiled, bCenter);
    hasPicture_ = true;
    return true;
}

// A negative colour means "not chosen": the view keeps its style's colour for that role.
void ucHyperListNG::applyColors() {
    QPalette palette = view_->palette();
    if (look_.foreColor >= 0)
        palette.setColor(QPalette::Text, ListColor(look_.foreColor));
    if (look_.backColor >= 0)
        palette.setColor(QPalette::Base, ListColor(look_.backColor));
    // The picture look never shows the view's own selection highlight, not even under the row.
    const bool pictureLook = look_.alphaBarActive && !look_.customDraw;
    const QPalette platform = QApplication::palette(view_);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setBrush(group, QPalette::Highlight,
                         pictureLook ? QBrush(Qt::transparent) : platform.brush(group, QPalette::Highlight));
    view_->setPalette(palette);
}

bool ucHyperListNG::MultiSelect() const { return view_->selectionMode() == QAbstractItemView::ExtendedSelection; }

void ucHyperListNG::SetMultiSelect(bool multiple) {
    view_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ucHyperListNG::SkinHeaders(int32_t eSkinStyle, int32_t oFontForecolor, int32_t oFontHighliteColor,
                                int32_t oFontPressedColor, bool bUseThemeColors) {
    headerSkin = {eSkinStyle, oFontForecolor, oFontHighliteColor, oFontPressedColor, bUseThemeColors, true};
    view_->Header().Skin(ListColor(oFontForecolor), ListColor(oFontHighliteColor), ListColor(oFontPressedColor));
}

void ucHyperListNG::UnSkinHeaders() {
    headerSkin.on = false;
    view_->Header().Unskin();
}

void ucHyperListNG::SkinScrollBars(int32_t eSkinStyle, bool bUseThemeColors) {
    scrollBarSkin = {eSkinStyle, bUseThemeColors, true};
    view_->SetScrollBarsSkinned(true);
}

void ucHyperListNG::UnSkinScrollBars() {
    scrollBarSkin.on = false;
    view_->SetScrollBarsSkinned(false);
}

// Row states and the events they raise.

ucHyperListNG::RowStates ucHyperListNG::currentStates() const {
    const QItemSelectionModel* selection = view_->selectionModel();
    const QModelIndexList selected = selection->selectedRows();
    return {selected.isEmpty() ? -1 : selected.first().row(), selection->currentIndex().row()};
}

// A row counts as clicked when it is selected now and had neither the selection nor the focus
// mark when the states were last compared. A mouse press moves the focus mark before the
// selection, a key the other way round, so the states are compared once the input is handled.
void ucHyperListNG::settleStates() {
    const RowStates now = currentStates();
    const RowStates before = settled_;
    settled_ = now;
    if (now.selected >= 0 && now.selected != before.selected && now.selected != before.focused)
        emit eHItemClick(now.selected);
}

// Rows moved or vanished: the states are taken over as they are, raising nothing.
void ucHyperListNG::adoptStates() { settled_ = currentStates(); }

// A change from elsewhere (the view's own focus handling, say) is compared after the event that
// caused it.
void ucHyperListNG::scheduleSettle() {
    if (settlePending_)
        return;
    settlePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            settlePending_ = false;
            settleStates();
        },
        Qt::QueuedConnection);
}

QString ucHyperListNG::DragText(int row) const {
    if (!model_->HasRow(row))
        return {};
    const clsListItem& record = model_->Row(row);
    QString text = QString::number(record.Icon) + QStringLiteral("\r\n") + record.Text();
    for (int column = 1; column < ColumnCount(); ++column)
        text += QStringLiteral("\r\n") + record.SubItemText(column);
    return text + QLatin1Char('\r');
}

// The row last pressed goes to `target`; the rows between move up or down by one.
void ucHyperListNG::onRowDropped(int target) {
    const int32_t source = lastPressed_;
    Izmenenie = true;
    if (!model_->HasRow(source) || !model_->HasRow(target))
        return;
    model_->MoveRow(source, target);
    view_->setCurrentIndex(model_->index(target, 0));
    adoptStates();
    view_->viewport()->update();
    emit eHItemDragDrop(source, target);
}

void ucHyperListNG::onButtonReleased(int row, Qt::MouseButton button) {
    lastPressed_ = row;
    if (AlphaBarActive() && (button == Qt::LeftButton || button == Qt::RightButton))
        drawSelectorBar(row);
    if (button == Qt::RightButton && row >= 0)
        emit eHIPopupMenu(row);
}

void ucHyperListNG::updateRowHeight() { model_->SetRowHeight(RowHeight()); }
