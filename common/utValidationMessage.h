#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The outcome of one violated edit rule or one state-submission response.
// Values: whoever holds the list holds the messages, and the errors-and-
// warnings window takes a run's list over.

enum TActionType { atError = 0, atWarning = 1 };

struct TValidationMessage {
    // An edit rule's ActionType; values other than 0 and 1 stay as read.
    int MessageType = atError;
    QString Message;
    QString GroupKey;
    QString Group;
    QString Description;
    QString State;
};

using TValidationMessages = QList<TValidationMessage>;

// A violated rule's field and its prefixed text ("Error: ...", "Warning: ..."),
// from which the report editor marks its data-aware controls.
struct TRuleFieldMessage {
    QString FieldName;
    QString MessageText;
};

using TRuleFieldMessages = QList<TRuleFieldMessage>;

// Appends one error per response line, as the state system's answers are shown.
void AddSubmissionMessages(const QStringList& AResponses, TValidationMessages& AMessages);
