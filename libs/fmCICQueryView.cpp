/*
 * Runs a dialog that posts one query through a shared exchange and polls for its answer. Send
 * starts the time-out and the post; the post's callback keeps the request id and either closes the
 * window or begins asking for the reply, and the asking repeats through a one-shot timer until a
 * reply, an error or the time-out ends it. Errors and the time-out meet in Stop, which leaves the
 * window open for another try, while accept and reject both pass through done.
 */
#include "libs/fmCICQueryView.h"

#include "libs/CICServicesContract.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TfrmCICQueryView::TfrmCICQueryView(ciccenter::Exchange& exchange, int queryType,
                                   ciccenter::Pairs parameters, int timeoutSeconds,
                                   int refreshSeconds, QWidget* parent)
    : QDialog(parent), exchange_(exchange), queryType_(queryType), timeoutSeconds_(timeoutSeconds) {
    setObjectName(QStringLiteral("frmCICQueryView"));
    setWindowTitle(CaptionOf(queryType));
    setMinimumSize(460, 320);

    grdParameters = new QTableWidget(static_cast<int>(parameters.size()), 2, this);
    grdParameters->setObjectName(QStringLiteral("grdParameters"));
    grdParameters->setHorizontalHeaderLabels(
        {QStringLiteral("Parameter"), QStringLiteral("Value")});
    grdParameters->horizontalHeader()->setStretchLastSection(true);
    grdParameters->verticalHeader()->hide();
    for (int row = 0; row < grdParameters->rowCount(); ++row) {
        auto* name = new QTableWidgetItem(parameters[static_cast<size_t>(row)].first);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grdParameters->setItem(row, 0, name);
        grdParameters->setItem(row, 1,
                               new QTableWidgetItem(parameters[static_cast<size_t>(row)].second));
    }
    grdParameters->resizeColumnToContents(0);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnSend = new QPushButton(QStringLiteral("&Send"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    tmrRefresh = new QTimer(this);
    tmrRefresh->setSingleShot(true);
    // An interval of 0 or less becomes one second: 0 gives 1000 ms, 5 gives 5000 ms. The window
    // therefore cannot ask in a tight loop.
    tmrRefresh->setInterval(std::max(refreshSeconds, 1) * 1000);
    tmrTimeout = new QTimer(this);
    tmrTimeout->setSingleShot(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdParameters);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);

    connect(btnSend, &QPushButton::clicked, this, &TfrmCICQueryView::btnSendClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCICQueryView::btnCancelClick);
    connect(tmrRefresh, &QTimer::timeout, this, &TfrmCICQueryView::tmrRefreshTimer);
    connect(tmrTimeout, &QTimer::timeout, this, &TfrmCICQueryView::tmrTimeoutTimer);
}

TfrmCICQueryView::~TfrmCICQueryView() {
    // The exchange is held by reference and must outlive the window. Its callbacks capture this,
    // so a window deleted without passing through done still has to give them up here.
    exchange_.Abandon();
}

QString TfrmCICQueryView::CaptionOf(int queryType) {
    const QString name = cic::QueryTypeName(queryType).mid(2);
    QString caption = QStringLiteral("CIC");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool upper = name[i].isUpper();
        const bool afterLower = i > 0 && name[i - 1].isLower();
        const bool endsCapitals =
            i > 0 && name[i - 1].isUpper() && i + 1 < name.size() && name[i + 1].isLower();
        if (i == 0 || (upper && (afterLower || endsCapitals))) caption += u' ';
        caption += name[i];
    }
    return caption;
}

ciccenter::Pairs TfrmCICQueryView::Parameters() const {
    ciccenter::Pairs parameters;
    for (int row = 0; row < grdParameters->rowCount(); ++row)
        parameters.emplace_back(grdParameters->item(row, 0)->text(),
                                grdParameters->item(row, 1)->text());
    return parameters;
}

void TfrmCICQueryView::btnSendClick() {
    btnSend->setEnabled(false);
    lblStatus->setText(QStringLiteral("Sending the query to the crime information center..."));
    // Started before the post, so the limit covers posting and waiting together.
    if (timeoutSeconds_ > 0) tmrTimeout->start(timeoutSeconds_ * 1000);
    const ciccenter::Pairs parameters = Parameters();
    // The lambda holds its own copy of the parameters, so OnPosted gets what was sent even if a
    // row is edited meanwhile.
    exchange_.StartPost(queryType_, QString(), QString(), parameters,
                        [this, parameters](const QString& requestId, const QString& error) {
                            if (!error.isEmpty()) return Stop(error);
                            requestId_ = requestId;
                            if (OnPosted) OnPosted(requestId, parameters);
                            if (timeoutSeconds_ <= 0) return accept();
                            lblStatus->setText(QStringLiteral(
                                "Waiting for the reply of the crime information center..."));
                            tmrRefreshTimer();
                        });
}

void TfrmCICQueryView::tmrRefreshTimer() {
    // The first call comes straight from the post's callback, without waiting an interval. No
    // error and a null reply mean the answer is not ready; only then is the one-shot timer started
    // again, so the interval counts from the last answer and polls do not overlap.
    exchange_.StartGetReply(requestId_,
                            [this](const ciccenter::Reply* reply, const QString& error) {
                                if (!error.isEmpty()) return Stop(error);
                                if (!reply) return tmrRefresh->start();
                                // Stopped before OnReply, so a handler that runs its own event
                                // loop is not interrupted by the time-out.
                                tmrTimeout->stop();
                                if (OnReply) OnReply(*reply);
                                accept();
                            });
}

void TfrmCICQueryView::tmrTimeoutTimer() {
    Stop(timeoutSeconds_ == 1
             ? QStringLiteral("No reply from the crime information center within 1 second.")
             : QStringLiteral("No reply from the crime information center within %1 seconds.")
                   .arg(timeoutSeconds_));
}

void TfrmCICQueryView::Stop(const QString& status) {
    exchange_.Abandon();
    tmrRefresh->stop();
    tmrTimeout->stop();
    lblStatus->setText(status);
    btnSend->setEnabled(true);
}

void TfrmCICQueryView::btnCancelClick() {
    reject();
}

void TfrmCICQueryView::done(int result) {
    exchange_.Abandon();
    tmrRefresh->stop();
    tmrTimeout->stop();
    QDialog::done(result);
}
