/*
 * Checks which cameras a settings object reads for the current user, how it holds changes until
 * they are committed, and how it leaves out cameras whose names clash with attached devices. Edits
 * collect as marks on the in-memory cameras and reach the table on CommitChanges, while a new
 * rotation angle is written at once. The tests compare three views of the same data: the marks in
 * memory, the write statements the engine received, and the rows left in the table.
 */
#include "attachments/TvIPCameraSettings.h"
#include "tests/attachments/CameraSite.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

// The agency's IP cameras: read for the user's agency, changed in memory,
// written together.

namespace {

// Turns a camera into its name plus signs for its pending changes: + for added, - for deleted and
// * for updated. A camera both added and updated reads "Gate+*".
QStringList Marks(const TTvIPCameraSettings& cameras) {
    QStringList marks;
    for (const TTvIPCameraInfo& camera : cameras.CameraSettings())
        marks << camera.CameraName + QLatin1String(camera.IsAdded ? "+" : "") +
                     QLatin1String(camera.IsDeleted ? "-" : "") +
                     QLatin1String(camera.IsUpdated ? "*" : "");
    return marks;
}

// The statements that reach the engine while the log is set, first words only.
class StatementLog {
public:
    // The engine is given the address of this object's own list, so the destructor has to take it
    // away again before the list is destroyed.
    StatementLog() { db::SetStatementLogForTesting(&log_); }
    ~StatementLog() { db::SetStatementLogForTesting(nullptr); }
    QStringList Writes() const {
        QStringList writes;
        for (const db::LoggedStatement& statement : log_) {
            // Whitespace is collapsed first, so that a statement starting with a line break or
            // spaces still yields its first word. Reads are skipped, and the camera's name comes
            // from the bound parameter, as in "UPDATE Dock".
            const QString sql = statement.sql.simplified();
            if (sql.startsWith(QLatin1String("SELECT"))) continue;
            writes << sql.section(u' ', 0, 0) + u' ' +
                          statement.parameters.Value(QStringLiteral("CameraName")).toString();
        }
        return writes;
    }

private:
    std::vector<db::LoggedStatement> log_;
};

}  // namespace

TEST(IPCameraSettings, TheCamerasOfTheUsersAgencyElseThePrimaryOne) {
    test::CameraSite site;
    site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://lobby/video"),
                   QStringLiteral("viewer"), QStringLiteral("pw"), 90);
    site.AddCamera(QStringLiteral("Dock"), QStringLiteral("http://dock/snap.jpg"));
    // This camera belongs to another agency, so it has to stay out of the first list and be the
    // sole entry of the second.
    site.AddCamera(QStringLiteral("Elsewhere"), QStringLiteral("http://x/"), {}, {}, 0,
                   QStringLiteral("OtherAgencyKey00000000"));
    {
        // No employee row: no agency of the user's own.
        TTvIPCameraSettings cameras;
        EXPECT_EQ(cameras.UserName(), test::TestSite::UserName);
        EXPECT_EQ(Marks(cameras), (QStringList{"Lobby", "Dock"}));
        EXPECT_EQ(cameras.CameraString(), QStringLiteral("Lobby\nDock\n"));
        EXPECT_EQ(cameras.GetIndexByName(QStringLiteral("Dock")), 1);
        EXPECT_EQ(cameras.GetIndexByName(QStringLiteral("dock")), -1) << "letter case counts";
        EXPECT_EQ(cameras.GetURL(0), QStringLiteral("http://lobby/video"));
        EXPECT_EQ(cameras.GetUserName(0), QStringLiteral("viewer"));
        EXPECT_EQ(cameras.GetPassword(0), QStringLiteral("pw"));
        EXPECT_EQ(cameras.GetRotationAngle(0), 90);
        // Two cameras are listed, so 2 is one past the end. Indexes outside the list give an empty
        // text or zero instead of an exception.
        EXPECT_EQ(cameras.GetURL(2), QString());
        EXPECT_EQ(cameras.GetRotationAngle(-1), 0);
    }
    // An agency whose abbreviation holds a quote is looked up by a bound value.
    site.Site().Execute(QStringLiteral("CFG"),
                        QStringLiteral("INSERT INTO CFGAGNCY (UNIQUEKEY, ORG_ABBREV, [PRIMARY]) "
                                       "VALUES ('OtherAgencyKey00000000', 'O''B', 0)"));
    // The employee row ties the user to the agency by its abbreviation, O'B. The doubled quote is
    // the SQL spelling of one quote inside a literal.
    site.Site().Execute(QStringLiteral("EMPMAST"),
                        QStringLiteral("INSERT INTO EMPMAST (UNIQUEKEY, PERNO, PrimaryAgency) "
                                       "VALUES ('E1', :PerNo, 'O''B')"),
                        {{QStringLiteral("PerNo"), test::TestSite::PerNo}});
    // A new object is made because the earlier one read its cameras before the employee row
    // existed.
    TTvIPCameraSettings cameras;
    EXPECT_EQ(Marks(cameras), QStringList{"Elsewhere"});
}

TEST(IPCameraSettings, ChangesAreWrittenAddedDeletedUpdatedInOneTransaction) {
    test::CameraSite site;
    site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://lobby/"));
    site.AddCamera(QStringLiteral("Dock"), QStringLiteral("http://dock/"));
    TTvIPCameraSettings cameras;
    // The calls are mixed on purpose in relation to the order of writing, so the statement order
    // checked below comes from the commit and not from the order of the calls.
    cameras.AddCameraAndMark(QStringLiteral("Gate"));
    cameras.AddCameraAndMark(QStringLiteral("Yard"));
    cameras.UpdateCameraInfo(QStringLiteral("Gate"), QStringLiteral("https://gate/"),
                             QStringLiteral("u"), QStringLiteral("p"));
    cameras.DeleteCameraAndMark(QStringLiteral("Lobby"));
    cameras.UpdateCameraInfo(QStringLiteral("Dock"), QStringLiteral("http://dock/2"), {}, {});
    cameras.AddCameraAndMark(QStringLiteral("Gone"));
    cameras.DeleteCameraAndMark(QStringLiteral("Gone"));  // added and deleted: no statement
    // Lobby stays in memory until the commit, with its mark, because its row must still be
    // deleted. Gone never had a row, so it drops out at once.
    EXPECT_EQ(Marks(cameras), (QStringList{"Lobby-", "Dock*", "Gate+*", "Yard+"}));
    const QStringList before = site.Cameras();

    // A failure at any write leaves the table and the marks as they were.
    for (int k = 1; k <= 5; ++k) {
        // The argument picks which write fails, and zero switches the failure off. Five rounds
        // cover the two inserts, one delete and two updates; a failure at the fifth shows that the
        // four before it are rolled back.
        db::FailSiteWriteForTesting(k);
        EXPECT_THROW(cameras.CommitChanges(), EDatabaseError) << k;
        db::FailSiteWriteForTesting(0);
        EXPECT_EQ(site.Cameras(), before) << k;
        EXPECT_EQ(Marks(cameras), (QStringList{"Lobby-", "Dock*", "Gate+*", "Yard+"})) << k;
    }

    StatementLog log;
    cameras.CommitChanges();
    // Gate appears twice: it is inserted as a new camera and then updated with its address and
    // login. Inserts must come before updates, or that update would find no row.
    EXPECT_EQ(log.Writes(), (QStringList{"INSERT Gate", "INSERT Yard", "DELETE Lobby",
                                         "UPDATE Dock", "UPDATE Gate"}));
    const QString agency = site.AgencyKey();
    // Cameras that were added have an empty rotation, while Dock keeps the 0 it was stored with.
    EXPECT_EQ(site.Cameras(),
              (QStringList{"Dock|http://dock/2|||0|" + agency, "Gate|https://gate/|u|p||" + agency,
                           "Yard|||||" + agency}));
    cameras.GetCameras();
    EXPECT_EQ(Marks(cameras), (QStringList{"Dock", "Gate", "Yard"})) << "read again, no marks";
}

TEST(IPCameraSettings, TheRotationIsWrittenAtOnce) {
    test::CameraSite site;
    site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://lobby/"), {}, {}, 90);
    TTvIPCameraSettings cameras;
    // The log starts after the cameras have been read, and the first two calls must leave it
    // without a write: an equal angle, and a name that differs in letter case.
    StatementLog log;
    cameras.UpdateRotationAngle(QStringLiteral("Lobby"), 90);   // the same: nothing
    cameras.UpdateRotationAngle(QStringLiteral("lobby"), 180);  // unknown: nothing
    EXPECT_TRUE(log.Writes().isEmpty());
    // No CommitChanges follows, yet the table and the object in memory both hold 270 afterwards.
    cameras.UpdateRotationAngle(QStringLiteral("Lobby"), 270);
    EXPECT_EQ(log.Writes(), QStringList{"UPDATE Lobby"});
    EXPECT_EQ(cameras.GetRotationAngle(0), 270);
    EXPECT_EQ(site.Cameras(), QStringList{"Lobby|http://lobby/|||270|" + site.AgencyKey()});
}

TEST(IPCameraSettings, ACameraNamedLikeAnAttachedOneIsLeftOutUntilThatOneGoes) {
    // Device names come as one text with a name on each line, ended by either kind of line break.
    // "Lobby Cam" and "Lob" do not clash with Lobby because a line has to match in full.
    const struct {
        const char* devices;
        const char* conflict;  // the camera left out, none when empty
    } cases[] = {
        {"USB Camera\nLobby", "Lobby"},
        {"lobby", "Lobby"},  // letter case ignored
        {"USB Camera\r\nDOCK\r\n", "Dock"},
        {"Lobby Cam\nLob", ""},  // whole lines only
        {"", ""},
    };
    for (const auto& c : cases) {
        test::CameraSite site;
        site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://lobby/"));
        site.AddCamera(QStringLiteral("Dock"), QStringLiteral("http://dock/"));
        TTvIPCameraSettings cameras;
        const QString conflict = QLatin1String(c.conflict);
        // Without a clash the check returns quietly and both cameras stay listed.
        if (conflict.isEmpty()) {
            EXPECT_NO_THROW(cameras.CheckCameraConflict(QLatin1String(c.devices))) << c.devices;
            EXPECT_EQ(cameras.CameraCount(), 2);
            continue;
        }
        try {
            cameras.CheckCameraConflict(QLatin1String(c.devices));
            ADD_FAILURE() << "no conflict: " << c.devices;
        } catch (const Exception& e) {
            // The message carries the name as the camera is stored, not as the device spells it:
            // the device "lobby" is reported as [Lobby].
            EXPECT_EQ(e.Message(),
                      "A name conflict has been found between a camera connected to the computer "
                      "and an IP Camera named [" +
                          conflict +
                          "]. Please rename the IP Camera to make it available for use.");
        }
        // The camera has been taken out of the list by the time the exception arrives, so a caller
        // may report the message and go on with the others.
        EXPECT_EQ(cameras.IgnoreCameras(), QStringList{conflict});
        EXPECT_EQ(cameras.GetIndexByName(conflict), -1);
        cameras.GetCameras();
        EXPECT_EQ(cameras.GetIndexByName(conflict), -1) << "still left out when read again";
        // Removing the name from the ignored ones is followed by a new read, which brings the
        // camera back into the list.
        cameras.RemoveIgnoredCamera(conflict);
        cameras.GetCameras();
        EXPECT_GE(cameras.GetIndexByName(conflict), 0) << "listed once the device is gone";
    }
}
