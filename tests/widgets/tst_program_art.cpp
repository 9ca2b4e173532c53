// The program's own pictures and its built-in skin are read without a single image-format plug-in
// in memory: every picture of the resources reads, as does the skin's BMP, and afterwards no
// plug-in library of Qt's image formats is mapped into the process.

#include "ProgramArt.h"
#include "SkinFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

namespace {

bool imageFormatPluginMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

}  // namespace

class TestProgramArt : public QObject {
    Q_OBJECT

private slots:
    void picturesReadWithoutImagePlugins() {
        QVERIFY(!imageFormatPluginMapped());
        const QStringList names = QDir(QStringLiteral(":/art")).entryList({QStringLiteral("*.png")}, QDir::Files);
        QVERIFY(names.size() > 40);
        for (const QString& name : names) {
            const QString path = QStringLiteral(":/art/") + name;
            QVERIFY2(!ReadProgramArt(path).isNull(), qPrintable(path));
            QVERIFY2(!ProgramArtPixmap(path).isNull(), qPrintable(path));
        }
        QFile skin(QStringLiteral(":/SKIN/DEFAULT"));
        QVERIFY(skin.open(QIODevice::ReadOnly));
        const std::optional<SkinFile::Skin> read = SkinFile::Read(skin.readAll());
        QVERIFY(read && !read->picture.isNull());
        QVERIFY(!imageFormatPluginMapped());
    }
};

QTEST_MAIN(TestProgramArt)
#include "tst_program_art.moc"
