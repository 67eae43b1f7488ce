#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class Database;
class DataSet;
}  // namespace db
class TtvReportOutput;
class TTvReportInfo;

// The commands a link viewer offers on its selected row, configured as rows
// of a table and run by kind: a program, a file, a file or a text from a
// stored procedure, a print library's report, a report of the report library.

// Sender, the name asked for, and the value, which the handler may replace.
using TTvGetLookupValueEvent =
    std::function<void(QObject* Sender, const QString& AName, QVariant& AValue)>;

// "name=value;..." in order; entries without "=" are ignored. A name given
// twice raises an error naming it.
using TTvNameValueList = std::vector<std::pair<QString, QVariant>>;
TTvNameValueList ParseNameValueList(const QString& AText);

class TTvLinkViewCommand : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)

public:
    TTvLinkViewCommand();
    ~TTvLinkViewCommand() override;

    // Sets the shortcut from a column "ShortCut" and every published property
    // from the non-null column of its name, in any letter case.
    virtual void LoadFromDataSet(db::DataSet& ADataSet);
    virtual void Execute() = 0;
    // The click handler of menu items and buttons.
    void ControlClick(QObject* Sender);

    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& AValue) { FDescription = AValue; }
    QKeySequence ShortCut() const { return FShortCut; }
    void SetShortCut(const QKeySequence& AValue) { FShortCut = AValue; }
    const TTvGetLookupValueEvent& OnGetLookupValue() const { return FOnGetLookupValue; }
    void SetOnGetLookupValue(TTvGetLookupValueEvent AValue) { FOnGetLookupValue = std::move(AValue); }

    // The looked-up value of a name, ADefault when nobody answers.
    QVariant GetLookupValue(const QString& AName, const QVariant& ADefault);
    // A text that is one whole reference "[Name]" gives the value as it is;
    // otherwise each reference is replaced by its value's text in one pass
    // from left to right, so that inserted text is never read again.
    QVariant ResolveParamText(const QString& AText);

protected:
    // Params parsed, each value resolved.
    void ResolveParams();
    QString GetErrorMessage(const QString& AKey, const QString& ADefault);
    QString Params() const { return FParams; }
    void SetParams(const QString& AValue) { FParams = AValue; }
    QString ErrorMessages() const { return FErrorMessages; }
    void SetErrorMessages(const QString& AValue);

    TTvNameValueList FParamList;

private:
    QString FTitle;
    QString FDescription;
    TTvGetLookupValueEvent FOnGetLookupValue;
    QString FParams;
    QKeySequence FShortCut;
    QString FErrorMessages;
    TTvNameValueList FErrorMessageList;
};

using TTvLinkViewCommandClass = std::unique_ptr<TTvLinkViewCommand> (*)();

// Raises "Command class name "%s" already registered" for a name present
// already; names compare without regard to letter case.
void RegisterLinkViewCommand(const QString& AName, TTvLinkViewCommandClass AClass);
// Null when no kind has that name.
TTvLinkViewCommandClass FindLinkViewCommandClass(const QString& AName);
// The seven kinds, once at start.
void RegisterLinkViewCommands();

// Runs a program with its arguments: the configured command line split as a
// Windows program would split it, each argument resolved alone.
class TTvLinkViewCmdExecute : public TTvLinkViewCommand {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString CommandLine READ CommandLine WRITE SetCommandLine)
    Q_PROPERTY(QString Operation READ Operation WRITE SetOperation)

public:
    void Execute() override;
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    QString CommandLine() const { return FCommandLine; }
    void SetCommandLine(const QString& AValue) { FCommandLine = AValue; }
    QString Operation() const { return FOperation; }
    void SetOperation(const QString& AValue) { FOperation = AValue; }

private:
    QString FFileName;
    QString FCommandLine;
    QString FOperation;
};

// Opens a file with the desktop's program for it.
class TTvLinkViewCmdLaunchFile : public TTvLinkViewCommand {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Operation READ Operation WRITE SetOperation)

public:
    void Execute() override;
    // Only the default verb exists here: empty or "open".
    virtual void OpenFile(const QString& AFileName);
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    QString Operation() const { return FOperation; }
    void SetOperation(const QString& AValue) { FOperation = AValue; }

private:
    QString FFileName;
    QString FOperation;
};

// Runs a stored procedure whose FileData is a file, writes a read-only copy
// in the private temporary folder and opens it; the copies go with the command.
class TTvLinkViewCmdLaunchDBFile : public TTvLinkViewCmdLaunchFile {
    Q_OBJECT
    Q_PROPERTY(QString StoredProcName READ StoredProcName WRITE SetStoredProcName)
    Q_PROPERTY(QString Params READ Params WRITE SetParams)
    Q_PROPERTY(QString ErrorMessages READ ErrorMessages WRITE SetErrorMessages)

public:
    ~TTvLinkViewCmdLaunchDBFile() override;
    void LoadFromDataSet(db::DataSet& ADataSet) override;
    void Execute() override;
    QString StoredProcName() const { return FStoredProcName; }
    void SetStoredProcName(const QString& AValue) { FStoredProcName = AValue; }
    void SetConnection(db::Database* AValue) { FConnection = AValue; }
    const QStringList& TempFiles() const { return FTempFiles; }

protected:
    virtual void HandleResult(db::DataSet& ADataSet);

private:
    QString FStoredProcName;
    QStringList FTempFiles;
    db::Database* FConnection = nullptr;
};

class TTvLinkViewCmdLaunchDBPDFFile : public TTvLinkViewCmdLaunchDBFile {
    Q_OBJECT

public:
    TTvLinkViewCmdLaunchDBPDFFile();
};

// Shows the procedure's FileData as text.
class TTvLinkViewCmdLaunchDBTextFile : public TTvLinkViewCmdLaunchDBFile {
    Q_OBJECT

protected:
    void HandleResult(db::DataSet& ADataSet) override;
};

// Prints or previews a report through a print library.
class TTvLinkViewCmdReportDLL : public TTvLinkViewCommand {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Params READ Params WRITE SetParams)
    Q_PROPERTY(QString Operation READ Operation WRITE SetOperation)

public:
    TTvLinkViewCmdReportDLL();
    ~TTvLinkViewCmdReportDLL() override;
    void Execute() override;
    QString FileName() const;
    void SetFileName(const QString& AValue);
    QString Operation() const { return FOperation; }
    void SetOperation(const QString& AValue) { FOperation = AValue; }

private:
    std::unique_ptr<TtvReportOutput> FReportOutput;
    QString FOperation;
};

// Prints a report of the report library with the parameters in order.
class TTvLinkViewCmdCrystalReport : public TTvLinkViewCommand {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Params READ Params WRITE SetParams)

public:
    TTvLinkViewCmdCrystalReport();
    ~TTvLinkViewCmdCrystalReport() override;
    void Execute() override;
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }

private:
    QString FFileName;
    std::unique_ptr<TTvReportInfo> FReportInfo;
};

// The commands of one viewer, owned; every lookup of a command goes to the
// list's own handler.
class TTvLinkViewCommandList {
public:
    // Reads the enabled rows of the viewer's key ordered by Title; unknown
    // kinds are skipped. The default is the last row marked so, else the first.
    void AddCommandsFromTable(db::Database& AConnection, const QString& ATableName,
                              const QString& ALinkViewKey);
    void Add(std::unique_ptr<TTvLinkViewCommand> ACommand);
    void Insert(int AIndex, std::unique_ptr<TTvLinkViewCommand> ACommand);
    std::unique_ptr<TTvLinkViewCommand> Extract(TTvLinkViewCommand* ACommand);
    TTvLinkViewCommand* First() const;
    TTvLinkViewCommand* Last() const;
    TTvLinkViewCommand* GetItem(int AIndex) const { return FItems.at(AIndex).get(); }
    void SetItem(int AIndex, std::unique_ptr<TTvLinkViewCommand> ACommand);
    int Count() const { return static_cast<int>(FItems.size()); }

    TTvLinkViewCommand* DefaultCommand() const { return FDefaultCommand; }
    void SetDefaultCommand(TTvLinkViewCommand* AValue) { FDefaultCommand = AValue; }
    void SetOnGetLookupValue(TTvGetLookupValueEvent AValue) { FOnGetLookupValue = std::move(AValue); }

private:
    void Adopt(TTvLinkViewCommand& ACommand);

    std::vector<std::unique_ptr<TTvLinkViewCommand>> FItems;
    TTvLinkViewCommand* FDefaultCommand = nullptr;
    TTvGetLookupValueEvent FOnGetLookupValue;
};
