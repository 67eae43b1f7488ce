#pragma once

// The sections of the report editor: their keys, actions, panels, pages of
// the case-edit frame, grid columns and buttons, in one table.

#include "offense/utReportEditorHooks.h"
#include "platform/ui/GridColumn.h"

#include <QColor>
#include <QKeySequence>
#include <array>
#include <vector>

// The sections of a report, each a titled panel with its edit action.
enum class TReportSection {
    Offense,
    Businesses,
    Persons,
    Charges,
    VesselCharges,
    DVSupplements,
    SRR,
    Weapons,
    Vehicles,
    Vessels,
    ModusOperandi,
    Property,
    Narrative,
    AssociatedReports,
    AssistingOfficers,
    CICHistory,
    ForwardTo,
};
inline constexpr int ReportSectionCount = 17;

// What a section button follows.
enum class TSectionButtonRole {
    EditOnly,      // live only while its section is open for editing
    ApproveRight,  // the same, and only with the approval right
    ViewAlso,      // live in view mode too, without a tab stop there
    List,          // follows its list's edit flag
    Own,           // follows its section's own rules
};

struct TSectionButtonDef {
    const char* name;
    const char* caption;
    const char* offCaption;  // ViewAlso: the caption in view mode
    TSectionButtonRole role;
    bool dropDown = false;  // a tool button whose handler drops down a menu
};

// Edit/View and Delete work on the grid's current row, whatever their role.
bool ActsOnARow(const QString& AButtonName);

struct TSectionDef {
    TReportSection section;
    const char* action;
    const char* actionCaption;
    QKeySequence shortcut;
    const char* panel;
    const char* panelCaption;
    TCaseEditSheet sheet;
    TCaseEditPanelAlign align;
    bool bypassUnapprove;  // opens an approved report without the offer
    const char* grid;      // null: the section holds fields
    std::vector<ui::GridColumn> columns;
    std::vector<TSectionButtonDef> buttons;
};

// Every section, in the order of the scrolling page.
const std::vector<TSectionDef>& SectionDefs();
const TSectionDef& SectionDef(TReportSection ASection);
const std::array<TReportSection, ReportSectionCount>& FrameRegistrationOrder();
const std::array<TReportSection, ReportSectionCount - 1>& EditMenuOrder();

// One item of a section's legend: a coloured square (none when invalid) and its text.
struct TSectionLegendItem {
    QColor color;
    const char* text;
};

// The narrative types' texts by their TYPE value.
const std::vector<ui::GridValueText>& NarrativeTypeTexts();

// The legend of a section's panel, empty for none.
const std::vector<TSectionLegendItem>& SectionLegend(TReportSection ASection);
