/*
 * Captures message, UTF-8 text and stack, and raises silent aborts.
 */
#include "platform/core/Exceptions.h"

Exception::Exception(QString message)
    : message_(std::move(message)),
      utf8_(message_.toUtf8()),
      stack_(core::StackTrace::Capture(1)) {}

void Abort() {
    throw EAbort();
}
