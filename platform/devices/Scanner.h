#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace devices {

// A scanner the scanning library offers.
struct ScannerSource {
    QString name;  // what opens it, e.g. "test:0"
    QString vendor;
    QString model;
};

// How one scan ended.
struct ScanResult {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Failed;
    QImage image;   // when done
    QString error;  // when failed: the library's text
};

// A scanning library: started when made, shut down when freed. Scans run
// away from the calling thread, which hears of the end through ScanEnded.
class IScanner : public QObject {
    Q_OBJECT

public:
    ~IScanner() override = default;

    // Whether the library started.
    virtual bool Loaded() const = 0;
    // The scanners it finds; exception when it cannot list them.
    virtual QList<ScannerSource> Sources() = 0;
    // Opens a scanner by name for the scans that follow, closing the one
    // open before; false when it cannot be opened.
    virtual bool Open(const QString& name) = 0;
    // Scans one picture with the open scanner's current settings. One scan
    // at a time: ScanEnded comes before the next may start.
    virtual void StartScan() = 0;
    // Asks a running scan to stop; it ends Cancelled (or done, when it was
    // already complete). Harmless without one.
    virtual void Cancel() = 0;
    virtual bool Scanning() const = 0;

Q_SIGNALS:
    void ScanEnded(const devices::ScanResult& result);
};

// The system's SANE library.
std::unique_ptr<IScanner> MakeSaneScanner();

}  // namespace devices
