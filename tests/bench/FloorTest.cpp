// The benchmarks' floor of a form: the same widget types, counts and nesting
// in plain Qt, from a form made of the platform's controls.
#include "bench/Floor.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/PageControl.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Every widget of the tree is of a Qt class itself.
QStringList NotPlain(const QWidget& root) {
    QStringList found;
    for (const QWidget* widget : root.findChildren<QWidget*>())
        if (!QByteArray(widget->metaObject()->className()).startsWith('Q'))
            found << QLatin1String(widget->metaObject()->className());
    return found;
}

}  // namespace

TEST(Floor, ItsTreeHasTheFormsTypesCountsAndNestingInPlainQt) {
    QDialog form;
    form.setWindowTitle(QStringLiteral("Person"));
    auto* layout = new QVBoxLayout(&form);
    auto* pages = new ui::PageControl(&form);
    layout->addWidget(pages);
    auto* person = new QWidget;
    auto* personLayout = new QVBoxLayout(person);
    personLayout->addWidget(new QLabel(QStringLiteral("&Last name"), person));
    personLayout->addWidget(new ui::DBEdit(person));
    auto* group = new QGroupBox(QStringLiteral("Status"), person);
    (new QVBoxLayout(group))->addWidget(new QCheckBox(QStringLiteral("&Arrested"), group));
    personLayout->addWidget(group);
    pages->AddPage(person, QStringLiteral("&Person"));
    auto* scroll = new QScrollArea;
    auto* charges = new QWidget;
    (new QVBoxLayout(charges))->addWidget(new ui::DBGrid(charges));
    scroll->setWidget(charges);
    pages->AddPage(scroll, QStringLiteral("&Charges"));
    auto* hidden = new QPushButton(QStringLiteral("&Mark"), &form);
    hidden->hide();
    layout->addWidget(hidden);
    layout->addWidget(new QPushButton(QStringLiteral("Save && e&xit"), &form));
    form.show();

    const std::unique_ptr<QWidget> floor = bench::BuildFloor(form);
    floor->show();
    EXPECT_EQ(bench::WidgetTree(*floor), bench::WidgetTree(form));
    EXPECT_EQ(floor->findChildren<QWidget*>().size(), form.findChildren<QWidget*>().size());
    EXPECT_EQ(NotPlain(*floor), QStringList());
    EXPECT_EQ(floor->windowTitle(), u"Person");
    const auto buttons = floor->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons[0]->isHidden());
    EXPECT_EQ(buttons[1]->text(), u"Save && e&xit");
    EXPECT_EQ(floor->findChild<QCheckBox*>()->text(), u"&Arrested");
}
