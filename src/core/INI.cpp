#include "INI.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>
#include <utility>

#include "AtomicFile.h"
#include "SaveFailure.h"

// The file is handled as bytes, so lines this module does not understand (binary garbage, NUL
// bytes, text in another encoding, text before the first section) survive a rewrite unchanged,
// line breaks included. Names and values are decoded only to compare and return them.

namespace INI {
namespace {

constexpr char LineBreak[] = "\r\n";

// One line as offsets into the file's bytes: its text is [begin, textEnd), without the "\n" and
// one "\r" before it; the next line starts at `next`.
struct Line {
    qsizetype begin = 0;
    qsizetype textEnd = 0;
    qsizetype next = 0;
};

// The bytes of a settings file and its lines.
struct Content {
    QByteArray bytes;
    QList<Line> lines;

    explicit Content(QByteArray fileBytes) : bytes(std::move(fileBytes)) {
        for (qsizetype begin = 0; begin < bytes.size();) {
            const qsizetype lineFeed = bytes.indexOf('\n', begin);
            const qsizetype next = lineFeed < 0 ? bytes.size() : lineFeed + 1;
            qsizetype textEnd = lineFeed < 0 ? bytes.size() : lineFeed;
            if (textEnd > begin && bytes.at(textEnd - 1) == '\r') --textEnd;
            lines.append({begin, textEnd, next});
            begin = next;
        }
    }

    int lineCount() const { return int(lines.size()); }
    QByteArrayView text(int line) const {
        return QByteArrayView(bytes).sliced(lines[line].begin,
                                            lines[line].textEnd - lines[line].begin);
    }
    // Where line `line` starts; the end of the file for the line after the last.
    qsizetype offset(int line) const {
        return line < lineCount() ? lines[line].begin : bytes.size();
    }
    bool endsWithBreak(int line) const { return bytes.at(lines[line].next - 1) == '\n'; }
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// What ends the file's unterminated last line: a "\r" it ends with already begins the line break.
QByteArray lineBreakAfter(const QByteArray& bytes) { return bytes.endsWith('\r') ? "\n" : LineBreak; }

QByteArrayView trimBlanks(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
    return text;
}

bool sameName(QByteArrayView stored, const QString& name) {
    return QString::fromLocal8Bit(stored).compare(name, Qt::CaseInsensitive) == 0;
}

// The name in a section header line "[name]", or nothing for any other line.
std::optional<QByteArrayView> sectionName(QByteArrayView text) {
    text = trimBlanks(text);
    if (text.size() < 2 || !text.startsWith('[') || !text.endsWith(']')) return std::nullopt;
    return trimBlanks(text.sliced(1, text.size() - 2));
}

// A "key=value" line that is not a section header.
struct KeyLine {
    QByteArrayView key;
    QByteArrayView value;
};

std::optional<KeyLine> keyLine(QByteArrayView text) {
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) return std::nullopt;
    return KeyLine{trimBlanks(text.first(equals)), trimBlanks(text.sliced(equals + 1))};
}

// The header line of the first section called `name` at or after line `from`; -1 if none.
int findSection(const Content& content, const QString& name, int from = 0) {
    for (int line = from; line < content.lineCount(); ++line) {
        const std::optional<QByteArrayView> header = sectionName(content.text(line));
        if (header && sameName(*header, name)) return line;
    }
    return -1;
}

// The first line after the section whose header is line `header`.
int sectionEnd(const Content& content, int header) {
    int line = header + 1;
    while (line < content.lineCount() && !sectionName(content.text(line))) ++line;
    return line;
}

// Where a key sits in a section.
struct KeySearch {
    int match = -1;  // the first line holding the key; -1 when the section lacks it
    int lastKey;     // the last key line of the section; its header when it has none
};

KeySearch findKey(const Content& content, int header, const QString& key) {
    KeySearch search{-1, header};
    for (int line = header + 1; line < content.lineCount(); ++line) {
        const QByteArrayView text = content.text(line);
        if (sectionName(text)) break;
        const std::optional<KeyLine> found = keyLine(text);
        if (!found) continue;
        if (sameName(found->key, key)) {
            search.match = line;
            break;
        }
        search.lastKey = line;
    }
    return search;
}

// A value in a matching pair of double or single quotes is meant without them.
QByteArrayView unquoted(QByteArrayView value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

QString cutToMaxLength(QString value) {
    if (value.size() > MaxValueLength) {
        const bool splitsPair = value.at(MaxValueLength - 1).isHighSurrogate();
        value.truncate(splitsPair ? MaxValueLength - 1 : MaxValueLength);
    }
    return value;
}

QString onOneLine(QString value) {
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// The file's bytes; nothing when it is absent or cannot be read.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// The bytes a rewrite starts from: empty for an absent file; nothing when an existing file cannot
// be read, since rewriting it would lose what it holds.
std::optional<QByteArray> bytesToRewrite(const QString& path) {
    if (!QFileInfo::exists(path)) return QByteArray();
    return readFile(path);
}

// The bytes with section/key set to `value` (on one line and encoded); nothing when the file
// holds that value already.
std::optional<QByteArray> withSetting(const Content& content, const QString& section, const QString& key,
                                      const QByteArray& value) {
    const QByteArray newLine = key.toLocal8Bit() + '=' + value + LineBreak;
    const int header = findSection(content, section);
    if (header < 0) {
        QByteArray bytes = content.bytes;
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += lineBreakAfter(bytes);
        return bytes + '[' + section.toLocal8Bit() + ']' + LineBreak + newLine;
    }
    const KeySearch search = findKey(content, header, key);
    if (search.match >= 0) {
        // Only the value changes: the stored spelling of the key, the blanks before the value and
        // the line's own line break stay.
        const Line& line = content.lines[search.match];
        qsizetype valueBegin = line.begin + content.text(search.match).indexOf('=') + 1;
        while (valueBegin < line.textEnd && isBlank(content.bytes.at(valueBegin))) ++valueBegin;
        if (QByteArrayView(content.bytes).sliced(valueBegin, line.textEnd - valueBegin) == value)
            return std::nullopt;
        QByteArray bytes = content.bytes;
        return bytes.replace(valueBegin, line.textEnd - valueBegin, value);
    }
    // After the section's last key, so blank lines that close the section stay at its end.
    const QByteArray inserted =
        content.endsWithBreak(search.lastKey) ? newLine : lineBreakAfter(content.bytes) + newLine;
    QByteArray bytes = content.bytes;
    return bytes.insert(content.lines[search.lastKey].next, inserted);
}

// The bytes without any copy of `section`; nothing when there is none.
std::optional<QByteArray> withoutSection(const Content& content, const QString& section) {
    // Every copy of the section goes, so none of its keys can be read afterwards.
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (int header = findSection(content, section); header >= 0;) {
        const int end = sectionEnd(content, header);
        spans.append({content.offset(header), content.offset(end)});
        header = findSection(content, section, end);
    }
    if (spans.isEmpty()) return std::nullopt;
    QByteArray kept = content.bytes;
    for (auto span = spans.crbegin(); span != spans.crend(); ++span)
        kept.remove(span->first, span->second - span->first);
    return kept;
}

// Replaces the file; a failure is told once through SaveFailure and otherwise ignored: the
// program goes on with the settings it has in its windows.
bool replaceOrReport(const QString& file, const QByteArray& bytes) {
    if (AtomicFile::Replace(file, bytes)) return true;
    SaveFailure::Report(file);
    return false;
}

// The settings file as an open group holds it between its reads and writes.
struct OpenGroup {
    QString file;
    std::optional<QByteArray> bytes;  // nothing when an existing file could not be read
    std::optional<Content> parsed;    // the lines of `bytes`, made when first needed
    bool changed = false;             // `bytes` differ from what the file holds

    const Content& content() {
        if (!parsed) parsed.emplace(*bytes);
        return *parsed;
    }
};

// The group open on this thread, if any.
thread_local OpenGroup* openGroup = nullptr;

QString canonicalName(const QString& file) { return QFileInfo(file).absoluteFilePath(); }

OpenGroup* groupOf(const QString& file) {
    return openGroup && openGroup->file == canonicalName(file) ? openGroup : nullptr;
}

// Sets the file's bytes to what `edit` makes of its content (nothing: no change): in the open
// group's copy, or by one replace of the file. Storing what the file holds leaves it untouched.
template <typename Edit>
void rewrite(const QString& file, Edit edit) {
    if (OpenGroup* group = groupOf(file)) {
        if (!group->bytes) {
            group->changed = true;  // lost: reported when the group is written
            return;
        }
        std::optional<QByteArray> updated = edit(group->content());
        if (!updated) return;
        group->parsed.reset();
        group->bytes = std::move(*updated);
        group->changed = true;
        return;
    }
    const std::optional<QByteArray> bytes = bytesToRewrite(file);
    if (!bytes) {
        SaveFailure::Report(file);  // rewriting a file that cannot be read would lose it
        return;
    }
    const std::optional<QByteArray> updated = edit(Content(*bytes));
    if (updated) replaceOrReport(file, *updated);
}

}  // namespace

QString ReadSetting(const QString& file, const QString& section, const QString& key,
                    const QString& defaultValue) {
    std::optional<Content> own;
    const Content* content = nullptr;
    if (OpenGroup* group = groupOf(file)) {
        if (!group->bytes) return defaultValue;
        content = &group->content();
    } else {
        const std::optional<QByteArray> bytes = readFile(file);
        if (!bytes) return defaultValue;
        content = &own.emplace(*bytes);
    }
    const int header = findSection(*content, section);
    if (header < 0) return defaultValue;
    const int line = findKey(*content, header, key).match;
    if (line < 0) return defaultValue;
    return cutToMaxLength(QString::fromLocal8Bit(unquoted(keyLine(content->text(line))->value)));
}

void WriteSetting(const QString& file, const QString& section, const QString& key,
                  const QString& value) {
    const QByteArray encoded = onOneLine(value).toLocal8Bit();
    rewrite(file, [&](const Content& content) { return withSetting(content, section, key, encoded); });
}

void DeleteSettingsSection(const QString& file, const QString& section) {
    if (!groupOf(file) && !QFileInfo::exists(file)) return;
    rewrite(file, [&](const Content& content) { return withoutSection(content, section); });
}

Group::Group(const QString& file) {
    if (openGroup) return;  // joins the open group, or leaves another file's group alone
    outermost_ = true;
    openGroup = new OpenGroup{canonicalName(file), bytesToRewrite(file), std::nullopt, false};
}

Group::~Group() {
    if (!outermost_) return;
    // A failure report may run an event loop in which more settings are written; after a
    // successful replace they go too, after a failed one they would fail the same way.
    while (openGroup->changed && Commit()) {}
    delete openGroup;
    openGroup = nullptr;
}

bool Group::Commit() {
    if (!outermost_ || !openGroup->changed) return true;
    openGroup->changed = false;
    if (!openGroup->bytes) {  // rewriting a file that cannot be read would lose it
        SaveFailure::Report(openGroup->file);
        return false;
    }
    const QByteArray bytes = *openGroup->bytes;
    return replaceOrReport(openGroup->file, bytes);
}

}  // namespace INI
