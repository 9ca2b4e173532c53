#pragma once
// The playlist's look, chosen from its context menu and kept in the settings file ("x_list"):
// zebra rows ("fon" "1") or a background picture ("PathFon") behind transparent rows with the
// selector bar; bold text ("LTBold"); text and background colours ("LISTCOLT", "LISTCOLF"); and
// the zebra colours ("LISTCOL1" base stripe, "LISTCOL2" offset stripe, "LISTCOL3" current row).
// "PathFon" and "LTBold" are written when chosen, the rest at close.

#include <QObject>
#include <QString>

class QWidget;
class ucHyperListNG;
struct MainWindowState;

class ListAppearance : public QObject {
    Q_OBJECT
public:
    // Defaults of the zebra colours, 0x00BBGGRR.
    static constexpr long DefaultStripe1 = 4607311, DefaultStripe2 = 6776679, DefaultHighlight = 32768;

    // Chooses through dialogs owned by `window`; keeps the look's values in `state`.
    ListAppearance(QWidget& window, ucHyperListNG& list, MainWindowState& state);

    // The picture look with the picture BackgroundPath, tiled.
    void MenuListFonPicture_Click();
    // Asks for a picture; a chosen one becomes BackgroundPath ("PathFon" written at once) and is
    // shown in the picture look. Cancelling changes nothing.
    void MenuListFonPictureFile_Click();
    // The zebra look: the picture removed, no selector bar, the row colours applied.
    void MenuListFonZebra_Click();
    // Toggles bold list text and writes "LTBold".
    void menuColorBold_Click();
    // Whether the list text is bold.
    bool BoldText() const { return bold_; }
    // The text or background colour of the list through the colour dialog.
    void menuColorText_Click();
    void menuColorBac_Click();
    // The zebra colours through the colour dialog: "Первая полоска" is StripeColor2, "Вторая
    // полоска" StripeColor1 (which also becomes the list's background), "Выделенное" the current
    // row's colour.
    void mnuCollin1_Click();
    void mnuCollin2_Click();
    void mnuCollin3_Click();

    // Start: "PathFon" (default Data/Defoltfon.bmp in the program folder).
    void LoadBackgroundPicture();
    // Start: "fon" and the three zebra colours, then the look they name.
    void LoadListLook();
    // Start: bold text when "LTBold" is not 0.
    void LoadBoldText();
    // Close: "fon", the three zebra colours, "LISTCOLT" and "LISTCOLF".
    void SaveListLook();

private:
    bool pickInto(long& color);
    void zebraColorChanged();

    QWidget& window_;
    ucHyperListNG& list_;
    MainWindowState& state_;
    bool bold_ = false;
};
