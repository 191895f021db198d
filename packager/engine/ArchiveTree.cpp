/*
 * Keeps archive members as a tree of linked nodes and presents it to Qt views as a one-column
 * model with check boxes. Paths are split into nodes, and each node is linked at its display
 * position straight away, with a per-parent index to find siblings by text and places by key. Row
 * numbers are worked out later, when a view first asks after a change. Between beginFilling and
 * finishFilling the model is inside a reset and reports no rows, so many members can be added
 * under one reset. Check changes are gathered first and signalled together.
 */
#include "packager/engine/ArchiveTree.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <algorithm>

namespace crateon {

// Per parent (and one for the top level): the first node of each text in
// display order, the childless nodes in display order with a count of their
// adjacent pairs out of key order (0 means sorted, so a file's place is found
// by binary search), and the rows for the item model.
struct ArchiveTreeModel::ParentIndex {
    // Null for the top level, whose nodes hang from firstTop_ instead.
    Node* owner = nullptr;
    // Looked up by the exact text, while the display order uses the lower-case key, so "Readme"
    // and "README" are two entries with equal keys.
    QHash<QString, Node*> firstByText;
    std::vector<Node*> childless;
    int badPairs = 0;
    std::vector<Node*> rows;

    static bool lessKey(const Node* a, const Node* b) { return a->key < b->key; }

    int positionOf(const Node* n) const {
        // The binary search lands on the first of a run of equal keys, so the run is walked to
        // find this very node. With an unsorted list only the linear search below is reliable.
        if (badPairs == 0) {
            auto it = std::lower_bound(childless.begin(), childless.end(), n,
                                       [](const Node* a, const Node* b) { return a->key < b->key; });
            for (; it != childless.end() && (*it)->key == n->key; ++it)
                if (*it == n) return int(it - childless.begin());
        }
        auto it = std::find(childless.begin(), childless.end(), n);
        return it == childless.end() ? -1 : int(it - childless.begin());
    }
    // Inserting splits the pair (l, r) into (l, n) and (n, r), so the count is corrected for those
    // three pairs alone. An empty folder "z" placed before the file "a.txt" makes one bad pair.
    void insertChildless(int pos, Node* n) {
        Node* l = pos > 0 ? childless[pos - 1] : nullptr;
        Node* r = pos < int(childless.size()) ? childless[pos] : nullptr;
        if (l && r && r->key < l->key) --badPairs;
        if (l && n->key < l->key) ++badPairs;
        if (r && r->key < n->key) ++badPairs;
        childless.insert(childless.begin() + pos, n);
    }
    // The reverse of insertChildless: the two pairs around n go and (l, r) becomes adjacent. Once
    // the folder "z" before "a.txt" gets its first child it leaves the list, and badPairs falls
    // from 1 back to 0. A node that is not in the list changes nothing.
    void removeChildless(Node* n) {
        const int pos = positionOf(n);
        if (pos < 0) return;
        Node* l = pos > 0 ? childless[pos - 1] : nullptr;
        Node* r = pos + 1 < int(childless.size()) ? childless[pos + 1] : nullptr;
        if (l && n->key < l->key) --badPairs;
        if (r && r->key < n->key) --badPairs;
        if (l && r && r->key < l->key) ++badPairs;
        childless.erase(childless.begin() + pos);
    }
};

ArchiveTreeModel::ArchiveTreeModel(QObject* parent)
    : QAbstractItemModel(parent), topIndex_(std::make_unique<ParentIndex>()) {}

ArchiveTreeModel::~ArchiveTreeModel() = default;

QString ArchiveTreeModel::instructionText() {
    return QStringLiteral("Click 'Refresh Contents' to display Tar file contents");
}

// Frees every node, so Node pointers and model indexes taken earlier must not be used afterwards.
// During filling a reset is already open and no second one is started. topIndex_ is replaced, not
// just dropped, because existingIndex relies on it being there.
void ArchiveTreeModel::clear() {
    if (!filling_) beginResetModel();
    storage_.clear();
    addOrder_.clear();
    indexes_.clear();
    topIndex_ = std::make_unique<ParentIndex>();
    changed_.clear();
    firstTop_ = lastTop_ = nullptr;
    nodeCount_ = 0;
    rowsDirty_ = true;
    if (!filling_) endResetModel();
}

void ArchiveTreeModel::showInstruction() {
    beginResetModel();
    const bool wasFilling = filling_;
    // Keeps clear and addTreeNode from starting resets of their own inside this one.
    filling_ = true;
    clear();
    Node* n = addTreeNode(instructionText(), nullptr, false, QString());
    n->instruction = true;
    n->checked = false;
    filling_ = wasFilling;
    endResetModel();
}

// A repeated call does nothing, which keeps the begin and end of the reset paired.
void ArchiveTreeModel::beginFilling() {
    if (filling_) return;
    beginResetModel();
    filling_ = true;
}

void ArchiveTreeModel::finishFilling() {
    if (!filling_) return;
    // Must be off before endResetModel, since views ask for rows again at that point and would be
    // told there are none.
    filling_ = false;
    rowsDirty_ = true;
    endResetModel();
}

// Each node is allocated on its own, so the pointers held by siblings, parents and indexes stay
// valid while storage_ grows.
ArchiveTreeModel::Node* ArchiveTreeModel::newNode() {
    storage_.push_back(std::make_unique<Node>());
    Node* n = storage_.back().get();
    addOrder_.push_back(n);
    ++nodeCount_;
    return n;
}

ArchiveTreeModel::ParentIndex* ArchiveTreeModel::existingIndex(const Node* parent) const {
    if (!parent) return topIndex_.get();
    return parent->lookup < 0 ? nullptr : indexes_[parent->lookup].get();
}

// Creates the index when a parent is about to get its first child. lookup holds its position in
// indexes_, and a negative value means there is none yet.
ArchiveTreeModel::ParentIndex& ArchiveTreeModel::indexFor(Node* parent) {
    if (!parent) return *topIndex_;
    if (parent->lookup < 0) {
        indexes_.push_back(std::make_unique<ParentIndex>());
        indexes_.back()->owner = parent;
        parent->lookup = int(indexes_.size()) - 1;
    }
    return *indexes_[parent->lookup];
}

// The node before which a new node goes, or null for the end. Siblings are
// walked from the first: a folder goes before the first childless sibling or
// the first sibling whose text sorts after it; a file goes before the first
// childless sibling whose text sorts after it.
ArchiveTreeModel::Node* ArchiveTreeModel::placeFor(ParentIndex& idx, Node* first, const QString& key,
                                                   bool folder) {
    if (!first) return nullptr;
    if (folder) {
        // What counts is having children, not the folder flag, so an empty folder is treated like
        // a file here. With filled folders "lib" and "usr" before the file "a", a new folder "man"
        // goes before "usr" and "var" goes before "a".
        for (Node* s = first; s; s = s->next)
            if (!s->hasChildren() || key < s->key) return s;
        return nullptr;
    }
    // Gives the same place as the walk below without visiting the siblings. An equal key goes
    // after those already there.
    if (idx.badPairs == 0) {
        auto it = std::upper_bound(idx.childless.begin(), idx.childless.end(), key,
                                   [](const QString& k, const Node* s) { return k < s->key; });
        return it == idx.childless.end() ? nullptr : *it;
    }
    for (Node* s = first; s; s = s->next)
        if (!s->hasChildren() && key < s->key) return s;
    return nullptr;
}

// Ties a new node into the sibling chain and brings the parent's index up to date with it.
// `before` must be a child of `parent`, or null to append. The parent is taken off the childless
// list first, while its empty firstChild still shows that this is its first child.
void ArchiveTreeModel::link(Node* node, Node* parent, Node* before) {
    // The parent leaves the childless list of its own parent.
    if (parent && !parent->firstChild) {
        if (ParentIndex* up = existingIndex(parent->parent)) up->removeChildless(parent);
    }
    ParentIndex& idx = indexFor(parent);
    Node*& first = parent ? parent->firstChild : firstTop_;
    Node*& last = parent ? parent->lastChild : lastTop_;
    node->parent = parent;
    if (before) {
        node->next = before;
        node->prev = before->prev;
        if (before->prev) before->prev->next = node; else first = node;
        before->prev = node;
    } else {
        node->prev = last;
        if (last) last->next = node; else first = node;
        last = node;
    }
    if (parent) ++parent->childCount;

    // Childless list: before the first childless node at or after `before`.
    int pos = int(idx.childless.size());
    // `before` may itself be a filled folder, so the walk goes on to the next childless sibling;
    // if there is none, the node goes at the end of the list.
    for (Node* s = before; s; s = s->next) {
        if (!s->hasChildren()) {
            pos = idx.positionOf(s);
            break;
        }
    }
    idx.insertChildless(pos, node);

    // First node of this text in display order.
    auto it = idx.firstByText.find(node->text);
    if (it == idx.firstByText.end()) {
        idx.firstByText.insert(node->text, node);
    } else {
        // A node with this text exists already; the new one takes over the entry only if the old
        // one comes later in the chain.
        for (Node* s = node->next; s; s = s->next)
            if (s == it.value()) { it.value() = node; break; }
    }
    rowsDirty_ = true;
}

// Outside filling each call resets the whole model, so views lose their expansion and selection;
// bulk additions belong between beginFilling and finishFilling.
ArchiveTreeModel::Node* ArchiveTreeModel::addTreeNode(const QString& text, Node* parent, bool folder,
                                                      const QString& description) {
    const bool signal = !filling_;
    if (signal) beginResetModel();
    Node* n = newNode();
    n->text = text;
    n->key = text.toLower();
    n->folder = folder;
    n->tag = description;
    n->checked = true;
    if (folder) {
        // The word comes from the label that parseVerboseLine adds for a symbolic link.
        n->iconKey = QStringLiteral("fldr");
    } else if (description.contains(QLatin1String("Shortcut"))) {
        n->iconKey = QStringLiteral("shortcut");
    } else {
        // The icon key is the text after the last dot: "a.tar.gz" gives "gz", and a name without a
        // dot gives an empty key.
        const int dot = text.lastIndexOf(QLatin1Char('.'));
        n->iconKey = dot < 0 ? QString() : text.mid(dot + 1);
    }
    ParentIndex& idx = indexFor(parent);
    Node* before = placeFor(idx, parent ? parent->firstChild : firstTop_, n->key, folder);
    link(n, parent, before);
    if (signal) endResetModel();
    return n;
}

// Walks the path from the top, reusing nodes that exist and adding the rest. "." and ".." get no
// node of their own but are put in front of the next part: "./usr/a" becomes "./usr" with the
// child "a", and "." alone adds nothing. Nodes made on the way take this member's description,
// while a node found keeps its own.
void ArchiveTreeModel::addMemberPath(const QString& name, bool folder, const QString& description) {
    const QStringList parts = name.split(QLatin1Char('/'));
    Node* parent = nullptr;
    Node* current = firstTop_;
    QString pending;
    const int n = int(parts.size());
    for (int k = 0; k < n; ++k) {
        const QString& c = parts[k];
        pending += c;
        if (c == QLatin1String(".") || c == QLatin1String("..")) {
            pending += QLatin1Char('/');
            continue;
        }
        const bool nodeIsFolder = k < n - 1 || folder;
        // Null when the parent has no children, as after a node was just added; all further parts
        // are then new and need no lookup.
        if (current) {
            ParentIndex* idx = existingIndex(parent);
            Node* found = idx ? idx->firstByText.value(pending, nullptr) : nullptr;
            if (found) {
                parent = found;
                current = found->firstChild;
                pending.clear();
                continue;
            }
        }
        parent = addTreeNode(pending, parent, nodeIsFolder, description);
        pending.clear();
        current = nullptr;
    }
}

// Joining the texts restores the member's path, since "./" prefixes are part of a node's text.
QString ArchiveTreeModel::fullPath(const Node* node) {
    QStringList parts;
    for (const Node* n = node; n; n = n->parent) parts.prepend(n->text);
    return parts.join(QLatin1Char('/'));
}

// Joins dot parts just as addMemberPath does, so both agree on node texts. Matching is
// case-sensitive, and among siblings with equal text the first shown is found.
ArchiveTreeModel::Node* ArchiveTreeModel::findPath(const QString& path) const {
    Node* parent = nullptr;
    QString pending;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        pending += part;
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            pending += QLatin1Char('/');
            continue;
        }
        ParentIndex* idx = existingIndex(parent);
        Node* found = idx ? idx->firstByText.value(pending, nullptr) : nullptr;
        if (!found) return nullptr;
        parent = found;
        pending.clear();
    }
    return parent;
}

// ---- check states ----------------------------------------------------------

void ArchiveTreeModel::collectChanged(Node* node) { changed_.push_back(node); }

// During filling the list is dropped without signals, as the end of the reset makes views read
// everything again.
void ArchiveTreeModel::flushChanged() {
    if (!filling_) {
        for (Node* n : changed_) {
            const QModelIndex i = indexFromNode(n);
            emit dataChanged(i, i, {Qt::CheckStateRole, RedTextRole});
        }
    }
    changed_.clear();
}

// Changes this node alone; nodeCheck is the one that also carries the change to children and
// parents.
void ArchiveTreeModel::setChecked(Node* node, bool checked) {
    if (!node || node->instruction) return;
    node->checked = checked;
    collectChanged(node);
    flushChanged();
}

void ArchiveTreeModel::checkChildNodes(Node* node, bool checked) {
    if (!node->hasChildren()) return;
    // The whole subtree is about to get one state, so the mark for a mixed folder no longer
    // applies.
    if (node->red) {
        node->red = false;
        collectChanged(node);
    }
    for (Node* c = node->firstChild; c; c = c->next) {
        if (c->checked != checked) {
            c->checked = checked;
            collectChanged(c);
        }
        // Goes down even when the child already had the right state, because nodes below it may
        // differ.
        if (c->hasChildren()) checkChildNodes(c, checked);
    }
}

// An ancestor that differs from the new state ends up unchecked and red, in both directions.
// Unticking one file in a ticked folder unticks the folder and marks it; ticking a file in an
// unticked folder only marks it. A parent is not ticked from below.
void ArchiveTreeModel::uncheckParentNodes(Node* node, bool checked) {
    for (Node* p = node->parent; p; p = p->parent) {
        if (p->checked != checked) {
            p->red = true;
            p->checked = false;
            collectChanged(p);
        }
    }
}

void ArchiveTreeModel::nodeCheck(Node* node, bool checked) {
    if (!node || node->instruction) return;
    node->checked = checked;
    collectChanged(node);
    checkChildNodes(node, checked);
    uncheckParentNodes(node, checked);
    flushChanged();
}

void ArchiveTreeModel::setAllChecked(bool checked) {
    for (Node* n : addOrder_) {
        if (n->instruction) continue;
        n->checked = checked;
        checkChildNodes(n, checked);
    }
    // The nodes gathered above are dropped in favour of one range signal per parent, since a
    // dataChanged range must lie under a single parent.
    changed_.clear();
    if (filling_ || !nodeCount_) return;
    ensureRows();
    auto emitRange = [&](const std::vector<Node*>& rows) {
        if (rows.empty()) return;
        emit dataChanged(indexFromNode(rows.front()), indexFromNode(rows.back()),
                         {Qt::CheckStateRole, RedTextRole});
    };
    emitRange(topIndex_->rows);
    for (const auto& idx : indexes_) emitRange(idx->rows);
}

void ArchiveTreeModel::nodeExpanded(Node* node) {
    if (!node) return;
    node->iconKey = QStringLiteral("fldrOpen");
    const QModelIndex i = indexFromNode(node);
    emit dataChanged(i, i, {IconKeyRole, Qt::DecorationRole});
}

void ArchiveTreeModel::nodeCollapsed(Node* node) {
    if (!node) return;
    node->iconKey = QStringLiteral("fldr");
    const QModelIndex i = indexFromNode(node);
    emit dataChanged(i, i, {IconKeyRole, Qt::DecorationRole});
}

// A ticked child stands for everything under it, so its path is listed and its subtree is not
// entered. If "usr" is unticked and holds a ticked "a", an unticked "b" and a ticked folder "lib",
// the result is "usr/a" and "usr/lib". The node itself is not listed.
QStringList ArchiveTreeModel::checkedMembers(const Node* node) const {
    QStringList out;
    if (!node || !node->hasChildren()) return out;
    for (const Node* c = node->firstChild; c; c = c->next) {
        if (c->checked) out << fullPath(c);
        else out << checkedMembers(c);
    }
    return out;
}

// ---- item model --------------------------------------------------------------

void ArchiveTreeModel::ensureRows() const {
    if (!rowsDirty_) return;
    auto fill = [](ParentIndex& idx, Node* first) {
        idx.rows.clear();
        int r = 0;
        for (Node* s = first; s; s = s->next) {
            s->row = r++;
            idx.rows.push_back(s);
        }
    };
    fill(*topIndex_, firstTop_);
    for (const auto& idx : indexes_) fill(*idx, idx->owner->firstChild);
    rowsDirty_ = false;
}

ArchiveTreeModel::Node* ArchiveTreeModel::nodeFromIndex(const QModelIndex& index) const {
    // An index of a proxy in front of the tree (a view's look) is mapped back.
    QModelIndex i = index;
    while (i.isValid() && i.model() != this) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(i.model());
        if (!proxy) return nullptr;
        i = proxy->mapToSource(i);
    }
    if (!i.isValid()) return nullptr;
    return static_cast<Node*>(i.internalPointer());
}


// Invalid during filling, when row numbers are not kept up to date.
QModelIndex ArchiveTreeModel::indexFromNode(const Node* node) const {
    if (!node || filling_) return {};
    ensureRows();
    return createIndex(node->row, 0, const_cast<Node*>(node));
}

QModelIndex ArchiveTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (filling_ || column != 0 || row < 0) return {};
    ensureRows();
    // An invalid parent index gives a null node and so the top level; a node without children may
    // have no index and then has no rows to offer.
    const ParentIndex* idx = existingIndex(nodeFromIndex(parent));
    if (!idx || row >= int(idx->rows.size())) return {};
    return createIndex(row, 0, idx->rows[row]);
}

QModelIndex ArchiveTreeModel::parent(const QModelIndex& child) const {
    const Node* n = nodeFromIndex(child);
    if (!n || !n->parent) return {};
    return indexFromNode(n->parent);
}

int ArchiveTreeModel::rowCount(const QModelIndex& parent) const {
    if (filling_ || parent.column() > 0) return 0;
    const Node* p = nodeFromIndex(parent);
    if (!p) {
        // A valid index that leads to no node here, such as one from an unrelated model, must not
        // be answered with the top-level count.
        if (parent.isValid()) return 0;
        ensureRows();
        return int(topIndex_->rows.size());
    }
    return p->childCount;
}

int ArchiveTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ArchiveTreeModel::data(const QModelIndex& index, int role) const {
    const Node* n = nodeFromIndex(index);
    if (!n) return {};
    switch (role) {
    case Qt::DisplayRole: return n->text;
    case Qt::CheckStateRole:
        // Without a check state value a view draws no check box beside the instruction.
        if (n->instruction) return {};
        return n->checked ? Qt::Checked : Qt::Unchecked;
    case IconKeyRole: return n->instruction ? QString() : n->iconKey;
    case RedTextRole: return n->red;
    case DescriptionRole: return n->tag;
    case FullPathRole: return fullPath(n);
    case IsFolderRole: return n->folder;
    default: return {};
    }
}

bool ArchiveTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Node* n = nodeFromIndex(index);
    if (!n || n->instruction || role != Qt::CheckStateRole) return false;
    // Any value other than Qt::Checked unticks the node. nodeCheck signals the changes, this node
    // included, so no dataChanged is needed here.
    nodeCheck(n, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ArchiveTreeModel::flags(const QModelIndex& index) const {
    const Node* n = nodeFromIndex(index);
    if (!n) return Qt::NoItemFlags;
    // The instruction can be read but neither selected nor ticked.
    if (n->instruction) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

} // namespace crateon
