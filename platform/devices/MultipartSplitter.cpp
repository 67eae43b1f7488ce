/*
 * Cuts a byte stream into part bodies with a small state machine: find the boundary line, read the
 * part's headers, take the body, then look for the next boundary. Bytes wait in one buffer until
 * the current state can finish, so a delimiter or a header may arrive split over several calls.
 * The byte limit caps a part as well as the wait for a boundary. After a failure later bytes are
 * ignored, and nothing resets that state.
 */
#include "platform/devices/MultipartSplitter.h"

namespace devices {

namespace {

constexpr qsizetype MaxHeaderBytes = 16 * 1024;

// The Content-Length of a part's header lines; -1 without one.
qint64 ContentLength(const QByteArray& headers) {
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
            // A length that is negative or not a number counts as none, so the body is then ended
            // by the search for the next boundary.
            return ok && length >= 0 ? length : -1;
        }
    }
    return -1;
}

}  // namespace

MultipartSplitter::MultipartSplitter(const QByteArray& boundary, qint64 maxPartBytes)
    : delimiter_("--" + boundary), maxPartBytes_(maxPartBytes) {}

QByteArray MultipartSplitter::Boundary(const QByteArray& contentType) {
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("boundary="))
            return trimmed.mid(9).replace('"', QByteArray());
    }
    return {};
}

QList<QByteArray> MultipartSplitter::Add(const QByteArray& bytes) {
    QList<QByteArray> parts;
    if (failed_) return parts;
    buffer_ += bytes;
    // One call may finish several parts; those finished before a failure in the same call are
    // still returned.
    while (!failed_ && Step(parts)) {
    }
    return parts;
}

bool MultipartSplitter::Step(QList<QByteArray>& parts) {
    switch (state_) {
        case State::Boundary: {
            const qsizetype at = buffer_.indexOf(delimiter_);
            if (at < 0) {
                // Keep what could be the start of a delimiter.
                if (buffer_.size() > maxPartBytes_) Fail();
                return false;
            }
            const qsizetype lineEnd = buffer_.indexOf('\n', at);
            if (lineEnd < 0) return false;
            // Whatever came before the delimiter goes too, such as the line break left behind by a
            // body without a length.
            buffer_.remove(0, lineEnd + 1);
            state_ = State::Headers;
            return true;
        }
        case State::Headers: {
            qsizetype end = -1;
            qsizetype skip = 0;
            if (buffer_.startsWith("\r\n") || buffer_.startsWith('\n')) {
                end = 0;  // no headers
            } else {
                for (const char* blank : {"\r\n\r\n", "\n\n"}) {
                    const qsizetype at = buffer_.indexOf(blank);
                    // The earlier blank line wins, so one of the other kind inside the body is not
                    // taken for the end of the headers.
                    if (at >= 0 && (end < 0 || at < end)) {
                        end = at;
                        skip = static_cast<qsizetype>(qstrlen(blank));
                    }
                }
                if (end < 0) {
                    if (buffer_.size() > MaxHeaderBytes) Fail();
                    return false;
                }
            }
            if (end == 0) skip = buffer_.startsWith("\r\n") ? 2 : 1;
            length_ = ContentLength(buffer_.left(end));
            // Judged by the announced length, before the body is buffered.
            if (length_ > maxPartBytes_) {
                Fail();
                return false;
            }
            buffer_.remove(0, end + skip);
            state_ = State::Body;
            return true;
        }
        case State::Body: {
            qsizetype size = length_;
            if (length_ >= 0) {
                if (buffer_.size() < length_) return false;
            } else {
                const qsizetype at = buffer_.indexOf("\r\n" + delimiter_);
                if (at < 0) {
                    // A body of exactly the limit, with its line break and delimiter, would have
                    // matched by now, so a longer buffer means a larger part.
                    if (buffer_.size() > maxPartBytes_ + delimiter_.size() + 2) Fail();
                    return false;
                }
                size = at;
            }
            if (size > maxPartBytes_) {
                Fail();
                return false;
            }
            parts.append(buffer_.left(size));
            buffer_.remove(0, size);
            state_ = State::Boundary;
            return true;
        }
    }
    return false;
}

void MultipartSplitter::Fail() {
    failed_ = true;
    buffer_.clear();
}

}  // namespace devices
