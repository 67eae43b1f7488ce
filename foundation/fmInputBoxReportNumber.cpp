/*
 * Asks for a report number in a small modal box and gives it back in normalised form.
 * InputBoxReportNumberEx fills the box, shows it and copies the answer out; InputBoxReportNumber
 * wraps it for callers without a global search. Inside the box, an event filter reacts to focus
 * changes: entering the edit places the cursor, and entering the OK button normalises the text, so
 * the user sees the final number before confirming it.
 */
#include "foundation/fmInputBoxReportNumber.h"

#include "foundation/dmMastCfg.h"
#include "foundation/utTvUtils.h"

#include "platform/core/DateTime.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int ClientWidth = 314;
constexpr int HeightWithCheckBox = 145;
constexpr int HeightWithoutCheckBox = 121;

}  // namespace

TfrmInputBoxReportNumber::TfrmInputBoxReportNumber(QWidget* owner)
    : TOrvThemeForm(owner),
      lblMsg(new QLabel(this)),
      Label2(new QLabel(QStringLiteral("Enter Number"), this)),
      edtRepNo(new QLineEdit(this)),
      btnOk(new QPushButton(QStringLiteral("&Ok"), this)),
      lblAddInfo(new QLabel(this)),
      ckGlobalSearch(new QCheckBox(QStringLiteral("Perform Global Search"), this)),
      Bevel1(new QFrame(this)) {
    setObjectName(QStringLiteral("frmInputBoxReportNumber"));
    // With just the title hint set, the window has a caption but no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetKeyPreview(true);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    Label2->setObjectName(QStringLiteral("Label2"));
    edtRepNo->setObjectName(QStringLiteral("edtRepNo"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    lblAddInfo->setObjectName(QStringLiteral("lblAddInfo"));
    ckGlobalSearch->setObjectName(QStringLiteral("ckGlobalSearch"));
    Bevel1->setObjectName(QStringLiteral("Bevel1"));

    QFont bold = lblMsg->font();
    bold.setBold(true);
    lblMsg->setFont(bold);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    // The limit also cuts text set from code, so a prefilled number longer than 15 characters is
    // shortened.
    edtRepNo->setMaxLength(15);
    ui::UpperCaseValidator::Apply(*edtRepNo, true);
    QFont italic = lblAddInfo->font();
    italic.setItalic(true);
    lblAddInfo->setFont(italic);
    // The box starts checked even while hidden. A caller of InputBoxReportNumberEx that does not
    // show it therefore gets GlobalSearch true on OK.
    ckGlobalSearch->setChecked(true);
    ckGlobalSearch->hide();
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);

    // Fixed positions in a fixed-size box, as the box has always looked.
    Bevel1->setGeometry(4, 4, 306, 84);
    lblMsg->setGeometry(8, 8, 298, 28);
    Label2->setGeometry(12, 42, 90, 21);
    edtRepNo->setGeometry(104, 40, 130, 23);
    btnOk->setGeometry(240, 39, 64, 25);
    lblAddInfo->setGeometry(8, 66, 298, 18);
    ckGlobalSearch->setGeometry(12, 96, 200, 21);
    setFixedSize(ClientWidth, HeightWithoutCheckBox);

    btnOk->setDefault(true);
    btnOk->setAutoDefault(true);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    edtRepNo->installEventFilter(this);
    btnOk->installEventFilter(this);
}

// Acts on the focus event and then passes it on to the base class, so the widgets still receive
// it.
bool TfrmInputBoxReportNumber::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == edtRepNo) edtRepNoEnter();
        if (watched == btnOk) btnOkEnter();
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

bool TfrmInputBoxReportNumber::FormKeyDown(QKeyEvent* event) {
    return EnterTabsEscapeCancels(event) || TOrvThemeForm::FormKeyDown(event);
}

void TfrmInputBoxReportNumber::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    FormShow();
}

void TfrmInputBoxReportNumber::FormShow() {
    edtRepNo->setFocus();
}

// Puts the cursor behind the trimmed length, so that typing continues the prefilled number: "AB24"
// followed by two blanks gives position 4.
void TfrmInputBoxReportNumber::edtRepNoEnter() {
    edtRepNo->deselect();
    edtRepNo->setCursorPosition(static_cast<int>(edtRepNo->text().trimmed().size()));
}

// A "%" marks a search pattern, which normalising could spoil, so such text stays as typed.
void TfrmInputBoxReportNumber::btnOkEnter() {
    if (!edtRepNo->text().contains(u'%'))
        edtRepNo->setText(NormalizeReportNumber(edtRepNo->text()));
}

// Normalises again because a click can be triggered from the keyboard while the focus is still in
// the edit, in which case btnOkEnter has not run.
void TfrmInputBoxReportNumber::btnOkClick() {
    btnOkEnter();
    accept();
}

bool InputBoxReportNumberEx(QString& ReportNumber, bool& GlobalSearch, const QString& Caption,
                            const QString& Message, const QString& Suffix, const QString& ExtraLine,
                            bool ShowGlobalSearch) {
    const QString prefix = GetAgencyInfo(QStringLiteral("ABBREV")).trimmed();
    TfrmInputBoxReportNumber box;
    box.setWindowTitle(Caption);
    box.lblMsg->setText(Message);
    // A number from the caller wins. Otherwise the box proposes the agency abbreviation, two year
    // digits and the suffix: "AB", 2024 and "X" give "AB24X".
    box.edtRepNo->setText(ReportNumber.isEmpty()
                              ? prefix + RightChars(DateYearText(Date()), 2) + Suffix
                              : ReportNumber);
    box.lblAddInfo->setText(ExtraLine);
    box.ckGlobalSearch->setVisible(ShowGlobalSearch);
    box.setFixedSize(ClientWidth, ShowGlobalSearch ? HeightWithCheckBox : HeightWithoutCheckBox);
    if (ui::ShowModal(box) == QDialog::Accepted) {
        ReportNumber = box.edtRepNo->text();
        GlobalSearch = box.ckGlobalSearch->isChecked();
        return true;
    }
    // Leaving without OK wipes the number passed in, so a caller that needs the old one must keep
    // a copy.
    ReportNumber.clear();
    GlobalSearch = false;
    return false;
}

void InputBoxReportNumber(QString& ReportNumber, const QString& Caption, const QString& Message,
                          const QString& Suffix, const QString& ExtraLine) {
    // Takes the check box state and drops it. The outcome shows in ReportNumber alone, which is
    // empty after a cancel.
    bool globalSearch = false;
    InputBoxReportNumberEx(ReportNumber, globalSearch, Caption, Message, Suffix, ExtraLine, false);
}
