#pragma once
// Renaming the selected playlist: the tab menu mnuPop ("Переименовать плейлист" with the ready
// name of the current track's folder, NameListDir, and "Ввод имени", NameListTxt) and the
// name-entry panel PicVvodTxt in the tab band, where the name is typed into Text1 and applied
// (ImgTxtOk(1)) or dropped (ImgTxtOk(0)). Names that no file could have are refused; a name a
// tab or a playlist file already has becomes its first free variant ("Rock - 1").

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

class ClickableImage;
class PlaylistTabs;
class QAction;
class QLineEdit;
class QWidget;
class ucHyperListNG;
struct MainWindowState;

class PlaylistNameEntry : public QObject {
    Q_OBJECT
public:
    // Builds the menu and the hidden panel in `band`.
    PlaylistNameEntry(QWidget& band, PlaylistTabs& tabs, ucHyperListNG& list, const MainWindowState& state);
    ~PlaylistNameEntry() override;

    QMenu& mnuPop() { return *menu_; }
    QAction& NameListDir() { return *folderName_; }
    QWidget& PicVvodTxt() { return *panel_; }
    QLineEdit& Text1() { return *text_; }

    // Prepares NameListDir from the current track's folder and opens the menu at `globalPos`.
    void OpenTabMenu(const QPoint& globalPos);
    // The selected playlist takes NameListDir's name.
    void NameListDir_Click();
    // The panel opens with the selected tab's caption in Text1.
    void NameListTxt_Click();
    // 0 drops the typed name; 1 applies it (refused names keep the panel open).
    void ImgTxtOk_Click(int index);
    // A name that a tab or a playlist file already has counts as taken.
    bool NameTaken(const QString& name) const;
    // The first free variant of `wanted` (see PlaylistNaming::DubolTab).
    QString DubolTab(QString& wanted) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel(QWidget& band);
    void Text1_Change();
    void refuse();

    PlaylistTabs& tabs_;
    ucHyperListNG& list_;
    const MainWindowState& state_;
    // Children of the band, which may go first.
    QPointer<QMenu> menu_;
    QAction* folderName_ = nullptr;
    QPointer<QWidget> panel_;
    QLineEdit* text_ = nullptr;
};
