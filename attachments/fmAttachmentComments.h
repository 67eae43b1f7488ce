#pragma once

#include <QDialog>

class QPushButton;

namespace ui {
class DBMemo;
class DataSource;
}  // namespace ui

// The "Comments" memo of an attachment, bound to the list's Comments: the
// caller puts the row into edit first and posts it after OK (the post takes
// what the memo holds) or cancels it.
class TfrmAttachmentComments : public QDialog {
    Q_OBJECT

public:
    TfrmAttachmentComments(QWidget* owner, ui::DataSource* DataSource);

    ui::DBMemo* memComments;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
