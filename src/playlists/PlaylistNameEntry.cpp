/*
 * Gives the selected playlist a new name by two routes that both end in
 * PlaylistTabs::RenameSelected. From the menu, OpenTabMenu derives a name from the current row's
 * folder and stores it on the action, and NameListDir_Click applies it. From the panel, typed text
 * passes eventFilter key by key and Text1_Change as a whole, then ImgTxtOk_Click rejects reserved
 * names and asks DubolTab for a free variant. The tabs, list and window state are held by
 * reference and must outlive this object's use of them.
 */
#include "PlaylistNameEntry.h"

#include "ClickableImage.h"
#include "MainWindowState.h"
#include "ModAPI.h"
#include "PlaylistFiles.h"
#include "PlaylistNaming.h"
#include "PlaylistRow.h"
#include "PlaylistTabs.h"
#include "ProgramArt.h"
#include "ProgramName.h"
#include "ucHyperListNG.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace {
// The panel's place in the tab band: over the toolbar, right of its buttons.
constexpr int PanelLeft = 200, PanelTop = 26, PanelWidth = 320, PanelHeight = 24;
constexpr int BoxWidth = 260, ButtonSize = 20, ButtonGap = 6;
}  // namespace

PlaylistNameEntry::PlaylistNameEntry(QWidget& band, PlaylistTabs& tabs, ucHyperListNG& list,
                                     const MainWindowState& state)
    : tabs_(tabs), list_(list), state_(state), menu_(new QMenu(&band)) {
    menu_->setObjectName(QStringLiteral("mnuPop"));
    QMenu* rename = menu_->addMenu(QStringLiteral("Переименовать плейлист"));
    rename->setObjectName(QStringLiteral("NameList"));
    folderName_ = rename->addAction(QString(), this, &PlaylistNameEntry::NameListDir_Click);
    folderName_->setObjectName(QStringLiteral("NameListDir"));
    QAction* typed = rename->addAction(QStringLiteral("Ввод имени"), this, &PlaylistNameEntry::NameListTxt_Click);
    typed->setObjectName(QStringLiteral("NameListTxt"));
    buildPanel(band);
}

PlaylistNameEntry::~PlaylistNameEntry() {
    // A QPointer turns null once the band has deleted its child, and deleting null does nothing,
    // so the band and this object may be destroyed in either order.
    delete panel_.data();
    delete menu_.data();
}

void PlaylistNameEntry::buildPanel(QWidget& band) {
    panel_ = new QWidget(&band);
    panel_->setObjectName(QStringLiteral("PicVvodTxt"));
    panel_->setGeometry(PanelLeft, PanelTop, PanelWidth, PanelHeight);
    text_ = new QLineEdit(panel_);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setToolTip(QStringLiteral("Ввод имени"));
    text_->setGeometry(0, 0, BoxWidth, PanelHeight);
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textChanged, this, &PlaylistNameEntry::Text1_Change);
    const struct {
        const char* picture;
        const char* tooltip;
    } buttons[] = {{":/art/name_cancel.png", "Отмена"}, {":/art/name_ok.png", "Применить"}};
    for (int index = 0; index < 2; ++index) {
        auto* button = new ClickableImage(panel_);
        button->setObjectName(QStringLiteral("ImgTxtOk(%1)").arg(index));
        button->setPixmap(ProgramArtPixmap(QLatin1String(buttons[index].picture)));
        button->setToolTip(QString::fromUtf8(buttons[index].tooltip));
        // With the constants above, the buttons start at x 266 and 292, both at y 2. The second
        // ends at 312, inside the panel's 320 pixels.
        button->setGeometry(BoxWidth + ButtonGap + index * (ButtonSize + ButtonGap), (PanelHeight - ButtonSize) / 2,
                            ButtonSize, ButtonSize);
        connect(button, &ClickableImage::Click, this, [this, index] { ImgTxtOk_Click(index); });
    }
    panel_->hide();
}

bool PlaylistNameEntry::NameTaken(const QString& name) const {
    if (tabs_.CaptionTaken(name))
        return true;
    // A playlist file no tab owns is the user's data too: a new name never takes it over.
    const QString file = PlaylistFiles::PathOf(name);
    // A name without a path counts as free here; RenameSelected turns it down later, because it
    // needs a path as well.
    return !file.isEmpty() && QFileInfo::exists(file);
}

QString PlaylistNameEntry::DubolTab(QString& wanted) const {
    return PlaylistNaming::DubolTab(wanted, [this](const QString& name) { return NameTaken(name); });
}

// A folder name may hold characters a playlist's file may not; they become "_".
void PlaylistNameEntry::OpenTabMenu(const QPoint& globalPos) {
    const int32_t row = state_.CurrentIndex;
    // An empty list or a row out of range gives an empty path instead of reading a row that does
    // not exist.
    const QString path = row >= 0 && row < list_.Count() ? list_.SubItemText(row, PlaylistRow::PathColumn) : QString();
    QString folder = ModAPI::ParentFolderName(path);
    if (!folder.isEmpty())
        folder = PlaylistFiles::SafeCaption(folder);
    // Reserved names are dropped before the search for a variant. The selected tab's own caption
    // counts as taken too, so a tab already called "Rock" is offered "Rock - 1". An empty result
    // hides the entry.
    const QString name = folder.isEmpty() || PlaylistNaming::IsReservedName(folder) ? QString() : DubolTab(folder);
    folderName_->setVisible(!name.isEmpty());
    // The plain name travels as data because the visible text has its ampersands doubled: "R&B" is
    // set as "R&&B", which would be the wrong name to apply.
    folderName_->setData(name);
    folderName_->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));  // no shortcut letter
    menu_->popup(globalPos);
}

void PlaylistNameEntry::NameListDir_Click() {
    const QString name = folderName_->data().toString();
    // The name was free when the menu opened, but the rename can still fail, for instance when the
    // file name is too long, so the result is checked.
    if (!name.isEmpty() && !tabs_.RenameSelected(name))
        QMessageBox::information(panel_->window(), ProgramName, PlaylistNaming::RefusedName);
}

void PlaylistNameEntry::NameListTxt_Click() {
    text_->setText(tabs_.SelectedCaption());
    panel_->show();
    panel_->raise();
    text_->setFocus();
}

void PlaylistNameEntry::ImgTxtOk_Click(int index) {
    if (index == 0) {
        panel_->hide();
        return;
    }
    QString name = text_->text();
    if (PlaylistNaming::IsReservedName(name)) {
        refuse();
        return;
    }
    // The variant goes back into the box, so the user sees the name being applied. When every
    // variant is taken the box becomes empty, and the test below refuses it.
    text_->setText(DubolTab(name));
    // A name the file system refuses (too long, say) or a failed rename keeps the panel open.
    if (text_->text().isEmpty() || !tabs_.RenameSelected(text_->text())) {
        refuse();
        return;
    }
    panel_->hide();
}

// The nine printable forbidden characters are swallowed as they are typed.
bool PlaylistNameEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        // Returning true keeps the key from reaching the box. Only events that carry exactly one
        // character are tested; longer input is left to Text1_Change.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && PlaylistNaming::IsSwallowedKey(typed.front()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// Pasted text may still hold them, or control characters: the box is emptied, with one message.
void PlaylistNameEntry::Text1_Change() {
    if (PlaylistNaming::HasForbiddenCharacter(text_->text()))
        refuse();
}

void PlaylistNameEntry::refuse() {
    // Clearing a filled box fires textChanged and so runs Text1_Change again; empty text holds no
    // forbidden character, so the message is not repeated.
    text_->clear();
    QMessageBox::information(panel_->window(), ProgramName, PlaylistNaming::RefusedName);
}
