#pragma once

#include "foundation/TvLibraryHost.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class QDialog;
class QWidget;

// The stand-ins' side of the program's host table: they reach the site's
// databases, keys and windows only through it.
namespace standin {

// The body of each stand-in's export "TvAttachHost": keeps a table of this
// version, refuses any other; never raises.
int AttachHost(const TvLibraryHost* host) noexcept;

// A failure the host reported, with its message.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString Message() const { return QString::fromUtf8(what()); }
};

// A statement's parameter.
struct Param {
    static Param Text(const char* name, const QString& value);
    static Param Integer(const char* name, qint64 value);
    static Param Float(const char* name, double value);
    static Param Boolean(const char* name, bool value);
    // A day number; 0, no date, is null.
    static Param Date(const char* name, double value);

    const char* name;
    int kind = TV_NULL;
    QByteArray text;
    double number = 0;
};
using Params = std::vector<Param>;

// The rows of a result. A column is read by its index, which Column finds
// by name, or by its name, looked up at each read.
class Rows {
public:
    explicit Rows(TvRows* rows) : rows_(rows) {}
    ~Rows();
    Rows(Rows&& other) noexcept : rows_(other.rows_) { other.rows_ = nullptr; }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    Rows& operator=(Rows&&) = delete;

    int Count() const;
    // -1 when there is none.
    int Column(const char* name) const;
    // Empty for null.
    QString Text(int row, int column) const;
    // As the program shows the value: dates mm/dd/yyyy, Booleans True/False.
    QString Display(int row, int column) const;
    // Numbers, Booleans as 0 or 1, date-times as day numbers; 0 for null.
    double Number(int row, int column) const;
    // The host's own UTF-8 texts of a row's first count columns, into
    // values, which holds count pointers, null for null; valid until the next
    // read of these rows. HostError when the row or a column is missing.
    void Utf8Row(int row, int count, const char** values) const;
    QString Text(int row, const char* column) const { return Text(row, Column(column)); }
    double Number(int row, const char* column) const { return Number(row, Column(column)); }

private:
    TvRows* rows_;
};

// The address columns of a result (HOUSENU, QUAD, STREET, HOUSESU, CITY,
// STATE and ZIP, each after a prefix) as one line: "12 N MAIN ST 4, TAMPA,
// FL 33602", empty parts left out.
class AddressLine {
public:
    explicit AddressLine(const Rows& rows, const char* prefix = "");
    QString operator()(int row) const;

private:
    const Rows& rows_;
    int street_[4];  // HOUSENU, QUAD, STREET, HOUSESU
    int city_, state_, zip_;
};

// Statements of the system's SQL on a program's database; HostError on failure.
Rows Query(const char* program, const QString& sql, const Params& params = {});
// A statement that must only read (HostError when it would change anything).
Rows QueryReadOnly(const char* program, const QString& sql, const Params& params = {});
qint64 Execute(const char* program, const QString& sql, const Params& params = {});
// Runs work in one transaction, committed when it returns and rolled back
// whole when it raises; HostError then, with the failure's message.
void Transaction(const char* program, const std::function<void()>& work);

QString NewKey();
QWidget* ParentWidget();
int ShowModal(QDialog& dialog);
// Never raises.
void ShowError(const QString& message);
// Hands an export's failure to the program, which raises it once the export
// returned. Never raises.
void ReportError(const QString& message);
// The window a modal window of the library belongs to, or null.
QWidget* ModalParent();
// A typed date as the program reads it; false when it is none.
bool ParseDate(const QString& text, double& day);
// Notes an export's call in the program's call log. Never raises.
void LogCall(const char* exportName);
// The program clock, a day number.
double Now();
// What the report editor withholds from the user in the report numbered
// number, by the host table's names ("SRR", "JuvenileIdentities",
// "CICHistoryRows", "InvestigativeNarratives"): the one answer every printed
// layout follows.
QStringList Withheld(const QString& user, const QString& number);
// The logged-in user's login name; empty before a login.
QString LoginName();

// A typed name as a LIKE pattern of the names that begin with it: blanks
// trimmed, LIKE's wildcard characters dropped.
QString PrefixPattern(const QString& typed);

// The next number of a sequence table (one row, LastNumber), drawn inside the
// caller's transaction: "MNI" or "MBI" and at least six digits.
QString DrawNumber(const char* program, const char* table, const char* prefix);

// The text into a buffer of the program's: at most maxLength bytes of UTF-8,
// never half a character, then a terminating 0 (the buffer holds
// maxLength + 1 bytes).
void CopyUtf8(const QString& text, char* buffer, int maxLength);

// A day number as "mm/dd/yyyy"; empty for 0.
QString DateText(double day);
// A day number's time of day as "hh:nn", to the nearest minute.
QString TimeText(double day);

}  // namespace standin
