#pragma once

#include "platform/ui/DataSource.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QLineEdit>
#include <QPointer>

namespace ui {

// Searches a dataset sorted by SearchField as the user types: the first
// row whose value, letter case ignored, is not below the typed text becomes
// current (a row that starts with it when there is one, else the nearest
// row after it, else the last). With ShowMatchText the edit completes the
// typed text with the rest of the match, selected after the caret.
class IncrementalSearchEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit IncrementalSearchEdit(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return dataSource_; }
    void SetDataSource(ui::DataSource* dataSource) { dataSource_ = dataSource; }
    const QString& SearchField() const { return searchField_; }
    void SetSearchField(const QString& name) { searchField_ = name; }
    bool ShowMatchText() const { return showMatchText_; }
    void SetShowMatchText(bool value) { showMatchText_ = value; }
    bool UpperCase() const { return UpperCaseValidator::AppliedTo(*this); }
    void SetUpperCase(bool value) { UpperCaseValidator::Apply(*this, value); }

    // Moves to the row for text; false when the dataset has no rows.
    bool FindValue(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Search(const QString& typed);

    QPointer<ui::DataSource> dataSource_;
    QString searchField_;
    bool showMatchText_ = false;
};

}  // namespace ui
