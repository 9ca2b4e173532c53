/*
 * Switches the list between two looks, a tiled picture and zebra rows, and carries the colours,
 * bold text and picture path to and from the settings. The menu handlers do the work at start as
 * well: the loaders read values into the shared window state and then call the handler a click
 * would call. Hence LoadBackgroundPicture has to run before LoadListLook, which may show the
 * picture at once. ZebraOn records which look is on, both for later colour changes and for
 * SaveListLook.
 */
#include "ListAppearance.h"

#include "INI.h"
#include "MainWindowState.h"
#include "ModAPI.h"
#include "ModAPIDialogs.h"
#include "OpenFileDialog.h"
#include "PlaylistRow.h"
#include "ProgramFolder.h"
#include "SettingsConversion.h"
#include "ZebraLook.h"
#include "ucHyperListNG.h"

#include <QDir>

namespace {

// PictureRemoved goes in the argument that otherwise carries PictureTiled, so one list call both
// shows and removes the picture.
constexpr int32_t PictureTiled = 16, PictureRemoved = -1;
// Accepted as well as the classic three: PNG is what pictures mostly are today.
const QString PictureFilter = QStringLiteral("Image (*.JPG,*.GIF,*.BMP,*.PNG)|*.JPG;*.GIF;*.BMP;*.PNG");
const QString PictureDialogTitle = QStringLiteral("Выбрать файл");
const QString ZebraValue = QStringLiteral("1");
const QString BoldValue = QStringLiteral("-1"), NormalValue = QStringLiteral("0");

QString setting(const QString& key, const QString& fallback) {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), PlaylistRow::SettingsSection, key, fallback);
}

void writeSetting(const QString& key, const QString& value) {
    INI::WriteSetting(ProgramFolder::SettingsPath(), PlaylistRow::SettingsSection, key, value);
}

// The fallback serves twice: as text when the key is absent, and as a number when the stored text
// gives no colour. DefaultHighlight 32768 is 0x008000, so blue 0, green 128, red 0.
long colorSetting(const QString& key, long fallback) {
    return SettingsConversion::ColorOr(setting(key, QString::number(fallback)), fallback);
}

}  // namespace

ListAppearance::ListAppearance(QWidget& window, ucHyperListNG& list, MainWindowState& state)
    : window_(window), list_(list), state_(state) {}

void ListAppearance::MenuListFonPicture_Click() {
    list_.SetAlphaBarActive(true);
    list_.SetCustomDraw(false);
    list_.BackgroundPicture(state_.BackgroundPath, PictureTiled, true);
    // From here on SaveListLook writes "fon" as "0", so the next start comes back to the picture.
    state_.ZebraOn = false;
}

void ListAppearance::MenuListFonPictureFile_Click() {
    const QString chosen =
        ShowOpenFileDialog(&window_, PictureFilter, ModAPI::FolderPart(state_.BackgroundPath), PictureDialogTitle);
    if (chosen.isEmpty())
        return;
    // The path must be stored before the picture look is applied, since that handler takes it from
    // BackgroundPath.
    state_.BackgroundPath = chosen;
    writeSetting(QStringLiteral("PathFon"), chosen);
    MenuListFonPicture_Click();
}

void ListAppearance::MenuListFonZebra_Click() {
    list_.BackgroundPicture(state_.BackgroundPath, PictureRemoved, true);
    list_.SetAlphaBarActive(false);
    // Apply is used here, not ApplyIfOn, because ZebraOn is set only at the end of this method.
    ZebraLook::Apply(list_, state_, state_.CurrentIndex);
    list_.ListRefresh(false);
    state_.ZebraOn = true;
}

// A fresh font of the list's defaults, bold or not.
void ListAppearance::menuColorBold_Click() {
    bold_ = !bold_;
    QFont font = ucHyperListNG::DefaultFont();
    font.setBold(bold_);
    list_.SetFont(font);
    writeSetting(QStringLiteral("LTBold"), bold_ ? BoldValue : NormalValue);
}

void ListAppearance::menuColorText_Click() {
    // The dialog works on a copy, so a cancelled choice leaves the list's colour alone.
    long color = list_.ForeColor();
    if (!pickInto(color))
        return;
    list_.SetForeColor(int32_t(color));
    list_.ListRefresh(true);
}

void ListAppearance::menuColorBac_Click() {
    long color = list_.BackColor();
    if (!pickInto(color))
        return;
    list_.SetBackColor(int32_t(color));
    list_.ListRefresh(true);
}

void ListAppearance::mnuCollin1_Click() {
    if (pickInto(state_.StripeColor2))
        zebraColorChanged();
}

void ListAppearance::mnuCollin2_Click() {
    if (!pickInto(state_.StripeColor1))
        return;
    list_.SetBackColor(int32_t(state_.StripeColor1));
    zebraColorChanged();
}

void ListAppearance::mnuCollin3_Click() {
    if (pickInto(state_.HighlightColor))
        zebraColorChanged();
}

// The colour dialog starting at `color`; true, with `color` replaced, when one was chosen.
bool ListAppearance::pickInto(long& color) {
    const long chosen = ModAPI::PickColor(&window_, color, true);
    // Only a negative result means that nothing was chosen; black is 0 and counts as a choice.
    if (chosen < 0)
        return false;
    color = chosen;
    return true;
}

// In the picture look the new colour just waits in the state until the zebra look is chosen or the
// settings are saved.
void ListAppearance::zebraColorChanged() {
    ZebraLook::ApplyIfOn(list_, state_, state_.CurrentIndex);
    list_.ListRefresh(true);
}

void ListAppearance::LoadBackgroundPicture() {
    state_.BackgroundPath =
        setting(QStringLiteral("PathFon"), ProgramFolder::DataFolder() + QDir::separator() + QStringLiteral("Defoltfon.bmp"));
}

void ListAppearance::LoadListLook() {
    // A missing "fon" gives the zebra look, any value other than "1" the picture. The colours are
    // read before the look is applied, because the zebra handler paints with them.
    const bool zebra = setting(QStringLiteral("fon"), ZebraValue) == ZebraValue;
    state_.StripeColor1 = colorSetting(QStringLiteral("LISTCOL1"), DefaultStripe1);
    state_.StripeColor2 = colorSetting(QStringLiteral("LISTCOL2"), DefaultStripe2);
    state_.HighlightColor = colorSetting(QStringLiteral("LISTCOL3"), DefaultHighlight);
    if (zebra)
        MenuListFonZebra_Click();
    else
        MenuListFonPicture_Click();
}

void ListAppearance::LoadBoldText() {
    // One toggle gives bold only because bold_ starts false, so this belongs at start, once. The
    // toggle also writes the setting back: a stored "1" becomes "-1".
    if (SettingsConversion::WholeNumberOr(setting(QStringLiteral("LTBold"), NormalValue), 0) != 0)
        menuColorBold_Click();
}

void ListAppearance::SaveListLook() {
    writeSetting(QStringLiteral("fon"), state_.ZebraOn ? ZebraValue : NormalValue);
    writeSetting(QStringLiteral("LISTCOL1"), QString::number(state_.StripeColor1));
    writeSetting(QStringLiteral("LISTCOL2"), QString::number(state_.StripeColor2));
    writeSetting(QStringLiteral("LISTCOL3"), QString::number(state_.HighlightColor));
    writeSetting(QStringLiteral("LISTCOLT"), QString::number(list_.ForeColor()));
    writeSetting(QStringLiteral("LISTCOLF"), QString::number(list_.BackColor()));
}
