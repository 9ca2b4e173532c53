#pragma once
// One row of the playlist view: the text of column 0, the texts of the further columns
// ("sub-items", numbered from 1), the row's image and optional colours and font.
//
// Sub-items have storage for the numbers 1 ... SubItemCount(); reading one without storage
// yields "" (or 0 for an image or a colour), never an error. Colours are 0x00BBGGRR values and
// -1 means "not set". A 100,000-row playlist stays small: the texts of all columns share one
// UTF-8 buffer (one allocation per row, one byte per character of the usual Latin text), and
// sub-item images, per-cell colours and the font, which are rare, live out of line and cost a
// row nothing until one is set.

#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>

class clsListItem {
public:
    clsListItem();
    clsListItem(clsListItem&&) noexcept;
    clsListItem& operator=(clsListItem&&) noexcept;
    ~clsListItem();

    bool CellCustom = false;  // a per-cell colour has been stored
    bool XPColors = false;    // colours written to BackColor and cell back colours are stored lightened
    int32_t Index = 0;        // row number given to Add (not renumbered when rows move)
    int32_t Icon = 0;         // image of column 0: 0 ordinary row, 1 current row
    int32_t ForeColor = -1;   // row text colour; -1 = the list's
    QString Key;              // key given to Add

    // The text of column 0.
    QString Text() const;
    void SetText(const QString& text);

    // Highest sub-item number with storage; -1 before any.
    int32_t SubItemCount() const { return subItemCount_; }
    // Sets the highest sub-item number; storage follows at Init or at the next SubItem.
    void SetSubItemCount(int32_t count) { subItemCount_ = count; }
    // Gives sub-items 1 ... SubItemCount() fresh empty storage (none when SubItemCount() is -1).
    void Init();
    // Stores Index, Key, text and Icon; `lSmallIcon` is accepted for the callers' sake only.
    void Add(int32_t lIndex, const QString& sKey, const QString& sText, int32_t lIcon, int32_t lSmallIcon);

    // Stores the text of sub-item `lIndex` (>= 1), growing the storage and SubItemCount() to it.
    void SubItem(int32_t lIndex, const QString& sText);
    // Stores sub-items 1 ... texts.size() at once, as SubItem would one by one.
    void SubItems(std::span<const QString> texts);
    // Replaces the text and the sub-items 1 ... cells.size() - 1 by these UTF-8 texts at once;
    // SubItemCount() becomes cells.size() - 1. For rows read from a file.
    void SetCellsUtf8(std::span<const QByteArrayView> cells);
    // The text of sub-item `lIndex`; "" without storage.
    QString SubItemText(int32_t lIndex) const;
    // The UTF-8 bytes of column `column` (0 the text, then the sub-items) without a copy, valid
    // until the row changes; empty without storage.
    QByteArrayView CellUtf8(int32_t column) const;
    // Stores the image of sub-item `lIndex` (>= 1), growing the storage as SubItem does.
    void SubIcon(int32_t lIndex, int32_t lIcon);
    // The image of sub-item `lIndex`; 0 without storage.
    int32_t SubItemIcon(int32_t lIndex) const;

    // Row background; -1 = the list's.
    int32_t BackColor() const { return backColor_; }
    // Stores the row background, lightened when XPColors is on.
    void SetBackColor(int32_t color);
    // Background of cell `column` (0-based); 0 without storage.
    int32_t CellBackColor(int32_t column) const;
    // Stores the background of cell `column`, lightened when XPColors is on; sets CellCustom.
    void SetCellBackColor(int32_t column, int32_t color);
    // Text colour of cell `column`; 0 without storage.
    int32_t CellForeColor(int32_t column) const;
    // Stores the text colour of cell `column`; sets CellCustom.
    void SetCellForeColor(int32_t column, int32_t color);

    // The row's own font, or nullptr when it has none.
    const QFont* Font() const;
    // Gives the row its own font.
    void SetFont(const QFont& font);

    // Each 8-bit channel c of `color` becomes shift + c * (255 - shift) / 255 (integer division,
    // at most 255): 0 maps to `shift`, 255 stays 255.
    static int32_t LightenColor(int32_t color, int32_t shift);

private:
    struct Extras;
    Extras& extras();
    void growSubItems(int32_t lIndex);

    int32_t subItemCount_ = -1;
    int32_t backColor_ = -1;
    // Column 0 and then sub-items 1, 2, ... in order, each as its UTF-8 length (four bytes)
    // followed by its UTF-8 bytes; column 0 is always there.
    QByteArray cells_;
    std::unique_ptr<Extras> extras_;
};
