/*
 * Shows the frame on the demo site's own files and saves pictures of it, of its add menu, of the
 * progress box and of the comments dialog. The steps build on one another: the four listed files
 * are checked first, then a fifth is added, and last the comments dialog is opened. Modal handlers
 * stand in for the user and are cleared after use.
 */
#include "attachments/dmAttachments.h"
#include "attachments/faAttachments.h"
#include "attachments/fmAttachmentComments.h"
#include "platform/db/datasets/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "tests/attachments/AttachmentSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFileDialog>
#include <QIcon>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

// The frame over the demo's case files as users see it: icons, sizes, the
// add-source menu, the progress box and the comments dialog.

TEST(AttachmentsFrameDemo, TheStolenVehicleFilesShowWithAnIconEachAndTheirSizes) {
    test::DemoSite demo;
    test::TempTree tree;
    const test::ScopedDriveTable drives(
        QStringLiteral("C: fixed %1; D: fixed %2").arg(tree.Path(), demo.Root()));
    test::ScriptedDialogs dialogs;
    const auto offense = demo.Connect(QStringLiteral("OFFENSE"));
    db::Database database(*offense);
    // The smallest key picks the same case on every run, whatever the order of the rows.
    const QString caseNumber =
        demo.Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT MIN(AttachedToFKey) FROM CaseAttachments"))
            .toString();
    TfraAttachments frame;
    frame.SetConnection(&database);
    frame.SetTableName(QStringLiteral("CaseAttachments"));
    frame.SetAttachedToFKey(caseNumber);
    frame.resize(760, 300);
    // Child widgets count as visible when their window is shown, so the checks on the progress
    // panel depend on this.
    frame.show();

    QStringList rows;
    const QAbstractItemModel& model = *frame.grdAttachments->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        rows << model.index(row, 1).data().toString() + u'|' +
                    model.index(row, 2).data().toString().trimmed();
        EXPECT_FALSE(model.index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull())
            << "every row has its icon, the default one at index 0 too: " << row;
    }
    // Stops the test on another count, since rows[3] is read below.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.mid(0, 3), (QStringList{"empty.txt|0 bytes",
                                           "records.example.orgvehiclesABC1234.url|73 bytes",
                                           "statement.txt|80 bytes"}));
    // The picture's exact size is left open; it has to be large enough to be given in KB where the
    // others are in bytes.
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("vehicle.jpg|")) &&
                rows[3].endsWith(QStringLiteral(" KB")))
        << rows[3].toStdString();
    test::SaveGrab(frame, QStringLiteral("AttachmentsFrame"));

    test::Click(frame.btnAdd);
    EXPECT_TRUE(frame.pmAdd->isVisible());
    test::SaveGrab(*frame.pmAdd, QStringLiteral("AttachmentsFrameAddMenu"));
    // An open popup takes the mouse and keyboard, so it is closed before the next action.
    frame.pmAdd->close();

    // A 3 MB file shows the box halfway.
    tree.WriteFile(QStringLiteral("scene.bin"), test::RandomBytes(3 << 20, 7));
    ui::SetModalHandler(QStringLiteral("QFileDialog"), [&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(tree.Path() + QStringLiteral("/scene.bin"));
        return int(QDialog::Accepted);
    });
    bool grabbed = false;
    QObject::connect(frame.pbProgress, &QProgressBar::valueChanged, [&](int percent) {
        // Takes the first value from 50 up and then no more. If the panel is hidden at that moment
        // the flag stays false, so a later value gets another try, and the check after the add
        // fails if none succeeds.
        if (grabbed || percent < 50) return;
        grabbed = frame.pnlProgress->isVisible();
        test::SaveGrab(frame, QStringLiteral("AttachmentsFrameProgress"));
    });
    test::Trigger(frame.miAddFromFile);
    // The handler refers to local variables of this test, so it must not outlast them.
    ui::ClearModalHandler(QStringLiteral("QFileDialog"));
    EXPECT_TRUE(grabbed);
    EXPECT_EQ(frame.RecordCount(), 5);

    // The handler runs in place of the dialog's own modal loop, so it has to show the dialog
    // itself before taking the picture. Rejected closes it as Cancel does.
    ui::SetModalHandler(QStringLiteral("TfrmAttachmentComments"), [](QDialog& dialog) {
        dialog.show();
        test::SaveGrab(dialog, QStringLiteral("AttachmentsComments"));
        return int(QDialog::Rejected);
    });
    test::Click(frame.btnEditComments);
    ui::ClearModalHandler(QStringLiteral("TfrmAttachmentComments"));
}
