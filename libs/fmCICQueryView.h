#pragma once

#include "libs/CICCenter.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

// The query window of the center's assembly: the parameters of one query as
// editable rows, "&Send" and "Cancel", and a status line. Send posts the
// query; when the window waits for the reply, it then asks for it every
// refresh interval until it comes (the window is accepted) or the time-out
// passes (the status line says so and Send may be tried again). A failed
// call shows its text in the status line and the window stays open.
class TfrmCICQueryView : public QDialog {
    Q_OBJECT

public:
    // timeoutSeconds 0: the window closes once the query is posted.
    TfrmCICQueryView(ciccenter::Exchange& exchange, int queryType, ciccenter::Pairs parameters,
                     int timeoutSeconds, int refreshSeconds, QWidget* parent);
    ~TfrmCICQueryView() override;

    // "CIC " and the query type's name less "qt", its words apart.
    static QString CaptionOf(int queryType);

    // Called as the exchange goes on.
    std::function<void(const QString& requestId, const ciccenter::Pairs& parameters)> OnPosted;
    std::function<void(const ciccenter::Reply& reply)> OnReply;

    QTableWidget* grdParameters;
    QLabel* lblStatus;
    QPushButton* btnSend;
    QPushButton* btnCancel;

    // However the window closes (Cancel, Esc, a reply), nothing stays under way.
    void done(int result) override;

private:
    void btnSendClick();
    void btnCancelClick();
    void tmrRefreshTimer();
    void tmrTimeoutTimer();
    ciccenter::Pairs Parameters() const;
    void Stop(const QString& status);

    ciccenter::Exchange& exchange_;
    int queryType_;
    int timeoutSeconds_;
    QString requestId_;
    QTimer* tmrRefresh;
    QTimer* tmrTimeout;
};
