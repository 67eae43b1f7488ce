#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QListWidget;

namespace ui {

// Asks for one entry of a list: a prompt over the entries, OK and Cancel;
// a double click chooses too.
class ChoiceDialog : public QDialog {
    Q_OBJECT

public:
    ChoiceDialog(const QString& caption, const QString& prompt, const QStringList& entries,
                 int current, QWidget* parent = nullptr);

    QListWidget* lstEntries;
    int Chosen() const;  // -1 without a choice
};

// The chosen entry's index through the modal-form routine; -1 when cancelled.
int ChooseFromList(const QString& caption, const QString& prompt, const QStringList& entries,
                   int current = 0, QWidget* parent = nullptr);

// A read-only sheet of captioned values with an OK button.
class PropertySheetDialog : public QDialog {
    Q_OBJECT

public:
    PropertySheetDialog(const QString& caption, const QList<QPair<QString, QString>>& values,
                        QWidget* parent = nullptr);
};

void ShowPropertySheet(const QString& caption, const QList<QPair<QString, QString>>& values,
                       QWidget* parent = nullptr);

}  // namespace ui
