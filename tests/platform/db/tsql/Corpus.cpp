/*
 * Cuts the corpus folder's SQL files into labelled entries and feeds its catalogue files to a
 * MemoryCatalogue. Both loaders read through one helper that gives empty text for a file it cannot
 * open, so such a statement file adds no entries. Files are visited in name order, which keeps the
 * order of entries repeatable.
 */
#include "Corpus.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace db::tsql::test {

namespace {

QString Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll()).remove(u'\r');
}

}  // namespace

std::vector<CorpusEntry> LoadCorpus(const QString& folder) {
    std::vector<CorpusEntry> entries;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (name.startsWith(QLatin1String("catalogue-"))) continue;
        const QStringList lines = Read(dir.filePath(name)).split(u'\n');
        CorpusEntry* current = nullptr;
        QStringList body;
        // Text before a file's first header belongs to no entry and is never collected.
        const auto flush = [&] {
            if (current) current->sql = body.join(u'\n').trimmed();
            body.clear();
        };
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(QLatin1String("-- @ "))) {
                // Has to come before the push_back, which may move the vector's elements and leave
                // current dangling.
                flush();
                entries.push_back(CorpusEntry{name, i + 1, lines[i].mid(5).trimmed(), QString()});
                current = &entries.back();
            } else if (current) {
                body << lines[i];
            }
        }
        flush();
    }
    return entries;
}

void LoadCorpusCatalogue(const QString& folder, MemoryCatalogue& catalogue) {
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("catalogue-*.sql")}, QDir::Files, QDir::Name))
        catalogue.Load(Read(dir.filePath(name)));
}

}  // namespace db::tsql::test
