#pragma once
// A fresh, empty program folder for one test case; the program's folder functions answer it
// while the object lives.

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TempProgramFolder {
public:
    TempProgramFolder() { ProgramFolder::UseFolder(dir_.path()); }
    ~TempProgramFolder() { ProgramFolder::UseFolder(QString()); }

    QString Path() const { return dir_.path(); }

    // The settings file's bytes, empty when it does not exist.
    static QByteArray SettingsBytes() {
        QFile file(ProgramFolder::SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Writes the settings file with exactly these bytes (the Data folder is created first).
    static bool WriteSettings(const QByteArray& content) {
        QDir().mkpath(ProgramFolder::DataFolder());
        QFile file(ProgramFolder::SettingsPath());
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private:
    QTemporaryDir dir_;
};
