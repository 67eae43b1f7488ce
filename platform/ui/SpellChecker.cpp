/*
 * Checks words against a Hunspell dictionary and underlines the unknown ones in a text edit.
 * SetFiles finds and loads the dictionary, which checkers may share through a one-entry cache,
 * while ignored words stay with the single checker. Each change to the known words emits
 * WordsChanged, on which SpellHighlighter goes through its document again, cutting every block
 * into words and asking IsKnown. Words pass through Encoded on the way to Hunspell and suggestions
 * through Decoded on the way back.
 */
#include "platform/ui/SpellChecker.h"

#include "platform/core/IniFile.h"
#include "platform/os/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <hunspell.hxx>

namespace ui {

const QString SpellChecker::NotAvailableMessage =
    QStringLiteral("Spell checking is not available: no dictionary is installed.");

// The login name serves twice, as the section of the settings file and as the start of the word
// file's name: ann gets ann_sp.adl.
SpellFiles LoginSpellFiles(const QString& userName) {
    const QString folder = QStringLiteral("C:\\Tervala.CFG\\");
    return {folder + QStringLiteral("American.adm"), folder + QStringLiteral("addict.cfg"),
            userName, folder + userName + QStringLiteral("_sp.adl"),
            QStringLiteral("C:\\tervala.cfg")};
}

SpellChecker::SpellChecker(QObject* parent) : QObject(parent) {}

SpellChecker::~SpellChecker() = default;

namespace {

// The dictionary's two files in the folder, or empty.
QString DictionaryIn(const QString& folder, const QString& name) {
    // QDir takes an empty path as the current directory, so an empty folder is turned away first.
    if (folder.isEmpty()) return QString();
    const QString base = QDir(folder).filePath(name);
    return QFileInfo::exists(base + QStringLiteral(".aff")) &&
                   QFileInfo::exists(base + QStringLiteral(".dic"))
               ? base
               : QString();
}

bool IsUtf8(Hunspell& hunspell) {
    return QString::fromStdString(hunspell.get_dict_encoding())
               .compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
}

// Hunspell expects words in its dictionary's own encoding; anything but UTF-8 is treated as
// Latin-1.
std::string EncodedFor(bool utf8, const QString& word) {
    return utf8 ? word.toStdString() : word.toLatin1().toStdString();
}

// Stands for the files' contents: their paths, sizes and times.
QString FilesStamp(const QStringList& paths) {
    QString stamp;
    for (const QString& path : paths) {
        // A missing file counts with size 0, so the stamp also changes when the user's word file
        // is first created.
        const QFileInfo info(path);
        stamp += path + u'|' + QString::number(info.size()) + u'|' +
                 QString::number(info.lastModified().toMSecsSinceEpoch()) + u'\n';
    }
    return stamp;
}

// Loading a dictionary takes tens of milliseconds, which every showing of an
// editor would pay again: the last one loaded is kept while its files stay
// as they were, with the user's words added.
std::shared_ptr<Hunspell> LoadedDictionary(const QString& base, const QString& userWords) {
    static QString loadedStamp;
    static std::shared_ptr<Hunspell> loaded;
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    const QString stamp = FilesStamp({aff, dic, userWords});
    // Only one dictionary is remembered. Add writes to the word file, which changes the stamp, so
    // the next call loads afresh; checkers that hold the old dictionary keep it alive through
    // their shared pointer.
    if (loaded && stamp == loadedStamp) return loaded;
    loaded = std::make_shared<Hunspell>(QFile::encodeName(aff).constData(),
                                        QFile::encodeName(dic).constData());
    loadedStamp = stamp;
    const bool utf8 = IsUtf8(*loaded);
    QFile added(userWords);
    // Without a word file the open fails and the dictionary is used as loaded.
    if (added.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray& line : added.readAll().split('\n')) {
            // The word file is UTF-8 whatever the dictionary's encoding, so each word is decoded
            // first and then encoded again for Hunspell.
            const QString word = QString::fromUtf8(line).trimmed();
            if (!word.isEmpty()) loaded->add(EncodedFor(utf8, word));
        }
    return loaded;
}

}  // namespace

void SpellChecker::SetFiles(const SpellFiles& files) {
    // Dropped before anything is looked up, so that each early return below leaves the checker
    // unavailable. Those returns emit WordsChanged too, which clears the underlines of the
    // previous dictionary.
    hunspell_.reset();
    ignored_.clear();
    userWords_ = os::NativePath(files.userWords);
    const QString switchFile = os::NativePath(files.switchFile);
    if (switchFile.isEmpty() || !QFileInfo(switchFile).isFile()) {
        Q_EMIT WordsChanged();
        return;
    }
    const QString name = core::IniFile::Load(switchFile)
                             .ReadString(QStringLiteral("Dictionary"), QStringLiteral("Name"),
                                         QStringLiteral("en_US"));
    const core::IniFile settings = core::IniFile::Load(os::NativePath(files.settingsFile));
    ignoreUpperCase_ = settings.ReadBool(files.section, QStringLiteral("IgnoreUpperCase"), false);
    ignoreNumbers_ = settings.ReadBool(files.section, QStringLiteral("IgnoreNumbers"), true);

    // A name that reaches out of its folder names no dictionary.
    QString base;
    if (!name.contains(u'/') && !name.contains(u'\\')) {
        base = DictionaryIn(os::NativePath(files.dictionaryFolder), name);
        if (base.isEmpty()) base = DictionaryIn(QStringLiteral("/usr/share/hunspell"), name);
    }
    if (base.isEmpty()) {
        Q_EMIT WordsChanged();
        return;
    }
    hunspell_ = LoadedDictionary(base, userWords_);
    // Must be set before the signal: highlighters call IsKnown from it at once, and the word is
    // encoded by this flag.
    utf8_ = IsUtf8(*hunspell_);
    Q_EMIT WordsChanged();
}

std::string SpellChecker::Encoded(const QString& word) const {
    return EncodedFor(utf8_, word);
}

QString SpellChecker::Decoded(const std::string& word) const {
    return utf8_ ? QString::fromStdString(word) : QString::fromLatin1(word.c_str());
}

bool SpellChecker::IsKnown(const QString& word) const {
    if (!hunspell_ || word.isEmpty() || ignored_.contains(word)) return true;
    // One digit anywhere is enough, so B12 counts as known.
    if (ignoreNumbers_ &&
        std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }))
        return true;
    // NATO equals its upper case and passes; Nato does not and goes on to the dictionary.
    if (ignoreUpperCase_ && word == word.toUpper()) return true;
    return hunspell_->spell(Encoded(word));
}

QStringList SpellChecker::Suggestions(const QString& word) const {
    QStringList result;
    if (!hunspell_) return result;
    for (const std::string& suggestion : hunspell_->suggest(Encoded(word)))
        result << Decoded(suggestion);
    return result;
}

void SpellChecker::IgnoreAll(const QString& word) {
    // Kept exactly as written: ignoring "foo" does not cover "Foo".
    ignored_.insert(word);
    Q_EMIT WordsChanged();
}

void SpellChecker::Add(const QString& word) {
    // The dictionary may be shared, so other checkers holding it know the word as well.
    if (hunspell_) hunspell_->add(Encoded(word));
    QFile added(userWords_);
    // One UTF-8 word a line, the form LoadedDictionary reads back. If the file cannot be opened,
    // the word is known just as long as this dictionary stays loaded.
    if (!userWords_.isEmpty() && added.open(QIODevice::WriteOnly | QIODevice::Append))
        added.write((word + u'\n').toUtf8());
    Q_EMIT WordsChanged();
}

const QRegularExpression& SpellChecker::WordPattern() {
    // An apostrophe belongs to a word only between its parts: "don't" is one word, "dogs'" gives
    // "dogs", and "well-known" gives two words.
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{N}]+(?:'[\\p{L}]+)*"));
    return pattern;
}

SpellHighlighter::SpellHighlighter(QWidget* edit, SpellChecker* checker)
    : QSyntaxHighlighter(edit), edit_(edit), checker_(checker) {
    unknown_.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    unknown_.setUnderlineColor(Qt::red);
    // The base class was given the edit merely as its parent, so the document has to be attached
    // here.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        setDocument(plain->document());
    else if (auto* rich = qobject_cast<QTextEdit*>(edit))
        setDocument(rich->document());
    // At once, not when the event loop next runs.
    rehighlight();
    edit->installEventFilter(this);
    connect(checker, &SpellChecker::WordsChanged, this, &SpellHighlighter::rehighlight);
}

// A widget of neither edit kind is never active, so nothing is underlined in it.
bool SpellHighlighter::Active() const {
    if (!edit_->isEnabled()) return false;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(edit_)) return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(edit_)) return !rich->isReadOnly();
    return false;
}

// Positions count from the start of the given text, which is what setFormat expects for a block.
QList<QPair<int, int>> SpellHighlighter::UnknownWords(const QString& text) const {
    QList<QPair<int, int>> spans;
    if (!Active() || !checker_->Available()) return spans;
    auto words = SpellChecker::WordPattern().globalMatch(text);
    while (words.hasNext()) {
        const auto word = words.next();
        if (!checker_->IsKnown(word.captured()))
            spans.append(
                {static_cast<int>(word.capturedStart()), static_cast<int>(word.capturedLength())});
    }
    return spans;
}

// Qt clears a block's earlier formats before this call, so an empty result also removes old
// underlines.
void SpellHighlighter::highlightBlock(const QString& text) {
    for (const auto& [start, length] : UnknownWords(text))
        setFormat(start, length, unknown_);
}

bool SpellHighlighter::eventFilter(QObject* watched, QEvent* event) {
    // These changes flip Active without touching the text, so no highlighting would follow by
    // itself.
    if (watched == edit_ &&
        (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange))
        rehighlight();
    return QSyntaxHighlighter::eventFilter(watched, event);
}

}  // namespace ui
