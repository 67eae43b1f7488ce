/*
 * Turns response lines into error messages, appended in their order after whatever the list
 * already holds; GroupKey and State stay empty.
 */
#include "common/utValidationMessage.h"

void AddSubmissionMessages(const QStringList& AResponses, TValidationMessages& AMessages) {
    for (const QString& line : AResponses) {
        TValidationMessage message;
        message.MessageType = atError;
        message.Message = line;
        message.Description = QStringLiteral("Submission Response");
        message.Group = QStringLiteral("ACJIC Ultra UCR");
        AMessages.append(message);
    }
}
