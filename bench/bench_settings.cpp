// Cost of the settings file as the program uses it: outside a group every call opens the file,
// so a read costs one file read and a write one atomic rewrite (with a sync to disk); inside a
// group (as the start and the close use it) the file is read once and written once. The last
// benchmarks put 50 MB of another program's junk in the file, one key by one and in one group.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "INI.h"

namespace {

struct Setting {
    QString section;
    QString key;
    QString value;
};

// Every section and key the program keeps in the settings file, with its default value.
std::vector<Setting> buildKeyTable() {
    std::vector<Setting> table = {
        {"ColumnWidth", "1", "190"}, {"ColumnWidth", "2", "170"}, {"ColumnWidth", "3", "70"},
        {"ColumnWidth", "04", "220"}, {"ColumnWidth", "4", "0"}, {"ColumnWidth", "5", "500"},
        {"ColumnWidth", "6", "500"}, {"ColumnWidth", "7", "9950"}, {"ColumnWidth", "8", "8200"},
        {"fv", "v", "21"}, {"fv", "b", "39"},
        {"fx", "xx", "1"},
    };
    for (int band = 0; band <= 15; ++band)
        table.push_back({"fx", QStringLiteral("x%1").arg(band), "1820"});
    table.insert(table.end(), {
        {"Board", "Efect", "5"},
        {"x_list", "PathFon", "/opt/zarno/Data/Defoltfon.bmp"}, {"x_list", "fon", "1"},
        {"x_list", "LISTCOL1", "4607311"}, {"x_list", "LISTCOL2", "6776679"},
        {"x_list", "LISTCOL3", "32768"}, {"x_list", "LISTCOLT", "12632256"},
        {"x_list", "LISTCOLF", "4607311"}, {"x_list", "PanelInfo", "0"},
        {"x_list", "LTBold", "0"}, {"x_list", "MOpen", "/home/user/Музыка"},
        {"NameTabSection", "Count", "5"},
    });
    for (int tab = 1; tab <= 5; ++tab)
        table.push_back({"NameTabSection", QStringLiteral("Name%1").arg(tab), "Мой список"});
    table.push_back({"NameTabSection", "SectTab", "1"});
    table.push_back({"Kestrum", "ok", "0"});
    for (int command = 0; command <= 8; ++command)
        table.push_back({"Kestrum", QString::number(command), "KEY_PLAYPAUSE"});
    table.insert(table.end(), {
        {"Kestrum", "Interval", "5"}, {"Kestrum", "Port", "8765"}, {"Kestrum", "Host", "127.0.0.1"},
    });
    return table;
}

const std::vector<Setting>& keyTable() {
    static const std::vector<Setting> table = buildKeyTable();
    return table;
}

// A settings file in its own temporary folder.
class SettingsFile {
public:
    const QString& path() const { return path_; }

    // Writes every key; the two variants hold different values, so each key really changes.
    void writeAll(int variant) const {
        for (const Setting& setting : keyTable())
            INI::WriteSetting(path_, setting.section, setting.key,
                              variant == 0 ? setting.value : setting.value + QStringLiteral("9"));
    }

private:
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("Zarno.dati"));
};

void setKeysProcessed(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * int64_t(keyTable().size()));
    state.counters["keys"] = double(keyTable().size());
}

void BM_ReadAllKeys(benchmark::State& state) {
    SettingsFile file;
    file.writeAll(0);
    for (auto _ : state) {
        for (const Setting& setting : keyTable()) {
            QString value = INI::ReadSetting(file.path(), setting.section, setting.key, QString());
            benchmark::DoNotOptimize(value);
        }
    }
    setKeysProcessed(state);
}

void BM_WriteAllKeysIntoEmptyFile(benchmark::State& state) {
    SettingsFile file;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file.path());
        state.ResumeTiming();
        file.writeAll(0);
    }
    setKeysProcessed(state);
}

void BM_WriteAllKeysIntoFullFile(benchmark::State& state) {
    SettingsFile file;
    file.writeAll(0);
    int variant = 0;
    for (auto _ : state) file.writeAll(variant ^= 1);
    setKeysProcessed(state);
}

}  // namespace

// Every key read and written once, with the tab section deleted and written anew as the close
// does, in a file that also holds 50 MB of junk lines; range(0) 1 does it in one group.
void BM_CloseWith50MBJunk(benchmark::State& state) {
    SettingsFile file;
    {
        QFile junk(file.path());
        junk.open(QIODevice::WriteOnly);
        const QByteArray line = "k=" + QByteArray(98, 'x') + "\r\n";
        for (int n = 0; n < 500'000; ++n)
            junk.write(line);
    }
    file.writeAll(0);
    for (auto _ : state) {
        std::optional<INI::Group> group;
        if (state.range(0) == 1)
            group.emplace(file.path());
        for (const Setting& setting : keyTable()) {
            QString value = INI::ReadSetting(file.path(), setting.section, setting.key, QString());
            benchmark::DoNotOptimize(value);
        }
        INI::DeleteSettingsSection(file.path(), "NameTabSection");
        file.writeAll(0);
    }
    setKeysProcessed(state);
}

BENCHMARK(BM_ReadAllKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteAllKeysIntoEmptyFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAllKeysIntoFullFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseWith50MBJunk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
