// Adding files to the shown playlist on a real main window in a temporary program folder: the
// rows real audio files and tracker modules become, the open-files dialog answered at its
// boundary, the new-playlist button, and the toolbar's tail.

#include "ClickableImage.h"
#include "CmdBtn.h"
#include "Fixtures.h"
#include "INI.h"
#include "LayoutController.h"
#include "ModalAnswer.h"
#include "OpenFileDialog.h"
#include "OpenFilesDialog.h"
#include "PlaylistTabs.h"
#include "StartedWindow.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TaggedAudio.h"
#include "TempProgramFolder.h"
#include "TiledPicture.h"
#include "ToolbarCommands.h"
#include "TrackInfoPanel.h"
#include "TrackRows.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {
using Fixtures::TrackerFormat;

// The members follow the list's columns 0 to 3, and rowOf fills them by position, so a change of
// order here must be made there too.
struct Row {
    QString title, artist, duration, path;
};

// Copies one row's texts at the moment of the call. The copy does not follow the list, so the
// tests call it again after a change.
Row rowOf(ucHyperListNG& list, int row) {
    return {list.SubItemText(row, 0), list.SubItemText(row, 1), list.SubItemText(row, 2), list.SubItemText(row, 3)};
}

// Reads the folder the open-files dialog last used. The fallback text can't be a folder written by
// the tests, so a missing entry shows up in a failed comparison instead of looking like an empty
// folder.
QString openFolderSetting() {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), QStringLiteral("x_list"), QStringLiteral("MOpen"), QStringLiteral("<absent>"));
}

// Answers the open-files dialog by typing `names` (in `folder`) into its file name box.
std::unique_ptr<ModalAnswer<QFileDialog>> chooseFiles(const QString& folder, const QStringList& names, QStringList* filters = nullptr) {
    // The lambda runs later, when the dialog is up, so it captures by value: the braced lists
    // passed as `names` are gone by then. `filters` is copied as a pointer only, so the caller's
    // list must outlive the answer. Callers keep the returned object in a local across the call
    // that opens the dialog.
    return std::make_unique<ModalAnswer<QFileDialog>>([=](QFileDialog* dialog) {
        // Taken before setDirectory below, so the last entry is the folder the dialog opened in,
        // not the one typed into it. The order is the name filters, then the selected filter, then
        // the folder; tests index into it from that.
        if (filters)
            *filters = dialog->nameFilters() << dialog->selectedNameFilter() << dialog->directory().absolutePath();
        dialog->setDirectory(folder);
        QStringList quoted;
        // QFileDialog takes several names from its edit box only when each is in double quotes, as
        // in "a.mp3" "b.MP3". The quotes also keep names with spaces, such as "3 c.wav", in one
        // piece.
        for (const QString& name : names)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        // A single name goes in bare. "fileNameEdit" is the object name inside Qt's own widget
        // dialog; a native platform dialog has no such child, and findChild would give null.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(names.size() == 1 ? names[0] : quoted.join(' '));
        // accept() is protected in QFileDialog but public in QDialog, so the cast is what lets
        // this compile. The call is virtual and still runs QFileDialog's version.
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog checks the typed names
    });
}

// Closes the dialog as its Cancel button would. Callers check seen() as well, since an empty
// result alone would not tell a cancelled dialog from one that never opened.
std::unique_ptr<ModalAnswer<QFileDialog>> cancelDialog() {
    return std::make_unique<ModalAnswer<QFileDialog>>([](QFileDialog* dialog) { dialog->reject(); });
}
}  // namespace

// Qt Test runs the slots in the order declared here, and one window serves them all. List rows,
// tabs, settings and state therefore carry over from test to test, so each test sets up what it
// depends on or relies on the action under test to replace it.
class TestAddingFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void durationText_data();
    void durationText();
    void rowsOfEveryFormat_data();
    void rowsOfEveryFormat();
    void rowsOfTaggedAndUndecodableFiles();
    void realWorldFiles_data();
    void realWorldFiles();
    void hostileFilesBecomeRows();
    void openFilesDialogContract();
    void openingOneFile();
    void openingThreeFiles();
    void openingAnUndecodableFile();
    void cancelledDialogLeavesTheList();
    void newPlaylistNames();
    void toolbarTooltipsAndTail();
    void infoPanelButtonToggles();

private:
    // Files encoded by rowsOfEveryFormat stay here until the end; later tests name tone.wav and
    // tone.flac from it again.
    QTemporaryDir media_;
    // Members are destroyed in reverse order, so the window goes first, while the program folder
    // object and the media files still exist. Keep window_ last.
    std::unique_ptr<TempProgramFolder> program_;
    std::unique_ptr<frmMainCentr> window_;
};

void TestAddingFiles::initTestCase() {
    // A skip in initTestCase skips every test of the class, including those that need no encoded
    // audio, such as durationText.
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to encode the audio fixtures");
    program_ = std::make_unique<TempProgramFolder>();
    window_ = StartMainWindow();
    QVERIFY(window_);
}

// Minutes are not wrapped into hours and seconds take two digits: 754 is 12 * 60 + 34, so "12:34",
// and 3600 is "60:00".
void TestAddingFiles::durationText_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00";
    QTest::newRow("one minute five") << qint64(65) << "1:05";
    QTest::newRow("twelve thirty-four") << qint64(754) << "12:34";
    QTest::newRow("an hour") << qint64(3600) << "60:00";
    QTest::newRow("last second of a minute") << qint64(59) << "0:59";
    // C++ division truncates towards zero: -1 / 60 is 0 and -1 % 60 is -1, hence "0:-01", with the
    // sign in front of the two padded digits. Files that can't be decoded show this same text in
    // their rows. In the next row -65 splits into -1 and -5.
    QTest::newRow("the failure result") << qint64(-1) << "0:-01";
    QTest::newRow("negative minutes") << qint64(-65) << "-1:-05";
}

void TestAddingFiles::durationText() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(TrackRows::DurationText(seconds), text);
}

void TestAddingFiles::rowsOfEveryFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("duration");
    // These tones carry no tags, so the expected title is the file name with its extension. "0:03"
    // is the three seconds set in the test body.
    for (const char* ext : {"mp3", "mp2", "ogg", "flac", "wav", "aif", "wma"})
        QTest::newRow(ext) << QStringLiteral("tone.%1").arg(ext) << QStringLiteral("tone.%1").arg(ext) << "0:03";
    // 230 * 384 is 88320 samples, and 88320 / 44100 is just over 2 seconds.
    QTest::newRow("mp1") << "silence.mp1" << "silence.mp1" << "0:02";  // 230 frames of 384 at 44.1 kHz
    const std::pair<const char*, TrackerFormat> modules[] = {
        {"mod", TrackerFormat::Mod}, {"s3m", TrackerFormat::S3m}, {"xm", TrackerFormat::Xm},
        {"it", TrackerFormat::It},   {"mtm", TrackerFormat::Mtm}, {"umx", TrackerFormat::Umx},
        {"mo3", TrackerFormat::Mo3}};
    // The test body asks for 75 seconds, which is 1:15. It sets no title, so "Zarno test" is what
    // the module fixture writes by default and must change with it.
    for (const auto& [ext, format] : modules)
        QTest::newRow(ext) << QStringLiteral("song.%1").arg(ext) << "Zarno test" << "1:15";
}

// Every supported type gets its real length; tracker modules their title too.
void TestAddingFiles::rowsOfEveryFormat() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, duration);
    const QString path = media_.filePath(name);
    const QString ext = name.section('.', -1);
    // Must list the same extensions as the table in the data function. A module type missing here
    // would fall through to EncodeTone at the end of the chain below.
    const QMap<QString, TrackerFormat> modules{{"mod", TrackerFormat::Mod}, {"s3m", TrackerFormat::S3m}, {"xm", TrackerFormat::Xm},
                                               {"it", TrackerFormat::It},   {"mtm", TrackerFormat::Mtm}, {"umx", TrackerFormat::Umx},
                                               {"mo3", TrackerFormat::Mo3}};
    Fixtures::ModuleSpec song;
    song.seconds = 75;
    Fixtures::ToneSpec tone;
    tone.seconds = 3;
    if (modules.contains(ext))
        QVERIFY(Fixtures::WriteTrackerModule(path, modules[ext], song));
    else if (ext == "mp1")
        QVERIFY(Fixtures::WriteSilentLayer1(path, 44100, 230));
    else
        QVERIFY(Fixtures::EncodeTone(path, tone));

    ucHyperListNG& list = *window_->ucHyperListNG1;
    // The window is shared, so rows of the previous data row have to go before the count of 1
    // means anything.
    list.ClearList();
    window_->AddTrackRow(0, path);
    QCOMPARE(list.Count(), 1);
    const Row row = rowOf(list, 0);
    QCOMPARE(row.title, title);
    // QCOMPARE treats a null QString and an empty one as equal, so this accepts either.
    QCOMPARE(row.artist, QString());
    QCOMPARE(row.duration, duration);
    QCOMPARE(row.path, path);
    // Adding a row does not mark it as current; opening through the dialog gives row 0 icon 1
    // instead.
    QCOMPARE(list.ItemIcon(0), 0);
}

// Four cases in one list: tags give title and artist, a file without tags falls back to its name,
// and both a file without audio and a missing file still get a row, with the failure length.
void TestAddingFiles::rowsOfTaggedAndUndecodableFiles() {
    const QString tagged = media_.filePath("tagged.mp3");
    // The empty braces take the default tone, whose length the first row must show as 0:02. The
    // Cyrillic and Chinese characters check that tags survive outside Latin text.
    QVERIFY(TaggedAudio::Write(tagged, {}, {{"title", "Полёт"}, {"artist", "Артист 音"}}));
    const QString untagged = media_.filePath("Без тегов.flac");
    QVERIFY(Fixtures::EncodeTone(untagged, {}));
    const QString text = media_.filePath("not audio.mp3");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just some text, no frames at all\n");
    file.close();

    ucHyperListNG& list = *window_->ucHyperListNG1;
    list.ClearList();
    // The last path is never written to disk. Count() is read again before each call, so every
    // file is appended at the end.
    for (const QString& path : {tagged, untagged, text, media_.filePath("gone.mp3")})
        window_->AddTrackRow(list.Count(), path);
    QCOMPARE(list.Count(), 4);
    QCOMPARE(rowOf(list, 0).title, "Полёт");
    QCOMPARE(rowOf(list, 0).artist, "Артист 音");
    QCOMPARE(rowOf(list, 0).duration, "0:02");
    QCOMPARE(rowOf(list, 1).title, "Без тегов.flac");
    QCOMPARE(rowOf(list, 1).artist, QString());
    QCOMPARE(rowOf(list, 2).title, "not audio.mp3");
    QCOMPARE(rowOf(list, 2).duration, "0:-01");
    QCOMPARE(rowOf(list, 3).title, "gone.mp3");
    QCOMPARE(rowOf(list, 3).duration, "0:-01");
}

void TestAddingFiles::realWorldFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("title");
    // Lengths as ffprobe reports them, rounded; modules' lengths as their patterns play.
    const std::pair<const char*, const char*> files[] = {
        {"alaw.wav", "0:04"},          {"bladeenc.mp3", "0:04"},    {"float64.wav", "0:00"},
        {"id3v22-tda.mp3", "0:01"},    {"lossless.wma", "0:04"},    {"mac-399-id3v2.ape", "0:04"},
        {"mac-399.ape", "0:04"},       {"silence-44-s.flac", "0:04"}, {"sinewave.flac", "0:04"},
        {"test.mod", "0:08"},          {"test.ogg", "0:04"},        {"test.xm", "0:08"},
        {"uint8we.wav", "0:03"},       {"xing.mp3", "0:02"},        {"pcm_with_fact_chunk.wav", "0:04"},
    };
    // An empty title tells the test not to compare titles, so this loop checks lengths alone.
    // test.mod and test.xm come again below with their titles.
    for (const auto& [name, duration] : files)
        QTest::newRow(name) << name << duration << QString();
    // Modules titled in their headers; the IT and S3M ones hold no notes, so they last 0 s.
    QTest::newRow("test.mod title") << "test.mod" << "0:08" << "title of song";
    QTest::newRow("test.xm title") << "test.xm" << "0:08" << "title of song";
    QTest::newRow("test.it") << "test.it" << "0:00" << "test song name";
    QTest::newRow("test.s3m") << "test.s3m" << "0:00" << "test song name";
}

// Files no one here wrote: each opens with its length, modules with their titles.
void TestAddingFiles::realWorldFiles() {
    QFETCH(QString, name);
    QFETCH(QString, duration);
    QFETCH(QString, title);
    // The macro must be a string literal, since the compiler joins it to "/compat/" here.
    const QString path = QStringLiteral(ZARNO_FIXTURES_DIR "/compat/") + name;
    // In a data-driven test a skip ends only the current data row, so one absent file does not
    // hide the results of the others.
    if (!QFileInfo::exists(path))
        QSKIP("the shared real-world fixtures are absent");
    ucHyperListNG& list = *window_->ucHyperListNG1;
    list.ClearList();
    window_->AddTrackRow(0, path);
    const Row row = rowOf(list, 0);
    QCOMPARE(row.duration, duration);
    if (!title.isEmpty())
        QCOMPARE(row.title, title);
}

// Files made to break decoders are listed like any other file, without a crash or a hang.
void TestAddingFiles::hostileFilesBecomeRows() {
    const QDir bad(QStringLiteral(ZARNO_FIXTURES_DIR "/bad"));
    // The same sorted list drives both the adding and the checking loop, so row i must hold
    // names[i].
    const QStringList names = bad.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        QSKIP("the shared hostile fixtures are absent");
    ucHyperListNG& list = *window_->ucHyperListNG1;
    list.ClearList();
    for (const QString& name : names)
        window_->AddTrackRow(list.Count(), bad.filePath(name));
    QCOMPARE(list.Count(), names.size());
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(rowOf(list, row).path, bad.filePath(names[row]));
        QVERIFY(!rowOf(list, row).title.isEmpty());
        // A failed decode passes as well, since "0:-01" has a colon. What counts is that each file
        // gets a row with a title and some length text.
        QVERIFY(rowOf(list, row).duration.contains(':'));
    }
}

// The result's form depends on the number of files: one gives the bare path, several give each
// path followed by CR LF, the last included, and cancelling gives an empty string. Code that
// splits the result has to expect the empty piece after the last separator.
void TestAddingFiles::openFilesDialogContract() {
    QTemporaryDir folder;
    // The files are empty because the dialog only needs them to exist; nothing here decodes them.
    for (const char* name : {"a.mp3", "b.MP3", "c.ogg"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    {
        // The answer must exist before the call, which does not return until the dialog closes.
        // Each block ends its answer's life before the next one is made.
        auto answer = chooseFiles(folder.path(), {"a.mp3"});
        QCOMPARE(ShowOpenFilesDialog(window_.get(), SupportedFilesFilter, folder.path(), "t"), folder.filePath("a.mp3"));
    }
    {
        auto answer = chooseFiles(folder.path(), {"a.mp3", "b.MP3", "c.ogg"});
        QCOMPARE(ShowOpenFilesDialog(window_.get(), SupportedFilesFilter, folder.path(), "t"),
                 folder.filePath("a.mp3") + "\r\n" + folder.filePath("b.MP3") + "\r\n" + folder.filePath("c.ogg") + "\r\n");
    }
    {
        auto answer = cancelDialog();
        QCOMPARE(ShowOpenFilesDialog(window_.get(), SupportedFilesFilter, folder.path(), "t"), QString());
        QVERIFY(answer->seen());
    }
    {
        auto answer = chooseFiles(folder.path(), {"c.ogg"});
        QCOMPARE(ShowOpenFileDialog(window_.get(), "Ogg|*.ogg", folder.path(), "t"), folder.filePath("c.ogg"));
    }
    {
        auto answer = cancelDialog();
        QCOMPARE(ShowOpenFileDialog(window_.get(), "Ogg|*.ogg", folder.path(), "t"), QString());
    }
    {
        QStringList filters;
        auto answer = chooseFiles(folder.path(), {"a.mp3"}, &filters);
        // The two entries separate name and patterns differently, one with ":" and one with "|",
        // and both forms must be understood. "Songs:*.mp3;*.ogg" has to become one filter starting
        // "Songs (" that holds both patterns.
        ShowOpenFilesDialog(window_.get(), "Songs:*.mp3;*.ogg|Other|*.wav", folder.path(), "t");
        QCOMPARE(filters.size(), 2 + 2);  // the entries, the selected one, the folder
        QVERIFY(filters[0].startsWith("Songs (") && filters[0].contains("*.mp3") && filters[0].contains("*.ogg"));
        QVERIFY(filters[1].startsWith("Other (") && filters[1].contains("*.wav"));
    }
}

// One chosen file: it is row 0, the current row with its mark, and its folder is remembered.
void TestAddingFiles::openingOneFile() {
    QTemporaryDir folder;
    QVERIFY(Fixtures::EncodeTone(folder.filePath("one.ogg"), {}));
    // Sets the folder in which the dialog must open. It is stored with a trailing slash, while the
    // dialog reports it without one, hence folder.path() alone in the check of filters[18].
    INI::WriteSetting(ProgramFolder::SettingsPath(), "x_list", "MOpen", folder.path() + "/");
    QStringList filters;
    auto answer = chooseFiles(folder.path(), {"one.ogg"}, &filters);
    window_->Toolbar().ImgTolBat_Click(ToolbarCommands::OpenFiles);
    QVERIFY(answer->seen());
    // 17 filters, then the selected one at index 17 and the starting folder at index 18. Adding a
    // supported type that has its own filter moves both indexes.
    QCOMPARE(filters.size(), 17 + 2);
    QVERIFY(filters[0].startsWith(QStringLiteral("Всё поддерживаемые (")));
    QCOMPARE(filters[17], filters[0]);
    QCOMPARE(filters[18], folder.path());
    ucHyperListNG& list = *window_->ucHyperListNG1;
    // Nothing clears the list first, so rows left by earlier tests would be counted here: opening
    // files replaces the rows instead of appending.
    QCOMPARE(list.Count(), 1);
    QCOMPARE(rowOf(list, 0).path, folder.filePath("one.ogg"));
    QCOMPARE(list.ItemIcon(0), 1);
    QCOMPARE(window_->state.CurrentIndex, 0);
    QVERIFY(list.Izmenenie);
    QCOMPARE(openFolderSetting(), folder.path() + "/");
    QVERIFY(window_->state.StreamHandle != 0);
    // The playing tab is recorded by its tag, which must be that of the tab shown when the file
    // was opened.
    QCOMPARE(window_->state.PlayingTabTag, window_->Tabs()->mActivTabTag());
    // isVisibleTo asks whether the label would show if the window did, so the check does not
    // depend on the window being on screen.
    QVERIFY(window_->InfoPanel().TxtTagsIno->isVisibleTo(window_.get()));
}

void TestAddingFiles::openingThreeFiles() {
    QTemporaryDir folder;
    // Deliberately out of alphabetical order, and of three different types: the rows must keep the
    // order in which the names were typed.
    const QStringList names{"3 c.wav", "1 a.mp3", "2 b.mod"};
    QVERIFY(Fixtures::EncodeTone(folder.filePath(names[0]), {}));
    QVERIFY(Fixtures::EncodeTone(folder.filePath(names[1]), {}));
    QVERIFY(Fixtures::WriteTrackerModule(folder.filePath(names[2]), TrackerFormat::Mod, {}));
    window_->state.CurrentIndex = 0;
    auto answer = chooseFiles(folder.path(), names);
    window_->Toolbar().ImgTolBat_Click(ToolbarCommands::OpenFiles);
    ucHyperListNG& list = *window_->ucHyperListNG1;
    QCOMPARE(list.Count(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(rowOf(list, row).path, folder.filePath(names[row]));
    QCOMPARE(rowOf(list, 2).title, "Zarno test");
    // Only the first opened file becomes current and gets the mark.
    QCOMPARE(list.ItemIcon(0), 1);
    QCOMPARE(list.ItemIcon(1), 0);
}

// A first file no decoder opens leaves no stream loaded and the play button ready to play.
void TestAddingFiles::openingAnUndecodableFile() {
    QTemporaryDir folder;
    QFile text(folder.filePath("notes.mp3"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no frames here\n");
    text.close();
    // Set to the opposite of the expected caption, so "Play" at the end can only come from the
    // opening.
    window_->BotPlayStop->SetCaption("Pause");
    auto answer = chooseFiles(folder.path(), {"notes.mp3"});
    window_->Toolbar().ImgTolBat_Click(ToolbarCommands::OpenFiles);
    QCOMPARE(window_->ucHyperListNG1->Count(), 1);
    // A handle of 0 means no stream is loaded; openingOneFile expects a nonzero one after a file
    // that decodes.
    QCOMPARE(window_->state.StreamHandle, 0u);
    QCOMPARE(window_->BotPlayStop->Caption(), "Play");
}

void TestAddingFiles::cancelledDialogLeavesTheList() {
    ucHyperListNG& list = *window_->ucHyperListNG1;
    list.ClearList();
    window_->AddTrackRow(0, media_.filePath("tone.wav"));
    // Cleared after the row is added, so that a true value later could only come from the
    // cancelled command.
    list.Izmenenie = false;
    // The whole file is compared byte for byte, so a change to any entry would show, not just one
    // to the remembered folder.
    const QByteArray settings = TempProgramFolder::SettingsBytes();
    auto answer = cancelDialog();
    window_->Toolbar().ImgTolBat_Click(ToolbarCommands::OpenFiles);
    QVERIFY(answer->seen());
    QCOMPARE(list.Count(), 1);
    QVERIFY(!list.Izmenenie);
    QCOMPARE(TempProgramFolder::SettingsBytes(), settings);
}

// Names follow the short date of the locale; a date written with "/" still names a file.
void TestAddingFiles::newPlaylistNames() {
    // This locale writes short dates as month/day/two-digit year, which makes the expected
    // captions predictable on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A failing QCOMPARE returns from the function at once; the guard restores the locale on that
    // path too.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    TabManager& strip = window_->Tabs()->Strip();
    const int before = strip.Items().Count();
    strip.InsertItem(ToolbarCommands::NewPlaylistCaption(1));  // today's first name is taken
    window_->Toolbar().ImgTolBat_Click(ToolbarCommands::NewPlaylist);
    window_->Toolbar().ImgTolBat_Click(ToolbarCommands::NewPlaylist);
    QCOMPARE(strip.Items().Count(), before + 3);
    const QDate today = QDate::currentDate();
    // Month and day are not padded but the year is: March 9 in a year ending in 07 gives 3_9_07.
    // Underscores take the place of the slashes.
    const QString date = QStringLiteral("%1_%2_%3").arg(today.month()).arg(today.day()).arg(today.year() % 100, 2, 10, QLatin1Char('0'));
    // Tab positions start at 1. With one tab at first, the inserted tab is 2, the first click
    // makes 3 with number 2 in its name, and the second click makes 4 with number 3.
    QCOMPARE(strip.Items().item(before + 2)->Caption(), QStringLiteral("List %1 - 2").arg(date));
    TabItem* last = strip.Items().item(before + 3);
    QCOMPARE(last->Caption(), QStringLiteral("List %1 - 3").arg(date));
    // A new tab's tag is its position at creation, and the tab becomes both the selected one and
    // the current list, which starts empty.
    QCOMPARE(last->tag.toInt(), before + 3);
    QCOMPARE(strip.SelectedItem(), last);
    QCOMPARE(window_->state.CurrentListName, last->Caption());
    QCOMPARE(window_->ucHyperListNG1->Count(), 0);
    QVERIFY(!window_->InfoPanel().TxtTagsIno->isVisibleTo(window_.get()));
}

void TestAddingFiles::toolbarTooltipsAndTail() {
    // One entry per toolbar button, in button order. The empty one at index 3 belongs to the
    // button without a command.
    const QStringList tooltips{"Панель информации", "Новый плейлист", "Открыть файл(ы)", "",
                               "Открыть папку Поиск файлов", "Дистанционное управление", "Справка"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(window_->ImgTolBat[i]->toolTip(), tooltips[i]);

    // Button 3 has no command: only the name panel goes and the text follows the list.
    auto* namePanel = new QWidget(window_.get());
    // The object name is all that ties this plain widget to the window's click handling, so it
    // must match exactly.
    namePanel->setObjectName("PicVvodTxt");
    namePanel->show();
    ucHyperListNG& list = *window_->ucHyperListNG1;
    list.ClearList();
    window_->AddTrackRow(0, media_.filePath("tone.wav"));
    QLabel* text = window_->InfoPanel().TxtTagsIno;
    // Hidden first, so that the click has to show it for a list with one row. After the list is
    // emptied, the same click has to hide it again.
    text->hide();
    window_->Toolbar().ImgTolBat_Click(ToolbarCommands::Spare);
    QVERIFY(!namePanel->isVisible());
    QVERIFY(text->isVisibleTo(window_.get()));
    QCOMPARE(list.Count(), 1);
    list.ClearList();
    window_->Toolbar().ImgTolBat_Click(ToolbarCommands::Spare);
    QVERIFY(!text->isVisibleTo(window_.get()));
    // Removes the panel from the shared window so that later tests don't meet it. If a check above
    // fails first, the window still owns it as its parent.
    delete namePanel;
}

// Twice pressed, the panel is as before; opened, it shows row CurrentIndex.
void TestAddingFiles::infoPanelButtonToggles() {
    ucHyperListNG& list = *window_->ucHyperListNG1;
    list.ClearList();
    window_->AddTrackRow(0, media_.filePath("tone.wav"));
    window_->AddTrackRow(1, media_.filePath("tone.flac"));
    // Row 1 rather than 0, so showing the first row by mistake would give tone.wav and fail the
    // last check.
    window_->state.CurrentIndex = 1;
    const int height = window_->PicBootBar->height();
    window_->ImgTolBat[ToolbarCommands::InfoPanel]->Click();
    window_->ImgTolBat[ToolbarCommands::InfoPanel]->Click();
    QCOMPARE(window_->PicBootBar->height(), height);
    // Earlier tests may have left the panel open or closed; this brings it to open from either
    // state.
    if (!window_->Layout().InfoPanelOpen())
        window_->ImgTolBat[ToolbarCommands::InfoPanel]->Click();
    QVERIFY(window_->Layout().InfoPanelOpen());
    // Emptied while the panel is open. The two clicks close and reopen it, so the path checked
    // below must have been filled in by them.
    window_->state.InfoPath.clear();
    window_->ImgTolBat[ToolbarCommands::InfoPanel]->Click();
    window_->ImgTolBat[ToolbarCommands::InfoPanel]->Click();
    QCOMPARE(window_->state.InfoPath, media_.filePath("tone.flac"));
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it;
// without that line its meta-object code would be missing at link time.
QTEST_MAIN(TestAddingFiles)
#include "tst_adding_files.moc"
