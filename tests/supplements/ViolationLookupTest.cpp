// The boating violation lookup over the catalogue: the finds, the ways to
// choose and what the record receives from either page.
#include "tests/supplements/VesselSite.h"

#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/PageControl.h"
#include "supplements/fmCfgBoatingViolations.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

using Form = TfrmCfgBoatingViolations;

// Opens the lookup on a record and reads its position from the list, the tree and the codes page,
// so a test can check that they agree. In the list's order the violations are BIG, BUI, NOPFD,
// SPEED and WAKE.
class ViolationLookupTest : public test::VesselFixture<Form> {
protected:
    ViolationLookupTest() : VesselFixture("TfrmCfgBoatingViolations", "Off_BRSS") {}

    // Runs the lookup for the record; the steps run in it.
    bool Lookup(TBoatViolationRecord& record, const std::function<void(Form&)>& steps) {
        bool chosen = false;
        // The result arrives only when the lookup has closed, so the steps have to close the form
        // themselves, by choosing or cancelling.
        OnEditor([&] { chosen = Form::_ExecuteLookUp(ReportEditorForm(), record); }, steps);
        return chosen;
    }
    static QString Current(Form& form) {
        return form.qryCfgBoatingViolations->FieldByName(QStringLiteral("Violation")).AsString();
    }
    // The tree's current row shows the violation the list is on.
    static QString TreeCurrent(Form& form) {
        QModelIndex index = form.tvViolations->currentIndex();
        // On a code row the violation is the parent, so both levels of the tree give the
        // violation's name.
        if (index.parent().isValid()) index = index.parent();
        return index.siblingAtColumn(0).data().toString();
    }
    static QString CurrentCode(Form& form) {
        return form.qryCodes->FieldByName(QStringLiteral("CodeViolation")).AsString();
    }
    // Row numbers follow the list's order: row 2 is NOPFD, and its child 2 is C-ALL, after C-60
    // and C-75. Without a child the violation's own row is returned.
    static QModelIndex Row(Form& form, int row, int child = -1) {
        QAbstractItemModel& model = *form.tvViolations->model();
        const QModelIndex top = model.index(row, 0);
        if (child < 0) return top;
        // A code row has a place on screen to click only while its violation is expanded.
        form.tvViolations->expand(top);
        return model.index(child, 0, top);
    }
    static void DoubleClick(QAbstractItemView* view, const QModelIndex& index) {
        // Scrolling comes first, because the rectangle is measured in the viewport and a row out
        // of view could not be hit.
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        // Qt's views take a double-click only on the row that was pressed before it, so a plain
        // click goes first.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
};

}  // namespace

// Typing finds the first violation the text begins, Up and Down step, the
// tree and the codes follow, and Enter chooses.
TEST_F(ViolationLookupTest, TheFindEditFindsByPrefixAndStepsWithUpAndDown) {
    TBoatViolationRecord record;
    EXPECT_TRUE(Lookup(record, [](Form& form) {
        // The record names no violation, so the lookup opens on the first row.
        EXPECT_EQ(Current(form), u"BIG");
        form.edtFind->setFocus();
        // Lower case finds SPEED, so the prefix is compared without regard to case.
        QTest::keyClicks(form.edtFind, QStringLiteral("sp"));
        EXPECT_EQ(Current(form), u"SPEED");
        EXPECT_EQ(TreeCurrent(form), u"SPEED");
        QTest::keyClick(form.edtFind, Qt::Key_Down);
        EXPECT_EQ(Current(form), u"WAKE");
        // Two steps up from WAKE: SPEED, then NOPFD.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(form.edtFind, Qt::Key_Up);
        EXPECT_EQ(Current(form), u"NOPFD");
        EXPECT_EQ(TreeCurrent(form), u"NOPFD");
        // All five codes of V2 are counted, the one for LEON too, as the record gives no county.
        EXPECT_EQ(form.qryCfgBoatingViolationsCodes->RecordCount(), 5);
        QTest::keyClick(form.edtFind, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.btnSelect->property("Tag").toInt(), 1);
    }));
    EXPECT_EQ(record.Violation, u"NOPFD");
    // V2 stores its type as "bt" and its level as "nc", while the lists hold "BT" and "NC"; the
    // names are found all the same.
    EXPECT_EQ(record.ViolationType, u"BOATING");
    EXPECT_EQ(record.ViolationLevel, u"NONCRIMINAL");
}

// The description finds go forward from the top, on from the current row
// and back from it; a miss says so and returns to the row it was on.
TEST_F(ViolationLookupTest, TheDescriptionFindsSayWhenNothingFurtherOrPriorIsFound) {
    const QString further = QStringLiteral(
        "Could not find any further occurrences of [zone] in Violation Descriptions.");
    const QString prior =
        QStringLiteral("Could not find any prior occurrences of [zone] in Violation Descriptions.");
    // One message for each miss below, in the order the clicks bring them up. The text in brackets
    // is shown as it was typed.
    dialogs_.Expect(core::MsgDlgType::Information, further)
        .Expect(core::MsgDlgType::Information, prior)
        .Expect(core::MsgDlgType::Information,
                QStringLiteral("Could not find any prior occurrences of [NETTING] in Violation "
                               "Descriptions."))
        .Expect(core::MsgDlgType::Information,
                QStringLiteral("Could not find any further occurrences of [COUNTY] in Code "
                               "Descriptions."));
    TBoatViolationRecord record;
    Lookup(record, [](Form& form) {
        form.edtFind->setText(QStringLiteral("zone"));
        // Two descriptions contain the word, those of SPEED and WAKE, so the second "next" and the
        // second "prior" are the misses.
        test::Click(form.btnFindDescription);
        EXPECT_EQ(Current(form), u"SPEED");
        test::Click(form.btnFindNext);
        EXPECT_EQ(Current(form), u"WAKE");
        test::Click(form.btnFindNext);
        EXPECT_EQ(Current(form), u"WAKE");
        EXPECT_EQ(TreeCurrent(form), u"WAKE");
        test::Click(form.btnFindPrior);
        EXPECT_EQ(Current(form), u"SPEED");
        test::Click(form.btnFindPrior);
        EXPECT_EQ(Current(form), u"SPEED");
        // On the first row there is nothing before it.
        form.edtFind->setText(QStringLiteral("NETTING"));
        // BIG lies before SPEED, where the last search ended, so finding it shows that this button
        // searches from the top.
        test::Click(form.btnFindDescription);
        EXPECT_EQ(Current(form), u"BIG");
        test::Click(form.btnFindPrior);
        EXPECT_EQ(Current(form), u"BIG");

        form.pcLookup->SetActivePage(form.tsCodes);
        form.edtFindCode->setText(QStringLiteral("COUNTY"));
        test::Click(form.btnFindCodeDescription);
        QStringList found{CurrentCode(form)};
        // Four steps for three further hits: the last one misses and stays on C-NONE. C-LEON is
        // passed over because its description, "LEON ONLY", lacks the word.
        for (int i = 0; i < 4; ++i) {
            test::Click(form.btnFindCodeNext);
            found << CurrentCode(form);
        }
        EXPECT_EQ(found,
                  (QStringList{u"C-60"_qs, u"C-75"_qs, u"C-ALL"_qs, u"C-NONE"_qs, u"C-NONE"_qs}));
        test::Click(form.btnFindCodePrior);
        EXPECT_EQ(CurrentCode(form), u"C-ALL");
        test::Click(form.btnCancel);
    });
}

namespace {

// One way to leave the lookup and what it should leave behind. The tag is 0 when nothing was
// chosen, 2 for a code picked in the tree and 1 for the other choices, a code from the codes page
// included. Empty strings mean the record got no violation or no code.
struct Outcome {
    const char* name;
    std::function<void(Form&)> choose;
    int tag;
    const char* violation;
    const char* code;
};

}  // namespace

// Each way out of the lookup leaves its Tag, and the record what it chose.
TEST_F(ViolationLookupTest, EachWayToChooseLeavesItsTag) {
    // The lookup starts on BUI in each case, so "Select" and Enter return BUI without any move,
    // while the double-clicks must bring their own row.
    const Outcome outcomes[] = {
        {"Select", [](Form& form) { test::Click(form.btnSelect); }, 1, "BUI", ""},
        {"Cancel", [](Form& form) { test::Click(form.btnCancel); }, 0, "", ""},
        {"Escape", [](Form& form) { QTest::keyClick(&form, Qt::Key_Escape); }, 0, "", ""},
        {"Enter in the tree",
         [](Form& form) {
             form.tvViolations->setFocus();
             QTest::keyClick(form.tvViolations, Qt::Key_Return);
         },
         1, "BUI", ""},
        {"a double-click on a violation",
         [](Form& form) { DoubleClick(form.tvViolations, Row(form, 2)); }, 1, "NOPFD", ""},
        {"a double-click on a code of the second level",
         [](Form& form) { DoubleClick(form.tvViolations, Row(form, 2, 2)); }, 2, "NOPFD", "C-ALL"},
        {"a double-click on a row of the codes page",
         [](Form& form) {
             form.pcLookup->SetActivePage(form.tsCodes);
             // The grid follows its query, so after this its current index is the row of C3, a
             // code of violation V2, NOPFD.
             form.qryCodes->Locate(QStringLiteral("UniqueKey"), QStringLiteral("C3"));
             DoubleClick(form.grdCodes, form.grdCodes->currentIndex());
         },
         1, "NOPFD", "C-NONE"},
    };
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.name);
        // A new record for each case, so that nothing chosen in one can pass for the result of the
        // next.
        TBoatViolationRecord record;
        record.CountyOf = QStringLiteral("TERVALA");
        // The blanks around the key must not matter: the lookup still opens on BUI and not on the
        // first row, BIG.
        record.ViolationUniqueKey = QStringLiteral(" V1 ");
        // No case expects -1, so steps that never ran would show up as a wrong tag.
        int tag = -1;
        const bool chosen = Lookup(record, [&](Form& form) {
            EXPECT_EQ(Current(form), u"BUI");
            o.choose(form);
            EXPECT_FALSE(form.isVisible());
            // Read inside the steps, where the form is hidden but can still be reached.
            tag = form.btnSelect->property("Tag").toInt();
        });
        EXPECT_EQ(tag, o.tag);
        EXPECT_EQ(chosen, o.tag > 0);
        // After a cancel the name stays empty even though the record came in with a violation key.
        EXPECT_EQ(record.Violation, QLatin1String(o.violation));
        EXPECT_EQ(record.CodeViolation, QLatin1String(o.code));
    }
}

// A code chosen on the codes page fills its violation and the code, with
// the code's level and fine.
TEST_F(ViolationLookupTest, TheCodesPageFillsTheViolationAndTheCode) {
    TBoatViolationRecord record;
    record.CountyOf = QStringLiteral("TERVALA");
    ASSERT_TRUE(Lookup(record, [](Form& form) {
        form.pcLookup->SetActivePage(form.tsCodes);
        ASSERT_TRUE(form.qryCodes->Locate(QStringLiteral("UniqueKey"), QStringLiteral("C1")));
        test::Click(form.btnSelect);
    }));
    EXPECT_EQ(record.ViolationUniqueKey, u"V2");
    EXPECT_EQ(record.Violation, u"NOPFD");
    EXPECT_EQ(record.ViolationType, u"BOATING");
    // C1 has no level of its own, so this is the level of its violation.
    EXPECT_EQ(record.ViolationLevel, u"NONCRIMINAL");
    EXPECT_EQ(record.CodeViolationUniqueKey, u"C1");
    EXPECT_EQ(record.CodeViolation, u"C-75");
    EXPECT_EQ(record.CodeViolationCounty, u"TERVALA");
    EXPECT_EQ(record.CodeViolationInstructions, u"Ask for the card.");
    // The code's own 75 takes the place of the violation's 100; the only county fine of V2 is for
    // LEON and plays no part in TERVALA.
    EXPECT_EQ(record.FineAmount, 75);
}
