#pragma once

#include "foundation/utThemeSupport.h"

class QDialogButtonBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TTvDocList;
class TTvDocument;

// The documents of a folder as a check tree: the user picks what to write.
class TfrmSelectDocuments : public TOrvThemeForm {
    Q_OBJECT

public:
    TfrmSelectDocuments(TTvDocList& ADocList, QWidget* AOwner);

    // The document a node stands for.
    static TTvDocument* DocumentOf(const QTreeWidgetItem* ANode);

    QTreeWidget* tvDocuments;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void BuildTree(TTvDocList& AFolder, QTreeWidgetItem* AParent);
    void tvDocumentsItemChanged(QTreeWidgetItem* ANode, int AColumn);
    void UpdateOKButton();

    TTvDocList& FDocList;
};

// Shows the form for the folder over the parent; true when the user pressed
// OK. The choice is in the documents' Selected.
bool SelectDocuments(TTvDocList& ADocList, QWidget* AParent);

// The icons of report documents and folders.
QIcon SelectDocReportIcon();
QIcon SelectDocFolderIcon();
