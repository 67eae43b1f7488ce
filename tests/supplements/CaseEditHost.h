#pragma once

#include "foundation/TvSectionPanel.h"
#include "offense/utReportEditorHooks.h"
#include "tests/support/ReportEditorDoubles.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace test {

// A section panel of the report editor as the frame sees it.
struct CaseEditSection {
    const char* panel;
    TCaseEditSheet sheet;
    TCaseEditPanelAlign align;
};

// The editor's sections in the order it registers them with the frame.
inline const std::vector<CaseEditSection>& RegisteredSections() {
    using S = TCaseEditSheet;
    constexpr auto top = TCaseEditPanelAlign::alTop;
    constexpr auto fill = TCaseEditPanelAlign::alClient;
    static const std::vector<CaseEditSection> sections{
        {"PanelOFF_HDR", S::tsDetail, top},
        {"PanelOFF_FTR", S::tsDetail, fill},
        {"pnlBusiness", S::tsBusinesses, fill},
        {"PanelOFF_PER", S::tsPersons, fill},
        {"PanelOFF_FSS", S::tsCharges, fill},
        {"PanelVesselOffenses", S::tsVesselOffenses, fill},
        {"pnlDVSupplements", S::tsDVSupplements, fill},
        {"pnlWeapons", S::tsWeapons, fill},
        {"PanelOFF_VEH", S::tsVehicles, fill},
        {"PanelVessels", S::tsVessels, fill},
        {"PanelOFF_CHK", S::tsModusOperandi, fill},
        {"PanelOFF_PRP", S::tsProperty, fill},
        {"PanelOFF_NAR", S::tsNarrative, fill},
        {"pnlLinkedReports", S::tsLinkedOffenseReports, fill},
        {"pnlAssistingAgencies", S::tsAssistingAgencies, fill},
        {"pnlCICHistory", S::tsCICHistory, fill},
        {"pnlSRR", S::tsSRR, fill},
    };
    return sections;
}

// The panels top to bottom in the editor's scroll column.
inline QStringList ScrollOrder() {
    return {"PanelOFF_HDR",  "pnlBusiness",         "PanelOFF_PER",
            "PanelOFF_FSS",  "PanelVesselOffenses", "pnlDVSupplements",
            "pnlSRR",        "pnlWeapons",          "PanelOFF_VEH",
            "PanelVessels",  "PanelOFF_CHK",        "PanelOFF_PRP",
            "PanelOFF_NAR",  "pnlLinkedReports",    "pnlAssistingAgencies",
            "pnlCICHistory", "PanelOFF_FTR"};
}

// A stand-in for the report editor: its edit actions by name, its section
// panels in a scroll column (each of its own height), and the frame made
// through the creation hook and registered as the editor does.
class CaseEditHost : public RecordingReportEditorHost {
public:
    CaseEditHost() {
        for (const char* name :
             {"actEditOffense", "actEditBusiness", "actEditPersons", "actEditCharges",
              "actEditVesselCharges", "actEditDVSupplements", "actEditWeapons", "actEditVehicles",
              "actEditVessel", "actEditDetails", "actEditProperty", "actEditNarratives",
              "actEditAssociatedReports", "actEditAssistingAgencies", "actEditCICHistory",
              "actEditSRR"}) {
            auto* action = new QAction(QString::fromLatin1(name), this);
            action->setObjectName(QString::fromLatin1(name));
        }
        scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        auto* contents = new QWidget;
        column = new QVBoxLayout(contents);
        column->setSpacing(0);
        int height = 100;
        for (const QString& name : ScrollOrder()) {
            auto* panel = new TTvSectionPanel(contents);
            panel->setObjectName(name);
            panel->setFixedHeight(height += 10);
            column->addWidget(panel);
        }
        column->addStretch();
        scroll->setWidget(contents);
        resize(800, 700);
    }
    ~CaseEditHost() override = default;

    // Makes the frame and registers the panels; hidden panels are hidden first.
    void CreateFrame(const QStringList& hiddenPanels = {}) {
        for (const QString& name : hiddenPanels)
            Panel(name)->hide();
        frame = CreateCaseEditFrame(*this);
        auto* client = new QStackedLayout(this);
        client->addWidget(scroll);
        client->addWidget(frame->Widget());
        // The case-management editor shows the frame in place of the column,
        // and binds the frame's actions to its menu items.
        client->setCurrentWidget(frame->Widget());
        auto* bar = new QMenuBar(this);
        QMenu* menu = bar->addMenu(QStringLiteral("&Case"));
        menu->addActions(frame->Widget()->findChildren<QAction*>(Qt::FindDirectChildrenOnly));
        client->setMenuBar(bar);
        frame->SetOnQuitEditing([this] { ++quits; });
        for (const CaseEditSection& section : RegisteredSections())
            frame->AddPanel(Panel(QString::fromLatin1(section.panel)), section.sheet,
                            section.align);
    }
    // The scroll column's panels top to bottom.
    QStringList ColumnPanels() const {
        QStringList names;
        for (int i = 0; i < column->count(); ++i)
            if (QWidget* widget = column->itemAt(i)->widget()) names << widget->objectName();
        return names;
    }
    TTvSectionPanel* Panel(const QString& name) const { return findChild<TTvSectionPanel*>(name); }
    QAction* Action(const QString& name) const { return findChild<QAction*>(name); }

    QScrollArea* scroll;
    QVBoxLayout* column;
    std::unique_ptr<ICaseEditFrame> frame;
    int quits = 0;
};

}  // namespace test
