#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;
class TdtmAttachments;
class TfrmAttachmentComments;
class TfrmScanImage;
class TfrmSoundRcr;
class TfrmVideoFrameCapture;
class TTvGridSorter;
enum class TTvAccessLevel;

namespace db {
class Database;
}
namespace ui {
class DBGrid;
class DataSource;
}  // namespace ui

// The attachments of one owner record: a list with each file's icon, name,
// size, date and comments, and the buttons that add files (from disk, a web
// address, the clipboard, a scanner, the sound recorder or a camera), open
// them, save a copy, delete them and edit their comments. The frame owns its
// store and forwards its settings to it; a host sets the connection, the table
// and the owner key columns first, then the owner key, and switches editing
// with its own edit state. What a user adds arrives whole or not at all.
class TfraAttachments : public QFrame {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TfraAttachments(QWidget* owner = nullptr);
    ~TfraAttachments() override;  // the store goes, and with it its temporary copies

    TdtmAttachments& dtmAttachments() const { return *FdtmAttachments; }

    db::Database* Connection() const;
    void SetConnection(db::Database* Value);
    QString TableName() const;
    void SetTableName(const QString& Value);
    QString AttachedToFKeyFields() const;
    void SetAttachedToFKeyFields(const QString& Value);
    QString AttachedToFKey() const;
    void SetAttachedToFKey(const QString& Value);
    QString AdditionalFieldsForDisplay() const;
    void SetAdditionalFieldsForDisplay(const QString& Value);
    QString UserFKey() const;
    void SetUserFKey(const QString& Value);
    int RecordCount() const;
    void SetOnAttachmentAdded(TNotifyEvent Value);
    void SetOnAttachmentBeforeInsert(TNotifyEvent Value);
    void SetOnAttachmentBeforeDelete(TNotifyEvent Value);
    void SetOnAttachmentsUpdated(TNotifyEvent Value);

    // Who may delete: everybody's rows, the user's own rows, or none.
    TTvAccessLevel AccessDelete() const { return FAccessDelete; }
    void SetAccessDelete(TTvAccessLevel Value);
    // True only when switched on and the list is open.
    bool EditingEnabled() const;
    void SetEditingEnabled(bool Value);

    // Focuses the frame, then its grid when the grid can take the focus.
    void SetFocus();

    QToolButton* btnAdd;
    QToolButton* btnOpen;
    QToolButton* btnSaveAs;
    QToolButton* btnDelete;
    QToolButton* btnEditComments;
    QToolButton* btnRefresh;
    ui::DBGrid* grdAttachments;
    ui::DataSource* dsAttachments;
    QFrame* pnlProgress;
    QLabel* lblProgress;
    QProgressBar* pbProgress;
    QMenu* pmGrid;
    QAction* miOpen;
    QAction* miSaveAs;
    QAction* miDelete;
    QAction* miEditComments;
    QMenu* pmAdd;
    QAction* miAddFromFile;
    QAction* miAddFromScanner;
    QAction* miAddFromClipboard;
    QAction* miAddURL;
    QAction* miAddAudio;
    QAction* miAddFromCamera;
    TfrmAttachmentComments* dlgComments;

Q_SIGNALS:
    // Just before the add-source menu opens, so that a host can hide items.
    void OnBeforeAddPopup(QMenu* Sender);

protected:
    virtual void ShowInformation(const QString& Message);
    virtual void ShowError(const QString& Message);
    virtual bool Confirm(const QString& Message);
    // A one-line question; true for OK, with the answer in Value.
    virtual bool QueryFileName(const QString& Caption, const QString& Prompt, QString& Value);
    virtual bool QueryURL(const QString& Caption, const QString& Prompt, QString& Value);
    // Whether a file of that many bytes (-1: unknown) may be added; by
    // default no more than the store's largest value.
    virtual bool CheckFileSize(const QString& FileName, qint64 Size);
    // The capture dialogs, on this machine's devices.
    virtual std::unique_ptr<TfrmScanImage> CreateScanImage();
    virtual std::unique_ptr<TfrmSoundRcr> CreateSoundRcr();
    virtual std::unique_ptr<TfrmVideoFrameCapture> CreateVideoFrameCapture();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnAddClick();
    void actAddFromFileExecute();
    void actAddFromScannerExecute();
    void actAddFromClipboardExecute();
    void actAddURLExecute();
    void actAddAudioExecute();
    void actAddFromCameraExecute();
    void actOpenExecute();
    void actSaveAsExecute();
    void actDeleteExecute();
    void actEditCommentsExecute();
    void actRefreshExecute();
    void grdAttachmentsContextMenu(const QPoint& Pos);

    // The files chosen in the open or the save dialog over all files, which
    // ui::ShowModal shows, in drive form; none when it is cancelled. The
    // dialog is gone when they come back: its folder's model would otherwise
    // go on sorting and watching while the files move.
    QStringList ChosenFiles(const QString& Caption, const char* Name, bool Save,
                            const QString& Selected = QString());
    void UpdateButtons();
    bool CanDelete() const;
    // The list's first opening gives the sorter its columns.
    void SortByFileNameOnce();
    // Whether the frame is on the screen; for open, save, delete and the
    // comments, also whether the list has rows.
    bool Showing() const;
    bool ShowingWithRows() const;
    void FocusGrid();

    // The files that CheckFileSize accepts, each refusal shown first.
    QStringList AcceptedFiles(const QStringList& FileNames);
    void AddFiles(const QStringList& FileNames);
    // Asks for an image's name until it is one a file may have; true for OK,
    // with the name ending in ".jpg".
    bool AskImageFileName(const QString& Prompt, QString& FileName);
    // Asks for the image's name, then stores the image under it.
    void AddNamedImage(const QString& DefaultName, const QString& Prompt,
                       const std::function<QByteArray()>& JPEGImage);
    // Runs the work in one transaction on the store's connection: all of it
    // stays, or none of it and the list shows none of it.
    void InOneTransaction(const std::function<void()>& Work);
    // Runs the work with the hourglass and the progress box.
    void MoveFile(const std::function<void()>& Work);
    void Progress(quint8 PercentDone, const QString& Msg);
    std::function<void(QObject*, quint8, const QString&)> ProgressEvent();
    QString CurrentKey() const;

    std::unique_ptr<TdtmAttachments> FdtmAttachments;
    TTvGridSorter* FGridSorter;
    TTvAccessLevel FAccessDelete;
    bool FEditingEnabled = true;
    int shownPercent_ = -1;  // the bar's value, repainted only when it moves enough
};
