#include "libs/ReportLayout.h"
#include "libs/ReportWindows.h"
#include "platform/ui/DocumentFolder.h"
#include "tests/documents/OutputSite.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>

// The printed layout itself: a heading stays on the page of its first lines,
// wherever the lines before it end; the print dialog's file.

namespace {

// The page of the text's first occurrence (pdftotext ends each page with a
// form feed); -1 when it does not print.
int PageOf(const QString& text, const QString& what) {
    const qsizetype at = text.indexOf(what);
    return at < 0 ? -1 : static_cast<int>(text.left(at).count(u'\f'));
}

TEST(ReportLayoutTest, AHeadingStaysOnThePageOfItsFirstLines) {
    const QTemporaryDir temp;
    layout::Section table;
    table.heading = QStringLiteral("TABLEHEADING");
    table.captions = {QStringLiteral("Caption"), QStringLiteral("Other")};
    table.rows = {{QStringLiteral("FIRSTROW"), QStringLiteral("x")}, {QStringLiteral("y"), QStringLiteral("z")}};
    layout::Section fields;
    fields.kind = layout::Section::Fields;
    fields.heading = QStringLiteral("FIELDSHEADING");
    fields.fields = {{QStringLiteral("Label"), QStringLiteral("FIRSTFIELD")}};
    layout::Section narratives;
    narratives.kind = layout::Section::Narratives;
    narratives.heading = QStringLiteral("NARRATIVESHEADING");
    narratives.narratives = {{QStringLiteral("NARRATIVEHEADER"), QStringLiteral("FIRSTLINE\nsecond")}};
    const struct {
        const layout::Section* section;
        const char* heading;
        const char* first;
    } cases[] = {{&table, "TABLEHEADING", "FIRSTROW"},
                 {&fields, "FIELDSHEADING", "FIRSTFIELD"},
                 {&narratives, "NARRATIVESHEADING", "FIRSTLINE"},
                 {&narratives, "NARRATIVEHEADER", "FIRSTLINE"}};
    for (const auto& c : cases) {
        // Filler lines that end the first page at every line of a run.
        int moved = 0;
        for (int lines = 40; lines < 62; ++lines) {
            SCOPED_TRACE(std::string(c.heading) + " after " + std::to_string(lines));
            layout::Section filler;
            filler.kind = layout::Section::Fields;
            for (int i = 0; i < lines; ++i)
                filler.fields.append({QStringLiteral("Line"), QString::number(i)});
            layout::Document document;
            document.title = QStringLiteral("Layout");
            document.heading = {QStringLiteral("LAYOUT")};
            document.sections = {filler, *c.section};
            const QString file = temp.filePath(QStringLiteral("%1.pdf").arg(lines));
            ASSERT_TRUE(layout::WritePdf(document, file));
            const QString text = test::PdfText(file);
            const int heading = PageOf(text, QLatin1String(c.heading));
            ASSERT_GE(heading, 0);
            EXPECT_EQ(heading, PageOf(text, QLatin1String(c.first)));
            // Nothing prints twice at a page's edge.
            EXPECT_EQ(text.count(QLatin1String(c.heading)), 1);
            moved += heading;
        }
        // The run reached past the first page's foot.
        EXPECT_GT(moved, 0);
    }
}

// Printing to a file proposes the user's documents folder, then the folder
// of the file last printed to in the run.
TEST(ReportLayoutTest, PrintToFileStartsInTheDocumentsFolderThenInTheFolderLastUsed) {
    ui::KeepDocumentFolder(QString());
    const test::ScopedHome home;
    const QString documents = home.Documents();
    const QTemporaryDir chosen;
    QStringList proposed;
    layout::ModalHost host;
    host.showModal = [&](QDialog& form) {
        auto& dialog = static_cast<QPrintDialog&>(form);
        dialog.show();
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        if (!name || !printers) return int(QDialog::Rejected);
        proposed << QFileInfo(name->text()).absolutePath();
        printers->setCurrentIndex(printers->count() - 1);
        name->setText(chosen.filePath(QStringLiteral("report%1.pdf").arg(proposed.size())));
        dialog.accept();
        return dialog.result();
    };
    host.reportError = [](const QString& error) { ADD_FAILURE() << error.toStdString(); };
    layout::Document document;
    document.title = QStringLiteral("Layout");
    document.heading = {QStringLiteral("LAYOUT")};
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(layout::PrintWithDialog(document, host));
    ui::KeepDocumentFolder(QString());
    EXPECT_TRUE(documents.startsWith(home.Path())) << documents.toStdString();
    EXPECT_EQ(proposed, (QStringList{QDir(documents).absolutePath(),
                                     QDir(chosen.path()).absolutePath()}));
    EXPECT_TRUE(QFileInfo::exists(chosen.filePath(QStringLiteral("report2.pdf"))));
}

}  // namespace
