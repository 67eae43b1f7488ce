#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace db {

// The filter language of the datasets: comparisons (= <> < > <= >=) between
// field names (bare, in brackets or double quotes, SQL words included),
// numbers, quoted texts and TRUE/FALSE in any case; AND, OR, NOT and
// parentheses. A comparison with a NULL field is false.
class FilterExpression {
public:
    // EDatabaseError for text outside the language.
    explicit FilterExpression(const QString& text);
    ~FilterExpression();

    // A field's value by name; nullopt for an unknown name, which raises.
    using FieldValues = std::function<std::optional<QVariant>(const QString&)>;
    bool Evaluate(const FieldValues& fields, bool caseInsensitive) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

}  // namespace db
