/*
 * Shows the readme text read-only in a dialog and refits the text box to the window's frame on
 * each resize.
 */
#include "AboutForm.h"

#include "ModAPI.h"
#include "ProgramFolder.h"
#include "ShellTexts.h"
#include "Twips.h"

#include <QPlainTextEdit>

namespace {
// The text box sits 30 twips in from the top left and leaves these margins of the outer size.
constexpr int TextInsetTwips = 30;
// Includes the left inset: 140 - 30 leaves 110 twips for the right gap and the window borders.
constexpr int WidthMarginTwips = 140;
constexpr int HeightMarginTwips = 470;
}  // namespace

AboutForm::AboutForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(ShellTexts::HelpCaption);
    setWindowIcon(owner ? owner->windowIcon() : QIcon());
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setPlainText(ModAPI::ReadTextFile(ProgramFolder::ReadmePath()));
    resize(640, 520);
}

void AboutForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QRect outer = frameGeometry();
    const int width = TwipsToPixels(PixelsToTwips(outer.width()) - WidthMarginTwips);
    const int height = TwipsToPixels(PixelsToTwips(outer.height()) - HeightMarginTwips);
    const int inset = TwipsToPixels(TextInsetTwips);
    // A window smaller than its margins would give a negative size, so zero is the floor.
    Text1->setGeometry(inset, inset, qMax(0, width), qMax(0, height));
}
