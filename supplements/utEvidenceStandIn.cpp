/*
 * Answers every evidence request of the offense reports without an evidence system behind it.
 * SelectLocation, EvidenceTasks and PrintPreview show a message, and the operations that would
 * number or change evidence throw EDatabaseError with the same text. A caller has to ask
 * SelectLocation first and stop on false, or it runs into one of those exceptions. The installer
 * hands EvidenceServices a function returning one shared object, which holds no state.
 */
#include "supplements/utEvidenceStandIn.h"

#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"

namespace {

const QString NotAvailable =
    QStringLiteral("Evidence submission is not available in this installation.");

void SayNotAvailable() {
    core::MessageDlg(NotAvailable, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
}

// The writing operations are never reached past a cancelled location dialog;
// reached otherwise, they refuse rather than pretend to have written.
class TEvidenceServicesStandIn : public IEvidenceServices {
public:
    bool SelectLocation(TTvSQLDatabase&, TTvEvidenceLocationFilter, const QString&, QString&,
                        bool&, int&) override {
        SayNotAvailable();
        // The reference parameters keep whatever the caller put in them, so only the false result
        // may be relied on.
        return false;
    }
    void EvidenceTasks() override { SayNotAvailable(); }
    void AddNewEvidenceRecord(TTvSQLDatabase&, const QString&, const QString&, QString&,
                              const QString&) override {
        Refuse();
    }
    void ImportOffenseProperty(TTvSQLDatabase&, const QString&, const QString&) override {
        Refuse();
    }
    // No return statement is needed here because Refuse is [[noreturn]]; if Refuse could return,
    // this int function would end without a value.
    int GetNextExhibitNo(TTvSQLDatabase&, const QString&) override { Refuse(); }
    void SetEvidenceExhibitNo(TTvSQLDatabase&, const QString&, const QString&) override {
        Refuse();
    }
    void SetEvidenceLocation(TTvSQLDatabase&, const QString&, const QString&) override {
        Refuse();
    }
    void SetDefaultAnalysisStatus(TTvSQLDatabase&, const QString&) override { Refuse(); }
    void AddEvidencePerson(TTvSQLDatabase&, const QString&, const QString&, const QString&,
                           const QString&, const QString&) override {
        Refuse();
    }
    void AddEvidenceAnalysis(TTvSQLDatabase&, const QString&, const QString&, const QVariant&,
                             const QString&, const QString&, const QString&, const QString&,
                             const QString&, const QString&, const QString&,
                             const QString&) override {
        Refuse();
    }
    void PrintPreview(const QString&) override { SayNotAvailable(); }

private:
    [[noreturn]] static void Refuse() { throw EDatabaseError(NotAvailable); }
};

}  // namespace

void InstallEvidenceServicesStandIn() {
    // Static, because the installed function returns a reference to it long after this call has
    // ended.
    static TEvidenceServicesStandIn services;
    EvidenceServices.Install([]() -> IEvidenceServices& { return services; });
}
