#pragma once
// The archive member tree (tarTree): a checkable folder tree of the members
// of a listed archive. Members are inserted by their listed names; each name
// component becomes a node, "." and ".." components are carried as a prefix
// of the next node's text ("./usr8", "../usr8"). Siblings with children come
// before childless siblings, each group in case-insensitive order, as the
// insertion walk places them.
//
// The tree is a QtCore item model: column 0 only; DisplayRole is the node's
// text, CheckStateRole its check box (the user's check propagates to
// descendants and ancestors), and the roles below carry the icon key, the red
// text flag, the member description and the full path. A view shows it with
// check boxes; the window library maps the icon key and the red flag to
// pictures and colours.
#include <QAbstractItemModel>
#include <QString>
#include <memory>
#include <vector>

namespace crateon {

class ArchiveTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Roles {
        IconKeyRole = Qt::UserRole + 1,  // "fldr", "fldrOpen", "shortcut", an extension, or ""
        RedTextRole,                     // bool: drawn red (a descendant differs)
        DescriptionRole,                 // the member description (the node's tag)
        FullPathRole,                    // texts of the node and its ancestors joined by "/"
        IsFolderRole,                    // bool: added as a folder
    };

    struct Node {
        QString text;
        QString key;          // text in lower case, for the sibling order
        QString tag;          // member description
        QString iconKey;
        bool folder = false;  // added as a folder
        bool checked = false;
        bool red = false;
        bool instruction = false;  // the "Click 'Refresh Contents'..." node
        Node* parent = nullptr;
        Node* prev = nullptr;
        Node* next = nullptr;
        Node* firstChild = nullptr;
        Node* lastChild = nullptr;
        int childCount = 0;
        int row = 0;          // position among its siblings
        int lookup = -1;      // this node's index of its children
        bool hasChildren() const { return firstChild != nullptr; }
    };

    explicit ArchiveTreeModel(QObject* parent = nullptr);
    ~ArchiveTreeModel() override;

    // Removes every node.
    void clear();
    // Clears and adds the instruction node.
    void showInstruction();
    static QString instructionText();

    // Bulk filling: between beginFilling and finishFilling nodes are added
    // without per-node model signals (the view is hidden meanwhile);
    // finishFilling resets the model so the view sees the new tree.
    void beginFilling();
    void finishFilling();
    bool filling() const { return filling_; }

    // addMemberPath: inserts a member by its name (already stripped of a link
    // target and of a folder's final "/").
    void addMemberPath(const QString& name, bool folder, const QString& description);
    // addTreeNode: one node in its sorted place under parent (top level when
    // null); returns it.
    Node* addTreeNode(const QString& text, Node* parent, bool folder, const QString& description);

    // Node access in display order.
    Node* firstTopLevel() const { return firstTop_; }
    int nodeCount() const { return nodeCount_; }
    bool isEmpty() const { return nodeCount_ == 0; }
    // Every node in the order added (the tree's node order).
    const std::vector<Node*>& nodesInAddOrder() const { return addOrder_; }
    static QString fullPath(const Node* node);
    // The node at a "/"-joined path of texts (exact), or null.
    Node* findPath(const QString& path) const;

    // Check changes from program code (no propagation).
    void setChecked(Node* node, bool checked);
    // tarTree_NodeCheck: the user changed the node's check; propagates.
    void nodeCheck(Node* node, bool checked);
    // checkChildNodes / uncheckParentNodes.
    void checkChildNodes(Node* node, bool checked);
    void uncheckParentNodes(Node* node, bool checked);
    // Select All / Select None.
    void setAllChecked(bool checked);
    // Expand / collapse icons.
    void nodeExpanded(Node* node);
    void nodeCollapsed(Node* node);

    // getCheckedMembers: the checked descendants of an unchecked node, as
    // full paths (a checked node stands for its subtree).
    QStringList checkedMembers(const Node* node) const;

    Node* nodeFromIndex(const QModelIndex& index) const;
    QModelIndex indexFromNode(const Node* node) const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct ParentIndex;  // per-parent lookup: first node by text, childless order, rows
    Node* newNode();
    ParentIndex& indexFor(Node* parent);
    ParentIndex* existingIndex(const Node* parent) const;
    Node* placeFor(ParentIndex& idx, Node* firstSibling, const QString& key, bool folder);
    void link(Node* node, Node* parent, Node* before);
    void ensureRows() const;
    void collectChanged(Node* node);
    void flushChanged();

    std::vector<std::unique_ptr<Node>> storage_;
    std::vector<Node*> addOrder_;
    std::vector<std::unique_ptr<ParentIndex>> indexes_;
    std::unique_ptr<ParentIndex> topIndex_;
    std::vector<Node*> changed_;
    Node* firstTop_ = nullptr;
    Node* lastTop_ = nullptr;
    int nodeCount_ = 0;
    bool filling_ = false;
    mutable bool rowsDirty_ = true;
};

} // namespace crateon
