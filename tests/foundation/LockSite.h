#pragma once

#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <memory>

namespace test {

// A site with persons of offense reports, and a connection of another
// workstation that takes and tests record locks by their table names.
class LockSite : public ::testing::Test {
protected:
    LockSite() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Off_Per"),
                          QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "OffenseNo VARCHAR(17), LName VARCHAR(30) NOT NULL, "
                                         "Seq INT"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        other_ = site_.Connect(QStringLiteral("OFFENSE"));
        database_.SetConnection(connection_.get());
        connection_->Execute(QStringLiteral(
            "INSERT INTO Off_Per (UniqueKey, OffenseNo, LName, Seq) VALUES "
            "('K1', '26-1', 'Smith', 1), ('K2', '26-1', 'Jones', 2), ('K3', '26-2', 'Brown', 3)"));
    }

    static QString LockTable(const QString& key, const QString& table = QStringLiteral("Off_Per")) {
        return QStringLiteral("[tempdb].[dbo].[##LOCK-OFFENSE.%1.%2]")
            .arg(table, QString(key).replace(u']', QStringLiteral("]]")));
    }

    // Takes the row's lock on the other connection; false when someone holds it.
    bool LockElsewhere(const QString& key, const QString& table = QStringLiteral("Off_Per")) {
        try {
            other_->Execute(QStringLiteral("CREATE TABLE %1(DatabaseName VARCHAR(30))")
                                .arg(LockTable(key, table)));
            return true;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.ErrorNumber(), 2714) << e.what();
            return false;
        }
    }
    void UnlockElsewhere(const QString& key, const QString& table = QStringLiteral("Off_Per")) {
        other_->Execute(QStringLiteral("DROP TABLE ") + LockTable(key, table));
    }
    // Whether anybody holds the row's lock, leaving things as they were.
    bool Held(const QString& key, const QString& table = QStringLiteral("Off_Per")) {
        if (!LockElsewhere(key, table)) return true;
        UnlockElsewhere(key, table);
        return false;
    }

    QVariant Select(const QString& sql) {
        const auto result = other_->Query(sql);
        return result->RowCount() ? result->Value(0, 0) : QVariant();
    }

    TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Connection> other_;
    db::Database database_;
};

// A workstation in a second process that edits rows of Off_Per by their key
// through a locking dataset, as user "jobrien" on "WS-RECORDS07": "edit K"
// answers "editing" or "refused", "cancel" answers "cancelled".
class OtherWorkstation {
public:
    explicit OtherWorkstation(const SitePaths& site)
        : child_(QStringLiteral("edit-persons"),
                 {site.Root(), QStringLiteral("jobrien"), QStringLiteral("WS-RECORDS07")}),
          programName_(child_.ReadLine()) {}

    QString Do(const QString& command) {
        child_.WriteLine(command);
        return child_.ReadLine();
    }
    void Kill() { child_.Kill(); }
    const QString& ProgramName() const { return programName_; }

private:
    ChildProcess child_;
    QString programName_;
};

}  // namespace test
