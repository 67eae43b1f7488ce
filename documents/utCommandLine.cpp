/*
 * Splits a command line in one pass, collecting characters in a buffer that is handed over at each
 * unquoted blank or tab and at the end.
 */
#include "documents/utCommandLine.h"

#include <utility>

QStringList SplitCommandLine(const QString& ACommandLine) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    const qsizetype size = ACommandLine.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = ACommandLine[i];
        if (!quoted && (c == u' ' || c == u'\t')) {
            if (inArgument) arguments.append(std::exchange(current, QString()));
            inArgument = false;
            ++i;
            continue;
        }
        // Set for a quote as well, so that "" yields an empty argument although nothing is
        // collected.
        inArgument = true;
        if (c == u'\\') {
            qsizetype backslashes = 0;
            while (i < size && ACommandLine[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            if (i < size && ACommandLine[i] == u'"') {
                // Three backslashes and a quote give one backslash and a literal quote, which is
                // consumed here. Two give one backslash and leave the quote for the next pass,
                // where it opens or closes a quoted part.
                current.append(QString(backslashes / 2, u'\\'));
                if (backslashes % 2 == 1) {
                    current.append(u'"');
                    ++i;
                }
            } else {
                current.append(QString(backslashes, u'\\'));
            }
            continue;
        }
        if (c == u'"') {
            if (quoted && i + 1 < size && ACommandLine[i + 1] == u'"') {
                current.append(u'"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current.append(c);
        ++i;
    }
    if (inArgument) arguments.append(current);
    return arguments;
}
