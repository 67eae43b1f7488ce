/*
 * Builds a test site around the print libraries and supplies the tools that answer their dialogs
 * and inspect what they write. The fixture's constructor installs the library host, places the
 * shared objects and inserts one report, then adds the printing user and that user's rights, and
 * makes the access module last. AddReport, Grant, Revoke and Define all write their rows through
 * Run, which hands the statement to the site. The global dtmAccess is borrowed from the fixture,
 * which owns the module behind it, so the two have to change together. A test that alters rights
 * calls ResetAccess before it prints.
 */
#pragma once

#include "foundation/dmAccess.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "platform/core/DateTime.h"
#include "tests/foundation/MastCfgSite.h"
#include "tests/involvements/StandInSite.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <memory>

// The print and report libraries on a test site, with one report that has
// a row in every section, and the tools that read the PDFs they write.
namespace test {

// Row keys are built from this number plus one letter, so the report's own key is 2026OFF000777K
// and its person's key is 2026OFF000777P.
inline const QString OutputNumber = QStringLiteral("2026OFF000777");

// The report definition "Report by Number" (parameter ReportNumber) as a
// file, its folder made.
inline void WriteReportByNumber(const QString& file) {
    // QFile does not create missing folders, so without this step the open below fails on a fresh
    // site.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile definition(file);
    // A failed ASSERT returns from this helper only; the calling test runs on unless it checks for
    // a fatal failure itself.
    ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
    // The parameter's name and the :ReportNumber in the SQL have to stay the same, as that is how
    // the entered value meets the query.
    definition.write(R"(<report title="Report by Number" database="OFFENSE">
  <parameter name="ReportNumber" caption="Report" type="text"/>
  <sql>SELECT OFFENSENO, OFFDESC FROM Offense WHERE OFFENSENO = :ReportNumber</sql>
  <column field="OFFENSENO" caption="Report" width="15"/>
</report>)");
    definition.close();
}

// Whether a library of that file is mapped in this process.
inline bool Mapped(const QString& file) {
    // RTLD_NOLOAD yields a handle only when the library is already resident, so asking the
    // question does not load it.
    void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    // The successful dlopen added a reference. Kept, it would hold the library mapped after its
    // real user let go, and later calls would go on answering true.
    dlclose(handle);
    return true;
}

// The names a library exports, sorted.
inline QStringList Exports(const QString& file) {
    // The -D option reads the dynamic symbol table, and --defined-only drops the symbols the
    // library merely imports.
    QProcess tool;
    tool.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), file});
    // There is no time limit here. If nm cannot be started the output is empty, and so is the
    // returned list.
    tool.waitForFinished(-1);
    QStringList names;
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n')) {
        // A defined symbol prints as address, type letter and name, so "0000000000001139 T Create"
        // gives three parts and adds "Create". Only T, a global symbol in the code section,
        // counts; data and weak symbols are passed over.
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 3 && parts[1] == u"T") names << parts[2];
    }
    names.sort();
    return names;
}

// The print dialog answered with a PDF file, or rejected when the file is empty.
class PrintToFile {
public:
    // The file name is captured by value because the handler runs later, when a dialog opens and
    // the constructor's argument is gone.
    explicit PrintToFile(QString file)
        : handler_(QStringLiteral("QPrintDialog"), [file](QDialog& form) {
              if (file.isEmpty()) return static_cast<int>(QDialog::Rejected);
              // The cast has no runtime check; it relies on the handler being registered under the
              // class name QPrintDialog.
              auto& dialog = static_cast<QPrintDialog&>(form);
              // Setting the format outright makes the output a PDF whatever suffix the file name
              // has.
              dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
              dialog.printer()->setOutputFileName(file);
              return static_cast<int>(QDialog::Accepted);
          }) {}

private:
    ScopedModalHandler handler_;
};

// Previews are rendered through their preview widget, then closed; the pages
// each showed.
class RenderPreviews {
public:
    // The handler keeps a pointer to this object and writes into its pages, so the object has to
    // stay where it was built for as long as the handler is registered.
    RenderPreviews()
        : handler_(QStringLiteral("QPrintPreviewDialog"), [this](QDialog& form) {
              // A dialog without a preview widget adds no entry, so the size of pages counts only
              // the previews that had one.
              auto* widget = form.findChild<QPrintPreviewWidget*>();
              if (widget) {
                  // updatePreview asks the report to paint its pages, and pageCount is read after
                  // that so that it counts the painted pages.
                  widget->updatePreview();
                  pages.push_back(widget->pageCount());
              }
              return static_cast<int>(QDialog::Rejected);
          }) {}
    // Declared before the handler, and so destroyed after it: the handler never outlives the
    // vector it fills.
    std::vector<int> pages;

private:
    ScopedModalHandler handler_;
};

class OutputFixture : public MastCfgFixture<TestSite> {
protected:
    OutputFixture() {
        SetProgramLibraryHost(LibraryHost());
        for (const char* name : {"OffenseReportPrint.so", "OffPrintDetailed.so",
                                 "OffPrintComprehensive.so", "OffPrintDetailedLegacy.so",
                                 "OffPrintComprehensiveLegacy.so", "Crystal.so"})
            PlaceLibrary(test::BuildPath(TEST_OUTPUT_DIR "/") + QLatin1String(name),
                         QLatin1String(name));
        // Calls logged before this point are dropped, so that a test counts only its own.
        LibraryCallLog().clear();
        // With no narrative passed, the report gets the long generated one.
        AddReport(OutputNumber, QStringLiteral("Burglary of a residence"));
        // The printing user, with the rights to subject-resistance reports and
        // to the CIC history.
        Run("EMPMAST",
            QStringLiteral("INSERT INTO Users (UniqueKey, UserName, PerNo) VALUES ('U777', "
                           ":Name, :PerNo)"),
            {{QStringLiteral("Name"), PrintingUser}, {QStringLiteral("PerNo"), PrintingPerNo}});
        Grant(QStringLiteral("SRR"), QStringLiteral("RUN"));
        Grant(QStringLiteral("OFFENSE"), QStringLiteral("CIC"));
        // This comes after the user and the grants, so that the module's first reading of a level
        // already finds them.
        ResetAccess();
    }
    // The module itself is destroyed after this body, when the members go, so the global is
    // cleared first and does not dangle.
    ~OutputFixture() override { dtmAccess = nullptr; }

    static inline const QString PrintingUser = QStringLiteral("OFFICER");
    static inline const QString PrintingPerNo = QStringLiteral("00777");

    // A full-access grant of the printing user's; the access module that
    // answers for rights reads it after ResetAccess.
    void Grant(const QString& module, const QString& section) {
        // The row's key is the module and section joined, SRRRUN for SRR and RUN, so the same pair
        // gives the same key each time.
        Run("UserAccess",
            QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                           "UNIQUEKEY) VALUES ('RMS', :Module, :Section, 'FA', :PerNo, :Key)"),
            {{QStringLiteral("Module"), module},
             {QStringLiteral("Section"), section},
             {QStringLiteral("PerNo"), PrintingPerNo},
             {QStringLiteral("Key"), module + section}});
    }
    // Rows are matched by module and section alone, whatever their person number. As with Grant,
    // ResetAccess has to follow.
    void Revoke(const QString& module, const QString& section) {
        Run("UserAccess",
            QStringLiteral("DELETE FROM AccessV4 WHERE MODULE = :Module AND SECTION = :Section"),
            {{QStringLiteral("Module"), module}, {QStringLiteral("Section"), section}});
    }
    // A new access module, which has read no level yet.
    void ResetAccess() {
        // The assignment below destroys the old module after building the new one; with the global
        // null meanwhile, it points at neither until the new one is ready.
        dtmAccess = nullptr;
        access_ = std::make_unique<TdtmAccess>();
        dtmAccess = access_.get();
    }

    // The name is appended to the folder without a separator, and it has to carry its own suffix.
    QString Lib(const QString& name) const { return os::NativePath(GetLibFolder() + name); }
    QString Temp(const QString& name) const { return temp_.filePath(name); }

    void Run(const char* database, const QString& sql, db::Parameters&& parameters = {}) {
        site_.Execute(QLatin1String(database), sql, std::move(parameters));
    }
    // A procedure the site defines as data.
    void Define(const QString& name, const QString& parameters, const QString& body) {
        // The procedure's name also serves as its row key, so defining the same name twice
        // produces the same key twice.
        Run("CFG",
            QStringLiteral("INSERT INTO CfgSiteProcedure (UniqueKey, ProcedureName, Parameters, "
                           "Body, Enabled) VALUES (:Name, :Name, :Parameters, :Body, 1)"),
            {{QStringLiteral("Name"), name},
             {QStringLiteral("Parameters"), parameters},
             {QStringLiteral("Body"), body}});
    }

    // A report with a row in every section and a narrative of three pages.
    void AddReport(const QString& number, const QString& description,
                   const QString& narrative = {}) {
        const QString key = number + QStringLiteral("K");
        // Binds the report's number and key for every statement, then adds the values that one
        // statement needs. Some statements name only one of the two, as the weapon's does with
        // :No.
        const auto p = [&](std::initializer_list<std::pair<const char*, QVariant>> values) {
            db::Parameters parameters;
            parameters.Set(QStringLiteral("No"), number);
            parameters.Set(QStringLiteral("Key"), key);
            for (const auto& [name, value] : values)
                parameters.Set(QLatin1String(name), value);
            return parameters;
        };
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Offense (UniqueKey, OFFENSENO, OFFDESC, REP_DATE, "
                           "REP_TIME, OC_STREET, OC_CITY, SUPNAME, LocationDescr) VALUES (:Key, :No, :Desc, "
                           "'2026-03-04', '10:15', 'MAIN ST', 'TERVALA', 'SGT STONE', "
                           "'BEHIND THE GARAGE')"),
            p({{"Desc", description}}));
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                           "TYPE, LNAME, FNAME) VALUES (:Item, :No, :Key, 'V', 'QUILLFEATHER', "
                           "'ANNA')"),
            p({{"Item", number + QStringLiteral("P")}}));
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                           "CHARGENUM, FSN, FSDESC) VALUES (:Item, :No, :Key, 1, '810.02', "
                           "'BURGLARY OF DWELLING')"),
            p({{"Item", number + QStringLiteral("C")}}));
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                           "MAKE, MODEL, TAG) VALUES (:Item, :No, :Key, 'TOYOTA', 'CAMRY', "
                           "'ZEBRA42')"),
            p({{"Item", number + QStringLiteral("V")}}));
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                           "DESCRIPT, SERNO) VALUES (:Item, :No, :Key, 'LAPTOP COMPUTER', "
                           "'SN-998877')"),
            p({{"Item", number + QStringLiteral("R")}}));
        Run("OFFENSE",
            QStringLiteral("INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, "
                           "OffenseReportUniqueFKey, BUSINESS) VALUES (:Item, :No, :Key, "
                           "'ACME PAWNBROKERS')"),
            p({{"Item", number + QStringLiteral("B")}}));
        // This row hangs on the report by its number alone; it has no foreign key column to fill.
        Run("OFFENSE",
            QStringLiteral("INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, WEAPONDESCR) VALUES "
                           "(:Item, :No, 'CROWBAR OF IRON')"),
            p({{"Item", number + QStringLiteral("W")}}));
        // VictimFKey repeats the key given to the person row above, the number plus P, so the two
        // suffixes have to change together.
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Off_DVSupplement (UniqueKey, OffenseNo, VictimFKey) "
                           "VALUES (:Item, :No, :Person)"),
            p({{"Item", number + QStringLiteral("D")}, {"Person", number + QStringLiteral("P")}}));
        Run("RMS",
            QStringLiteral("INSERT INTO SRR_SubjectResistance (UniqueKey, OFFENSENO, "
                           "OffenseReportUniqueFKey, RptOfficerName) VALUES (:Item, :No, :Key, "
                           "'OFC RESISTER')"),
            p({{"Item", number + QStringLiteral("S")}}));
        Run("RMS",
            QStringLiteral("INSERT INTO RMS_Linked_Reports (UniqueKey, ReportNum, "
                           "LinkToReportNum) VALUES (:Item, :No, 'LINKED000123')"),
            p({{"Item", number + QStringLiteral("L")}}));
        // This entry is tied to the report through its key, not its number, and so leaves :No
        // unused.
        Run("RMS",
            QStringLiteral("INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ItemCategory, "
                           "ItemDescription) VALUES (:Item, :Key, 4, 'CIC ENTRY TAG')"),
            p({{"Item", number + QStringLiteral("H")}}));
        QString text = narrative;
        if (text.isEmpty()) {
            for (int i = 0; i < 220; ++i)
                text += QStringLiteral("Line %1 of the account.\r\n").arg(i);
            text += QStringLiteral("The suspect fled northbound.");
        }
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                           "SORTORDER, NARRATIVE, OFFREPNAME, FINISHED) VALUES (:Item, :No, "
                           ":Key, 1, :Text, 'OFC SMITH', 1)"),
            p({{"Text", text}, {"Item", number + QStringLiteral("N")}}));
    }

    // Initialised from the base class's site_, which already exists by then, and before the
    // constructor's body places any library.
    ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    std::unique_ptr<TdtmAccess> access_;
    QTemporaryDir temp_;
    ScriptedDialogs dialogs_;
};

}  // namespace test
