#pragma once

#include "foundation/utConfigInfo.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "platform/os/Paths.h"
#include "platform/ui/Modal.h"
#include "tests/support/SiteLibrary.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

// The master-index stand-ins as the build makes them, and their windows as a
// test answers them.
namespace test {

// The three stand-ins of the build's libs folder.
inline void PlaceStandIns() {
    for (const char* name : {"MasterIndexLib.so", "MNILib.so", "MBILib.so"})
        PlaceLibrary(test::BuildPath(TEST_STAND_IN_DIR "/") + QLatin1String(name),
                     QLatin1String(name));
}

// Answers the windows of a class for the length of a test.
class ScopedModalHandler {
public:
    ScopedModalHandler(const QString& className, ui::ModalHandler handler) : className_(className) {
        ui::SetModalHandler(className_, std::move(handler));
    }
    ~ScopedModalHandler() { ui::ClearModalHandler(className_); }
    ScopedModalHandler(const ScopedModalHandler&) = delete;
    ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;

private:
    QString className_;
};

template <typename T>
T& Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(QLatin1String(name));
    if (!child) throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

// Clicks a button that is there and enabled.
inline void Click(QWidget& form, const char* name) {
    auto& button = Child<QAbstractButton>(form, name);
    EXPECT_TRUE(button.isEnabled()) << name;
    button.click();
}

inline void Type(QWidget& form, const char* name, const QString& text) {
    Child<QLineEdit>(form, name).setText(text);
}

// The text of each row's first cells, joined by '|'.
inline QStringList GridRows(QWidget& form, const char* name, int columns) {
    auto& grid = Child<QTableWidget>(form, name);
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        rows << cells.join(u'|');
    }
    return rows;
}

// Makes current the grid's row whose first cell is text.
inline void SelectRow(QWidget& form, const char* name, const QString& text) {
    auto& grid = Child<QTableWidget>(form, name);
    for (int row = 0; row < grid.rowCount(); ++row)
        if (grid.item(row, 0)->text() == text) return grid.selectRow(row);
    ADD_FAILURE() << "no row " << text.toStdString();
}

// A search export of a stand-in (its two filters and a row callback) run
// once: each record as its texts joined by '|'.
inline QStringList SearchExport(const QString& library, const char* export_, const QString& first,
                                const QString& second) {
    // Loaded once, and kept, as the program keeps them.
    static std::map<QString, std::unique_ptr<TNamedLibrary>> libraries;
    auto& kept = libraries[library];
    if (!kept) kept = std::make_unique<TNamedLibrary>(library, TLibraryErrors::Link, LibraryHost());
    TNamedLibrary& loaded = *kept;
    loaded.Load();
    using TRow = void (*)(void*, const char* const*, int);
    const auto search = loaded.GetProc<int (*)(const char*, const char*, TRow, void*)>(export_);
    QStringList rows;
    const int count = search(
        first.toUtf8().constData(), second.toUtf8().constData(),
        [](void* context, const char* const* values, int n) {
            QStringList cells;
            for (int i = 0; i < n; ++i)
                cells << QString::fromUtf8(values[i]);
            static_cast<QStringList*>(context)->append(cells.join(u'|'));
        },
        &rows);
    EXPECT_EQ(count, rows.size());
    return rows;
}

}  // namespace test
