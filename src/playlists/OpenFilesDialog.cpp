#include "OpenFilesDialog.h"

#include "OpenFileDialog.h"

#include <QFileDialog>

const QString SupportedFilesFilter = QStringLiteral(
    "Всё поддерживаемые|*.flac;*.mo3;*.xm;*.mod;*.s3m;*.it;*.mtm;*.umx;*.mp3;*.mp2;*.mp1;*.ogg;*.wav;*.aif;*.ape;*.wma"
    "|flac (*.flac)|*.flac"
    "|JPEG (*.mo3)|*.mo3"
    "|JPEG (*.xm)|*.xm"
    "|JPEG (*.mod)|*.mod"
    "|JPEG (*.s3m)|*.s3m"
    "|flac (*.it)|*.it"
    "|JPEG (*.mtm)|*.mtm"
    "|JPEG (*.umx)|*.umx"
    "|JPEG (*.mp3)|*.mp3"
    "|JPEG (*.mp2)|*.mp2"
    "|JPEG (*.mp1)|*.mp1"
    "|JPEG (*.ogg)|*.ogg"
    "|JPEG (*.wav)|*.wav"
    "|JPEG (*.aif)|*.aif"
    "|JPEG (*.ape)|*.ape"
    "|JPEG (*.wma)|*.wma");

QString ShowOpenFilesDialog(QWidget* owner, const QString& filter, const QString& initialFolder,
                            const QString& title) {
    QFileDialog dialog(owner, title, initialFolder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(OpenFileNameFilters(filter));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.size() == 1)
        return chosen.constFirst();
    QString paths;
    for (const QString& path : chosen)
        paths += path + QStringLiteral("\r\n");
    return paths;
}
