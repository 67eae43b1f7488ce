#pragma once

#include "foundation/utThemeSupport.h"

class QPlainTextEdit;

// A text from the database, read-only, in a fixed-pitch font without wrapping.
class TfrmTextViewer : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmTextViewer(QWidget* owner = nullptr);

    // Shows the text modally over the active form.
    static void DisplayText(const QString& AText);

    QPlainTextEdit* edtText;
};
