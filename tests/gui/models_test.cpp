// The navigator and service-list models under Qt's model tester while the core changes the tree
// and the list, and what a view of them shows.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFont>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

#include "support/database_fixture.hpp"
#include "ui/navigator_model.hpp"
#include "ui/service_list_model.hpp"

// Failures show texts, not their UTF-16 units.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace kestravin {
namespace {

using testing::TestDatabase;
using Mode = QAbstractItemModelTester::FailureReportingMode;

// A small database with both models over it, each watched by the model tester.
class ModelsTest : public ::testing::Test {
 protected:
  // Columns are built up front, so the header and width tests can read them before any fill.
  ModelsTest() { list.BuildColumns(NodeKind::Service); }

  // Items are found by their position under the fixed roots, so these helpers depend on the order
  // of SmallLineup.
  ItemId AllServices() const { return tree.FindRoot(TreeItemKind::AllServicesRoot); }
  ItemId Satellite(int n) const {
    return tree.NthChild(tree.FindRoot(TreeItemKind::SatelliteRoot), n);
  }
  ItemId Tp(int sat, int n) const { return tree.NthChild(Satellite(sat), n); }
  // The callback handed to DeleteSubtree frees a node's database slot of the given kind.
  NavigatorTree::FreeSlot Free() {
    return [this](NodeKind kind, int slot) { t.db.FreeNode(kind, slot); };
  }

  // Lists the top-level labels by default; a parent index lists its children instead.
  QStringList Labels(const QModelIndex& parent = {}) const {
    QStringList out;
    for (int r = 0; r < nav.rowCount(parent); ++r)
      out << nav.index(r, 0, parent).data().toString();
    return out;
  }
  // Items holding services are marked by a bold font in the font role.
  static bool Bold(const QModelIndex& index) {
    return index.data(Qt::FontRole).value<QFont>().bold();
  }
  QStringList Column(int c) const {
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
      out << rows.index(r, c).data().toString();
    return out;
  }
  QStringList Row(int r) const {
    QStringList out;
    for (int c = 0; c < rows.columnCount(); ++c)
      out << rows.index(r, c).data().toString();
    return out;
  }
  QStringList Headers() const {
    QStringList out;
    for (int c = 0; c < rows.columnCount(); ++c)
      out << rows.headerData(c, Qt::Horizontal).toString();
    return out;
  }

  // Declaration order matters: the database comes first, then the tree reference, the list and the
  // models over it. The testers come last so they watch both models from the start, and because
  // members are destroyed in reverse order they are removed first.
  TestDatabase t{testing::SmallLineup()};
  NavigatorTree& tree = t.db.Navigator();
  ServiceList list{t.db};
  NavigatorModel nav{tree};
  ServiceListModel rows{list};
  // Fatal mode aborts the test at the first breach of the model contract, whatever change caused
  // it.
  QAbstractItemModelTester navTester{&nav, Mode::Fatal};
  QAbstractItemModelTester rowsTester{&rows, Mode::Fatal};
};

TEST_F(ModelsTest, TreeShowsLabelsWithRootsAndItemsWithServicesInBold) {
  EXPECT_EQ(Labels(), QStringList({"All Services", "Satellite Information", "Favourites"}));
  const QModelIndex groups = nav.index(2, 0);
  // Each favourite group's label carries its service count, and a group whose count is zero is
  // shown plain.
  EXPECT_EQ(Labels(groups),
            QStringList({"Group 1 (1)", "Group 2 (0)", "Group 3 (1)", "Group 4 (0)", "Group 5 (0)",
                         "Group 6 (0)", "Group 7 (0)", "Group 8 (1)"}));
  EXPECT_TRUE(Bold(nav.index(0, 0, groups)));
  EXPECT_FALSE(Bold(nav.index(1, 0, groups)));
  const QModelIndex satellites = nav.index(1, 0);
  EXPECT_EQ(Labels(satellites), QStringList({"Astra 19.2E", "Hotbird 13E"}));
  const QModelIndex astra = nav.index(0, 0, satellites);
  EXPECT_EQ(Labels(astra), QStringList({"[ 1 ]  TP_11494_H_22000", "[ 2 ]  TP_12187_V_27500"}));
  EXPECT_TRUE(Bold(nav.index(0, 0)));
  EXPECT_TRUE(Bold(satellites));
  EXPECT_TRUE(Bold(nav.index(0, 0, astra)));
  // A satellite's list is computed when it is shown; until then it lists nothing.
  EXPECT_FALSE(Bold(astra));

  // Filling the list with Astra computes its services. The model then reports dataChanged on
  // Astra's index, which turns it bold, while Hotbird, never filled, stays plain.
  QSignalSpy changed(&nav, &NavigatorModel::dataChanged);
  list.FillServiceList(Satellite(0));
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_EQ(changed.last().at(0).value<QModelIndex>(), astra);
  EXPECT_TRUE(Bold(astra));
  EXPECT_FALSE(Bold(nav.index(1, 0, satellites)));
}

TEST_F(ModelsTest, IndexesAndItemsMapBothWays) {
  // Each item, in pre-order, maps to a valid index and back, with a matching label and parent.
  for (const ItemId item : tree.PreOrder()) {
    const QModelIndex index = nav.IndexOf(item);
    ASSERT_TRUE(index.isValid());
    EXPECT_EQ(nav.ItemOf(index), item);
    EXPECT_EQ(index.data().toString().toStdString(), tree.Data(item)->label);
    EXPECT_EQ(nav.ItemOf(index.parent()), tree.Parent(item));
  }
  EXPECT_FALSE(nav.IndexOf(kNoItem).isValid());
  // An index from another model maps to no item.
  EXPECT_EQ(nav.ItemOf(rows.index(0, 0)), kNoItem);
}

TEST_F(ModelsTest, PersistentIndexesFollowTheirItemsThroughSwapsAndMoves) {
  const QPersistentModelIndex hotbird_tp = nav.IndexOf(Tp(1, 0));
  // Swapping the satellites moves their rows; the persistent index to Hotbird's TP keeps its data,
  // and its parent is now row 0.
  tree.SwapSiblings(Satellite(0), Satellite(1));
  EXPECT_EQ(Labels(nav.IndexOf(tree.FindRoot(TreeItemKind::SatelliteRoot))),
            QStringList({"Hotbird 13E", "Astra 19.2E"}));
  EXPECT_EQ(hotbird_tp.data().toString(), "[ 1 ]  TP_10992_V_27500");
  EXPECT_EQ(hotbird_tp.parent().row(), 0);

  // After the swap, Astra is the second satellite.
  const ItemId astra = Satellite(1);
  // The three new TPs follow Astra's two, so NthChild(astra, 2) is [ 3 ] TP_11000_H_1. Moved to
  // the front and renumbered, it becomes [ 1 ], and the old [ 1 ] and [ 2 ] become [ 2 ] and [ 3
  // ].
  for (const char* label : {"[ 3 ]  TP_11000_H_1", "[ 4 ]  TP_11100_H_1", "[ 5 ]  TP_11200_H_1"}) {
    TreeItemData data;
    data.kind = TreeItemKind::TransponderItem;
    data.label = label;
    tree.InsertItem(astra, data);
  }
  const QPersistentModelIndex third = nav.IndexOf(tree.NthChild(astra, 2));
  tree.MoveToPosition(tree.NthChild(astra, 2), tree.NthChild(astra, 0));
  tree.RenumberTpLabels(astra);
  EXPECT_EQ(Labels(nav.IndexOf(astra)),
            QStringList({"[ 1 ]  TP_11000_H_1", "[ 2 ]  TP_11494_H_22000",
                         "[ 3 ]  TP_12187_V_27500", "[ 4 ]  TP_11100_H_1", "[ 5 ]  TP_11200_H_1"}));
  // The persistent index followed the moved item to row 0.
  EXPECT_EQ(third.row(), 0);
  EXPECT_EQ(third.data().toString(), "[ 1 ]  TP_11000_H_1");
  // Items inserted without services are shown plain.
  EXPECT_FALSE(Bold(third));
}

TEST_F(ModelsTest, DeletingASubtreeRemovesItsRowsAndInvalidatesTheirIndexes) {
  const QPersistentModelIndex astra_tp = nav.IndexOf(Tp(0, 1));
  const QPersistentModelIndex hotbird = nav.IndexOf(Satellite(1));
  // Deleting Astra removes its rows and invalidates indexes into them, and Hotbird moves up to row
  // 0.
  tree.DeleteSubtree(Satellite(0), Free());
  EXPECT_FALSE(astra_tp.isValid());
  EXPECT_EQ(hotbird.row(), 0);
  EXPECT_EQ(Labels(hotbird.parent()), QStringList({"Hotbird 13E"}));
  EXPECT_EQ(Labels(hotbird), QStringList({"[ 1 ]  TP_10992_V_27500"}));
}

TEST_F(ModelsTest, DeleteAllEmptiesTheTreeAndARebuildShowsTheNewItems) {
  const QPersistentModelIndex root = nav.index(0, 0);
  // Clearing removes every top-level row, so even the root index becomes invalid.
  t.db.ClearNavigator();
  EXPECT_EQ(nav.rowCount(), 0);
  EXPECT_FALSE(root.isValid());

  const ItemId sat = t.db.AddSatelliteNode(
      testing::MakeRecord(t.db.Template(), NodeKind::Satellite, {{"satname", "Thor 1W"}}));
  const ItemId tp = t.db.AddTransponderNode(
      sat, testing::MakeRecord(t.db.Template(), NodeKind::Transponder,
                               {{"frq", "10778"}, {"pol", "1"}, {"sym", "24500"}}));
  ASSERT_NE(tp, kNoItem);
  // Renumbering builds the label from the fields: frq 10778, pol 1 and sym 24500 give [ 1 ]
  // TP_10778_V_24500, with pol 1 shown as V.
  tree.RenumberTpLabels(sat);
  // Adding a satellite after the clear brought the three roots back.
  EXPECT_EQ(Labels(), QStringList({"All Services", "Satellite Information", "Favourites"}));
  EXPECT_EQ(Labels(nav.IndexOf(sat)), QStringList({"[ 1 ]  TP_10778_V_24500"}));
  // The new TP holds no services, so it is shown plain.
  EXPECT_FALSE(Bold(nav.IndexOf(tp)));
}

TEST_F(ModelsTest, TheTreesSelectionIsReportedAsAnIndex) {
  QSignalSpy selected(&nav, &NavigatorModel::TreeSelectionChanged);
  // Each Select emits one signal carrying the item's index; selecting kNoItem sends an invalid
  // index.
  tree.Select(Tp(1, 0));
  tree.Select(kNoItem);
  ASSERT_EQ(selected.size(), 2);
  EXPECT_EQ(selected.at(0).at(0).value<QModelIndex>().data().toString(), "[ 1 ]  TP_10992_V_27500");
  EXPECT_FALSE(selected.at(1).at(0).value<QModelIndex>().isValid());
}

TEST_F(ModelsTest, ListHeadersWidthsAndAlignmentComeFromTheColumns) {
  EXPECT_EQ(Headers(),
            QStringList({"Index", "Service Name", "Service Type", "Service ID", "Video Pid",
                         "Audio Pid1", "Audio Pid2", "Audio Pid3", "PCR Pid", "Favorite Groups",
                         "Scramble", "Transponder", "Factory"}));
  std::vector<int> widths;
  // The loop runs one past the last column, and a column outside the range reports width 0.
  for (int c = 0; c <= rows.columnCount(); ++c)
    widths.push_back(rows.ColumnWidth(c));
  EXPECT_EQ(widths, std::vector<int>({44, 114, 85, 76, 70, 73, 73, 73, 58, 95, 60, 200, 60, 0}));

  list.FillServiceList(AllServices());
  // Column 0 is aligned left and centred vertically, in the header and in the cells alike.
  const int left = Qt::AlignLeft | Qt::AlignVCenter;
  EXPECT_EQ(rows.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), left);
  EXPECT_EQ(rows.index(0, 0).data(Qt::TextAlignmentRole).toInt(), left);
}

TEST_F(ModelsTest, AllServicesRowsShowTheirFormattedCells) {
  list.FillServiceList(AllServices());
  // Index cells hold the 1-based row numbers, right-aligned to width 3.
  EXPECT_EQ(Column(0), QStringList({"  1", "  2", "  3", "  4", "  5"}));
  // Favourite groups show as eight slots, with a group's number where it is set and an underscore
  // elsewhere; here only group 8 is set. The transponder cell adds the satellite's name in
  // parentheses.
  EXPECT_EQ(Row(3), QStringList({"  4", "Rai 1", "TV", "3401", "512", "650", "651", "652", "512",
                                 "_ _ _ _ _ _ _ 8 ", "No", "TP_10992_V_27500 (Hotbird 13E)", "0"}));
  EXPECT_EQ(Row(1).mid(1, 3), QStringList({"Bayern 3", "Radio", "10302"}));
}

TEST_F(ModelsTest, RefillsWithOtherNodesAndFiltersShowTheirRows) {
  // Each case fills the list with a node and then applies a type filter. In these cases filter 0
  // keeps the radio services, 1 the TV services and 2 both.
  struct Case {
    ItemId node;
    int filter;
    QStringList names;
  };
  const std::vector<Case> cases = {
      {Tp(0, 0), 2, {"Das Erste HD", "Bayern 3"}},
      {Satellite(1), 2, {"Rai 1", "Rai Radio 1"}},
      {AllServices(), 0, {"Bayern 3", "Rai Radio 1"}},
      {Satellite(0), 1, {"Das Erste HD", "Sky Cinema"}},
      {Tp(0, 1), 0, {}},
      {kNoItem, 2, {}},
  };
  for (const Case& c : cases) {
    list.FillServiceList(c.node);
    list.SetServiceTypeFilter(c.filter);
    EXPECT_EQ(Column(1), c.names) << "node " << c.node << ", filter " << c.filter;
    // The index column numbers the filtered rows from 1, padded to width 3 by arg(r, 3).
    QStringList index;
    for (int r = 1; r <= c.names.size(); ++r)
      index << QString("%1").arg(r, 3);
    EXPECT_EQ(Column(0), index);
  }
}

TEST_F(ModelsTest, ARowRewrittenInPlaceShowsItsNewCells) {
  list.FillServiceList(AllServices());
  ASSERT_EQ(rows.index(0, 1).data().toString(), "Das Erste HD");
  const int name =
      FindField(t.db.Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  // Only the database changes here; the model shows the old name until the row is refreshed.
  ASSERT_TRUE(t.db.SetFieldIfChanged(NodeKind::Service, list.SlotOf(0), name, "Das Erste"));

  QSignalSpy changed(&rows, &ServiceListModel::dataChanged);
  list.RefreshRows(0, 0, 0, AllServices());
  // The refresh emits a single dataChanged covering every column of row 0.
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), rows.index(0, 0));
  EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), rows.index(0, rows.columnCount() - 1));
  EXPECT_EQ(rows.index(0, 1).data().toString(), "Das Erste");
}

TEST_F(ModelsTest, RowsRefreshedPastTheEndAreAppended) {
  list.FillServiceList(Satellite(0));
  list.SetServiceTypeFilter(1);
  ASSERT_EQ(Column(1), QStringList({"Das Erste HD", "Sky Cinema"}));
  // The view's filter is changed directly, without a refill, so the refresh below finds three rows
  // where the list shows two.
  t.db.view.serviceTypeFilter = 2;  // as if the radio service had become TV

  QSignalSpy inserted(&rows, &ServiceListModel::rowsInserted);
  // Refreshing rows 0 to 2 rewrites rows 0 and 1 in place and inserts row 2, the one past the end,
  // as one insert from 2 to 2.
  list.RefreshRows(0, 2, 0, Satellite(0));
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
  EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
  EXPECT_EQ(Column(1), QStringList({"Das Erste HD", "Bayern 3", "Sky Cinema"}));
  EXPECT_EQ(Row(2).first(3), QStringList({"  3", "Sky Cinema", "TV"}));
}

TEST_F(ModelsTest, ARowWithAnUnreadableFieldShowsEmptyCellsAtTheEnd) {
  list.FillServiceList(AllServices());
  ASSERT_EQ(rows.columnCount(), 13);
  // A field past the end of the record area cannot be read; the cells after it move left.
  const int id =
      FindField(t.db.Template(), NodeKind::Service, FieldList::Declarations, "Service ID");
  t.db.Template().ChangeLayout(NodeKind::Service, [&](NodeLayout& layout) {
    // A word index of 1 << 20 lies past the end of the record, so the Service ID cell cannot be
    // read.
    layout.fields.at(static_cast<std::size_t>(id)).wordIndex = 1 << 20;
  });
  list.RefreshRows(0, 0, 0, AllServices());
  const QStringList row = Row(0);
  // With the Service ID cell gone, the value that came after it now sits in column 3.
  EXPECT_EQ(row.mid(1, 3), QStringList({"Das Erste HD", "TV", "5101"}));
  // The row is one cell short of the 13 columns, so its last cell is empty.
  EXPECT_EQ(row.last(), "");
}

}  // namespace
}  // namespace kestravin
