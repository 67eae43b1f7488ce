// The case editor's Evidence page: the case's evidence items, read-only,
// with the current item's fields below them.
#include "supplements/faCaseEdit.h"

#include "foundation/TvSectionPanel.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "supplements/dmVolkery.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// Builds the page's controls and binds them to the one evidence source, so moving the grid's row
// also moves the field texts and the check box. Without dtmVolkery that source is null and the
// page is laid out with no data behind it.
void TfraCaseEdit::CreateEvidencePage() {
    ui::DataSource* evidence = dtmVolkery ? &dtmVolkery->dtsEvidence : nullptr;
    pnlRelatedEvidence->SetCaptionVisible(false);
    grdEvidence = new ui::DBGrid;
    grdEvidence->setObjectName(QStringLiteral("grdEvidence"));
    grdEvidence->SetDataSource(evidence);
    grdEvidence->SetReadOnly(true);
    grdEvidence->SetRowSelect(true);
    grdEvidence->SetColumns(
        {{QStringLiteral("EVPNO"), QStringLiteral("PROPERTY NUMBER")},
         {QStringLiteral("EXHIBITNO"), QStringLiteral("EXHIBIT")},
         {QStringLiteral("ARTICLE"), QStringLiteral("ARTICLE")},
         {QStringLiteral("DESCRIPT"), QStringLiteral("DESCRIPTION")},
         {QStringLiteral("BRAND"), QStringLiteral("MAKE")},
         {QStringLiteral("MODELNO"), QStringLiteral("MODEL")},
         {QStringLiteral("SERNO"), QStringLiteral("SERIAL")},
         {QStringLiteral("OAN"), QStringLiteral("OAN")},
         {QStringLiteral("OFFREPNAME"), QStringLiteral("REPORTING OFFICER")},
         {QStringLiteral("OFFREPNO"), QStringLiteral("OFFICER")},
         {QStringLiteral("COURTNO"), QStringLiteral("COURT CASE")},
         {QStringLiteral("STATENO"), QStringLiteral("STATE CASE")},
         {QStringLiteral("FEDERALNO"), QStringLiteral("OTHER NUMBER")},
         {QStringLiteral("ENTERBY"), QStringLiteral("ENTERED BY")},
         {QStringLiteral("ENTERD"), QStringLiteral("ENTERED")},
         ui::GridColumn(QStringLiteral("EVIDENCE"), QStringLiteral("EVIDENCE")).WithCheckBox(),
         ui::GridColumn(QStringLiteral("ARCHIVE"), QStringLiteral("ARCHIVE")).WithCheckBox()});

    // The current item: a caption and its fields' texts, two pairs a line.
    struct Item {
        const char* caption;
        // Usually one name. Suspect and Victim carry two, which share one value cell side by side.
        std::vector<const char*> fields;
    };
    // The order here is the order on the page, left to right and then down, so an entry put in the
    // middle shifts the ones after it.
    const Item items[] = {
        {"Offense Number", {"OFFENSENO"}},
        {"Offense Description", {"OFFDESC"}},
        {"Article", {"ARTICLE"}},
        {"Description", {"DESCRIPT"}},
        {"Exhibit Number", {"EXHIBITNO"}},
        {"Storage Location", {"LOCNO"}},
        {"Year", {"YEAR"}},
        {"Make", {"BRAND"}},
        {"Model", {"MODELNO"}},
        {"Serial", {"SERNO"}},
        {"OAN", {"OAN"}},
        {"Value", {"VALUE"}},
        {"Value Recovered", {"VALRECOVER"}},
        {"Date Recovered", {"RECOVERED"}},
        {"Court Case Number", {"COURTNO"}},
        {"State Case Number", {"STATENO"}},
        {"Other Number", {"FEDERALNO"}},
        {"Suspect", {"SMNINO", "SNAME"}},
        {"Victim", {"VMNINO", "VNAME"}},
        {"Notes", {"NOTES"}},
        {"Reporting Officer Name", {"OFFREPNAME"}},
        {"Evidence Property Number", {"EVPNO"}},
    };
    auto* fields = new QGridLayout;
    int index = 0;
    for (const Item& item : items) {
        // The row is taken before the next line advances the index. Captions go in columns 0 and
        // 2, values one to the right: index 5, Storage Location, gets row 2, column 2, with its
        // text in column 3.
        const int row = index / 2;
        const int column = (index++ % 2) * 2;
        fields->addWidget(new QLabel(QString::fromLatin1(item.caption)), row, column);
        auto* values = new QHBoxLayout;
        for (const char* name : item.fields) {
            auto* text = new ui::DBText;
            // The field name ends the object name, as in dtxEvidenceARTICLE, so names stay
            // distinct while no field is listed twice.
            text->setObjectName(QStringLiteral("dtxEvidence") + QString::fromLatin1(name));
            text->SetDataSource(evidence);
            text->SetDataField(QString::fromLatin1(name));
            text->setFrameShape(QFrame::StyledPanel);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            values->addWidget(text, 1);
        }
        fields->addLayout(values, row, column + 1);
    }
    auto* isEvidence = new ui::DBCheckBox(QStringLiteral("IS EVIDENCE"));
    isEvidence->setObjectName(QStringLiteral("dcbIsEvidence"));
    isEvidence->SetDataSource(evidence);
    isEvidence->SetDataField(QStringLiteral("EVIDENCE"));
    // The box only displays: clicks pass through it and it can't take focus, so neither mouse nor
    // keyboard can change the item from here.
    isEvidence->setAttribute(Qt::WA_TransparentForMouseEvents);
    isEvidence->setFocusPolicy(Qt::NoFocus);
    // Rounding up finds the first free row even after a half-filled one: 22 items fill rows 0 to
    // 10 and give row 11, while 23 would give 12.
    fields->addWidget(isEvidence, (index + 1) / 2, 1);
    // Only the value columns stretch; the captions keep their natural width.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(PanelContents(pnlRelatedEvidence));
    // The grid takes the spare height; the fields below keep theirs.
    layout->addWidget(grdEvidence, 1);
    layout->addLayout(fields);
}
