/*
 * Checks in which order a dataset fires its events and runs its internal steps when it is opened,
 * edited, posted, cancelled, scrolled, refreshed or closed, or when rows are inserted or deleted.
 * RecordingTable writes events and steps into one log, so a whole operation can be compared with a
 * single list. Each case brings a new two-row table into a starting state, clears the log, runs
 * one operation, and compares the log and the final state. Two further tests cover a step that
 * fails and a handler that aborts.
 */
#include "platform/db/datasets/VirtualTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using db::DataSet;
using db::DataSetState;

// Gives the states short names for log entries and failure messages. There is no default label, so
// a compiler can warn when a new state has no case; a value outside the enumeration gives a null
// string.
QString StateName(DataSetState state) {
    switch (state) {
        case DataSetState::Inactive:
            return QStringLiteral("inactive");
        case DataSetState::Browse:
            return QStringLiteral("browse");
        case DataSetState::Edit:
            return QStringLiteral("edit");
        case DataSetState::Insert:
            return QStringLiteral("insert");
        case DataSetState::CalcFields:
            return QStringLiteral("calc");
    }
    return {};
}

// Logs every event and every internal step, each step with the state it
// runs in. A step can be made to fail with a database error.
class RecordingTable : public db::VirtualTable {
public:
    // The rows are posted before the handlers are attached, so filling the table logs no events.
    // The overridden steps do run, because a virtual call in a constructor body reaches this
    // class's own version. The log therefore already holds InternalPost entries and must be
    // cleared before it is compared.
    RecordingTable() {
        AddField(QStringLiteral("Name"), db::FieldType::String, 20);
        for (const char* name : {"a", "b"}) {
            Append();
            FieldByName(QStringLiteral("Name")).SetAsString(QString::fromLatin1(name));
            Post();
        }
        // Goes back to "a", so that Next has a row to move to and a delete has a row after it.
        First();
        const std::vector<std::pair<Event DataSet::*, const char*>> events{
            {&DataSet::BeforeOpen, "BeforeOpen"},     {&DataSet::AfterOpen, "AfterOpen"},
            {&DataSet::BeforeClose, "BeforeClose"},   {&DataSet::AfterClose, "AfterClose"},
            {&DataSet::BeforeInsert, "BeforeInsert"}, {&DataSet::AfterInsert, "AfterInsert"},
            {&DataSet::BeforeEdit, "BeforeEdit"},     {&DataSet::AfterEdit, "AfterEdit"},
            {&DataSet::BeforePost, "BeforePost"},     {&DataSet::AfterPost, "AfterPost"},
            {&DataSet::BeforeCancel, "BeforeCancel"}, {&DataSet::AfterCancel, "AfterCancel"},
            {&DataSet::BeforeDelete, "BeforeDelete"}, {&DataSet::AfterDelete, "AfterDelete"},
            {&DataSet::BeforeScroll, "BeforeScroll"}, {&DataSet::AfterScroll, "AfterScroll"},
            {&DataSet::OnNewRecord, "OnNewRecord"}};
        // The handlers capture this, so a table must stay at the address where it was built. Each
        // one keeps its own copy of the event's name.
        for (const auto& [member, name] : events)
            this->*member = [this, name = QString::fromLatin1(name)](DataSet&) { log << name; };
        // The handler reads answer when the error happens, not when it is attached, so a test can
        // choose the answer after construction.
        auto onError = [this](const char* name) {
            return [this, name = QString::fromLatin1(name)](DataSet&, const EDatabaseError&,
                                                            db::DataAction& action) {
                log << name;
                action = answer;
            };
        };
        OnEditError = onError("OnEditError");
        OnPostError = onError("OnPostError");
        OnDeleteError = onError("OnDeleteError");
    }

    QStringList log;
    QString failStep;  // fails once
    // Fail lets the database error reach the caller, Abort turns it into EAbort, and Retry runs
    // the step again.
    db::DataAction answer = db::DataAction::Fail;

protected:
    // Logs the step before deciding whether it fails, so a refused step is in the log too. The
    // base version runs only if the step is not refused.
    void Step(const char* name, const std::function<void()>& base) {
        // The state is read before the base step runs. "InternalEdit:browse" thus shows that the
        // table is not yet in edit state at this step, and "InternalClose:inactive" that closing
        // switches the state first.
        log << QString::fromLatin1(name) + u':' + StateName(State());
        if (failStep == QLatin1String(name)) {
            // Cleared before the throw, or a Retry would meet the same refusal again and again.
            failStep.clear();
            throw EDatabaseError(QStringLiteral("refused"));
        }
        base();
    }
    void InternalEdit() override {
        // The qualified name calls the base version directly; a plain InternalEdit() would come
        // back to this override without end.
        Step("InternalEdit", [this] { VirtualTable::InternalEdit(); });
    }
    void InternalPost() override {
        Step("InternalPost", [this] { VirtualTable::InternalPost(); });
    }
    void InternalCancel() override {
        Step("InternalCancel", [this] { VirtualTable::InternalCancel(); });
    }
    void InternalDelete() override {
        Step("InternalDelete", [this] { VirtualTable::InternalDelete(); });
    }
    void InternalClose() override {
        Step("InternalClose", [this] { VirtualTable::InternalClose(); });
    }
};

// The expected list covers the operation alone, since what setup logs is dropped; after is the
// state the operation must leave.
struct Case {
    const char* name;
    std::function<void(RecordingTable&)> setup;
    std::function<void(RecordingTable&)> operation;
    QStringList expected;
    DataSetState after;
};

// Needs a row in edit or insert state, as a write while browsing is refused. The write marks the
// row as modified, and that decides whether moving on posts or cancels it.
void Modify(RecordingTable& t) {
    t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("changed"));
}

void Edited(RecordingTable& t) {
    t.Edit();
    Modify(t);
}

// What Insert and Append log once no row is pending. No internal step is listed because
// RecordingTable overrides none for inserting. A row still pending puts its own post or cancel
// events in front.
const QStringList InsertEvents{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                               "AfterScroll"};

// Pairs operations with the state of the row they meet. Before a move or an insert a modified row
// is posted and an unmodified one cancelled. A close runs neither, so a pending change is dropped.
// A delete during an insert logs what a cancel logs, with no InternalDelete.
std::vector<Case> Cases() {
    auto none = [](RecordingTable&) {};
    auto editing = [](RecordingTable& t) { t.Edit(); };
    // Differs from editing by one write: a following Next begins with BeforePost here, but with
    // BeforeCancel after a bare Edit.
    auto modified = Edited;
    // The new row is left untouched, so Append over it cancels it, while an explicit Post still
    // posts it.
    auto inserting = [](RecordingTable& t) { t.Insert(); };
    return {
        {"open",
         [](RecordingTable& t) { t.Close(); },
         [](RecordingTable& t) { t.Open(); },
         {"BeforeOpen", "AfterOpen", "AfterScroll"},
         DataSetState::Browse},
        {"edit",
         none,
         [](RecordingTable& t) { t.Edit(); },
         {"BeforeEdit", "InternalEdit:browse", "AfterEdit"},
         DataSetState::Edit},
        {"edit while editing",
         editing,
         [](RecordingTable& t) { t.Edit(); },
         {},
         DataSetState::Edit},
        {"edit while inserting",
         inserting,
         [](RecordingTable& t) { t.Edit(); },
         {},
         DataSetState::Insert},
        {"edit of an empty dataset",
         [](RecordingTable& t) {
             // The table starts with two rows, so two deletes empty it. With no row to edit, Edit
             // then acts as an insert.
             t.Delete();
             t.Delete();
         },
         [](RecordingTable& t) { t.Edit(); }, InsertEvents, DataSetState::Insert},
        {"post of an edit",
         modified,
         [](RecordingTable& t) { t.Post(); },
         {"BeforePost", "InternalPost:edit", "AfterPost"},
         DataSetState::Browse},
        {"post of an insert",
         inserting,
         [](RecordingTable& t) { t.Post(); },
         {"BeforePost", "InternalPost:insert", "AfterPost"},
         DataSetState::Browse},
        {"cancel of an edit",
         modified,
         [](RecordingTable& t) { t.Cancel(); },
         {"BeforeCancel", "InternalCancel:edit", "AfterCancel"},
         DataSetState::Browse},
        {"cancel of an insert",
         inserting,
         [](RecordingTable& t) { t.Cancel(); },
         {"BeforeCancel", "BeforeScroll", "InternalCancel:insert", "AfterCancel", "AfterScroll"},
         DataSetState::Browse},
        {"insert over a modified row", modified, [](RecordingTable& t) { t.Insert(); },
         QStringList{"BeforePost", "InternalPost:edit", "AfterPost"} + InsertEvents,
         DataSetState::Insert},
        {"insert over an unmodified row", editing, [](RecordingTable& t) { t.Insert(); },
         QStringList{"BeforeCancel", "InternalCancel:edit", "AfterCancel"} + InsertEvents,
         DataSetState::Insert},
        {"append over a modified row", modified, [](RecordingTable& t) { t.Append(); },
         QStringList{"BeforePost", "InternalPost:edit", "AfterPost"} + InsertEvents,
         DataSetState::Insert},
        {"append over an unmodified insert", inserting, [](RecordingTable& t) { t.Append(); },
         QStringList{"BeforeCancel", "BeforeScroll", "InternalCancel:insert", "AfterCancel",
                     "AfterScroll"} +
             InsertEvents,
         DataSetState::Insert},
        {"delete from browse",
         none,
         [](RecordingTable& t) { t.Delete(); },
         {"BeforeDelete", "BeforeScroll", "InternalDelete:browse", "AfterDelete", "AfterScroll"},
         DataSetState::Browse},
        {"delete from edit",
         modified,
         [](RecordingTable& t) { t.Delete(); },
         {"BeforeDelete", "BeforeScroll", "InternalDelete:edit", "AfterDelete", "AfterScroll"},
         DataSetState::Browse},
        {"delete from insert",
         inserting,
         [](RecordingTable& t) { t.Delete(); },
         {"BeforeCancel", "BeforeScroll", "InternalCancel:insert", "AfterCancel", "AfterScroll"},
         DataSetState::Browse},
        {"close while editing",
         modified,
         [](RecordingTable& t) { t.Close(); },
         {"BeforeClose", "InternalClose:inactive", "AfterClose"},
         DataSetState::Inactive},
        {"scroll while editing",
         modified,
         [](RecordingTable& t) { t.Next(); },
         {"BeforePost", "InternalPost:edit", "AfterPost", "BeforeScroll", "AfterScroll"},
         DataSetState::Browse},
        {"scroll over an unmodified edit",
         editing,
         [](RecordingTable& t) { t.Next(); },
         {"BeforeCancel", "InternalCancel:edit", "AfterCancel", "BeforeScroll", "AfterScroll"},
         DataSetState::Browse},
        {"refresh while editing",
         modified,
         [](RecordingTable& t) { t.Refresh(); },
         {"BeforePost", "InternalPost:edit", "AfterPost"},
         DataSetState::Browse},
        {"edit error answered with retry",
         [](RecordingTable& t) {
             // The first InternalEdit is logged, refused and clears failStep; the handler answers
             // Retry and the second goes through. The step is therefore listed twice, but
             // BeforeEdit once.
             t.failStep = QStringLiteral("InternalEdit");
             t.answer = db::DataAction::Retry;
         },
         [](RecordingTable& t) { t.Edit(); },
         {"BeforeEdit", "InternalEdit:browse", "OnEditError", "InternalEdit:browse", "AfterEdit"},
         DataSetState::Edit},
        {"post error answered with retry",
         [](RecordingTable& t) {
             // The row must be pending before Post can be tried. The retry repeats the step alone,
             // so BeforePost is not fired again, and both entries of the step still say "edit".
             Edited(t);
             t.failStep = QStringLiteral("InternalPost");
             t.answer = db::DataAction::Retry;
         },
         [](RecordingTable& t) { t.Post(); },
         {"BeforePost", "InternalPost:edit", "OnPostError", "InternalPost:edit", "AfterPost"},
         DataSetState::Browse},
    };
}

}  // namespace

TEST(EventOrderTest, OperationsRunTheirEventsAndStepsInTheClassicOrder) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        RecordingTable table;
        c.setup(table);
        // Drops what the constructor and the setup logged.
        table.log.clear();
        c.operation(table);
        EXPECT_EQ(table.log, c.expected);
        // Compared as names, so that a mismatch prints a readable word.
        EXPECT_EQ(StateName(table.State()), StateName(c.after));
    }
}

TEST(EventOrderTest, ErrorEventsFailOrAbortTheOperation) {
    RecordingTable table;
    // The answer is still Fail, so the refused delete throws the database error itself and both
    // rows stay.
    table.failStep = QStringLiteral("InternalDelete");
    EXPECT_THROW(table.Delete(), EDatabaseError);
    EXPECT_EQ(table.RecordCount(), 2);

    // The delete has used up failStep, so this edit runs undisturbed.
    Edited(table);
    table.failStep = QStringLiteral("InternalPost");
    table.answer = db::DataAction::Abort;
    table.log.clear();
    EXPECT_THROW(table.Post(), EAbort);
    // Nothing follows OnPostError: the step is not repeated and AfterPost does not fire. The row
    // stays in edit state with its new value, so it can still be posted or cancelled.
    EXPECT_EQ(table.log, (QStringList{"BeforePost", "InternalPost:edit", "OnPostError"}));
    EXPECT_EQ(table.State(), DataSetState::Edit);
    EXPECT_EQ(table.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("changed"));
}

TEST(EventOrderTest, AnAbortInABeforeEventEndsTheOperationBeforeItsStep) {
    RecordingTable table;
    // Replaces the logging handler set by the constructor, so BeforeEdit itself is not logged. An
    // empty log then proves that neither InternalEdit nor AfterEdit ran.
    table.BeforeEdit = [](DataSet&) { Abort(); };
    table.log.clear();
    EXPECT_THROW(table.Edit(), EAbort);
    EXPECT_TRUE(table.log.isEmpty());
    EXPECT_EQ(table.State(), DataSetState::Browse);
}
