#pragma once

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Reading the PDFs the program writes with the poppler and qpdf tools.
namespace test {

// A tool's standard output; its exit code in code.
inline QString ToolOutput(const QString& program, const QStringList& arguments,
                          int* code = nullptr) {
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(-1);
    if (code) *code = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A written PDF is sound in structure (qpdf --check) and carries every font
// it uses.
inline void ExpectSoundPdf(const QString& file) {
    SCOPED_TRACE(file.toStdString());
    int code = -1;
    const QString check = ToolOutput(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &code);
    EXPECT_EQ(code, 0) << check.toStdString();
    const QStringList fonts =
        ToolOutput(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts);
    // A heading, a rule, then one line per font: name type encoding emb sub uni ...
    ASSERT_GE(fonts.size(), 3);
    for (const QString& font : fonts.mid(2)) {
        const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << font.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << font.toStdString();
    }
}

// The text of a PDF as pdftotext lays it out, after checking the file is a
// sound PDF; empty when there is no file.
inline QString PdfText(const QString& file) {
    if (!QFile::exists(file)) return {};
    ExpectSoundPdf(file);
    return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

inline int PdfPages(const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {file});
    tool.waitForFinished(-1);
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

}  // namespace test
