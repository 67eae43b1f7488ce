/*
 * Builds a window that holds nothing but a read-only text box, and shows it modally for one text.
 */
#include "documents/fmTextViewer.h"

#include "platform/ui/Modal.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmTextViewer::TfrmTextViewer(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmTextViewer"));
    setWindowTitle(QStringLiteral("Text Viewer"));
    resize(640, 480);
    edtText = new QPlainTextEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setReadOnly(true);
    // Long lines scroll sideways instead of breaking, which keeps columns aligned in the
    // fixed-pitch font.
    edtText->setLineWrapMode(QPlainTextEdit::NoWrap);
    edtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edtText);
}

void TfrmTextViewer::DisplayText(const QString& AText) {
    TfrmTextViewer form(QApplication::activeWindow());
    // Set as plain text, so that markup in the text appears as written rather than being rendered.
    form.edtText->setPlainText(AText);
    ui::ShowModal(form);
}
