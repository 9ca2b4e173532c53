#include "PlaylistTabs.h"

#include "INI.h"
#include "MainWindowState.h"
#include "PlaylistFiles.h"
#include "PlaylistNameEntry.h"
#include "PlaylistRow.h"
#include "ProgramFolder.h"
#include "SettingsConversion.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TabStripSurface.h"
#include "ZebraLook.h"
#include "ucHyperListNG.h"

#include <QCoreApplication>
#include <QPointer>
#include <QFile>
#include <QCursor>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>

#include <algorithm>

namespace {
const QString Section = QStringLiteral("NameTabSection");
// Close-button mode: one button at the right end of the strip, acting on the selected tab.
constexpr int CloseButtonAtEnd = 2;

QString ReadTabKey(const QString& key, const QString& fallback) {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), Section, key, fallback);
}

void WriteTabKey(const QString& key, const QString& value) {
    INI::WriteSetting(ProgramFolder::SettingsPath(), Section, key, value);
}
}  // namespace

PlaylistTabs::PlaylistTabs(QWidget* band, ucHyperListNG& list, MainWindowState& state, Host host)
    : list_(list), state_(state), host_(std::move(host)), strip_(std::make_unique<TabManager>()) {
    surface_ = new TabStripSurface(*strip_, band);
    surface_->installEventFilter(this);
    names_ = std::make_unique<PlaylistNameEntry>(*band, *this, list_, state_);
    connect(strip_.get(), &TabManager::MouseUp, this, &PlaylistTabs::tabMgr_MouseUp);
    connect(strip_.get(), &TabManager::ItemClosing, this, &PlaylistTabs::tabMgr_ItemClosing);
    connect(strip_.get(), &TabManager::ErrorRaised, this,
            [](const QString& message) { QMessageBox::information(nullptr, QString(), message); });
    strip_->Redraw();
}

PlaylistTabs::~PlaylistTabs() { delete surface_.data(); }

void PlaylistTabs::FillFromSettings() {
    const long stored = SettingsConversion::WholeNumberOr(ReadTabKey(QStringLiteral("Count"), QStringLiteral("0")), 0);
    if (stored <= 0) {
        strip_->InsertItem(QString::fromLatin1(PlaylistFiles::DefaultCaption))->tag = 1;
        return;
    }
    // A hand-edited caption may repeat another or point outside the play-list folder: each tab
    // gets a safe caption of its own, so no two tabs share (and delete) one file.
    const int count = int(qMin<long>(stored, MaxTabs));
    for (int n = 1; n <= count; ++n) {
        const QString caption = ReadTabKey(QStringLiteral("Name%1").arg(n), QString::fromLatin1(PlaylistFiles::DefaultCaption));
        strip_->InsertItem(UniqueCaption(PlaylistFiles::SafeCaption(caption)))->tag = n;
    }
}

void PlaylistTabs::EnsureDefaultTab() {
    if (strip_->Items().Count() > 0)
        return;
    TabItem* tab = strip_->InsertItem(QString::fromLatin1(PlaylistFiles::DefaultCaption));
    tab->tag = 1;
    tab->SetSelected(true);
}

bool PlaylistTabs::CaptionTaken(const QString& caption) const {
    for (TabItem* tab : strip_->Items().NewEnum())
        if (tab->Caption() == caption)
            return true;
    return false;
}

QString PlaylistTabs::UniqueCaption(const QString& caption) const {
    QString unique = caption;
    for (int n = 2; CaptionTaken(unique); ++n)
        unique = caption + QStringLiteral(" %1").arg(n);
    return unique;
}

void PlaylistTabs::Place() {
    strip_->SetLeft(StripLeft);
    strip_->SetTop(StripTop);
    strip_->PaintManager().SetShowCloseButton(CloseButtonAtEnd);
}

void PlaylistTabs::Resize(int width) {
    strip_->SetWidth(qMax(0, width));
    surface_->SetSurfaceWidth(StripLeft + qMax(0, width));
}

void PlaylistTabs::Activate() {
    const int count = strip_->Items().Count();
    if (count == 0)
        return;
    // A position below 1 names no tab; the first one is meant.
    const long stored = SettingsConversion::LeadingDigits(ReadTabKey(QStringLiteral("SectTab"), QStringLiteral("1")));
    const int position = int(std::clamp<long>(stored, 1, count));
    TabItem* tab = strip_->Items().item(position);
    tab->SetSelected(true);
    SwitchPlaylist(tab->Caption());
}

void PlaylistTabs::SwitchPlaylist(const QString& name) {
    // The events let through may close the window, and the tab strip goes with it.
    const QPointer<PlaylistTabs> alive(this);
    QCoreApplication::processEvents();
    if (!alive)
        return;
    if (host_.WindowVisible && !host_.WindowVisible())
        return;
    if (name == state_.CurrentListName)
        return;
    const QString leaving = PlaylistFiles::PathOf(state_.CurrentListName);
    if (!leaving.isEmpty())
        list_.SaveListArray(leaving, state_.CurrentIndex, true);
    const QString entering = PlaylistFiles::PathOf(name);
    if (entering.isEmpty())
        list_.ClearList();
    state_.CurrentIndex = entering.isEmpty() ? 0 : list_.LoadFileListArray(entering);
    ZebraLook::ApplyIfOn(list_, state_, state_.CurrentIndex);
    state_.CurrentListName = name;
    ShowCurrentRow();
}

// An empty list has no current row to mark; its track path is empty.
void PlaylistTabs::ShowCurrentRow() {
    const int32_t row = state_.CurrentIndex;
    if (row >= 0 && row < list_.Count()) {
        PlaylistRow::MarkCurrent(list_, state_.CurrentIndex, row);
        list_.SetFocus(true);
        list_.SetItemFocused(row, true);
        list_.SetItemSelected(row, true);
    }
    state_.CurrentTrackPath = CurrentRowPath();
    if (host_.ShowTrackInfo)
        host_.ShowTrackInfo();
}

QString PlaylistTabs::CurrentRowPath() {
    const int32_t row = state_.CurrentIndex;
    return row >= 0 && row < list_.Count() ? list_.SubItemText(row, PlaylistRow::PathColumn) : QString();
}

// Any button but the left one opens the tab menu for the selected tab.
void PlaylistTabs::tabMgr_MouseUp(int Button, TabItem* item) {
    if (Button == 2)
        names_->OpenTabMenu(QCursor::pos());
    else if (item)
        SwitchPlaylist(item->Caption());
}

// A left press on the strip closes the name-entry panel.
bool PlaylistTabs::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the surface's own destruction sends events here, when it is a surface no more.
    if (event->type() == QEvent::MouseButtonPress && watched == surface_
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        names_->PicVvodTxt().hide();
    return QObject::eventFilter(watched, event);
}

void PlaylistTabs::tabMgr_ItemClosing(TabItem* item, bool FromButton, bool& /*Cancel*/) {
    if (!FromButton)
        return;
    const int position = item->Index();
    if (TabItem* neighbour = strip_->Items().item(position == 1 ? 2 : position - 1)) {
        neighbour->SetSelected(true);
        SwitchPlaylist(neighbour->Caption());
    } else {
        ShowNoPlaylist();
    }
    const QString closedFile = PlaylistFiles::PathOf(item->Caption());
    if (!closedFile.isEmpty())
        QFile::remove(closedFile);
    if (item->tag.toString() == state_.PlayingTabTag) {
        state_.CurrentTrackPath = CurrentRowPath();
        if (host_.RestartPlayback)
            host_.RestartPlayback();
    }
}

// The last tab is gone with its file: the list empties and no playlist is shown, so a tab
// created later starts empty instead of inheriting the closed playlist's rows.
void PlaylistTabs::ShowNoPlaylist() {
    list_.ClearList();
    list_.Izmenenie = false;
    state_.CurrentListName.clear();
    state_.CurrentIndex = 0;
    state_.CurrentTrackPath.clear();
}

// The tab set is one group of settings: a crash while it is written leaves the old set or the new.
void PlaylistTabs::SavePlayList() {
    INI::Group tabSet(ProgramFolder::SettingsPath());
    INI::DeleteSettingsSection(ProgramFolder::SettingsPath(), Section);
    const int count = strip_->Items().Count();
    WriteTabKey(QStringLiteral("Count"), QString::number(count));
    for (int n = 1; n <= count; ++n) {
        TabItem* tab = strip_->Items().item(n);
        if (tab->Selected()) {
            WriteTabKey(QStringLiteral("SectTab"), QString::number(n));
            // The list holds CurrentListName's rows; they go to no other tab's file.
            const QString file = PlaylistFiles::PathOf(tab->Caption());
            if (!file.isEmpty() && tab->Caption() == state_.CurrentListName)
                list_.SaveListArray(file, state_.CurrentIndex, true);
        }
        WriteTabKey(QStringLiteral("Name%1").arg(n), tab->Caption());
    }
}

void PlaylistTabs::SaveSelectedPosition() { WriteTabKey(QStringLiteral("SectTab"), QString::number(SelActivTab())); }

int PlaylistTabs::SelActivTab() const {
    const TabItem* tab = strip_->SelectedItem();
    return tab ? tab->Index() : 0;
}

QString PlaylistTabs::mActivTabTag() const {
    const TabItem* tab = strip_->SelectedItem();
    return tab ? tab->tag.toString() : QString();
}

QString PlaylistTabs::SelectedCaption() const {
    const TabItem* tab = strip_->SelectedItem();
    return tab ? tab->Caption() : QString();
}

bool PlaylistTabs::RenameSelected(const QString& name) {
    TabItem* tab = strip_->SelectedItem();
    const QString target = PlaylistFiles::PathOf(name);
    // A name whose file name the file system cannot hold would leave a playlist that never saves.
    constexpr qsizetype LongestFileName = 255;
    if (!tab || target.isEmpty() || QFile::encodeName(QFileInfo(target).fileName()).size() > LongestFileName)
        return false;
    const QString old = tab->Caption();
    const QString source = PlaylistFiles::PathOf(old);
    if (!source.isEmpty() && QFileInfo::exists(source) && !QFile::rename(source, target))
        return false;
    tab->SetCaption(name);
    // The list shows the selected tab's playlist unless a press selected it without a release.
    if (state_.CurrentListName == old)
        state_.CurrentListName = name;
    return true;
}
