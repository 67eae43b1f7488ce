#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// A panel in the middle of its owner that counts the documents being written,
// while every other window of the program is disabled.
class TTvProgressPanel : public QFrame {
    Q_OBJECT

public:
    // The owner, when there is one, is also the parent.
    explicit TTvProgressPanel(QWidget* AOwner = nullptr);
    ~TTvProgressPanel() override;

    int Max() const;
    void SetMax(int AValue);
    int Position() const;
    void SetPosition(int AValue);

    void Start(int ATotalDocs);
    void UpdateProgress(const QString& AMsg);
    // Hides the panel and enables exactly the windows Start disabled.
    void Stop();
    // "Cancel" shows while a routine is set, and runs it when pressed.
    void SetCancel(std::function<void()> ACancel);

    QLabel* lblProgress;
    QProgressBar* pbProgress;
    QPushButton* btnCancel;

private:
    void LayOut();

    std::function<void()> cancel_;
    QList<QPointer<QWidget>> disabledWindows_;
};
