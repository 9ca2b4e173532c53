/*
 * Keeps a row's texts packed in one byte array and its rarer icons, cell colours and font in a
 * separate block made on first use. A cell is found by walking the length prefixes from the start,
 * so each prefix must match the text behind it. Single writes first grow the storage to the wanted
 * column, while the bulk setters build a new array at its exact size and then swap it in. Colours
 * are lightened when they are stored, not when they are read.
 */
#include "clsListItem.h"

#include <algorithm>
#include <cstring>

#include <QVarLengthArray>
#include <optional>

namespace {
// The lightening applied to colours stored while XPColors is on.
constexpr int32_t XPShift = 176;

int32_t readAt(const QList<int32_t>& values, qsizetype position) {
    return position >= 0 && position < values.size() ? values[position] : 0;
}

void storeAt(QList<int32_t>& values, qsizetype position, int32_t value) {
    // The gap before `position` is filled with zeros, which is also what readAt returns for a
    // missing entry, so unset and 0 read the same.
    if (values.size() <= position)
        values.resize(position + 1);
    values[position] = value;
}

// The packed cells: a length in four bytes, then the UTF-8 text, for column 0 and each sub-item.
constexpr qsizetype PrefixLength = sizeof(uint32_t);

qsizetype lengthAt(const QByteArray& packed, qsizetype prefix) {
    uint32_t length = 0;
    // Prefixes follow texts of varying length and may lie at unaligned addresses, so the number is
    // copied out rather than read through a pointer cast.
    std::memcpy(&length, packed.constData() + prefix, PrefixLength);
    return qsizetype(length);
}

void writeLength(char* prefix, qsizetype length) {
    const auto value = uint32_t(length);
    std::memcpy(prefix, &value, PrefixLength);
}

// Where the prefix of cell `column` (0 the text) starts; -1 when fewer are stored.
qsizetype prefixOf(const QByteArray& packed, int32_t column) {
    if (column < 0)
        return -1;
    qsizetype prefix = 0;
    // For the cells "ab" and "" the prefixes start at 0 and 6 and the array ends at 10, so column
    // 1 gives 6 and column 2 gives -1.
    for (int32_t i = 0; i < column && prefix < packed.size(); ++i)
        prefix += PrefixLength + lengthAt(packed, prefix);
    return prefix < packed.size() ? prefix : -1;
}

int32_t storedCells(const QByteArray& packed) {
    int32_t count = 0;
    for (qsizetype prefix = 0; prefix < packed.size(); prefix += PrefixLength + lengthAt(packed, prefix))
        ++count;
    return count;
}

// `count` empty cells.
QByteArray emptyCells(qsizetype count) { return QByteArray(PrefixLength * std::max<qsizetype>(count, 0), '\0'); }

// Replaces cell `column` of `packed`, which must exist.
void replaceCell(QByteArray& packed, int32_t column, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const qsizetype prefix = prefixOf(packed, column);
    // The old length must be read before the prefix is overwritten. `prefix` stays valid because
    // only bytes behind it move, but data() is fetched after the replacement, which may reallocate
    // the array.
    packed.replace(prefix + PrefixLength, lengthAt(packed, prefix), bytes);
    writeLength(packed.data() + prefix, bytes.size());
}
}  // namespace

// Entries are present only up to the highest position stored, and readAt covers the rest.
struct clsListItem::Extras {
    QList<int32_t> subIcons;  // sub-item k at position k - 1
    QList<int32_t> cellBack;  // cell k at position k
    QList<int32_t> cellFore;
    std::optional<QFont> font;
};

clsListItem::clsListItem() = default;
clsListItem::clsListItem(clsListItem&&) noexcept = default;
clsListItem& clsListItem::operator=(clsListItem&&) noexcept = default;
clsListItem::~clsListItem() = default;

clsListItem::Extras& clsListItem::extras() {
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    return *extras_;
}

// Keeps the text, empties the sub-items up to the current count and drops their icons; cell
// colours and the font stay.
void clsListItem::Init() {
    const QByteArray text = cells_.isEmpty() ? emptyCells(1) : cells_.left(PrefixLength + lengthAt(cells_, 0));
    cells_ = text + emptyCells(subItemCount_);
    if (extras_)
        extras_->subIcons.clear();
}

QString clsListItem::Text() const { return QString::fromUtf8(CellUtf8(0)); }

void clsListItem::SetText(const QString& text) {
    if (cells_.isEmpty())
        cells_ = emptyCells(1);
    replaceCell(cells_, 0, text);
}

void clsListItem::Add(int32_t lIndex, const QString& sKey, const QString& sText, int32_t lIcon,
                      int32_t /*lSmallIcon*/) {
    Index = lIndex;
    Key = sKey;
    SetText(sText);
    Icon = lIcon;
}

// Sub-items 1 ... max(SubItemCount(), lIndex) get storage, keeping what is stored.
void clsListItem::growSubItems(int32_t lIndex) {
    subItemCount_ = std::max(subItemCount_, lIndex);
    if (cells_.isEmpty())
        cells_ = emptyCells(1);
    // One stored cell is the text. With a count of 2 and only the text stored, 2 - (1 - 1) = 2
    // empty cells are appended.
    const int32_t missing = subItemCount_ - (storedCells(cells_) - 1);
    if (missing > 0)
        cells_.append(emptyCells(missing));
}

void clsListItem::SubItem(int32_t lIndex, const QString& sText) {
    if (lIndex < 1)
        return;
    growSubItems(lIndex);
    replaceCell(cells_, lIndex, sText);
}

void clsListItem::SubItems(std::span<const QString> texts) {
    const auto count = int32_t(texts.size());
    // Existing sub-items are overwritten one by one, so those beyond `count` keep their text and
    // the sub-item count never shrinks.
    if (storedCells(cells_) > 1 || subItemCount_ > count) {
        for (int32_t i = 0; i < count; ++i)
            SubItem(i + 1, texts[i]);
        return;
    }
    // A row without sub-item storage gets its cells at their exact size, in one allocation.
    QVarLengthArray<QByteArray, 4> bytes;
    // A row without any cells still needs an empty text cell in column 0, which costs one prefix.
    qsizetype size = cells_.isEmpty() ? PrefixLength : cells_.size();
    for (const QString& text : texts) {
        bytes.append(text.toUtf8());
        size += PrefixLength + bytes.back().size();
    }
    QByteArray packed;
    packed.reserve(size);
    packed.append(cells_.isEmpty() ? emptyCells(1) : cells_);
    char prefix[PrefixLength];
    for (const QByteArray& cell : bytes) {
        writeLength(prefix, cell.size());
        packed.append(prefix, PrefixLength).append(cell);
    }
    cells_ = std::move(packed);
    subItemCount_ = count;
}

void clsListItem::SetCellsUtf8(std::span<const QByteArrayView> cells) {
    qsizetype size = 0;
    for (QByteArrayView cell : cells)
        size += PrefixLength + cell.size();
    QByteArray packed(size, Qt::Uninitialized);
    char* out = packed.data();
    for (QByteArrayView cell : cells) {
        writeLength(out, cell.size());
        // An empty view may hold a null pointer, which must not be passed to memcpy.
        if (!cell.isEmpty())
            std::memcpy(out + PrefixLength, cell.data(), size_t(cell.size()));
        out += PrefixLength + cell.size();
    }
    // The old array is released only after the copying, so `cells` may be views into this row's
    // own texts.
    cells_ = std::move(packed);
    // Column 0 is the text and not a sub-item: four cells give a count of 3.
    subItemCount_ = int32_t(cells.size()) - 1;
}

QString clsListItem::SubItemText(int32_t lIndex) const {
    return lIndex < 1 ? QString() : QString::fromUtf8(CellUtf8(lIndex));
}

QByteArrayView clsListItem::CellUtf8(int32_t column) const {
    const qsizetype prefix = prefixOf(cells_, column);
    if (prefix < 0)
        return {};
    // The view points into `cells_` and holds only until the texts change or the row goes away. A
    // missing cell and an empty one both read as "".
    return QByteArrayView(cells_).sliced(prefix + PrefixLength, lengthAt(cells_, prefix));
}

void clsListItem::SubIcon(int32_t lIndex, int32_t lIcon) {
    if (lIndex < 1)
        return;
    growSubItems(lIndex);
    storeAt(extras().subIcons, lIndex - 1, lIcon);
}

int32_t clsListItem::SubItemIcon(int32_t lIndex) const {
    // Index 0 becomes position -1, for which readAt returns 0.
    return extras_ ? readAt(extras_->subIcons, lIndex - 1) : 0;
}

// `XPColors` counts at the moment of storing; switching it later leaves stored colours as they
// are.
void clsListItem::SetBackColor(int32_t color) { backColor_ = XPColors ? LightenColor(color, XPShift) : color; }

int32_t clsListItem::CellBackColor(int32_t column) const { return extras_ ? readAt(extras_->cellBack, column) : 0; }

void clsListItem::SetCellBackColor(int32_t column, int32_t color) {
    // storeAt checks only the upper end, so a negative column has to be stopped here.
    if (column < 0)
        return;
    storeAt(extras().cellBack, column, XPColors ? LightenColor(color, XPShift) : color);
    CellCustom = true;
}

int32_t clsListItem::CellForeColor(int32_t column) const { return extras_ ? readAt(extras_->cellFore, column) : 0; }

void clsListItem::SetCellForeColor(int32_t column, int32_t color) {
    if (column < 0)
        return;
    // Unlike backgrounds, text colours are stored unlightened whatever `XPColors` says.
    storeAt(extras().cellFore, column, color);
    CellCustom = true;
}

const QFont* clsListItem::Font() const { return extras_ && extras_->font ? &*extras_->font : nullptr; }

void clsListItem::SetFont(const QFont& font) { extras().font = font; }

int32_t clsListItem::LightenColor(int32_t color, int32_t shift) {
    // Maps 0 to `shift` and keeps 255 at 255, squeezing the channel into the range between. With
    // shift 176, a channel of 100 becomes 176 + 100 * 79 / 255 = 206, the division rounding down.
    auto lighten = [shift](int32_t channel) { return std::min(255, shift + channel * (255 - shift) / 255); };
    const int32_t red = lighten(color & 0xFF);
    const int32_t green = lighten((color >> 8) & 0xFF);
    const int32_t blue = lighten((color >> 16) & 0xFF);
    // Red is the lowest byte, and the bits above blue are dropped.
    return red | (green << 8) | (blue << 16);
}
