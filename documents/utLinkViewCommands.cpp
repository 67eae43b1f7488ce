/*
 * Turns the rows of a command table into command objects and runs them: they start programs, open
 * files, show documents stored in the database, or print and preview reports. AddCommandsFromTable
 * finds the class for each row in a registry by its CommandType, and LoadFromDataSet copies the
 * columns into the properties of the same name. RegisterLinkViewCommands has to run first, because
 * rows of an unknown type are passed over silently. When a command runs, names in square brackets
 * are replaced by values asked for through OnGetLookupValue, which the list forwards to its own
 * handler.
 */
#include "documents/utLinkViewCommands.h"

#include "attachments/dmAttachments.h"
#include "attachments/utNewFile.h"
#include "documents/fmTextViewer.h"
#include "documents/utCommandLine.h"
#include "documents/utReportList.h"
#include "documents/utReportOutput.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utMessageDialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/db/datasets/StoredProc.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/ui/UserAction.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QStringDecoder>
#include <cstring>

namespace {

std::vector<std::pair<QString, TTvLinkViewCommandClass>>& CommandClasses() {
    // Created at the first call, so registration works however early it happens during program
    // start.
    static std::vector<std::pair<QString, TTvLinkViewCommandClass>> classes;
    return classes;
}

// Every instance has the same signature, which lets the registry hold different command classes
// side by side.
template <typename Command>
std::unique_ptr<TTvLinkViewCommand> Make() {
    return std::make_unique<Command>();
}

QString ValueText(const QVariant& AValue) {
    return AValue.isNull() ? QString() : AValue.toString();
}

// "True", "False" or a number, as the runtime reads a Boolean from text.
bool StrToBool(const QString& AText) {
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    // "0" and "0.0" are false and "-1" is true. Empty text is not a number and raises.
    bool number = false;
    const double value = text.toDouble(&number);
    if (!number) throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(AText));
    return value != 0;
}

}  // namespace

// Splits at semicolons, then at the first equals sign: "A=1;B=x=y;C" gives A with "1" and B with
// "x=y", and drops C. Names are not trimmed, and a semicolon cannot be part of a value.
TTvNameValueList ParseNameValueList(const QString& AText) {
    TTvNameValueList list;
    for (const QString& entry : AText.split(u';')) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0) continue;
        const QString name = entry.left(equals);
        // Compares with case, so "Key" and "key" may stand side by side here, although registered
        // command names ignore case.
        for (const auto& known : list)
            if (known.first == name)
                throw Exception(QStringLiteral("Duplicate name \"%1\" in \"%2\"").arg(name, AText));
        list.emplace_back(name, entry.mid(equals + 1));
    }
    return list;
}

void RegisterLinkViewCommand(const QString& AName, TTvLinkViewCommandClass AClass) {
    // The lookup ignores case, so a name that differs only in case is refused too.
    if (FindLinkViewCommandClass(AName))
        throw Exception(QStringLiteral("Command class name %1 already registered").arg(QuotedStr(AName)));
    CommandClasses().emplace_back(AName, AClass);
}

TTvLinkViewCommandClass FindLinkViewCommandClass(const QString& AName) {
    for (const auto& [name, commandClass] : CommandClasses())
        if (name.compare(AName, Qt::CaseInsensitive) == 0) return commandClass;
    return nullptr;
}

// May run only once in a process, since a second run raises at the first name.
void RegisterLinkViewCommands() {
    RegisterLinkViewCommand(QStringLiteral("ExecuteCmdLine"), Make<TTvLinkViewCmdExecute>);
    RegisterLinkViewCommand(QStringLiteral("LaunchFile"), Make<TTvLinkViewCmdLaunchFile>);
    RegisterLinkViewCommand(QStringLiteral("LaunchDBFile"), Make<TTvLinkViewCmdLaunchDBFile>);
    RegisterLinkViewCommand(QStringLiteral("LaunchDBPDFFile"), Make<TTvLinkViewCmdLaunchDBPDFFile>);
    RegisterLinkViewCommand(QStringLiteral("LaunchDBTextFile"),
                            Make<TTvLinkViewCmdLaunchDBTextFile>);
    RegisterLinkViewCommand(QStringLiteral("ReportDLL"), Make<TTvLinkViewCmdReportDLL>);
    RegisterLinkViewCommand(QStringLiteral("CrystalReport"), Make<TTvLinkViewCmdCrystalReport>);
}

// --- TTvLinkViewCommand ---

TTvLinkViewCommand::TTvLinkViewCommand() = default;
TTvLinkViewCommand::~TTvLinkViewCommand() = default;

void TTvLinkViewCommand::LoadFromDataSet(db::DataSet& ADataSet) {
    // The virtual call yields the meta object of the actual class, so properties declared by
    // derived commands are filled as well.
    const QMetaObject* meta = metaObject();
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        const db::Field& field = ADataSet.Fields(i);
        // Handled before the null test, so a null shortcut is assigned too, whereas other null
        // columns are skipped. The column's text also has to be parsed into a key sequence.
        if (field.FieldName().compare(QLatin1String("ShortCut"), Qt::CaseInsensitive) == 0) {
            SetShortCut(QKeySequence::fromString(field.AsString()));
            continue;
        }
        // A null column leaves the value that the command's constructor gave the property.
        if (field.IsNull()) continue;
        // Starts behind the properties of QObject itself, so that a column cannot overwrite one
        // such as objectName. A column without a matching property has no effect.
        for (int p = QObject::staticMetaObject.propertyCount(); p < meta->propertyCount(); ++p) {
            const QMetaProperty property = meta->property(p);
            if (field.FieldName().compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0)
                property.write(this, field.Value());
        }
    }
}

void TTvLinkViewCommand::ControlClick(QObject*) {
    ui::RunUserAction([this] { Execute(); });
}

QVariant TTvLinkViewCommand::GetLookupValue(const QString& AName, const QVariant& ADefault) {
    QVariant value = ADefault;
    // The handler receives the default in value and may leave it there, so a name it does not know
    // yields the default.
    if (FOnGetLookupValue) FOnGetLookupValue(this, AName, value);
    return value;
}

QVariant TTvLinkViewCommand::ResolveParamText(const QString& AText) {
    // Text that is exactly one bracketed name returns the looked-up value with its own type, null
    // included. "[A][B]" fails the test, since its last opening bracket is not at the start, and
    // is joined as text below.
    if (AText.startsWith(u'[') && AText.lastIndexOf(u'[') == 0 &&
        AText.indexOf(u']') == AText.size() - 1)
        return GetLookupValue(AText.mid(1, AText.size() - 2), QVariant());
    QString result;
    qsizetype position = 0;
    for (;;) {
        const qsizetype open = AText.indexOf(u'[', position);
        const qsizetype close = AText.indexOf(u']', position);
        // Ends at an unclosed bracket, or at a closing one that comes before the next opening one;
        // the rest stays literal. With Key as 7, "Doc [Key].pdf" finds brackets at 4 and 8, adds
        // "Doc " and "7", continues at 9 and ends as "Doc 7.pdf". Inserted values are not searched
        // for brackets again.
        if (open < 0 || close < open) break;
        result += AText.mid(position, open - position);
        result += ValueText(GetLookupValue(AText.mid(open + 1, close - open - 1), QString()));
        position = close + 1;
    }
    return result + AText.mid(position);
}

void TTvLinkViewCommand::ResolveParams() {
    // Parsed anew from FParams for each run, so values are looked up afresh. Splitting comes
    // before the lookup, so a semicolon in a looked-up value cannot create another parameter.
    FParamList = ParseNameValueList(FParams);
    for (auto& entry : FParamList)
        entry.second = ResolveParamText(entry.second.toString());
}

void TTvLinkViewCommand::SetErrorMessages(const QString& AValue) {
    // Parsed first: a duplicate key raises before either member has changed.
    FErrorMessageList = ParseNameValueList(AValue);
    FErrorMessages = AValue;
}

QString TTvLinkViewCommand::GetErrorMessage(const QString& AKey, const QString& ADefault) {
    QString message = ADefault;
    for (const auto& [name, value] : FErrorMessageList)
        if (name == AKey) message = value.toString();
    // The default text goes through the same replacement, so it may hold bracketed names too.
    return ValueText(ResolveParamText(message));
}

// --- ExecuteCmdLine ---

void TTvLinkViewCmdExecute::Execute() {
    const QString file = ResolveLibraryFile(FFileName);
    const QString native = os::NativePath(file);
    if (native.isEmpty() || !QFileInfo(native).isFile())
        throw Exception(QStringLiteral("File not found: \"%1\"").arg(file));
    QStringList arguments;
    // Split first and resolved afterwards, so a value with blanks remains one argument: "/id
    // [Key]" with Key as "a b" gives "/id" and "a b". A lookup name that itself contains a blank
    // must be quoted in the command line, or it is torn apart here.
    for (const QString& argument : SplitCommandLine(FCommandLine))
        arguments.append(ValueText(ResolveParamText(argument)));
    // Zero means the program was started; another result is a system error number that strerror
    // turns into text.
    if (const int error = os::StartDetached(native, arguments))
        throw Exception(QStringLiteral("Error executing file \"%1\" with command line \"%2\": %3")
                            .arg(file, arguments.join(u' '),
                                 QString::fromLocal8Bit(std::strerror(error))));
}

// --- LaunchFile ---

void TTvLinkViewCmdLaunchFile::Execute() {
    OpenFile(FFileName);
}

// Also opens the copies made by the LaunchDBFile commands, so their operation too must be empty or
// "open".
void TTvLinkViewCmdLaunchFile::OpenFile(const QString& AFileName) {
    if (!FOperation.isEmpty() && FOperation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("Error opening file \"%1\": operation \"%2\" is not supported")
                            .arg(AFileName, FOperation));
    const QString native = os::NativePath(AFileName);
    if (native.isEmpty() || !QFileInfo::exists(native))
        throw Exception(QStringLiteral("Error opening file \"%1\": %2")
                            .arg(AFileName, QString::fromLocal8Bit(std::strerror(ENOENT))));
    if (!os::ShellOpen(native))
        throw Exception(QStringLiteral("Error opening file \"%1\": %2")
                            .arg(AFileName, QStringLiteral("xdg-open could not be started")));
}

// --- LaunchDBFile and its kinds ---

TTvLinkViewCmdLaunchDBFile::~TTvLinkViewCmdLaunchDBFile() {
    // The copies last as long as the command, because the program that opened them may still be
    // reading after Execute has returned.
    for (const QString& file : FTempFiles)
        QFile::remove(os::NativePath(file));
}

void TTvLinkViewCmdLaunchDBFile::LoadFromDataSet(db::DataSet& ADataSet) {
    TTvLinkViewCmdLaunchFile::LoadFromDataSet(ADataSet);
    // Remembers the connection the command row came from; Execute runs the stored procedure on it.
    if (auto* sql = dynamic_cast<db::SqlDataSet*>(&ADataSet)) FConnection = sql->Connection();
}

void TTvLinkViewCmdLaunchDBFile::Execute() {
    ResolveParams();
    try {
        db::StoredProc proc;
        proc.SetConnection(FConnection);
        proc.SetStoredProcName(FStoredProcName);
        // Nothing here declares parameters, so they must be in place once Prepare returns;
        // FindParam relies on that.
        proc.Prepare();
        for (const auto& [name, value] : FParamList) {
            db::Param* param = proc.Params().FindParam(name);
            // A name the procedure does not have is skipped, not treated as an error.
            if (!param) continue;
            // Converts by the parameter's type. For text a null becomes an empty string, for
            // integers text that is no number becomes 0, and for Booleans such text raises unless
            // it is true or false. Other types receive the value as it is.
            switch (param->DataType()) {
                case db::FieldType::String:
                case db::FieldType::Memo:
                    param->SetValue(ValueText(value));
                    break;
                case db::FieldType::Integer:
                    param->SetValue(value.toInt());
                    break;
                case db::FieldType::Boolean:
                    param->SetValue(StrToBool(ValueText(value)));
                    break;
                default:
                    param->SetValue(value);
            }
        }
        proc.Open();
        // Inside the try block, while the result is still open, so errors raised in handling the
        // file also carry the procedure's name.
        HandleResult(proc);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Stored procedure %1: %2").arg(FStoredProcName, e.Message()));
    }
}

void TTvLinkViewCmdLaunchDBFile::HandleResult(db::DataSet& ADataSet) {
    // No row and a null FileData are treated alike: the user gets a message, which the
    // NoFileExists entry of the error messages can replace.
    if (ADataSet.IsEmpty() || ADataSet.FieldByName(QStringLiteral("FileData")).IsNull()) {
        TaskMessageDlg(GetErrorMessage(QStringLiteral("NoFileExists"), QStringLiteral("No file exists")),
                       core::MsgDlgType::Information, {core::MsgDlgBtn::OK}, 0);
        return;
    }
    const db::Field* nameField = ADataSet.FindField(QStringLiteral("FileName"));
    // Only the last part of the column is used, so "C:\Docs\a.pdf" gives "a.pdf", and forward
    // slashes work as well. The command's own file name serves only when the column is absent; a
    // blank column raises below.
    const QString name =
        nameField ? ExtractFileName(ToBackslashes(nameField->AsString())).trimmed() : FileName();
    if (name.isEmpty()) throw Exception(QStringLiteral("File name not specified"));
    const db::Field& data = ADataSet.FieldByName(QStringLiteral("FileData"));
    if (data.DataType() != db::FieldType::Blob)
        throw EDatabaseError(QStringLiteral("FileData column does not contain binary data"));
    // A read-only copy: a script or a launcher is shown, never run.
    NewFile file = NewFile::Unique(TdtmAttachments::CleanFileName(name), true);
    const QByteArray bytes = data.AsBytes();
    file.Write(bytes.constData(), bytes.size());
    const QString copy = file.Keep(0400);
    // Noted before opening, so the copy is removed later even if OpenFile raises.
    FTempFiles << copy;
    OpenFile(copy);
}

TTvLinkViewCmdLaunchDBPDFFile::TTvLinkViewCmdLaunchDBPDFFile() {
    // The name used when the result has no FileName column.
    SetFileName(QStringLiteral("Document.pdf"));
}

// Shows the data in the text viewer without writing a copy, so no file name is needed. A result
// without a FileData column shows nothing.
void TTvLinkViewCmdLaunchDBTextFile::HandleResult(db::DataSet& ADataSet) {
    const db::Field* data = ADataSet.FindField(QStringLiteral("FileData"));
    if (!data) return;
    QString text;
    if (data->DataType() == db::FieldType::Blob) {
        const QByteArray bytes = data->AsBytes();
        // Stateless decoding reports a sequence cut off at the end as an error instead of waiting
        // for more bytes. Bytes that are not valid UTF-8 are then read as Latin-1, where each byte
        // is one character.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError()) text = QString::fromLatin1(bytes);
    } else {
        text = data->AsString();
    }
    TfrmTextViewer::DisplayText(text);
}

// --- ReportDLL ---

TTvLinkViewCmdReportDLL::TTvLinkViewCmdReportDLL() : FReportOutput(std::make_unique<TtvReportOutput>()) {}
TTvLinkViewCmdReportDLL::~TTvLinkViewCmdReportDLL() = default;

QString TTvLinkViewCmdReportDLL::FileName() const {
    return FReportOutput->LibraryFileName();
}

// The name is kept in the report output, not in the command, so that the getter and the print run
// see the same value.
void TTvLinkViewCmdReportDLL::SetFileName(const QString& AValue) {
    FReportOutput->SetLibraryFileName(AValue);
}

void TTvLinkViewCmdReportDLL::Execute() {
    ResolveParams();
    if (!FReportOutput->Enabled()) FReportOutput->SetEnabled(true);
    // ReportNumber and IsCopy steer the output itself, and the other names become report
    // parameters. The output object is kept between runs, so a null for either of the two leaves
    // its earlier setting.
    for (const auto& [name, value] : FParamList) {
        if (name.compare(QLatin1String("ReportNumber"), Qt::CaseInsensitive) == 0) {
            if (!value.isNull()) FReportOutput->SetReportNumber(value.toString());
        } else if (name.compare(QLatin1String("IsCopy"), Qt::CaseInsensitive) == 0) {
            if (!value.isNull()) FReportOutput->SetIsCopy(StrToBool(value.toString()));
        } else {
            FReportOutput->SetParamValue(name, value);
        }
    }
    FReportOutput->SetUserName(ValueText(GetLookupValue(QStringLiteral("UserName"), QVariant())));
    // Any operation other than "print", an empty one included, leads to the preview.
    if (FOperation.compare(QLatin1String("print"), Qt::CaseInsensitive) == 0)
        FReportOutput->Print();
    else
        FReportOutput->Preview();
}

// --- CrystalReport ---

TTvLinkViewCmdCrystalReport::TTvLinkViewCmdCrystalReport()
    : FReportInfo(std::make_unique<TTvReportInfo>(QString(), QString(), QString(), true, nullptr)) {}
TTvLinkViewCmdCrystalReport::~TTvLinkViewCmdCrystalReport() = default;

void TTvLinkViewCmdCrystalReport::Execute() {
    ResolveParams();
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : FParamList) {
        names << name;
        values << value;
    }
    FReportInfo->SetFileName(FFileName);
    FReportInfo->SetParamNames(names.join(u';'));
    // The shape that TTvCrystalEx::ParamText reads: nothing for no parameter, the bare value for
    // one, and a list in the order of the names for more.
    FReportInfo->SetParamValues(values.isEmpty()      ? QVariant()
                                : values.size() == 1 ? values.front()
                                                     : QVariant(values));
    FReportInfo->Print();
}

// --- TTvLinkViewCommandList ---

void TTvLinkViewCommandList::AddCommandsFromTable(db::Database& AConnection,
                                                  const QString& ATableName,
                                                  const QString& ALinkViewKey) {
    // The default is chosen anew, but commands already in the list stay, and new ones are added
    // behind them.
    FDefaultCommand = nullptr;
    db::Query query;
    query.SetConnection(&AConnection);
    query.SetSQL(QStringLiteral("SELECT   * FROM   &TableName WHERE   LinkViewFKey = :LinkViewFKey "
                                "AND   Enabled = 1 ORDER BY   Title"));
    // A table name cannot be bound as a parameter, so it enters the statement as a macro; the key
    // is a value and is bound.
    query.MacroByName(QStringLiteral("TableName")).SetValue(ATableName);
    query.ParamByName(QStringLiteral("LinkViewFKey")).SetValue(ALinkViewKey);
    query.Open();
    const db::Field& kind = query.FieldByName(QStringLiteral("CommandType"));
    const db::Field& isDefault = query.FieldByName(QStringLiteral("DefaultCommand"));
    for (; !query.Eof(); query.Next()) {
        const TTvLinkViewCommandClass commandClass = FindLinkViewCommandClass(kind.AsString().trimmed());
        if (!commandClass) continue;
        std::unique_ptr<TTvLinkViewCommand> command = commandClass();
        command->LoadFromDataSet(query);
        // Taken before ownership moves to the list, since command is empty afterwards.
        TTvLinkViewCommand* added = command.get();
        Add(std::move(command));
        // If several rows are marked, the last one by title wins. If none is, the first command of
        // the whole list becomes the default.
        if (isDefault.AsBoolean()) FDefaultCommand = added;
    }
    if (!FDefaultCommand) FDefaultCommand = First();
}

void TTvLinkViewCommandList::Adopt(TTvLinkViewCommand& ACommand) {
    // Reads the list's handler at the time of the call, so it may be set after commands are added.
    // The lambda holds the list's address, so the list must stay in place as long as a command can
    // ask for a value.
    ACommand.SetOnGetLookupValue([this](QObject* Sender, const QString& AName, QVariant& AValue) {
        if (FOnGetLookupValue) FOnGetLookupValue(Sender, AName, AValue);
    });
}

void TTvLinkViewCommandList::Add(std::unique_ptr<TTvLinkViewCommand> ACommand) {
    Adopt(*ACommand);
    FItems.push_back(std::move(ACommand));
}

void TTvLinkViewCommandList::Insert(int AIndex, std::unique_ptr<TTvLinkViewCommand> ACommand) {
    Adopt(*ACommand);
    // AIndex is not checked and must lie between 0 and the number of items; the latter appends.
    FItems.insert(FItems.begin() + AIndex, std::move(ACommand));
}

void TTvLinkViewCommandList::SetItem(int AIndex, std::unique_ptr<TTvLinkViewCommand> ACommand) {
    Adopt(*ACommand);
    // Cleared before the old command is destroyed by the assignment below, so the default does not
    // point to a freed object. An index out of range raises here, before the list changes.
    if (FDefaultCommand == FItems.at(AIndex).get()) FDefaultCommand = nullptr;
    FItems.at(AIndex) = std::move(ACommand);
}

std::unique_ptr<TTvLinkViewCommand> TTvLinkViewCommandList::Extract(TTvLinkViewCommand* ACommand) {
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
        if (it->get() == ACommand) {
            // Moved out before the erase, which would otherwise destroy the command; the caller
            // then owns it. A command not in the list gives null.
            std::unique_ptr<TTvLinkViewCommand> command = std::move(*it);
            FItems.erase(it);
            if (FDefaultCommand == ACommand) FDefaultCommand = nullptr;
            return command;
        }
    return nullptr;
}

// Null for an empty list, which AddCommandsFromTable then keeps as having no default.
TTvLinkViewCommand* TTvLinkViewCommandList::First() const {
    return FItems.empty() ? nullptr : FItems.front().get();
}

TTvLinkViewCommand* TTvLinkViewCommandList::Last() const {
    return FItems.empty() ? nullptr : FItems.back().get();
}
