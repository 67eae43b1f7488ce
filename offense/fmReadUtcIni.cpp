/*
 * Settles which officer is using the laptop and whether that officer may add, view or edit a
 * record. The form's constructor reads the options first, because they decide whether the command
 * line is used, and then takes the radio and personnel numbers from it. ReadMobileUserLogin shows
 * the form only when the personnel number equals a marker, and then finds the real number in a
 * second INI file. The checks that take a record share one routine, which compares it with the
 * stored numbers and may ask for the radio number.
 */
#include "offense/fmReadUtcIni.h"

#include "offense/utApplicationIdentity.h"
#include "platform/core/DialogService.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString NoPermission = QStringLiteral(
    "YOU DO NOT HAVE PERMISSION TO RUN THIS MODULE.  THE \r\nAPPLICATION WILL TERMINATE.");
// The constructor cuts the personnel number to 15 characters, so this marker can match only while
// it is no longer than that.
const QString LoginFormPerNo = QStringLiteral("XXXXXXXXXXXXXXX");

// Shows the message and then throws, so a caller needs no return after it.
[[noreturn]] void Refuse() {
    core::MessageDlg(NoPermission, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    throw EMobileLoginRefused();
}

// Gives exactly five characters: "123" gets two leading spaces, and "1234567" is cut to "12345".
// The untrimmed comparisons in CheckRecord depend on this width.
QString PadRadioNumber(const QString& number) {
    return number.left(5).rightJustified(5, u' ');
}

QString UtcIni() {
    return ProgramFolderFile(QStringLiteral("TervalaUTC.INI"));
}

}  // namespace

QString ProgramFolderFile(const QString& FileName) {
    // The folder's entries match in any letter case when the file is read.
    return ExtractFilePath(os::ProgramFileWinPath()) + FileName;
}

TfrmReadUtcIni::TfrmReadUtcIni(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmReadUtcIni"));
    setWindowTitle(QStringLiteral("Login"));
    auto* label = new QLabel(QStringLiteral("Username:"), this);
    edtUsername = new QLineEdit(this);
    edtUsername->setObjectName(QStringLiteral("edtUsername"));
    ui::UpperCaseValidator::Apply(*edtUsername, true);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // OK with a blank name counts as a cancel, so this button accepts the form only when a name
    // was typed.
    connect(btnOK, &QPushButton::clicked, this,
            [this] { edtUsername->text().trimmed().isEmpty() ? reject() : accept(); });
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edtUsername);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(btnOK, 0, Qt::AlignRight);

    ReadOptions();
    // With the command line switched off the numbers stay empty and the refusal below is not
    // reached.
    if (!xbUseCmdLine) return;
    const QStringList parameters = ProgramParameters();
    if (!parameters.isEmpty()) {
        // The first parameter is the radio number and the second the personnel number. With a
        // single parameter value(1) gives an empty string, and the start is still accepted.
        xsUserRdoNum = PadRadioNumber(parameters[0]);
        xsUserPerNo = parameters.value(1).left(15);
    } else if (xbRadioChk) {
        Refuse();
    }
}

// Each read carries its own default for an absent key. The defaults match the initial values of
// the members, so change both together.
void TfrmReadUtcIni::ReadOptions() {
    const core::IniFile ini = os::ReadIniFile(UtcIni());
    const QString section = core::ApplicationTitle();
    xbRadioChk = ini.ReadBool(section, QStringLiteral("RDOCHK"), true);
    xbImpactPrint = ini.ReadBool(section, QStringLiteral("PNTIMP"), false);
    xbExpArchieve = ini.ReadBool(section, QStringLiteral("EXPACH"), true);
    xbForceExport = ini.ReadBool(section, QStringLiteral("FRCEXP"), false);
    xiExpForce = ini.ReadInteger(section, QStringLiteral("EXPNUM"), 0);
    xiExportRecs = ini.ReadInteger(section, QStringLiteral("EXPREC"), 0);
    xbExpDelete = ini.ReadBool(section, QStringLiteral("EXPDEL"), false);
    xbEdtAfterExp = ini.ReadBool(section, QStringLiteral("EDTEXP"), true);
    xbShowPrintDialog = ini.ReadBool(section, QStringLiteral("PRINTDIALOG"), true);
    xbUseCmdLine = ini.ReadBool(section, QStringLiteral("CMDLIN"), true);
    // This runs before the constructor applies the command line, so numbers given there are not
    // cleared.
    if (!ini.SectionExists(section)) {
        xsUserName.clear();
        xsUserRdoNum.clear();
    }
}

// Reads the file again on each call, so a change to this option takes effect without a restart;
// the other options keep the values read at construction.
bool TfrmReadUtcIni::GetShowPrintDialog() {
    xbShowPrintDialog = os::ReadIniFile(UtcIni()).ReadBool(core::ApplicationTitle(),
                                                           QStringLiteral("PRINTDIALOG"), true);
    return xbShowPrintDialog;
}

QString TfrmReadUtcIni::VerifiedRadioNumber() {
    // A number made of the X marker counts as missing, like a blank one. The answer is kept in the
    // member, so later checks need not ask again, while a cancel leaves it empty and the next
    // check asks once more.
    if (xsUserRdoNum.trimmed().isEmpty() || xsUserRdoNum == QLatin1String("XXXXX")) {
        QInputDialog box;
        box.setObjectName(QStringLiteral("InputBoxRadioNumber"));
        box.setWindowTitle(QStringLiteral("ENTER RADIO NUMBER FOR VERIFICATION"));
        box.setLabelText(QStringLiteral("RADIO NUMBER TO VERIFY: "));
        xsUserRdoNum =
            ui::ShowModal(box) == QDialog::Accepted ? box.textValue().left(5) : QString();
    }
    // An empty number stays empty and is not padded to five spaces, so CanAddRecord can tell that
    // none was given.
    if (!xsUserRdoNum.isEmpty()) xsUserRdoNum = PadRadioNumber(xsUserRdoNum);
    return xsUserRdoNum;
}

// Grants access on the first of three grounds: the same personnel number, the same radio number,
// or no assignment on the record. The personnel number comes first because the radio step may open
// an input box. An empty Refusal denies without a message.
bool TfrmReadUtcIni::CheckRecord(const db::DataSet& DataSet, const QString& PerNoField,
                                 const QString& RadioNoField, bool Trimmed,
                                 const QString& AssignedField, const QString& Refusal) {
    const db::Field* perNo = DataSet.FindField(PerNoField);
    if (!perNo) {
        core::MessageDlg(QStringLiteral("Tervala fmReadUtcINI DB Error : Field ") +
                             QuotedStr(PerNoField) + QStringLiteral(" does not exist in ") +
                             DataSet.objectName() + u'.',
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return false;
    }
    if (perNo->AsString() == xsUserPerNo) return true;
    const QString mine = VerifiedRadioNumber();
    const QString theirs = DataSet.FieldByName(RadioNoField).AsString();
    // With Trimmed a padded "  123" equals a stored "123"; without it the stored value must carry
    // the same padding.
    if (Trimmed ? mine.trimmed() == theirs.trimmed() : mine == theirs) return true;
    // A record whose assigned field is empty belongs to nobody yet and is open to any officer.
    if (DataSet.FieldByName(AssignedField).AsString().isEmpty()) return true;
    if (!Refusal.isEmpty())
        core::MessageDlg(Refusal, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
    return false;
}

namespace {
const QString AddRefusal = QStringLiteral(
    "THIS RECORD MAY ONLY BE ADDED BY THE OFFICER ASSIGNED \r\nTO THE RECORD NUMBERS.");
const QString ViewRefusal =
    QStringLiteral("THIS RECORD MAY ONLY BE VIEWED BY THE OFFICER ASSIGNED \r\nTO THE RECORD.");
const QString RadioNo = QStringLiteral("RADIONO");
const QString OffBadge = QStringLiteral("OFFBADGE");
const QString PerNoColumn = QStringLiteral("PERNO");
}  // namespace

bool TfrmReadUtcIni::CanAddRecord(const db::DataSet& DataSet, const QString& PerNoField) {
    return CheckRecord(DataSet, PerNoField, RadioNo, false, PerNoField, AddRefusal);
}

// Compares the badge column, and tests PERNO for the assignment whatever PerNoField names.
bool TfrmReadUtcIni::CanAddRecordByBadge(const db::DataSet& DataSet, const QString& PerNoField) {
    return CheckRecord(DataSet, PerNoField, OffBadge, true, PerNoColumn, AddRefusal);
}

bool TfrmReadUtcIni::CanViewRecord(const db::DataSet& DataSet, const QString& PerNoField,
                                   const QString& RadioNoField) {
    return CheckRecord(DataSet, PerNoField, RadioNoField, false, PerNoField, ViewRefusal);
}

bool TfrmReadUtcIni::CanViewRecordByBadge(const db::DataSet& DataSet, const QString& PerNoField) {
    // Datasets without OFFBADGE fall back to RADIONO; the comparison is trimmed in both cases.
    const QString radio = DataSet.FindField(OffBadge) ? OffBadge : RadioNo;
    return CheckRecord(DataSet, PerNoField, radio, true, PerNoField, ViewRefusal);
}

// The empty refusal text makes a denial silent, so telling the user is left to the caller.
bool TfrmReadUtcIni::CanEditRecord(const db::DataSet& DataSet, const QString& PerNoField) {
    return CheckRecord(DataSet, PerNoField, RadioNo, false, PerNoColumn, QString());
}

bool TfrmReadUtcIni::CanEditRecordByBadge(const db::DataSet& DataSet, const QString& PerNoField) {
    return CheckRecord(DataSet, PerNoField, OffBadge, true, PerNoField, QString());
}

bool TfrmReadUtcIni::CanAddRecord() {
    if (!VerifiedRadioNumber().isEmpty()) return true;
    core::MessageDlg(QStringLiteral("YOU MUST ENTER YOUR RADIO NUMBER TO ADD A RECORD.   \r\nTHIS "
                                    "ADDITON WILL BE ABORTED."),
                     core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
    return false;
}

void ReadMobileUserLogin(QString& UserName, QString& PerNo) {
    TfrmReadUtcIni form;
    // Only the marker leads to the login form; another number is handed back as it stands.
    if (form.GetGlobalUserPerNo() != LoginFormPerNo) {
        UserName = form.GetGlobalUserName();
        PerNo = form.GetGlobalUserPerNo();
        return;
    }
    // A cancel and a blank name both end here, with the same exception as a refusal but without
    // its message.
    if (ui::ShowModal(form) != QDialog::Accepted) throw EMobileLoginRefused();
    const QString name = form.edtUsername->text().trimmed();
    const QString perNo = os::ReadIniFile(ProgramFolderFile(QStringLiteral("TervalaMCT.INI")))
                              .ReadString(QStringLiteral("USER_DATA"), name, QString());
    // A name with no entry under USER_DATA is refused. The outputs are set only after this test,
    // so a refusal leaves the caller's strings unchanged.
    if (perNo.isEmpty()) Refuse();
    UserName = name;
    PerNo = perNo;
}
