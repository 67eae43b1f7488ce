#pragma once

#include "involvements/fmOff_Person.h"
#include "offense/utReportEditorHooks.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"
#include "tests/offense/ReportEditorSite.h"

#include <QApplication>
#include <functional>

namespace test {

// The person editor inside the real report editor over a site: the entry
// routines are installed in the editor's hooks, and a showing of the person
// editor runs the test's steps.
template <typename Site>
class PersonEditorFixture : public ReportEditorFixture<Site> {
protected:
    PersonEditorFixture() { fmOff_Person::InstallPersonEditor(); }
    ~PersonEditorFixture() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOff_Person"));
        AddOffensePerson.Reset();
        ViewOffensePerson.Reset();
        db::FailSiteWriteForTesting(0);
    }
    // The editor's showing runs the steps; a form they leave open is closed.
    void OnPersonEditor(const std::function<void(TfrmOff_Person&)>& steps) {
        ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [steps](QDialog& dialog) {
            auto& form = static_cast<TfrmOff_Person&>(dialog);
            form.show();
            QApplication::setActiveWindow(&form);
            steps(form);
            if (form.isVisible()) form.close();
            return form.result();
        });
    }
};

}  // namespace test
