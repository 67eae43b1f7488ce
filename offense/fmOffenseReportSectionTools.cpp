// What every section of the report editor uses: the view event, the CIC
// buttons' history view and the buttons' wiring.
#include "offense/fmOffenseReport.h"

#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/ui/UserAction.h"

#include <QAbstractButton>
#include <QScopeGuard>

// Wraps each text in double quotes and joins them with commas: A1 and Bike become "A1","Bike". An
// empty list gives an empty string, while an empty text still gives "", so positions stay aligned
// with the field list.
QString TfrmOffenseReport::QuotedList(const QStringList& ATexts) {
    QStringList quoted;
    quoted.reserve(ATexts.size());
    for (const QString& text : ATexts)
        quoted << u'"' + text + u'"';
    return quoted.join(u',');
}

void TfrmOffenseReport::WriteViewEvent(TtvTransEvent TOffenseTransEvents::*AEvent,
                                       const TViewEvent& AView) {
    WriteViewEvent(AEvent, AView, etView);
}

// Picks the event out of the data module's set through a member pointer; when there is no set,
// nothing is logged.
void TfrmOffenseReport::WriteViewEvent(TtvTransEvent TOffenseTransEvents::*AEvent,
                                       const TViewEvent& AView, TtvTransEventType AEventType) {
    if (TOffenseTransEvents* events = dtmOffense->TransEvents())
        WriteEvent(events->*AEvent, AView, AEventType);
}

void TfrmOffenseReport::WriteViewEvent(TtvTransEvent& AEvent, const TViewEvent& AView) {
    WriteEvent(AEvent, AView, etView);
}

void TfrmOffenseReport::WriteEvent(TtvTransEvent& AEvent, const TViewEvent& AView,
                                   TtvTransEventType AEventType) {
    // Mobile configurations write no view events.
    if (dtmOffense->TvConfigInfo.IsMobile()) return;
    // The event object outlives this call, so its type is put back to idle on every way out, even
    // if writing the log throws.
    const auto idle = qScopeGuard([&AEvent] { AEvent.tvEVENT = NoPendingTransEvent; });
    AEvent.tvEVENT = AEventType;
    AEvent.sKEY1 = AView.key1;
    AEvent.sKEY2 = AView.key2;
    AEvent.sKEY3 = AView.key3;
    // Captions follow the field names after a carriage return; without captions the note holds the
    // field names alone.
    AEvent.sNOTE1 = AView.captions.isEmpty() ? AView.fields : AView.fields + u'\r' + AView.captions;
    AEvent.sNOTE2 = QuotedList(AView.values);
    // Clears what an earlier use of the same event may have left.
    AEvent.sNOTE3.clear();
    WriteTransLog(dtmOffense->tblOff_Log, AEvent);
}

void TfrmOffenseReport::ShowCICList(TCICListKind AKind) {
    // Editing is ended before the edit flag is requested for the list. If the flag is refused, no
    // list opens; once obtained, the guard releases it, also after an exception.
    QuitEditing();
    if (!SetEditFlagActive(true, false)) return;
    const auto release = qScopeGuard([this] { SetEditFlagActive(false, false); });
    // EAbort ends the view silently; other exceptions of type Exception are shown to the user and
    // go no further.
    try {
        switch (AKind) {
            case TCICListKind::ckPerson:
                FCICHelper->ViewCICListPerson();
                break;
            case TCICListKind::ckVehicle:
                FCICHelper->ViewCICListVehicle();
                break;
            case TCICListKind::ckVessel:
                FCICHelper->ViewCICListVessel();
                break;
            case TCICListKind::ckProperty:
                FCICHelper->ViewCICListProperty();
                break;
        }
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    }
}

void TfrmOffenseReport::ConnectSectionButton(const char* AName,
                                             void (TfrmOffenseReport::*AHandler)()) {
    ui::ConnectUserAction(SectionButton(AName), &QAbstractButton::clicked, this, AHandler);
}
