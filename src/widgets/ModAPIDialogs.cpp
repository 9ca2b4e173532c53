#include "ModAPIDialogs.h"

#include "DesktopTrash.h"
#include "ModAPI.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QFile>
#include <QMessageBox>

namespace ModAPI {

namespace {

bool UserConfirmsRecycling(const QString& path) {
    const QString question = QStringLiteral("Вы действительно хотите переместить \"%1\" в корзину?")
                                 .arg(FileNamePart(path));
    return QMessageBox::question(QApplication::activeWindow(),
                                 QStringLiteral("Подтверждение удаления файла"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

Recycling MoveToTrash(const QString& path, bool confirm) {
    if (!FileExists(path))
        return Recycling::Failed;
    if (confirm && !UserConfirmsRecycling(path))
        return Recycling::Declined;
    return DesktopTrash::Move(path) ? Recycling::Done : Recycling::Failed;
}

bool RecycleFile(const QString& path, bool confirm, bool /*silent*/) {
    return MoveToTrash(path, confirm) == Recycling::Done;
}

namespace {

QColor FromBgr(long bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

long ToBgr(const QColor& color) {
    return long(color.red()) | long(color.green()) << 8 | long(color.blue()) << 16;
}

// The sixteen colours of the classic console palette, in their numbered order.
void FillCustomColorsWithConsolePalette() {
    static const QRgb palette[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    for (int slot = 0; slot < 16; ++slot)
        QColorDialog::setCustomColor(slot, QColor(palette[slot]));
}

}  // namespace

long PickColor(QWidget* owner, long initialColor, bool /*full*/) {
    // Once per run, so colours the user puts into the slots stay for later dialogs.
    static const bool customColorsFilled = (FillCustomColorsWithConsolePalette(), true);
    Q_UNUSED(customColorsFilled);

    QColorDialog dialog(FromBgr(initialColor), owner);
    // Qt's own dialog: a native one would not show the custom colour slots.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return ToBgr(dialog.selectedColor());
}

}  // namespace ModAPI
