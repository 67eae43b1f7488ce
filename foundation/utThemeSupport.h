#pragma once

#include <QDialog>
#include <QFont>
#include <functional>

class QAction;
class QKeyEvent;
class QKeySequence;

// The base of every form: the system's message font, clamped to 8 or 9
// points, replaces the design font throughout the form. The theme is applied
// at the first polish (a C++ base constructor runs before the derived form
// has built its controls) and again when the application font changes.
class TOrvThemeForm : public QDialog {
    Q_OBJECT

public:
    explicit TOrvThemeForm(QWidget* owner = nullptr);

    // Where the system's message font comes from; tests inject their own.
    using SystemFontProvider = std::function<QFont()>;
    static void SetSystemFontProvider(SystemFontProvider provider);
    // The provider's font with its size clamped to 8 or 9 points.
    static QFont ThemeFont();

    // With key preview on, the form sees key presses before the focused control.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }

    virtual void ApplySystemFont();
    // Moves the fonts of the controls inside control from oldFont to newFont.
    virtual void ReplaceThemeFont(QWidget* control, const QFont& oldFont, const QFont& newFont);
    virtual void ApplyTheme() {}
    void ThemeChange() { ApplyTheme(); }

protected:
    // A form-wide action found by its name, with an optional shortcut.
    QAction* AddNamedAction(const char* name, const QString& caption, const QKeySequence& key = {});
    // Key preview: return true when the key was handled and must go no further.
    virtual bool FormKeyDown(QKeyEvent* event);
    // The input boxes' keys: Enter moves to the next control, Escape cancels.
    bool EnterTabsEscapeCancels(QKeyEvent* event);
    // The pickers' keys: Enter accepts, Escape cancels.
    bool EnterAcceptsEscapeCancels(QKeyEvent* event);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A small dialog grows to show its whole caption.
    void FitTitle();
    bool HandleSharedEvent(const QWidget& receiver, QEvent* event);
    void WatchDescendants(QWidget* widget);
    void MoveFont(QWidget* widget, const QFont& oldFont, const QFont& newFont);

    bool keyPreview_ = false;
    bool themed_ = false;
    int generation_ = 0;  // which theme font the controls carry
    QFont designFont_;
    QFont themeFont_;
};

// The base of the main window.
class TOrvMainThemeForm : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TOrvMainThemeForm(QWidget* owner = nullptr);
};

// The base of the splash window and the login dialog: a window of its own on
// the task bar while the program has no main window.
class TOrvStartupForm : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TOrvStartupForm(QWidget* owner = nullptr);
};
