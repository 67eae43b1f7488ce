#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The operating-system side of a session: a file in the site's session folder
// on which the session's process holds an open-file-description lock. The lock,
// not the file, makes the session alive: the kernel drops it when the process
// ends, however it ends. The descriptor is close-on-exec, so a child started by
// fork+exec does not keep it; a bare fork would, and is not allowed.
class SessionFile {
public:
    // Creates the file of a new session with a random 128-bit id that no file
    // in the folder has. The file is locked before it becomes visible under its
    // final name, so a visible file without a lock means a dead session, and
    // the folder is synced before the constructor returns, so the file outlasts
    // a power loss that any row naming it survives. EDatabaseError when the
    // folder refuses.
    explicit SessionFile(const QString& folder);
    // Unlinks the file (unless kept), then drops the lock: a reader never finds
    // the file of a session that still runs without its lock.
    ~SessionFile();
    SessionFile(const SessionFile&) = delete;
    SessionFile& operator=(const SessionFile&) = delete;

    const QString& Id() const { return id_; }
    // Leaves the file when the session ends, for a session whose rows could not
    // be deleted: its unlocked file then marks them dead for every reader.
    void Keep() { keep_ = true; }

    // Whether a session is alive. Only a file that exists and carries no lock
    // proves a session dead; any failure to open or test it (permissions, a
    // missing file, any error) counts as alive, so that nobody takes over a
    // lock on a doubt. A missing file never stands for a dead session with rows:
    // rows are written only after the file is visible and durable, and the
    // file goes only after their deletion is durable.
    static bool IsAlive(const QString& folder, const QString& id);
    static bool IsAlive(const QString& path);
    // The sessions that have left a file in the folder (live or dead).
    static QStringList Ids(const QString& folder);
    // Removes the temporary files of processes that died before their file
    // became visible. A creator that loses its file this way starts again.
    static void RemoveAbandoned(const QString& folder);
    // Removes the file of a dead session whose rows are durably gone; errors
    // are ignored (another process may have removed it first).
    static void Remove(const QString& folder, const QString& id);
    // Makes the folder, the site's users' alone, so that every user of the
    // site can start sessions there.
    static void MakeFolder(const QString& folder);

    static QString PathOf(const QString& folder, const QString& id);

private:
    QString folder_;
    QString id_;
    int fd_ = -1;
    bool keep_ = false;
};

}  // namespace db
