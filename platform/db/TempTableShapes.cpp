/*
 * Spares the translator repeated work on statements that differ only in their global temporary
 * table's name and quoted texts. Translate splits such a statement into a key and its parts, looks
 * the key up, and on a hit puts the parts into a copy of the stored translation. On a miss it
 * calls the translator and keeps the result only if the same parts are found in it.
 */
#include "platform/db/TempTableShapes.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Lexer.h"

#include <QStringList>

namespace db {

namespace {

constexpr qsizetype kMaxShapes = 64;

bool IsTemporaryName(const tsql::Token& token) {
    return (token.kind == tsql::Token::QuotedName || token.kind == tsql::Token::Word) &&
           token.text.startsWith(QLatin1String("##"));
}

// A statement as its shape and the parts left out of it.
struct Shape {
    QString key;
    QString name;
    QStringList texts;
};

// Empty when the statement names no global temporary table or more than one
// (a batch may name its one table again).
std::optional<Shape> ShapeOf(const QString& sql) {
    Shape shape;
    int names = 0;
    for (const tsql::Token& token : tsql::Tokenize(sql)) {
        // Numbers and other words stay in the key, so VALUES ('a', 5) and VALUES ('b', 5) share a
        // shape but VALUES ('a', 6) has its own.
        shape.key += QChar(u'a' + token.kind);
        if (IsTemporaryName(token)) {
            if (names++ > 0 && token.text != shape.name) return std::nullopt;
            shape.name = token.text;
        } else if (token.kind == tsql::Token::String) {
            shape.key += token.unicode ? u'N' : u'\'';
            shape.texts << token.text;
        } else {
            shape.key += token.text;
        }
        shape.key += u'\x1f';
    }
    if (names == 0) return std::nullopt;
    return shape;
}

// The step's quoted texts in order: those of its values.
QStringList LiteralTexts(const TempTableStep& step) {
    QStringList texts;
    for (const TempTableStep::Value& value : step.values)
        if (value.parameter.isEmpty() && value.literal.metaType().id() == QMetaType::QString)
            texts << value.literal.toString();
    return texts;
}

// Equal lists are what lets WithParts replace texts by position alone. A text that did not come
// through as a value, or changed on the way, keeps the translation out of the store.
bool HasOnlyItsShapesParts(const Translation& translation, const Shape& shape) {
    QStringList texts;
    for (const SqlStep& step : translation.steps) {
        if (step.effect != StepEffect::TempTable || step.temp.name != shape.name) return false;
        texts << LiteralTexts(step.temp);
    }
    return !translation.steps.empty() && texts == shape.texts;
}

// Works on a copy, so the stored entry stays as it is. The index cannot run past the texts,
// because equal keys mean equal numbers of quoted texts.
Translation WithParts(Translation translation, const Shape& shape) {
    qsizetype text = 0;
    for (SqlStep& step : translation.steps) {
        step.temp.name = shape.name;
        for (TempTableStep::Value& value : step.temp.values)
            if (value.parameter.isEmpty() && value.literal.metaType().id() == QMetaType::QString)
                value.literal = shape.texts[text++];
    }
    return translation;
}

}  // namespace

Translation TempTableShapes::Translate(const QString& sql,
                                       const std::function<Translation()>& translate) {
    if (!sql.contains(QLatin1String("##"))) return translate();
    std::optional<Shape> shape;
    try {
        shape = ShapeOf(sql);
    } catch (const EDatabaseError&) {
        return translate();  // its own error, from the translator
    }
    if (!shape) return translate();
    {
        std::lock_guard lock(mutex_);
        if (const auto known = shapes_.constFind(shape->key); known != shapes_.cend())
            return WithParts(*known, *shape);
    }
    // Runs without the lock, so two threads may translate the same new shape; the later insert
    // then replaces the earlier.
    Translation translation = translate();
    if (HasOnlyItsShapesParts(translation, *shape)) {
        std::lock_guard lock(mutex_);
        if (shapes_.size() >= kMaxShapes) shapes_.clear();
        shapes_.insert(shape->key, translation);
    }
    return translation;
}

}  // namespace db
