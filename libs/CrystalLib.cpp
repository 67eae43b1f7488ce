// The report library: table reports from report definitions of ours (XML),
// shown in a modal preview, printed after the print dialog or exported as
// PDF. Parameters come as "name=value" lines; missing ones are asked in
// TfrmReportParameters. TV_OMIT_<export> leaves an export out (test
// variants). Every object is gone when an export returns.
#include "foundation/TvReportLibrary.h"
#include "libs/ReportLayout.h"
#include "libs/ReportWindows.h"
#include "libs/StandInHost.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <optional>

// C linkage keeps the plain export names, and default visibility keeps them findable even when the
// library is built with hidden symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))
// Visibility alone, for the declarations that already stand in an extern "C" block.
#define DECLARE __attribute__((visibility("default")))

using standin::Param;
using standin::Params;
using standin::Rows;

namespace {

// The library's own complaints. Guard catches them as std::exception, together with those of the
// standard library.
struct ReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// toStdString encodes as UTF-8 and Guard decodes what() as UTF-8, so file names and values outside
// ASCII come through unchanged.
[[noreturn]] void Fail(const QString& message) {
    throw ReportError(message.toStdString());
}

// One report definition, filled and checked by Load and only read after that. Load sets the file
// name before anything else, because Error puts it in front of every message.
struct Definition {
    struct Parameter {
        QString name, caption, type;
    };
    struct Column {
        QString field, caption;
        int width = 1;
    };
    QString file, title, database, description, sql;
    // layout="record": each row as "caption: value" lines, for a report of
    // one record with more fields than a page is wide.
    bool record = false;
    QList<Parameter> parameters;
    QList<Column> columns;

    [[noreturn]] void Error(const QString& reason) const {
        Fail(QStringLiteral("Report definition ") + file + QStringLiteral(": ") + reason);
    }
    // Ignores case, as the upper-case keys of Values do: :caseno in the statement finds a
    // parameter declared as CaseNo.
    const Parameter* Find(const QString& name) const {
        for (const Parameter& p : parameters)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
        return nullptr;
    }
};

// The :name parameters of a statement, outside quoted text.
QStringList StatementParameters(const QString& sql) {
    // Names come in the statement's order and spelling, repeated where the statement repeats them.
    // For a = :Id and b = ':x' the result is Id alone.
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Only the character that opened the quote closes it, so an apostrophe within double
        // quotes changes nothing. A doubled apostrophe closes the text and opens it again at once,
        // which leaves the scan inside the quote as it should be.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // A colon that follows a letter, a digit or another colon starts no parameter. In x::int
        // the first colon follows the x and the second follows a colon, so the cast is passed
        // over; so is the colon in 12:30.
        if (c != u':' || (i > 0 && (sql[i - 1] == u':' || sql[i - 1].isLetterOrNumber())))
            continue;
        qsizetype end = i + 1;
        while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
            ++end;
        if (end > i + 1) names << sql.mid(i + 1, end - i - 1);
        // The loop's own step then lands on the first character after the name. For a colon
        // without a name, end is i + 1 and i stays where it is.
        i = end - 1;
    }
    return names;
}

// Reads the definition and checks it. Callers load first, so a faulty definition is reported
// before the user is asked for values or the database is queried. Unknown elements are skipped; a
// second sql or description replaces the first, while parameters and columns add up in file order,
// which is also the order of the prompt and of the page.
Definition Load(const QString& file) {
    Definition d;
    d.file = file;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) d.Error(QStringLiteral("the file cannot be read."));
    QXmlStreamReader xml(&input);
    const auto attribute = [&](const char* name) {
        return xml.attributes().value(QLatin1String(name)).toString().trimmed();
    };
    // When false, the loop is not entered, and the checks after it tell broken XML from a sound
    // file with another root element.
    const bool root = xml.readNextStartElement() && xml.name() == u"report";
    if (root) {
        d.title = attribute("title");
        d.database = attribute("database");
        d.record = attribute("layout") == u"record";
    }
    while (root && xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == u"description") {
            d.description = xml.readElementText().trimmed();
        } else if (element == u"sql") {
            d.sql = xml.readElementText().trimmed();
        } else if (element == u"parameter") {
            Definition::Parameter p{attribute("name"), attribute("caption"),
                                    attribute("type").toLower()};
            // The defaults come before the checks, so a parameter without a type passes as text
            // and one without a caption is prompted for by its name.
            if (p.caption.isEmpty()) p.caption = p.name;
            if (p.type.isEmpty()) p.type = QStringLiteral("text");
            if (p.name.isEmpty()) d.Error(QStringLiteral("a parameter has no name."));
            if (p.type != u"text" && p.type != u"integer" && p.type != u"date")
                d.Error(QStringLiteral("parameter ") + p.name + QStringLiteral(" has type ") +
                        p.type + QStringLiteral("; the types are text, integer and date."));
            d.parameters << p;
            // Reads up to the element's end tag. Without this the next readNextStartElement would
            // meet that end tag, answer false and end the loop with the rest of the file unread.
            xml.skipCurrentElement();
        } else if (element == u"column") {
            bool ok = true;
            const QString width = attribute("width");
            // No width counts as 1, and ok then stays true. A width that is given must be a whole
            // number above 0, so "0", "-2" and "wide" are all refused below.
            Definition::Column c{attribute("field"), attribute("caption"),
                                 width.isEmpty() ? 1 : width.toInt(&ok)};
            if (!ok || c.width <= 0)
                d.Error(QStringLiteral("column ") + c.field +
                        QStringLiteral(" has no valid width."));
            if (c.field.isEmpty()) d.Error(QStringLiteral("a column has no field."));
            if (c.caption.isEmpty()) c.caption = c.field;
            d.columns << c;
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Comes before the other checks: broken XML ends the loop early, and the file would otherwise
    // be blamed for a missing statement or column instead of the line where reading stopped.
    if (xml.hasError())
        d.Error(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!root) d.Error(QStringLiteral("the file holds no report element."));
    if (d.database.isEmpty()) d.Error(QStringLiteral("the report names no database."));
    if (d.sql.isEmpty()) d.Error(QStringLiteral("the report has no statement."));
    if (d.columns.isEmpty()) d.Error(QStringLiteral("the report has no columns."));
    // Checked in both directions. An undeclared name would reach the database without a value, and
    // a declared but unused one would make the prompt ask for something that has no effect.
    const QStringList used = StatementParameters(d.sql);
    for (const QString& name : used)
        if (!d.Find(name))
            d.Error(QStringLiteral("parameter ") + name + QStringLiteral(" is not declared."));
    for (const Definition::Parameter& p : d.parameters)
        if (!used.contains(p.name, Qt::CaseInsensitive))
            d.Error(QStringLiteral("parameter ") + p.name + QStringLiteral(" is not used."));
    return d;
}

using Values = std::map<QString, QString>;  // by parameter name in upper case

// Reads the caller's "name=value" lines into upper-case keys; null text gives no values. When a
// name comes twice, the later line wins.
Values ParseParamText(const char* text) {
    Values values;
    const QString all = QString::fromUtf8(text ? text : "");
    // The pair \r\n is tried first, so that a Windows line end counts as one break and not two.
    for (const QString& line : all.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without an equals sign and lines that begin with one, which have no name.
        if (equals <= 0) continue;
        // Only the first equals sign divides, and only the name is trimmed: "id = A=B" gives ID
        // with the value " A=B", leading space included.
        values[line.left(equals).trimmed().toUpper()] = line.mid(equals + 1);
    }
    return values;
}

// The library's state between calls; gone at Uninitialize-like unload.
struct State {
    // Written by EditParameters, read by the two exports that take no parameter text, and cleared
    // by DeleteReport. The key is the path exactly as passed, so another spelling of the same path
    // is another entry.
    std::map<QString, Values> kept;  // EditParameters, by report file
    TvReportCallbackProc callback = nullptr;
    void* callbackContext = nullptr;
    bool showSummary = true, selectPrinter = true, subReportParams = false;
    QString connectionString;
};
// Built at the first call and shared by all exports.
State& Library() {
    static State state;
    return state;
}

// The callback's text is a temporary that lives until the callback returns, so the receiver must
// copy what it wants to keep.
void Report(const QString& message) {
    standin::ReportError(message);
    if (Library().callback)
        Library().callback(Library().callbackContext, "Error", message.toUtf8().constData(), 1);
}

// Runs an export's body and reports whatever it throws, so that no exception crosses the C
// interface into the caller. The export then returns normally; since the done procedure is called
// last in a body, an earlier error means that it is not called.
template <typename Body>
void Guard(Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        Report(QString::fromUtf8(e.what()));
    } catch (...) {
        Report(QStringLiteral("Unknown error in the report library."));
    }
}


// The parameters' prompt: one line per parameter, prefilled with the values
// known. False when cancelled.
class TfrmReportParameters : public QDialog {
public:
    TfrmReportParameters(const Definition& d, const Values& values, QWidget* parent)
        : QDialog(parent) {
        setObjectName(QStringLiteral("TfrmReportParameters"));
        setWindowTitle(d.title.isEmpty() ? QStringLiteral("Report Parameters") : d.title);
        auto* form = new QFormLayout(this);
        // Each field is named after its parameter as declared, while values are looked up and
        // stored under the upper-case name, the form ParseParamText produces.
        for (const Definition::Parameter& p : d.parameters) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(p.name);
            const auto found = values.find(p.name.toUpper());
            if (found != values.end()) edit->setText(found->second);
            form->addRow(p.caption + QStringLiteral(":"), edit);
            edits_.push_back({p.name.toUpper(), edit});
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->setObjectName(QStringLiteral("buttons"));
        form->addRow(buttons);
        // The dialog's own children only: nothing outlives it.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    // Takes the texts as typed, empty ones too, so every declared parameter has an entry
    // afterwards. Whether a text suits its type is checked later, in Run.
    Values Read() const {
        Values values;
        for (const auto& [name, edit] : edits_)
            values[name] = edit->text();
        return values;
    }

private:
    // The dialog owns the fields as their parent, so these pointers hold for as long as it lives.
    std::vector<std::pair<QString, QLineEdit*>> edits_;
};

// The answer is built from the form alone. Given values only prefill it, and those whose name the
// definition does not declare are not in the result.
std::optional<Values> Ask(const Definition& d, const Values& values) {
    TfrmReportParameters form(d, values, standin::ModalParent());
    const layout::ArrowCursor arrow;
    if (standin::ShowModal(form) != QDialog::Accepted) return std::nullopt;
    return form.Read();
}

// The values of every parameter, asking for those missing (all of them when
// askAll); nullopt when the user cancelled.
std::optional<Values> Complete(const Definition& d, Values values, bool askAll) {
    // A value that is present but empty counts as known, so a line "NAME=" prevents the prompt.
    // One absent name brings up the prompt for all parameters, with the known ones prefilled. A
    // report without parameters is not prompted for, even with askAll.
    bool missing = askAll;
    for (const Definition::Parameter& p : d.parameters)
        if (values.find(p.name.toUpper()) == values.end()) missing = true;
    if (!missing || d.parameters.isEmpty()) return values;
    return Ask(d, values);
}

// Checks the values, runs the statement and lays out the result. It needs a value for every
// declared parameter, as Complete returns them; at() throws for a missing one.
layout::Document Run(const Definition& d, const Values& values) {
    Params params;
    QList<QPair<QString, QString>> shown;
    for (const Definition::Parameter& p : d.parameters) {
        const QString value = values.at(p.name.toUpper());
        const QByteArray name = p.name.toUtf8();
        // Error does not return, so the lines after a call of invalid see only a value that was
        // converted.
        const auto invalid = [&] {
            d.Error(QStringLiteral("the value '") + value + QStringLiteral("' of parameter ") +
                    p.name + QStringLiteral(" is not a valid ") + p.type + u'.');
        };
        Param param = Param::Text("", value);
        if (p.type == u"integer") {
            // Blanks around the number are allowed, but an empty text is not a number: an integer
            // left blank in the prompt ends in the error above.
            bool ok = false;
            const qint64 number = value.trimmed().toLongLong(&ok);
            if (!ok) invalid();
            param = Param::Integer("", number);
        } else if (p.type == u"date") {
            double day = 0;
            if (!standin::ParseDate(value, day)) invalid();
            param = Param::Date("", day);
        }
        param.text = param.kind == TV_TEXT ? value.toUtf8() : QByteArray();
        params.push_back(param);
        // Left null until all names are stored below. A pointer into this loop's own name would
        // dangle as soon as the iteration ends.
        params.back().name = nullptr;
        shown.append({p.caption, value});
    }
    // Names live as long as the statement runs.
    std::vector<QByteArray> names;
    for (const Definition::Parameter& p : d.parameters)
        names.push_back(p.name.toUtf8());
    // Both lists were filled from d.parameters in the same order, so one index serves for both.
    // The pointers are taken only now that names no longer grows.
    for (std::size_t i = 0; i < params.size(); ++i)
        params[i].name = names[i].constData();
    // A database error is raised again through d.Error, so its message also says which definition
    // the statement came from.
    const Rows rows = [&] {
        try {
            return standin::QueryReadOnly(d.database.toUtf8().constData(), d.sql, params);
        } catch (const standin::HostError& e) {
            d.Error(e.Message());
        }
    }();
    layout::Section table;
    std::vector<int> index;
    for (const Definition::Column& c : d.columns) {
        // Columns are found by name before any row is read, so a misspelled field is reported even
        // when the statement returns no rows. index keeps the definition's order, which may differ
        // from the statement's, and result columns that the definition does not mention are not
        // shown.
        const int column = rows.Column(c.field.toUtf8().constData());
        if (column < 0) d.Error(QStringLiteral("the statement has no column ") + c.field + u'.');
        index.push_back(column);
        table.captions << c.caption;
        table.widths << c.width;
    }
    QList<layout::Section> records;
    for (int r = 0; r < rows.Count(); ++r) {
        QStringList cells;
        for (const int c : index)
            cells << rows.Display(r, c);
        // Captions and cells were both filled in the definition's column order, so they pair up by
        // position. In the record layout table only supplies the captions and is not itself added
        // to the document.
        if (d.record) {
            layout::Section record;
            record.kind = layout::Section::Fields;
            for (qsizetype c = 0; c < cells.size(); ++c)
                record.fields.append({table.captions[c], cells[c]});
            records << record;
        } else {
            table.rows << cells;
        }
    }
    table.closing = QStringLiteral("%1 rows").arg(rows.Count());
    // Read once, so that the head and the footer show the same time even if the clock moves on in
    // between.
    const double now = standin::Now();
    const QString runTime = standin::DateText(now) + u' ' + standin::TimeText(now);
    layout::Section head;
    head.kind = layout::Section::Fields;
    // Shows the values as they were entered, next to their captions, so a printed page tells what
    // it was run with.
    head.fields = shown;
    head.fields.append({QStringLiteral("Run time"), runTime});
    layout::Document doc;
    doc.title = d.title;
    doc.heading = {d.title};
    doc.footer = QStringLiteral("Printed ") + runTime;
    doc.sections << head;
    if (d.record) {
        doc.sections << records;
    } else {
        doc.sections << table;
        // An empty table goes without its "0 rows" line. The document holds a copy of table by
        // now, so the line is cleared there.
        if (table.rows.isEmpty()) doc.sections.back().closing.clear();
    }
    return doc;
}

// The library's modal windows, shown as the program shows its own.
layout::ModalHost Windows() {
    // Errors from the windows go through Report as well, and so also reach the registered
    // callback.
    return {standin::ModalParent(), standin::ShowModal,
            [](const QString& message) { Report(message); }};
}

// Null reads as empty text, so a null file name reaches Load, which reports that the file cannot
// be read.
QString Utf8(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// proc is called after PreviewModal has returned; a cancelled prompt or an error means no call at
// all.
void Show(const char* file, const Values& given, bool askAll, TvReportDoneProc proc,
          void* context) {
    const Definition d = Load(Utf8(file));
    const std::optional<Values> values = Complete(d, given, askAll);
    if (!values) return;
    layout::PreviewModal(Run(d, *values), Windows());
    if (proc) proc(context);
}

}  // namespace

extern "C" {
// Each export is declared with its function type from the shared header. A definition below with
// other parameters or another result then fails to compile, since functions with C linkage cannot
// be overloaded.
DECLARE TvReportPassParametersAndShow PassParametersAndShow;
DECLARE TvReportPassParametersAndExport PassParametersAndExport;
DECLARE TvReportPassParametersAndPrint PassParametersAndPrint;
DECLARE TvReportGetParametersAndShow GetParametersAndShow;
DECLARE TvReportShowReport ShowReport;
DECLARE TvReportDeleteReport DeleteReport;
DECLARE TvReportEditParameters EditParameters;
DECLARE TvReportSetFlag SetShowSummary;
DECLARE TvReportSetFlag SetSelectPrinter;
DECLARE TvReportSetFlag SetSubRptParams;
DECLARE TvReportSetConnectionString SetConnectionString;
DECLARE TvReportSetConnectionString SetConnectionStringAllowDBOverride;
DECLARE TvReportAction CancelReport;
DECLARE TvReportAction CancelViewer;
DECLARE TvReportAction ResizeViewer;
DECLARE TvReportRegisterReportCallback RegisterReportCallback;
DECLARE TvReportGetReportDescription GetReportDescription;
}

EXPORT int TvAttachHost(const TvLibraryHost* host) {
    return standin::AttachHost(host);
}

EXPORT void PassParametersAndShow(uintptr_t, TvReportDoneProc proc, void* context,
                                  const char* file, const char* paramText) {
    standin::LogCall("PassParametersAndShow");
    // The prompt appears only if paramText leaves out a declared parameter.
    Guard([&] { Show(file, ParseParamText(paramText), false, proc, context); });
}

EXPORT void PassParametersAndExport(uintptr_t, TvReportDoneProc proc, void* context,
                                    const char* file, const char* exportFile, uint8_t exportType,
                                    const char* paramText) {
    standin::LogCall("PassParametersAndExport");
    Guard([&] {
        // Tested first, so that an unsupported type is refused before the user is asked for
        // values.
        if (exportType != TV_EXPORT_PDF)
            Fail(QStringLiteral("Export type %1 is not supported.").arg(exportType));
        const Definition d = Load(Utf8(file));
        const std::optional<Values> values = Complete(d, ParseParamText(paramText), false);
        // Leaves only the lambda. The caller can tell a cancelled export by proc not having been
        // called.
        if (!values) return;
        layout::WritePdf(Run(d, *values), Utf8(exportFile));
        if (proc) proc(context);
    });
}

#ifndef TV_OMIT_PassParametersAndPrint
EXPORT void PassParametersAndPrint(uintptr_t, TvReportDoneProc proc, void* context,
                                   const char* file, const char* paramText) {
    standin::LogCall("PassParametersAndPrint");
    Guard([&] {
        const Definition d = Load(Utf8(file));
        const std::optional<Values> values = Complete(d, ParseParamText(paramText), false);
        if (!values) return;
        // Run finishes before the print dialog opens, so errors in the values or the statement are
        // reported without it.
        layout::PrintWithDialog(Run(d, *values), Windows());
        if (proc) proc(context);
    });
}
#endif

EXPORT void GetParametersAndShow(uintptr_t, TvReportDoneProc proc, void* context,
                                 const char* file) {
    standin::LogCall("GetParametersAndShow");
    Guard([&] {
        const auto kept = Library().kept.find(Utf8(file));
        // Prompts even when all values are kept, with those as the starting texts. What the user
        // enters serves this run only; the kept values stay as they were.
        Show(file, kept == Library().kept.end() ? Values() : kept->second, true, proc, context);
    });
}

EXPORT void ShowReport(const char* file, TvReportCallbackProc proc, void* context) {
    standin::LogCall("ShowReport");
    Guard([&] {
        try {
            const auto kept = Library().kept.find(Utf8(file));
            Show(file, kept == Library().kept.end() ? Values() : kept->second, false, nullptr,
                 nullptr);
        } catch (const std::exception& e) {
            // The caller's own procedure hears of the error first. Throwing it again lets Guard
            // report it in the usual way too, so a caller that has also registered a callback is
            // told twice.
            if (proc) proc(context, "Error", e.what(), 1);
            throw;
        }
    });
}

EXPORT void DeleteReport(const char* file) {
    standin::LogCall("DeleteReport");
    // Forgets the values kept for the report; the definition file is not touched, and a file
    // without kept values is no error.
    Guard([&] { Library().kept.erase(Utf8(file)); });
}

EXPORT uint8_t EditParameters(const char* file) {
    standin::LogCall("EditParameters");
    // Stays 0 when the user cancels or an error is reported, because only the last step of the
    // body sets it.
    uint8_t done = 0;
    Guard([&] {
        const Definition d = Load(Utf8(file));
        const auto kept = Library().kept.find(d.file);
        // Calls Ask directly, not Complete, so the dialog also opens when every value is already
        // known.
        const std::optional<Values> values =
            Ask(d, kept == Library().kept.end() ? Values() : kept->second);
        if (!values) return;
        // Replaces the whole earlier set, and only after OK; a cancelled dialog leaves the kept
        // values alone.
        Library().kept[d.file] = *values;
        done = 1;
    });
    return done;
}

#ifndef TV_OMIT_SetShowSummary
EXPORT void SetShowSummary(uint8_t value) {
    standin::LogCall("SetShowSummary");
    Library().showSummary = value != 0;
}
#endif

#ifndef TV_OMIT_SetSelectPrinter
EXPORT void SetSelectPrinter(uint8_t value) {
    standin::LogCall("SetSelectPrinter");
    Library().selectPrinter = value != 0;
}
#endif

EXPORT void SetSubRptParams(uint8_t value) {
    standin::LogCall("SetSubRptParams");
    Library().subReportParams = value != 0;
}

#ifndef TV_OMIT_SetConnectionString
EXPORT void SetConnectionString(const char* connectionString) {
    standin::LogCall("SetConnectionString");
    Guard([&] { Library().connectionString = Utf8(connectionString); });
}
#endif

#ifndef TV_OMIT_SetConnectionStringAllowDBOverride
EXPORT void SetConnectionStringAllowDBOverride(const char* connectionString) {
    standin::LogCall("SetConnectionStringAllowDBOverride");
    Guard([&] { Library().connectionString = Utf8(connectionString); });
}
#endif

EXPORT void CancelReport() {}

#ifndef TV_OMIT_CancelViewer
EXPORT void CancelViewer() {}
#endif

EXPORT void ResizeViewer() {}

EXPORT void RegisterReportCallback(TvReportCallbackProc proc, void* context) {
    standin::LogCall("CancelReport");
    standin::LogCall("CancelViewer");
    standin::LogCall("ResizeViewer");
    standin::LogCall("RegisterReportCallback");
    // A null proc ends the callbacks, since Report tests for it. The context is passed back
    // untouched, so whatever it points to must stay valid until another is registered.
    Library().callback = proc;
    Library().callbackContext = context;
}

#ifndef TV_OMIT_GetReportDescription
EXPORT void GetReportDescription(const char* file, char* description, int32_t maxLength) {
    standin::LogCall("GetReportDescription");
    Guard([&] {
        // The whole definition must pass Load's checks, even though only its description is
        // wanted. When it does not, the error is reported and the caller's buffer is left as it
        // was.
        standin::CopyUtf8(Load(Utf8(file)).description, description, maxLength);
    });
}
#endif
