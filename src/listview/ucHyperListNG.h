#pragma once
// The playlist view control: one playlist shown as a table of rows in report mode.
//
// The control's row store is the playlist; the host keeps only the number of the current
// (playing) row. Rows are numbered from 0, columns from 0, and the texts of columns 1 and up are
// the rows' sub-items. The control writes and reads the playlist file itself (PlaylistFile.h).
// Failures of its operations are reported through eHErrCond with the operation's name and an
// error number and leave the rows as they were; reading a cell that holds nothing yields "" or
// 0 and is no failure.
//
// The look: list colours and font, the zebra look's row colour table (custom drawing), a
// background picture and the selector bar of the picture look (HyperListDelegate.h), and the
// gloss header and scroll bars once the host asks for them (GlossHeader.h, GlossScrollBar.h).
// Settings the host gives at start for dragging and dropping are only recorded: nothing reads
// them yet, so they change nothing.

#include "HyperListDelegate.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdint>

class HyperListModel;
class HyperListView;
class QMimeData;

class ucHyperListNG : public QWidget {
    Q_OBJECT
public:
    // Error number reported for a row or column that does not exist.
    static constexpr int ErrOutOfRange = 9;
    // Error number reported for the sort a header click would ask for, which is never made.
    static constexpr int ErrCannotSort = 5;

    explicit ucHyperListNG(QWidget* parent = nullptr);
    ~ucHyperListNG() override;

    // The modified flag: the host sets it after each change it makes to the rows, a successful
    // SaveListArray clears it, nothing else touches it.
    bool Izmenenie = false;

    // Rows.
    // Appends a row with `sText` in column 0 and image `lIcon`; only appending is supported, so
    // `lIndex` must equal Count() (eHErrCond "ItemAdd" and false otherwise).
    bool ItemAdd(int32_t lIndex, const QString& sKey, const QString& sText, int32_t lIcon, int32_t lSmallIcon);
    // Stores `sText` as sub-item `lSubItem` (1 ... ColumnCount() - 1) of row `lIndex`; false
    // without a report for a column beyond the last.
    bool SubItemsAdd(int32_t lIndex, int32_t lSubItem, const QString& sText);
    // Removes row `lItem`; later rows move up by one. An empty list stays empty.
    bool ItemRemove(int32_t lItem);
    // Removes every row.
    void ClearList();
    // The number of rows.
    int32_t Count() const;
    // Makes the list hold `lItems` rows (blank rows added or rows dropped at the end) and repaints
    // the rows shown; with the present count it only repaints.
    bool SetItemCount(int32_t lItems);
    // The text of column 0 of a row.
    QString ItemText(int32_t lItem);
    // Stores the text of column 0 of a row.
    void SetItemText(int32_t lItem, const QString& text);
    // The text shown in a cell, at most its first 255 characters (column 0 is the row's text).
    QString SubItemText(int32_t lItem, int32_t lSubItem);
    // Stores the whole text of a cell.
    void SetSubItemText(int32_t lItem, int32_t lSubItem, const QString& text);
    // The image number of a row (0 ordinary, 1 current row).
    int32_t ItemIcon(int32_t lItem);
    // Stores the image number of a row.
    void SetItemIcon(int32_t lItem, int32_t icon);
    // Repaints one row.
    void ItemRedraw(int32_t iIndex);
    // Scrolls until the row is entirely visible.
    bool ItemEnsureVisible(int32_t lItem);
    // Whether a row is selected.
    bool ItemSelected(int32_t lItem);
    // Selects a row (the only selected one) or clears its selection.
    void SetItemSelected(int32_t lItem, bool selected);
    // Whether a row has the focus mark.
    bool ItemFocused(int32_t lItem);
    // Gives a row the focus mark or takes it away.
    void SetItemFocused(int32_t lItem, bool focused);
    // The number of the first visible row (0 for an empty list).
    int32_t RowTopIndex() const;
    // The number of rows that fit entirely in the view.
    int32_t VisibleItemCount() const;
    // The same as VisibleItemCount.
    int32_t RowsPerPage() const { return VisibleItemCount(); }
    // The height of every row in pixels.
    int RowHeight() const;
    // Repaints the whole view; the background is always painted first here, whatever bErase says.
    void ListRefresh(bool bErase);
    // Whether the view has the keyboard focus.
    bool Focus() const;
    // What a drag of `row` carries: its image number, then the text of every column, each after
    // CR LF, and a closing CR; empty for no row.
    QString DragText(int row) const;
    // Asks the view, after the current event, to take (true) or give up (false) the keyboard focus.
    // Taking it when the view does not have it selects the top visible row at once.
    void SetFocus(bool focus);
    // Fits the view to the control's inner area (the control also does it on every resize).
    void Resize();

    // Columns.
    // Inserts a column at `lIndex` with header text, width in pixels and alignment (0 left,
    // 1 right, 2 centred).
    bool ColumnAdd(int32_t lIndex, const QString& sText, int32_t lWidth, int32_t eAlign);
    // The number of columns.
    int32_t ColumnCount() const;
    // The width of a column in pixels (0 and eHErrCond for a missing column).
    int32_t ColumnWidth(int32_t lColumn);
    // Sets the width of a column in pixels.
    void SetColumnWidth(int32_t lColumn, int32_t width);

    // Row images.
    // Empties the small image list and sets the size of its images.
    bool InitImlSmall(int32_t cx = 16, int32_t cy = 16);
    // Adds a picture, scaled to the list's image size; returns its image number.
    int32_t ImlSmallAddIcon(const QPixmap& picture);

    // The playlist file.
    // Writes the rows to `sPath` with `lSell` as the current row and the last visible row, only
    // when Izmenenie is set; an empty list deletes the file instead (result false, Izmenenie
    // stays). The file is replaced atomically; true, and Izmenenie cleared, only when the new
    // file is in place. `bClear` is accepted and ignored.
    bool SaveListArray(const QString& sPath, int32_t lSell, bool bClear);
    // Replaces all rows by those of the file `sPath` (none when it is missing or unreadable) and
    // returns the current row stored in it; scrolls to its stored last visible row. With a single
    // row the result is 0 and row 0 is shown. Izmenenie is left as it was.
    int32_t LoadFileListArray(const QString& sPath);

    // Look and behaviour set by the host.
    // The text colour of all rows, 0x00BBGGRR (negative: the style's colour).
    int32_t ForeColor() const { return look_.foreColor; }
    void SetForeColor(int32_t color);  // Sets the text colour of all rows and repaints.
    // The background of the view and the rows, 0x00BBGGRR.
    int32_t BackColor() const { return look_.backColor; }
    void SetBackColor(int32_t color);  // Sets the background and repaints.
    // Gives every row `font` (face, size, bold, italic, underline, strike-through), measures the
    // rows again and repaints.
    void SetFont(const QFont& font);
    // The rows' font until the host sets one: Arial 8.25 pt.
    static QFont DefaultFont();

    // Builds the row colour table (RowDecoration.h) for the rows there are, with row `nID` in
    // `sCol`, and switches the decoration and custom drawing on; always false.
    bool RowDecoration(int32_t eRowDecoration, int32_t lBaseClr, int32_t lOffsetClr, bool bXPColors,
                       int32_t lRowDepth, int32_t nID, int32_t sCol);
    // Per-cell colours (the zebra look).
    bool CustomDraw() const { return look_.customDraw; }
    void SetCustomDraw(bool on);
    // The selector bar over a clicked row (the picture look); true only once the bar is prepared.
    bool AlphaBarActive() const { return look_.alphaBarActive && barPrepared_; }
    // Switches the bar on or off; on prepares it first when it is not (opacity 100 when none is
    // set), then repaints the view.
    void SetAlphaBarActive(bool on);
    // The bar's opacity out of 255.
    uint8_t AlphaBarTransparency() const { return barOpacity_; }
    // Shows the picture file `sPath` behind the rows: `eStyle` 16 tiles it, 0 shows it once
    // (centred with `bCenter`), -1 removes it (whatever the path). The path must name an existing,
    // readable picture (eHErrCond "BackgroundPicture" and false otherwise). Very large pictures
    // are scaled down to at most 4096 pixels a side.
    bool BackgroundPicture(const QString& sPath, int32_t eStyle, bool bCenter);
    // Whether a background picture is shown.
    bool HasBackgroundPicture() const { return hasPicture_; }
    // Whether several rows may be selected at once.
    bool MultiSelect() const;
    void SetMultiSelect(bool multiple);  // Switches between single and multiple selection.
    // Header clicks are reported through eHColumnClick only while this is on.
    bool ItemsSorted = false;

    // Recorded from the host's set-up; not read yet.
    int32_t ViewMode = 1;         // 1: report view, one row per line
    bool UseUnicode = false;      // texts pass the platform interface as 8-bit text
    bool DoubleBuffer = true;     // paint through an off-screen buffer
    int32_t ListMode = 0;         // 0: rows held as row records
    bool FullRowSelect = true;    // the selection covers the whole row
    bool HideSelection = true;    // no selection shown while the view lacks the focus
    bool CheckBoxes = false;      // check boxes in column 0
    int32_t OLEDragMode = 0;      // 1: rows may be dragged out
    int32_t OLEDropMode = 0;      // 1: data may be dropped on the list
    // Prepares the selector bar: its opacity (below 70 becomes 70, above 240 becomes 200), the
    // theme tint of the bitmap and the theme colour under the selected row; true.
    bool AlphaSelectorBar(int btTransparency, bool bUseThemeColor, bool bUseAlphaBackcolor);
    // Whether the bitmap is tinted with the theme colour, and whether the selected row takes a
    // lightened theme colour.
    bool AlphaBarTheme() const { return barTheme_; }
    bool AlphaThemeBackClr() const { return look_.themeBackColor; }
    // The header decoration as SkinHeaders stored it.
    struct HeaderSkin {
        int32_t style = 0;
        int32_t foreColor = 1118481, hotColor = 6776679, pressedColor = 14606046;
        bool useThemeColors = false;
        bool on = false;
    } headerSkin;
    // Draws the header in the gloss look (the only style there is; the theme tint is recorded,
    // not applied) with the text colours of the normal, hot and pressed states.
    void SkinHeaders(int32_t eSkinStyle, int32_t oFontForecolor, int32_t oFontHighliteColor,
                     int32_t oFontPressedColor, bool bUseThemeColors);
    // The header in the platform's look again.
    void UnSkinHeaders();
    // The scroll bar decoration as SkinScrollBars stored it.
    struct ScrollBarSkin {
        int32_t style = 0;
        bool useThemeColors = false;
        bool on = false;
    } scrollBarSkin;
    // Draws both scroll bars and their corner in the gloss look; input stays the platform's.
    void SkinScrollBars(int32_t eSkinStyle, bool bUseThemeColors);
    // The scroll bars in the platform's look again.
    void UnSkinScrollBars();

signals:
    // A row became selected that had neither the selection nor the focus mark before.
    void eHItemClick(int lItem);
    // A row was double-clicked.
    void eHItemDblClick(int lItem);
    // A row was right-clicked.
    void eHIPopupMenu(int lItem);
    // A row was dragged from `lSource` to `lTarget` inside the list, which has moved it there.
    void eHItemDragDrop(int lSource, int lTarget);
    // Files were dropped on the list: their local paths, in order. The host adds their rows and
    // then raises DataFilesDragDrop.
    void FilesDropped(const QStringList& paths);
    // Rows for dropped files were added (the host raises it); `Button` may be changed by the receiver.
    void DataFilesDragDrop(const QMimeData* Data, qint16& Button);
    // A column header was clicked (only while ItemsSorted is on).
    void eHColumnClick(int Column);
    // An operation failed: its name and the error number.
    void eHErrCond(const QString& sRtn, int lErr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Which row is selected and which has the focus mark (-1 for none).
    struct RowStates {
        int selected = -1;
        int focused = -1;
    };

    bool checkRow(int32_t row, const char* operation);
    RowStates currentStates() const;
    void settleStates();
    void adoptStates();
    void scheduleSettle();
    void onButtonReleased(int row, Qt::MouseButton button);
    void onRowDropped(int target);
    void updateRowHeight();
    void applyColors();
    void drawSelectorBar(int row);

    HyperListModel* model_;
    HyperListView* view_;
    QSize imageSize_{16, 16};
    // Until the host chooses the colours are "not chosen" (negative): the view keeps its style's.
    ListLook look_;
    QImage barBitmap_;
    bool barPrepared_ = false;
    bool barTheme_ = false;
    uint8_t barOpacity_ = 0;
    bool hasPicture_ = false;
    int32_t lastPressed_ = -1;  // the row last clicked or dragged; the source of a row drop
    RowStates settled_;
    bool settlePending_ = false;
};
