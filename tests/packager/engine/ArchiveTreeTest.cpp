// The member tree: insertion, order, check propagation, checked members.
#include "packager/engine/ArchiveTree.h"

#include <gtest/gtest.h>

using namespace crateon;
using Node = ArchiveTreeModel::Node;

namespace {
QStringList childTexts(const Node* first) {
    QStringList out;
    for (const Node* n = first; n; n = n->next) out << n->text;
    return out;
}
} // namespace

TEST(ArchiveTree, Usr8MembersGiveOneTopFolder) {
    ArchiveTreeModel t;
    t.addMemberPath(".", true, "");
    t.addMemberPath("./usr8", true, "");
    t.addMemberPath("./usr8/bin", true, "");
    t.addMemberPath("./usr8/bin/app", false, "");
    t.addMemberPath("./usr8/readme", false, "");
    ASSERT_EQ(childTexts(t.firstTopLevel()), QStringList{"./usr8"});
    const Node* usr8 = t.firstTopLevel();
    EXPECT_EQ(childTexts(usr8->firstChild), (QStringList{"bin", "readme"}));
    const Node* app = t.findPath("./usr8/bin/app");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(ArchiveTreeModel::fullPath(app), QStringLiteral("./usr8/bin/app"));
    EXPECT_EQ(t.nodeCount(), 4);
    EXPECT_EQ(usr8->iconKey, QStringLiteral("fldr"));
}

TEST(ArchiveTree, PathsBelowNewAndAbsoluteFolders) {
    ArchiveTreeModel t;
    t.addMemberPath("a", true, "");
    t.addMemberPath("b/c/y", false, "");
    const Node* y = t.findPath("b/c/y");
    ASSERT_NE(y, nullptr);
    EXPECT_FALSE(y->hasChildren());
    EXPECT_TRUE(t.findPath("b/c")->folder);
    t.addMemberPath("/opt/x", false, "");
    const Node* x = t.findPath("/opt/x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(ArchiveTreeModel::fullPath(x), QStringLiteral("/opt/x"));
    EXPECT_EQ(t.findPath("")->text, QString());
    t.addMemberPath("../usr8/f", false, "");
    EXPECT_NE(t.findPath("../usr8/f"), nullptr);
}

TEST(ArchiveTree, SiblingOrder) {
    ArchiveTreeModel t;
    t.addMemberPath("d", true, "");
    t.addMemberPath("d/B.txt", false, "");
    t.addMemberPath("d/a.txt", false, "");
    t.addMemberPath("d/sub", true, "");
    EXPECT_EQ(childTexts(t.firstTopLevel()->firstChild), (QStringList{"sub", "a.txt", "B.txt"}));

    // Two empty folders in a row come out in reverse order (an empty folder
    // counts as a file for the order).
    ArchiveTreeModel u;
    u.addTreeNode("one", nullptr, true, "");
    u.addTreeNode("two", nullptr, true, "");
    EXPECT_EQ(childTexts(u.firstTopLevel()), (QStringList{"two", "one"}));

    // Folders with children first, then childless nodes, each sorted; a
    // file with the text of an existing one goes after it.
    ArchiveTreeModel v;
    for (const char* n : {"z.txt", "m/1", "b.txt", "c/1", "A.txt", "b.txt"}) v.addMemberPath(n, false, "");
    EXPECT_EQ(childTexts(v.firstTopLevel()), (QStringList{"c", "m", "A.txt", "b.txt", "z.txt"}));
    v.addTreeNode("b.txt", nullptr, false, "");  // a listed top-level name is added again
    EXPECT_EQ(childTexts(v.firstTopLevel()), (QStringList{"c", "m", "A.txt", "b.txt", "b.txt", "z.txt"}));
}

TEST(ArchiveTree, ManyFilesStaySorted) {
    ArchiveTreeModel t;
    t.beginFilling();
    for (int i = 999; i >= 0; --i) t.addMemberPath(QStringLiteral("d/f%1").arg(i, 4, 10, QLatin1Char('0')), false, "");
    t.finishFilling();
    const QStringList names = childTexts(t.firstTopLevel()->firstChild);
    ASSERT_EQ(names.size(), 1000);
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    const QModelIndex d = t.index(0, 0);
    EXPECT_EQ(t.rowCount(d), 1000);
    EXPECT_EQ(t.data(t.index(999, 0, d)).toString(), QStringLiteral("f0999"));
    EXPECT_EQ(t.parent(t.index(5, 0, d)), d);
}

TEST(ArchiveTree, CheckPropagation) {
    ArchiveTreeModel t;
    for (const char* n : {"top/sub/f1", "top/sub/f2", "top/g"}) t.addMemberPath(n, false, "");
    Node* top = t.findPath("top");
    Node* sub = t.findPath("top/sub");
    Node* f1 = t.findPath("top/sub/f1");
    // Unchecking one file unchecks and reddens every checked ancestor.
    t.nodeCheck(f1, false);
    EXPECT_FALSE(sub->checked);
    EXPECT_TRUE(sub->red);
    EXPECT_FALSE(top->checked);
    EXPECT_TRUE(top->red);
    EXPECT_EQ(t.checkedMembers(top), (QStringList{"top/sub/f2", "top/g"}));
    // Checking a red folder checks everything below and turns it black.
    t.nodeCheck(top, true);
    EXPECT_TRUE(f1->checked);
    EXPECT_FALSE(top->red);
    EXPECT_FALSE(sub->red);
    // Checking a file under an unchecked folder leaves the folder unchecked
    // and red.
    t.setAllChecked(false);
    t.nodeCheck(f1, true);
    EXPECT_FALSE(sub->checked);
    EXPECT_TRUE(sub->red);
    EXPECT_EQ(t.checkedMembers(top), QStringList{"top/sub/f1"});
    // Through the item model, as a view does it.
    const QModelIndex gi = t.indexFromNode(t.findPath("top/g"));
    EXPECT_TRUE(t.setData(gi, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(t.checkedMembers(top), (QStringList{"top/sub/f1", "top/g"}));
    EXPECT_TRUE(t.data(t.indexFromNode(top), ArchiveTreeModel::RedTextRole).toBool());
}

TEST(ArchiveTree, InstructionNodeHasNoCheckBox) {
    ArchiveTreeModel t;
    t.showInstruction();
    ASSERT_EQ(t.rowCount(), 1);
    const QModelIndex i = t.index(0, 0);
    EXPECT_EQ(t.data(i).toString(), QStringLiteral("Click 'Refresh Contents' to display Tar file contents"));
    EXPECT_FALSE(t.data(i, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(t.flags(i) & Qt::ItemIsUserCheckable);
}
