/*
 * Drives a scanner through SANE, with the slow reading on a worker thread. A scan starts and reads
 * frames until the library marks one as the last, turns them into a picture, and posts the result
 * back to the object's own thread, where the scanning flag falls and ScanEnded is sent. Until that
 * posted call runs, a new scan or another scanner is refused, so the handle stays open under the
 * worker. The cancel flag is what both threads share while a scan runs.
 */
#include "platform/devices/ScanFrames.h"
#include "platform/devices/Scanner.h"

#include "platform/core/Exceptions.h"

#include <QMetaObject>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <sane/sane.h>

namespace devices {

namespace {

QString StatusText(SANE_Status status) {
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// Empty for a format outside these five, which ReadFrame reports as unsupported.
std::optional<ScanFrame::Kind> FrameKind(SANE_Frame format) {
    switch (format) {
        case SANE_FRAME_GRAY:
            return ScanFrame::Kind::Gray;
        case SANE_FRAME_RGB:
            return ScanFrame::Kind::Rgb;
        case SANE_FRAME_RED:
            return ScanFrame::Kind::Red;
        case SANE_FRAME_GREEN:
            return ScanFrame::Kind::Green;
        case SANE_FRAME_BLUE:
            return ScanFrame::Kind::Blue;
    }
    return std::nullopt;
}

// Reads one started frame to its end. GOOD when the frame is complete; last
// tells whether another frame follows.
SANE_Status ReadFrame(SANE_Handle handle, const std::atomic<bool>& cancel, ScanFrame& frame,
                      bool& last) {
    // Asked after sane_start, since SANE guarantees exact parameters only from then on.
    SANE_Parameters parameters{};
    if (const SANE_Status status = sane_get_parameters(handle, &parameters);
        status != SANE_STATUS_GOOD)
        return status;
    last = parameters.last_frame != SANE_FALSE;
    const std::optional<ScanFrame::Kind> kind = FrameKind(parameters.format);
    if (!kind) return SANE_STATUS_UNSUPPORTED;
    frame.kind = *kind;
    frame.depth = parameters.depth;
    frame.pixelsPerLine = parameters.pixels_per_line;
    frame.bytesPerLine = parameters.bytes_per_line;
    // A hand scanner does not know its line count beforehand and reports -1; the data then simply
    // grows as it is read.
    if (parameters.lines > 0 && parameters.bytes_per_line > 0)
        frame.data.reserve(qsizetype(parameters.lines) * parameters.bytes_per_line);
    std::vector<SANE_Byte> buffer(64 * 1024);
    for (;;) {
        // A read may deliver less than the buffer holds, so just the reported length is appended.
        SANE_Int length = 0;
        const SANE_Status status =
            sane_read(handle, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
        // Looked at before the cancel flag: a frame that is already complete counts, even when a
        // cancel came during its last read.
        if (status == SANE_STATUS_EOF) return SANE_STATUS_GOOD;
        if (status != SANE_STATUS_GOOD) return status;
        if (cancel) return SANE_STATUS_CANCELLED;
        frame.data.append(reinterpret_cast<const char*>(buffer.data()), length);
    }
}

// sane_init at creation and sane_exit at destruction; the library allows one
// user in a process at a time.
class SaneScanner final : public IScanner {
public:
    SaneScanner() {
        SANE_Int version = 0;
        loaded_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }

    ~SaneScanner() override {
        Cancel();
        // The worker uses the handle and this object, so it must have ended before either goes;
        // destroying a joinable std::thread would also end the program.
        if (worker_.joinable()) worker_.join();
        CloseHandle();
        if (loaded_) sane_exit();
    }

    bool Loaded() const override { return loaded_; }

    QList<ScannerSource> Sources() override {
        const SANE_Device** devices = nullptr;
        if (const SANE_Status status = sane_get_devices(&devices, SANE_FALSE);
            status != SANE_STATUS_GOOD)
            throw Exception(StatusText(status));
        QList<ScannerSource> sources;
        // The array ends with a null pointer. It belongs to the library, so the texts are copied
        // out.
        for (const SANE_Device** device = devices; device && *device; ++device)
            sources.append({QString::fromLocal8Bit((*device)->name),
                            QString::fromLocal8Bit((*device)->vendor),
                            QString::fromLocal8Bit((*device)->model)});
        return sources;
    }

    bool Open(const QString& name) override {
        if (Scanning()) return false;
        // The scanner open before is closed even when the new one then cannot be opened.
        CloseHandle();
        return loaded_ && sane_open(name.toLocal8Bit().constData(), &handle_) == SANE_STATUS_GOOD;
    }

    void StartScan() override {
        if (!handle_ || Scanning()) return;
        // A thread that has finished is still joinable until joined, and assigning over it would
        // end the program.
        if (worker_.joinable()) worker_.join();
        scanning_ = true;
        // Cleared before the thread starts, or a cancel of the last scan would end this one at
        // once.
        cancel_ = false;
        worker_ = std::thread([this, handle = handle_] {
            ScanResult result = Scan(handle, cancel_);
            // Heard on the scanner's thread; the destructor joins this thread
            // first, and a freed object's pending calls are dropped.
            QMetaObject::invokeMethod(
                this,
                [this, result] {
                    scanning_ = false;
                    Q_EMIT ScanEnded(result);
                },
                Qt::QueuedConnection);
        });
    }

    void Cancel() override {
        if (!scanning_ || !handle_) return;
        // The worker looks at the flag after starting, for a cancel that
        // comes before the scan has started; SANE allows cancelling from
        // another thread while a read runs.
        cancel_ = true;
        sane_cancel(handle_);
    }

    bool Scanning() const override { return scanning_; }

private:
    // Runs on the worker and gets what it needs as parameters, so it touches no members apart from
    // the cancel flag passed in.
    static ScanResult Scan(SANE_Handle handle, const std::atomic<bool>& cancel) {
        std::vector<ScanFrame> frames;
        SANE_Status status = SANE_STATUS_GOOD;
        // Each frame needs its own sane_start. A three-pass scanner goes round three times, with
        // last false, false and then true.
        for (bool last = false; !last && status == SANE_STATUS_GOOD;) {
            status = cancel ? SANE_STATUS_CANCELLED : sane_start(handle);
            // Catches a cancel that came while sane_start was running.
            if (status == SANE_STATUS_GOOD && cancel) status = SANE_STATUS_CANCELLED;
            if (status != SANE_STATUS_GOOD) break;
            frames.emplace_back();
            status = ReadFrame(handle, cancel, frames.back(), last);
        }
        sane_cancel(handle);  // ends the operation in every case
        if (status == SANE_STATUS_CANCELLED) return {ScanResult::Status::Cancelled, {}, {}};
        if (status != SANE_STATUS_GOOD) return {ScanResult::Status::Failed, {}, StatusText(status)};
        // Also done on the worker, so a large picture does not hold up the calling thread.
        QImage image = ScanImage(frames);
        if (image.isNull())
            return {ScanResult::Status::Failed,
                    {},
                    QStringLiteral("The scanner delivered a picture of a kind this program "
                                   "cannot read.")};
        return {ScanResult::Status::Done, std::move(image), {}};
    }

    void CloseHandle() {
        if (handle_) sane_close(handle_);
        handle_ = nullptr;
    }

    bool loaded_ = false;
    SANE_Handle handle_ = nullptr;
    // True from StartScan until the posted end is handled, which is a little longer than the
    // worker needs.
    std::atomic<bool> scanning_{false};
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

}  // namespace

std::unique_ptr<IScanner> MakeSaneScanner() {
    return std::make_unique<SaneScanner>();
}

}  // namespace devices
