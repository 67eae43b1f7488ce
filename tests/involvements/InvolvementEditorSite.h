#pragma once

#include "offense/dmOffense.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"
#include "tests/offense/ReportEditorSite.h"

#include <QApplication>
#include <QDialog>
#include <functional>

namespace test {

// The form's showing runs the steps; a form they leave open is closed.
template <typename Form>
void OnForm(const char* className, const std::function<void(Form&)>& steps) {
    ui::SetModalHandler(QLatin1String(className), [steps](QDialog& dialog) {
        auto& form = static_cast<Form&>(dialog);
        form.show();
        QApplication::setActiveWindow(&form);
        steps(form);
        if (form.isVisible()) form.close();
        return form.result();
    });
}

// The real report editor over report Number (key ReportKey) with full
// access, for the tests of an involvement editor it opens: the editor's form
// class and the table that holds its rows.
template <typename Form>
class InvolvementEditorTest : public ReportEditorTest {
protected:
    static inline const QString Number = QStringLiteral("SO26OFF000001");
    static inline const QString ReportKey = QStringLiteral("K") + Number;

    InvolvementEditorTest(const char* formClass, const char* table)
        : formClass_(formClass), table_(QLatin1String(table)) {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
    }
    ~InvolvementEditorTest() override {
        ui::ClearModalHandler(QLatin1String(formClass_));
        db::FailSiteWriteForTesting(0);
    }

    // A statement in which :No is the report's number and :Report its key.
    void Execute(const char* database, const char* sql) {
        site_.Execute(QLatin1String(database), QLatin1String(sql),
                      {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    }
    // Opens the report and runs open in it; the steps run in the editor that
    // open shows, and a form they leave open is closed.
    void OnEditor(const std::function<void()>& open, const std::function<void(Form&)>& steps) {
        OnForm(formClass_, steps);
        Open(Number, [&](TfrmOffenseReport&) { open(); });
    }
    // A stored column of a row of the editor's table, blanks trimmed.
    QString Stored(const QString& key, const char* column) const {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT [%1] FROM %2 WHERE UNIQUEKEY = :Key")
                       .arg(QLatin1String(column), table_),
                   {{QStringLiteral("Key"), key}})
            .toString()
            .trimmed();
    }
    // The audit rows written for the editor's table.
    int AuditRows() const {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE EVENT_TABLE = :Table"),
                   {{QStringLiteral("Table"), table_.toUpper()}})
            .toInt();
    }

private:
    const char* formClass_;
    QString table_;
};

}  // namespace test
