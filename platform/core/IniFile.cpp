/*
 * Reads ini text into an ordered list of sections, each with its key and value pairs in file
 * order. Load decodes the bytes and passes them to Parse, which does all the filtering of
 * comments, duplicates and malformed lines, so the readers need no checks of their own. Those
 * readers go through Find and Value, linear searches that return null when nothing matches, and
 * turn a null into the caller's default or an empty list.
 */
#include "platform/core/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace core {

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Site files come from Windows editors: UTF-8 when the bytes are valid UTF-8,
// otherwise the Western code page.
QString Decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Latin-1 gives every byte a character, so this fallback cannot fail.
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    // A byte-order mark left in front would hide the '[' of a header on the first line.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

// Accepts decimal and the hexadecimal forms "$1F" and "0x1F".
bool ToInt(const QString& text, int& value) {
    bool ok = false;
    const QString t = text.trimmed();
    if (t.startsWith(u'$'))
        value = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toInt(&ok, 16);
    else
        value = t.toInt(&ok, 10);
    return ok;
}

}  // namespace

IniFile IniFile::Parse(const QString& text) {
    IniFile ini;
    // Points into sections_, which may move when it grows, so it is set again after each
    // push_back.
    Section* current = nullptr;
    // While a repeated section is read, `current` still points to an earlier one; this flag keeps
    // the repeated section's lines from landing there. They are dropped, not merged.
    bool currentIsDuplicate = false;
    for (const QStringView rawLine : QStringView(text).split(u'\n')) {
        const QString line = rawLine.trimmed().toString();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Text after the ']' is ignored, and a header without one takes the rest of the line:
            // "[Main] x" and "[Main" both give "Main".
            const QString name = line.mid(1, (close < 0 ? line.size() : close) - 1).trimmed();
            currentIsDuplicate = ini.Find(name) != nullptr;
            if (!currentIsDuplicate) {
                ini.sections_.push_back({name, {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        // Lines before the first header belong to no section and are skipped.
        if (!current || currentIsDuplicate) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        const bool known = std::any_of(current->values.begin(), current->values.end(),
                                       [&](const auto& kv) { return SameName(kv.first, key); });
        if (!known) current->values.emplace_back(key, value);
    }
    return ini;
}

IniFile IniFile::Load(const QString& nativePath) {
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return Parse(Decode(file.readAll()));
}

const IniFile::Section* IniFile::Find(const QString& section) const {
    for (const Section& s : sections_)
        if (SameName(s.name, section)) return &s;
    return nullptr;
}

// The pointer tells a missing key from an empty value, so ReadString returns the default only for
// the former. It is valid while the sections stay unchanged.
const QString* IniFile::Value(const QString& section, const QString& key) const {
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->values)
            if (SameName(k, key)) return &v;
    return nullptr;
}

bool IniFile::SectionExists(const QString& section) const {
    return Find(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return Value(section, key) != nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const QString* v = Value(section, key);
    return v ? *v : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    int value = 0;
    const QString* v = Value(section, key);
    return v && ToInt(*v, value) ? value : def;
}

// Words are not numbers, so a value of "true" or "yes" gives the default.
bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniFile::ReadSections() const {
    QStringList names;
    for (const Section& s : sections_)
        names.append(s.name);
    return names;
}

QStringList IniFile::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* s = Find(section))
        for (const auto& kv : s->values)
            keys.append(kv.first);
    return keys;
}

// Lines are rebuilt from the trimmed parts, so "a = b" comes back as "a=b".
QStringList IniFile::ReadSectionValues(const QString& section) const {
    QStringList lines;
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->values)
            lines.append(k + u'=' + v);
    return lines;
}

}  // namespace core
