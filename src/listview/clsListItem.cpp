#include "clsListItem.h"

#include <algorithm>
#include <optional>

namespace {
// The lightening applied to colours stored while XPColors is on.
constexpr int32_t XPShift = 176;

int32_t readAt(const QList<int32_t>& values, qsizetype position) {
    return position >= 0 && position < values.size() ? values[position] : 0;
}

void storeAt(QList<int32_t>& values, qsizetype position, int32_t value) {
    if (values.size() <= position)
        values.resize(position + 1);
    values[position] = value;
}

// The packed sub-item texts: a length in two characters, then the text, for each sub-item.
constexpr qsizetype PrefixLength = 2;

qsizetype lengthAt(const QString& packed, qsizetype prefix) {
    return (qsizetype(packed[prefix].unicode()) << 16) | packed[prefix + 1].unicode();
}

void writeLength(QChar* prefix, qsizetype length) {
    prefix[0] = QChar(char16_t(length >> 16));
    prefix[1] = QChar(char16_t(length & 0xFFFF));
}

// Where the prefix of sub-item `number` (from 1) starts; -1 when fewer are stored.
qsizetype prefixOf(const QString& packed, int32_t number) {
    if (number < 1)
        return -1;
    qsizetype prefix = 0;
    for (int32_t i = 1; i < number && prefix < packed.size(); ++i)
        prefix += PrefixLength + lengthAt(packed, prefix);
    return prefix < packed.size() ? prefix : -1;
}

int32_t storedCount(const QString& packed) {
    int32_t count = 0;
    for (qsizetype prefix = 0; prefix < packed.size(); prefix += PrefixLength + lengthAt(packed, prefix))
        ++count;
    return count;
}
}  // namespace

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

void clsListItem::Init() {
    subTexts_ = QString(PrefixLength * std::max<int32_t>(subItemCount_, 0), QChar(0));
    if (extras_)
        extras_->subIcons.clear();
}

void clsListItem::Add(int32_t lIndex, const QString& sKey, const QString& sText, int32_t lIcon,
                      int32_t /*lSmallIcon*/) {
    Index = lIndex;
    Key = sKey;
    text = sText;
    Icon = lIcon;
}

// Sub-items 1 ... max(SubItemCount(), lIndex) get storage, keeping what is stored.
void clsListItem::growSubItems(int32_t lIndex) {
    subItemCount_ = std::max(subItemCount_, lIndex);
    const int32_t missing = subItemCount_ - storedCount(subTexts_);
    if (missing > 0)
        subTexts_.append(QString(PrefixLength * missing, QChar(0)));  // empty texts
}

void clsListItem::SubItem(int32_t lIndex, const QString& sText) {
    if (lIndex < 1)
        return;
    growSubItems(lIndex);
    const qsizetype prefix = prefixOf(subTexts_, lIndex);
    subTexts_.replace(prefix + PrefixLength, lengthAt(subTexts_, prefix), sText);
    writeLength(subTexts_.data() + prefix, sText.size());
}

void clsListItem::SubItems(std::span<const QString> texts) {
    const auto count = int32_t(texts.size());
    if (!subTexts_.isEmpty() || subItemCount_ > count) {
        for (int32_t i = 0; i < count; ++i)
            SubItem(i + 1, texts[i]);
        return;
    }
    // A row without sub-item storage gets the packed string at its exact size.
    qsizetype size = 0;
    for (const QString& text : texts)
        size += PrefixLength + text.size();
    QString packed(size, Qt::Uninitialized);
    QChar* out = packed.data();
    for (const QString& text : texts) {
        writeLength(out, text.size());
        out = std::copy(text.cbegin(), text.cend(), out + PrefixLength);
    }
    subTexts_ = std::move(packed);
    subItemCount_ = count;
}

QString clsListItem::SubItemText(int32_t lIndex) const { return SubItemView(lIndex).toString(); }

QStringView clsListItem::SubItemView(int32_t lIndex) const {
    const qsizetype prefix = prefixOf(subTexts_, lIndex);
    if (prefix < 0)
        return {};
    return QStringView(subTexts_).sliced(prefix + PrefixLength, lengthAt(subTexts_, prefix));
}

void clsListItem::SubIcon(int32_t lIndex, int32_t lIcon) {
    if (lIndex < 1)
        return;
    growSubItems(lIndex);
    storeAt(extras().subIcons, lIndex - 1, lIcon);
}

int32_t clsListItem::SubItemIcon(int32_t lIndex) const {
    return extras_ ? readAt(extras_->subIcons, lIndex - 1) : 0;
}

void clsListItem::SetBackColor(int32_t color) { backColor_ = XPColors ? LightenColor(color, XPShift) : color; }

int32_t clsListItem::CellBackColor(int32_t column) const { return extras_ ? readAt(extras_->cellBack, column) : 0; }

void clsListItem::SetCellBackColor(int32_t column, int32_t color) {
    if (column < 0)
        return;
    storeAt(extras().cellBack, column, XPColors ? LightenColor(color, XPShift) : color);
    CellCustom = true;
}

int32_t clsListItem::CellForeColor(int32_t column) const { return extras_ ? readAt(extras_->cellFore, column) : 0; }

void clsListItem::SetCellForeColor(int32_t column, int32_t color) {
    if (column < 0)
        return;
    storeAt(extras().cellFore, column, color);
    CellCustom = true;
}

const QFont* clsListItem::Font() const { return extras_ && extras_->font ? &*extras_->font : nullptr; }

void clsListItem::SetFont(const QFont& font) { extras().font = font; }

int32_t clsListItem::LightenColor(int32_t color, int32_t shift) {
    auto lighten = [shift](int32_t channel) { return std::min(255, shift + channel * (255 - shift) / 255); };
    const int32_t red = lighten(color & 0xFF);
    const int32_t green = lighten((color >> 8) & 0xFF);
    const int32_t blue = lighten((color >> 16) & 0xFF);
    return red | (green << 8) | (blue << 16);
}
