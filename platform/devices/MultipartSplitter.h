#pragma once

#include <QByteArray>
#include <QList>

namespace devices {

// Splits a multipart/x-mixed-replace stream into the bodies of its parts as
// the bytes come: each part ends after its Content-Length when it gives one,
// else at the next boundary. A part larger than the limit, or headers that
// never end, fail the stream.
class MultipartSplitter {
public:
    MultipartSplitter(const QByteArray& boundary, qint64 maxPartBytes);

    // The bodies of the parts that the bytes complete.
    QList<QByteArray> Add(const QByteArray& bytes);
    bool Failed() const { return failed_; }

    // The boundary of a Content-Type header; empty when it names none.
    static QByteArray Boundary(const QByteArray& contentType);

private:
    enum class State { Boundary, Headers, Body };
    bool Step(QList<QByteArray>& parts);  // false: more bytes are needed
    void Fail();

    QByteArray delimiter_;  // "--" + boundary
    qint64 maxPartBytes_;
    QByteArray buffer_;
    State state_ = State::Boundary;
    qint64 length_ = -1;  // the part's Content-Length; -1 without one
    bool failed_ = false;
};

}  // namespace devices
