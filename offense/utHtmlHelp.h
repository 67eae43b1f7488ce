#pragma once

#include <QObject>
#include <QString>
#include <map>

// Shows the program's help files with the desktop's viewer. A help file on a
// network path is opened from a local copy in a private temporary folder, one
// copy per file per run, deleted when the handler goes.
class TTvHtmlHelp : public QObject {
    Q_OBJECT

public:
    explicit TTvHtmlHelp(QObject* owner = nullptr);
    ~TTvHtmlHelp() override;

    // The application's help event: the contents for every command; the viewer
    // takes no context, so the file opens at its start.
    bool ApplicationOnHelp(int command, qintptr data);
    void OpenHTMLHelpFile(const QString& helpFileName);

private:
    QString MakeTempCopy(const QString& expanded);
    // Shows the help file, or the copy shown in its place; says so when nothing can.
    void ShowHelpFile(const QString& helpFileName, const QString& shown);

    std::map<QString, QString> tempFiles_;  // source file -> its copy (drive forms)
};

// Creates the single help handler (owned by the application) and makes it the
// application's help.
void InstallHelpHandler();

// The report engine's settings store that stores nothing: reads give their
// defaults and writes are dropped, so designer and preview settings never persist.
class TppCustomIniNone {
public:
    void EraseSection(const QString&) {}
    template <typename T>
    T Read(const QString& /*section*/, const QString& /*name*/, T defaultValue) const {
        return defaultValue;
    }
    template <typename T>
    void Write(const QString& /*section*/, const QString& /*name*/, const T& /*value*/) {}
};

// Window ghosting is a Windows notion; there is nothing to switch off.
inline void DisableWindowsGhosting() {}
