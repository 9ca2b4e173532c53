#include "ListControlSetup.h"

#include "INI.h"
#include "PlaylistRow.h"
#include "SettingsConversion.h"
#include "ucHyperListNG.h"

#include <algorithm>
#include <array>

namespace ListControlSetup {
namespace {

const QString WidthSection = QStringLiteral("ColumnWidth");

struct ColumnSetting {
    const char* key;
    int defaultWidth;
};
// Column 3's key is "04": "4" is the window state.
constexpr std::array<ColumnSetting, 4> Columns{{{"1", 190}, {"2", 170}, {"3", 70}, {"04", 220}}};

// The header colour of every state, light grey (R 224, G 224, B 224).
constexpr int32_t HeaderTextColor = 0xE0E0E0;
constexpr int32_t DefaultTextColor = 12632256;        // R 192, G 192, B 192
constexpr int32_t DefaultBackgroundColor = 4607311;   // R 79, G 77, B 70
constexpr int SkinStyle = 4;
constexpr uint8_t SelectorBarOpacity = 100;

// A stored value that is not a number would leave the list without the columns after it for
// good (their widths are only written back for columns that exist), so it takes its default.
long readNumber(const QString& file, const QString& section, const QString& key, long defaultValue) {
    const QString fallback = QString::number(defaultValue);
    return SettingsConversion::WholeNumberOr(INI::ReadSetting(file, section, key, fallback), defaultValue);
}

// A stored colour outside 0x00BBGGRR takes its default as well.
long readColor(const QString& file, const QString& key, long defaultValue) {
    const QString stored = INI::ReadSetting(file, PlaylistRow::SettingsSection, key, QString::number(defaultValue));
    return SettingsConversion::ColorOr(stored, defaultValue);
}

}  // namespace

void SetUp(ucHyperListNG& list, const QString& settingsFile, const QPixmap& ordinaryRow, const QPixmap& currentRow) {
    list.ViewMode = 1;
    list.UseUnicode = false;
    list.DoubleBuffer = true;
    list.InitImlSmall();
    // Added in the order of the row image numbers: OrdinaryImage, then CurrentImage.
    list.ImlSmallAddIcon(ordinaryRow);
    list.ImlSmallAddIcon(currentRow);
    for (int column = 0; column < int(Columns.size()); ++column) {
        const ColumnSetting& setting = Columns[column];
        const long width = readNumber(settingsFile, WidthSection, QLatin1String(setting.key), setting.defaultWidth);
        list.ColumnAdd(column, QStringLiteral("."), int32_t(width), 0);
    }
    list.ItemsSorted = true;
    list.SkinHeaders(SkinStyle, HeaderTextColor, HeaderTextColor, HeaderTextColor, false);
    list.SkinScrollBars(SkinStyle, false);
    list.SetAlphaBarActive(true);
    list.AlphaSelectorBar(SelectorBarOpacity, false, false);
    list.CheckBoxes = false;
    list.SetForeColor(int32_t(readColor(settingsFile, QStringLiteral("LISTCOLT"), DefaultTextColor)));
    list.SetBackColor(int32_t(readColor(settingsFile, QStringLiteral("LISTCOLF"), DefaultBackgroundColor)));
    list.HideSelection = true;
    list.FullRowSelect = true;
    list.OLEDragMode = 1;
    list.OLEDropMode = 1;
}

void SaveColumnWidths(ucHyperListNG& list, const QString& settingsFile) {
    const int columns = std::min<int>(list.ColumnCount(), int(Columns.size()));
    for (int column = 0; column < columns; ++column)
        INI::WriteSetting(settingsFile, WidthSection, QLatin1String(Columns[column].key),
                          QString::number(list.ColumnWidth(column)));
}

}  // namespace ListControlSetup
