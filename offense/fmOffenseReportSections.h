#pragma once

// The report editor's section table, shared by the editor's units.

#include "offense/fmOffenseReport.h"
#include "platform/ui/GridColumn.h"

#include <QKeySequence>
#include <utility>
#include <vector>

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
};

struct TSectionDef {
    TReportSection section;
    const char* action;
    const char* actionCaption;
    QKeySequence shortcut;
    const char* panel;
    const char* panelCaption;
    TCaseEditSheet sheet;
    TCaseEditPanelAlign align;
    bool bypassUnapprove;                    // opens an approved report without the offer
    const char* grid;                        // null: the section holds fields
    std::vector<ui::GridColumn> columns;
    std::vector<TSectionButtonDef> buttons;
};

// Every section, in the order of the scrolling page.
const std::vector<TSectionDef>& SectionDefs();
const TSectionDef& SectionDef(TReportSection ASection);
const std::array<TReportSection, ReportSectionCount>& FrameRegistrationOrder();
const std::array<TReportSection, ReportSectionCount - 1>& EditMenuOrder();

// A section button offers its action only once its handler is connected.
void EnableSectionButton(QAbstractButton* button, bool enabled);

struct TfrmOffenseReport::TSectionControls {
    TTvSectionPanel* panel = nullptr;
    QAction* action = nullptr;
    ui::DBGrid* grid = nullptr;  // null for the sections of fields
    QWidget* focus = nullptr;    // focused when the section opens
    std::vector<std::pair<QAbstractButton*, TSectionButtonDef>> buttons;
};
