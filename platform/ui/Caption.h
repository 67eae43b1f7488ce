#pragma once

#include <QLabel>

class QFormLayout;

namespace ui {

// A label whose sizes are measured once per text and look: a form made
// again, or the same caption on another page, costs no new measuring. A
// label that wraps, shows a picture or rich text, lets its text be selected
// or has a minimum size is measured as any label is.
class Caption : public QLabel {
    Q_OBJECT

public:
    explicit Caption(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The row a form layout makes for a caption and its field, the caption
    // the field's buddy.
    static void AddRow(QFormLayout& layout, const QString& text, QWidget* field);

private:
    struct Sizes {
        QSize hint, minimum;
    };
    Sizes Measured() const;
};

}  // namespace ui
