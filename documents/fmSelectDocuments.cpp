/*
 * Shows a document list as a tree of check boxes and writes every tick straight into the
 * documents. The constructor fills the tree from the documents' Selected states and connects
 * itemChanged only afterwards, so filling it writes nothing back. From then on a changed node
 * leads through tvDocumentsItemChanged to the document whose address the node carries, and the OK
 * button follows the state of the whole list. The documents therefore change while the form is
 * still open, before OK or Cancel is pressed.
 */
#include "documents/fmSelectDocuments.h"

#include "documents/TvDocuments.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

Qt::CheckState CheckStateOf(TTvDocSelected ASelected) {
    switch (ASelected) {
        case TTvDocSelected::sdsSelected:
            return Qt::Checked;
        case TTvDocSelected::sdsPartiallySelected:
            return Qt::PartiallyChecked;
        case TTvDocSelected::sdsNotSelected:
            // Leaves the switch rather than returning, so that a value outside the enumeration
            // ends as unchecked too.
            break;
    }
    return Qt::Unchecked;
}

TTvDocSelected SelectedOf(Qt::CheckState AState) {
    switch (AState) {
        case Qt::Checked:
            return TTvDocSelected::sdsSelected;
        case Qt::Unchecked:
            return TTvDocSelected::sdsNotSelected;
        case Qt::PartiallyChecked:
            break;
    }
    return TTvDocSelected::sdsPartiallySelected;
}

}  // namespace

// Outside a namespace, as the resource initialiser must be.
static QIcon ResourceIcon(const QString& AName) {
    // Registers the icon data explicitly, because a linker may drop the automatic registration
    // when the resource sits in a static library.
    Q_INIT_RESOURCE(documents);
    return QIcon(QStringLiteral(":/documents/") + AName);
}

QIcon SelectDocReportIcon() {
    return ResourceIcon(QStringLiteral("SELECT_DOC_REPORT"));
}

QIcon SelectDocFolderIcon() {
    return ResourceIcon(QStringLiteral("SELECT_DOC_FOLDER"));
}

TfrmSelectDocuments::TfrmSelectDocuments(TTvDocList& ADocList, QWidget* AOwner)
    : TOrvThemeForm(AOwner),
      tvDocuments(new QTreeWidget(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      FDocList(ADocList) {
    setObjectName(QStringLiteral("frmSelectDocuments"));
    setWindowTitle(QStringLiteral("Select Documents"));
    setMinimumSize(200, 200);
    resize(480, 360);
    tvDocuments->setObjectName(QStringLiteral("tvDocuments"));
    tvDocuments->setHeaderHidden(true);
    tvDocuments->setItemsExpandable(false);
    tvDocuments->setRootIsDecorated(false);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvDocuments, 1);
    layout->addLayout(buttons);

    // A null parent asks for a root node for the list itself, with its documents below.
    BuildTree(FDocList, nullptr);
    tvDocuments->expandAll();
    if (tvDocuments->topLevelItemCount() > 0)
        tvDocuments->setCurrentItem(tvDocuments->topLevelItem(0));
    UpdateOKButton();

    connect(tvDocuments, &QTreeWidget::itemChanged, this, &TfrmSelectDocuments::tvDocumentsItemChanged);
    // Users cannot collapse nodes by way of the tree's own controls; this undoes a collapse that
    // comes by any other route.
    connect(tvDocuments, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* ANode) { ANode->setExpanded(true); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TTvDocument* TfrmSelectDocuments::DocumentOf(const QTreeWidgetItem* ANode) {
    // The node holds a bare address and owns nothing, so the documents must outlive the form. A
    // null node, or one without data, gives null.
    return ANode ? static_cast<TTvDocument*>(ANode->data(0, Qt::UserRole).value<void*>())
                 : nullptr;
}

// Each document, and each folder with children, under its folder's node.
void TfrmSelectDocuments::BuildTree(TTvDocList& AFolder, QTreeWidgetItem* AParent) {
    const auto add = [&](TTvDocument& ADocument) {
        auto* node = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(tvDocuments);
        node->setText(0, ADocument.Description());
        if (!ADocument.Icon().isNull()) node->setIcon(0, ADocument.Icon());
        node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&ADocument)));
        // With the automatic third state Qt derives a folder's box from its children and passes a
        // full tick or its removal down to them.
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        return node;
    };
    // Each level of the recursion blocks the signals again; an inner blocker restores the blocked
    // state it found, so the tree stays quiet until the outermost call ends.
    const QSignalBlocker quiet(tvDocuments);
    if (!AParent) {
        QTreeWidgetItem* root = add(AFolder);
        BuildTree(AFolder, root);
        root->setCheckState(0, CheckStateOf(AFolder.Selected()));
        return;
    }
    for (const auto& document : AFolder) {
        auto* folder = dynamic_cast<TTvDocList*>(document.get());
        // An empty folder gets no node. The root takes the branch above and is shown even when it
        // is empty.
        if (folder && folder->Count() == 0) continue;
        QTreeWidgetItem* node = add(*document);
        if (folder) BuildTree(*folder, node);
        // Set after the children exist: a checked or unchecked folder hands its state down to
        // them, a partial one leaves them as they are.
        node->setCheckState(0, CheckStateOf(document->Selected()));
    }
}

// Ticking a folder changes its child nodes as well, and ticking a child reports the folders above
// it, so one click can arrive here several times, once for each node.
void TfrmSelectDocuments::tvDocumentsItemChanged(QTreeWidgetItem* ANode, int AColumn) {
    if (AColumn != 0) return;
    if (TTvDocument* document = DocumentOf(ANode))
        document->SetSelected(SelectedOf(ANode->checkState(0)));
    UpdateOKButton();
}

void TfrmSelectDocuments::UpdateOKButton() {
    btnOK->setEnabled(FDocList.Selected() != TTvDocSelected::sdsNotSelected);
}

bool SelectDocuments(TTvDocList& ADocList, QWidget* AParent) {
    TfrmSelectDocuments form(ADocList, AParent);
    return ui::ShowModal(form) == QDialog::Accepted;
}
