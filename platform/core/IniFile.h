#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace core {

// A Windows-style ini file, read whole. A line splits at its first '='; key
// and value are trimmed of blanks and taken as written (no inline comments, no
// quotes, no escapes), so a connection string keeps every ';' and '='. Lines
// that begin with ';' are comments. Section and key names ignore letter case;
// of duplicate sections or keys the first wins.
class IniFile {
public:
    IniFile() = default;
    static IniFile Parse(const QString& text);
    // A missing or unreadable file reads as an empty one. nativePath is a
    // path of this machine, not a drive-letter path.
    static IniFile Load(const QString& nativePath);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A missing or non-numeric value gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Read as an integer: 0 is false, any other integer true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;        // its keys
    QStringList ReadSectionValues(const QString& section) const;  // "key=value"

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> values;
    };
    const Section* Find(const QString& section) const;
    const QString* Value(const QString& section, const QString& key) const;

    std::vector<Section> sections_;
};

}  // namespace core
