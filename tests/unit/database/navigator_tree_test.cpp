/*
 * Tests NavigatorTree: item ids, parent and child queries, moving and swapping siblings,
 * renumbering transponder labels, deleting subtrees with a callback for each freed slot,
 * selection, and the listener's change events. Navigator builds a fixed tree of two roots, one
 * satellite and a chosen number of TPs. Recorder attaches a listener that copies the parent's
 * children at each event, so a test can see whether the event came before or after the change.
 * Missing or negative ids are expected to leave the tree and the listener untouched.
 */
#include "database/navigator_tree.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestravin {
namespace {

// Builds the "[ k ]  " numbered prefix that RenumberTpLabels rewrites, followed by a TP name that
// carries the frequency; for example TpLabel(2, 11002) gives "[ 2 ]  TP_11002_H_27500".
std::string TpLabel(int k, int frq) {
  return "[ " + std::to_string(k) + " ]  TP_" + std::to_string(frq) + "_H_27500";
}

TreeItemData Item(TreeItemKind kind, std::string label, int slot = 0,
                  NodeServiceList services = {}) {
  TreeItemData data;
  data.kind = kind;
  data.label = std::move(label);
  data.slot = slot;
  data.services = std::move(services);
  return data;
}

// "All Services", "Satellite Information", one satellite (slot 7) with TPs in slots 10, 11, …
// whose k-th TP lists the services 100k and 100k+1.
struct Navigator {
  NavigatorTree tree;
  ItemId all = kNoItem;
  ItemId sat_root = kNoItem;
  ItemId sat = kNoItem;
  std::vector<ItemId> tps;

  // TP k gets slot 9 + k (10, 11, …), tpId k and services {100k, 100k+1, -1, 999}; the 999 after
  // the -1 is never expected to be counted or freed.
  explicit Navigator(int tp_count) {
    all = tree.InsertItem(kNoItem, Item(TreeItemKind::AllServicesRoot, "All"));
    sat_root = tree.InsertItem(kNoItem, Item(TreeItemKind::SatelliteRoot, "Sats"));
    sat = tree.InsertItem(sat_root, Item(TreeItemKind::SatelliteItem, "Astra", 7, {101, 102, -1}));
    for (int k = 1; k <= tp_count; ++k) {
      TreeItemData tp = Item(TreeItemKind::TransponderItem, TpLabel(k, 11000 + k), 9 + k,
                             {100 * k, 100 * k + 1, -1, 999});
      tp.tpId = k;
      tps.push_back(tree.InsertItem(sat, tp));
    }
  }

  std::vector<std::string> Labels(ItemId parent) const {
    std::vector<std::string> out;
    for (ItemId child : tree.Children(parent))
      out.push_back(tree.Data(child)->label);
    return out;
  }

  // tpId moves with its item, so the order of ids shows how the children were reordered.
  std::vector<int> TpIds() const {
    std::vector<int> out;
    for (ItemId child : tree.Children(sat))
      out.push_back(tree.Data(child)->tpId);
    return out;
  }
};

// What a view following the tree sees: each change, and the parent's children at that moment.
struct Seen {
  NavigatorChange change;
  std::vector<ItemId> children;

  // Compares event, parent, row and item of the change plus the children snapshot; no other
  // NavigatorChange member takes part.
  bool operator==(const Seen& other) const {
    return change.event == other.change.event && change.parent == other.change.parent &&
           change.row == other.change.row && change.item == other.change.item &&
           children == other.children;
  }
};

// Lets gtest print a Seen readably when an EXPECT_EQ on these vectors fails.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{event " << static_cast<int>(s.change.event) << ", parent " << s.change.parent << ", row "
      << s.change.row << ", item " << s.change.item << ", children "
      << ::testing::PrintToString(s.children) << "}";
}

struct Recorder {
  std::vector<Seen> seen;
  // The listener captures this and the tree by reference, so the Recorder must outlive every tree
  // call made after Attach.
  void Attach(NavigatorTree& tree) {
    tree.SetListener([this, &tree](const NavigatorChange& change) {
      seen.push_back({change, tree.Children(change.parent)});
    });
  }
};

// Records each freed slot as (KindIndex, slot); the expectations read index 0 as a TP, 1 as a
// satellite and 2 as a service.
std::vector<std::pair<int, int>> DeleteRecordingFrees(NavigatorTree& tree, ItemId item) {
  std::vector<std::pair<int, int>> freed;
  tree.DeleteSubtree(
      item, [&freed](NodeKind kind, int slot) { freed.emplace_back(KindIndex(kind), slot); });
  return freed;
}

// FindRoot looks only at top-level items, so it does not find the satellite item nested under its
// root. A top-level item gets -1 from SiblingIndex, and an out-of-range NthChild gives kNoItem.
// PreOrder visits each parent before its children.
TEST(NavigatorTreeTest, BuildsRootsAndAnswersPositions) {
  Navigator nav(3);
  const NavigatorTree& tree = nav.tree;
  EXPECT_EQ(tree.Children(kNoItem), (std::vector<ItemId>{nav.all, nav.sat_root}));
  EXPECT_EQ(tree.FindRoot(TreeItemKind::SatelliteRoot), nav.sat_root);
  EXPECT_EQ(tree.FindRoot(TreeItemKind::SatelliteItem), kNoItem);
  EXPECT_EQ(tree.Parent(nav.tps[1]), nav.sat);
  EXPECT_EQ(tree.Data(nav.tps[1])->parent, nav.sat);
  EXPECT_EQ(tree.ChildCount(nav.sat), 3);
  EXPECT_EQ(tree.ChildCount(nav.tps[0]), 0);
  EXPECT_EQ(tree.SiblingIndex(nav.tps[2]), 2);
  EXPECT_EQ(tree.SiblingIndex(nav.sat_root), -1);
  EXPECT_EQ(tree.NthChild(nav.sat, 1), nav.tps[1]);
  EXPECT_EQ(tree.NthChild(nav.sat, 3), kNoItem);
  EXPECT_EQ(tree.NthChild(nav.sat, -1), kNoItem);
  EXPECT_EQ(tree.PreOrder(), (std::vector<ItemId>{nav.all, nav.sat_root, nav.sat, nav.tps[0],
                                                  nav.tps[1], nav.tps[2]}));
}

// Roots are bold whatever their services. A satellite item without valid entries is not bold, and
// a TP is bold once it has a valid entry. Counting stops at the first -1, so {0, -1, 5} counts 1.
TEST(NavigatorTreeTest, BoldForRootsAndItemsWithServices) {
  struct Case {
    TreeItemKind kind;
    NodeServiceList services;
    int valid;
    bool bold;
  };
  const Case cases[] = {
      {TreeItemKind::AllServicesRoot, {}, 0, true},
      {TreeItemKind::SatelliteRoot, {-1}, 0, true},
      {TreeItemKind::SatelliteItem, {}, 0, false},
      {TreeItemKind::SatelliteItem, {-1, 4}, 0, false},
      {TreeItemKind::TransponderItem, {0, -1, 5}, 1, true},
      {TreeItemKind::TransponderItem, {3, 4, 5}, 3, true},
  };
  for (const Case& c : cases) {
    const TreeItemData data = Item(c.kind, "x", 0, c.services);
    EXPECT_EQ(ValidServiceCount(c.services), c.valid) << static_cast<int>(c.kind);
    EXPECT_EQ(data.Bold(), c.bold) << static_cast<int>(c.kind);
  }
}

// The moved item takes the target's index and the others close up around it. For example, with
// from 1 and to 3, [1,2,3,4,5] loses 2 to become [1,3,4,5], and 2 then goes in at index 3, giving
// [1,3,4,2,5]. When from equals to, nothing changes.
TEST(NavigatorTreeTest, MoveToPositionThenRenumberKeepsTpPartsWithTheirItems) {
  struct Case {
    int from;
    int to;
    std::vector<int> order;
  };
  const Case cases[] = {
      {2, 0, {3, 1, 2, 4, 5}}, {1, 3, {1, 3, 4, 2, 5}}, {4, 3, {1, 2, 3, 5, 4}},
      {0, 4, {2, 3, 4, 5, 1}}, {2, 2, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    Navigator nav(5);
    nav.tree.MoveToPosition(nav.tps[c.from], nav.tps[c.to]);
    EXPECT_EQ(nav.TpIds(), c.order) << c.from << " to " << c.to;

    // After renumbering, the prefixes run 1..n in the new order while each TP keeps its own
    // frequency text.
    nav.tree.RenumberTpLabels(nav.sat);
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < c.order.size(); ++k)
      expected.push_back(TpLabel(static_cast<int>(k) + 1, 11000 + c.order[k]));
    EXPECT_EQ(nav.Labels(nav.sat), expected) << c.from << " to " << c.to;
  }
}

TEST(NavigatorTreeTest, SwapSiblingsExchangesTwoAndRewritesOrderKeys) {
  Navigator nav(4);
  // Keys set beforehand do not matter, because SwapSiblings rewrites every sibling's orderKey to
  // its new row.
  nav.tree.Data(nav.tps[0])->orderKey = 50;  // stale keys do not matter
  nav.tree.Data(nav.tps[3])->orderKey = -3;
  // Swapping rows 3 and 1 exchanges only those two items: [1,2,3,4] becomes [1,4,3,2].
  nav.tree.SwapSiblings(nav.tps[3], nav.tps[1]);
  EXPECT_EQ(nav.TpIds(), (std::vector<int>{1, 4, 3, 2}));
  std::vector<int> keys;
  for (ItemId tp : nav.tree.Children(nav.sat))
    keys.push_back(nav.tree.Data(tp)->orderKey);
  EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3}));

  // Top-level items, whose parent is kNoItem, can be swapped too.
  nav.tree.SwapSiblings(nav.all, nav.sat_root);
  EXPECT_EQ(nav.tree.Children(kNoItem), (std::vector<ItemId>{nav.sat_root, nav.all}));
}

TEST(NavigatorTreeTest, RenumberTpLabelsCountsEveryChildAndKeepsLabelsWithoutPrefix) {
  Navigator nav(0);
  const std::vector<std::string> before = {
      "[ 7 ]  TP_11778_V_27500", "no transponder here", "TP_12000_H_22000", "x TP_1",
      "[ 5 ]  TP_3 TP_4",
  };
  for (const std::string& label : before)
    nav.tree.InsertItem(nav.sat, Item(TreeItemKind::TransponderItem, label));
  Recorder recorder;
  recorder.Attach(nav.tree);

  // The number is row + 1, so rows without a prefix still use up a number. Text before "TP_" is
  // replaced, as "x TP_1" at row 3 becomes "[ 4 ]  TP_1". A label with nothing before "TP_", or
  // with no "TP_" at all, is left alone.
  nav.tree.RenumberTpLabels(nav.sat);
  EXPECT_EQ(nav.Labels(nav.sat),
            (std::vector<std::string>{"[ 1 ]  TP_11778_V_27500", "no transponder here",
                                      "TP_12000_H_22000", "[ 4 ]  TP_1", "[ 5 ]  TP_3 TP_4"}));
  std::vector<int> changed_rows;
  for (const Seen& s : recorder.seen) {
    EXPECT_EQ(s.change.event, NavigatorEvent::Changed);
    EXPECT_EQ(s.change.parent, nav.sat);
    changed_rows.push_back(s.change.row);
  }
  // A Changed event is sent only for labels whose text actually changed.
  EXPECT_EQ(changed_rows, (std::vector<int>{0, 3}));  // the last label was already right
}

TEST(NavigatorTreeTest, RenumberTpLabelsOnlyForASatelliteItem) {
  Navigator nav(1);
  nav.tree.SetLabel(nav.tps[0], "[ 9 ]  TP_1");
  const ItemId under_root =
      nav.tree.InsertItem(nav.all, Item(TreeItemKind::TransponderItem, "[ 9 ]  TP_2"));
  // A TP, a root and kNoItem are not satellite items, so none of these calls renames anything.
  nav.tree.RenumberTpLabels(nav.tps[0]);
  nav.tree.RenumberTpLabels(nav.all);
  nav.tree.RenumberTpLabels(kNoItem);
  EXPECT_EQ(nav.tree.Data(nav.tps[0])->label, "[ 9 ]  TP_1");
  EXPECT_EQ(nav.tree.Data(under_root)->label, "[ 9 ]  TP_2");
}

TEST(NavigatorTreeTest, DeletingTheSecondOfThreeTpsRenumbersTheThird) {
  Navigator nav(3);
  nav.tree.DeleteSubtree(nav.tps[1], nullptr);
  nav.tree.RenumberTpLabels(nav.sat);
  // After the delete, the third TP sits at row 1 and becomes "[ 2 ]" while keeping its frequency
  // 11003.
  EXPECT_EQ(nav.Labels(nav.sat), (std::vector<std::string>{TpLabel(1, 11001), TpLabel(2, 11003)}));
}

TEST(NavigatorTreeTest, DeleteSubtreeFreesChildrenFirstThenTheSatellite) {
  Navigator nav(2);
  const std::vector<std::pair<int, int>> freed = DeleteRecordingFrees(nav.tree, nav.sat);
  // Children are freed in order before their parent. Each item frees its own slot and then its
  // services up to the first -1, so 999 is never freed.
  const std::vector<std::pair<int, int>> expected = {
      {0, 10}, {2, 100}, {2, 101},  // first TP, its services up to the -1
      {0, 11}, {2, 200}, {2, 201},  // second TP
      {1, 7},  {2, 101}, {2, 102},  // the satellite and its own list
  };
  EXPECT_EQ(freed, expected);
  EXPECT_FALSE(nav.tree.Exists(nav.sat));
  EXPECT_FALSE(nav.tree.Exists(nav.tps[1]));
  EXPECT_EQ(nav.tree.ChildCount(nav.sat_root), 0);
  EXPECT_EQ(nav.tree.PreOrder(), (std::vector<ItemId>{nav.all, nav.sat_root}));
}

// A root frees only its service entries; its default slot 0 is not reported.
TEST(NavigatorTreeTest, DeleteSubtreeOfARootFreesNoSlotOfItsOwn) {
  Navigator nav(0);
  nav.tree.SetServices(nav.all, {5, 6, -1});
  EXPECT_EQ(DeleteRecordingFrees(nav.tree, nav.all),
            (std::vector<std::pair<int, int>>{{2, 5}, {2, 6}}));
  EXPECT_EQ(nav.tree.Children(kNoItem), (std::vector<ItemId>{nav.sat_root}));
}

// Deleting a sibling keeps the selection; deleting the subtree that holds the selected item clears
// it.
TEST(NavigatorTreeTest, DeleteSubtreeClearsASelectionInsideIt) {
  Navigator nav(2);
  nav.tree.Select(nav.tps[1]);
  nav.tree.DeleteSubtree(nav.tps[0], nullptr);
  EXPECT_EQ(nav.tree.Selected(), nav.tps[1]);
  nav.tree.DeleteSubtree(nav.sat, nullptr);
  EXPECT_EQ(nav.tree.Selected(), kNoItem);
}

// A deleted id is not handed out again while the tree lives.
TEST(NavigatorTreeTest, IdsStayUnusedUntilDeleteAll) {
  Navigator nav(2);
  const ItemId last = nav.tps[1];
  nav.tree.DeleteSubtree(last, nullptr);
  const ItemId added = nav.tree.InsertItem(nav.sat, Item(TreeItemKind::TransponderItem, "new"));
  EXPECT_NE(added, last);
  EXPECT_FALSE(nav.tree.Exists(last));

  std::vector<std::pair<int, int>> freed;
  nav.tree.Select(nav.sat);
  nav.tree.DeleteAll(
      [&freed](NodeKind kind, int slot) { freed.emplace_back(KindIndex(kind), slot); });
  // The TP added with default slot 0 is still freed as {0, 0}, unlike a root. The roots have no
  // services, so they add nothing.
  EXPECT_EQ(freed, (std::vector<std::pair<int, int>>{
                       {0, 10}, {2, 100}, {2, 101}, {0, 0}, {1, 7}, {2, 101}, {2, 102}}));
  EXPECT_TRUE(nav.tree.Empty());
  EXPECT_EQ(nav.tree.Selected(), kNoItem);
  // After DeleteAll, ids start again at 0.
  EXPECT_EQ(nav.tree.InsertItem(kNoItem, {}), 0);
}

TEST(NavigatorTreeTest, SiblingLabelExists) {
  Navigator nav(0);
  for (const char* label : {"Astra 19.2E", "[ 1 ]  TP_11778_V_27500", ""})
    nav.tree.InsertItem(nav.sat_root, Item(TreeItemKind::SatelliteItem, label));
  const ItemId astra = nav.tree.NthChild(nav.sat_root, 1);
  struct Case {
    const char* candidate;
    bool strip_prefix;
    ItemId own;
    bool exists;
  };
  // The candidate is trimmed of surrounding whitespace and compared with case, so "astra" does not
  // match. own excludes one item from the comparison: nav.sat carries the "Astra" label and astra
  // the "Astra 19.2E" one. A blank candidate matches the empty label. With strip_prefix, the "[ n
  // ]  " prefix is ignored on both sides; "[ 4 ]  " stripped leaves nothing and is not found.
  const Case cases[] = {
      {"Astra", false, kNoItem, true},
      {"  Astra\t", false, kNoItem, true},
      {"astra", false, kNoItem, false},
      {"Astra", false, nav.sat, false},
      {"Astra 19.2E", false, astra, false},
      {" \t ", false, kNoItem, true},
      {"", false, kNoItem, true},
      {"[ 4 ]  TP_11778_V_27500", false, kNoItem, false},
      {"[ 4 ]  TP_11778_V_27500", true, kNoItem, true},
      {"TP_11778_V_27500 ", true, kNoItem, true},
      {"TP_11778_H_27500", true, kNoItem, false},
      {"[ 4 ]  ", true, kNoItem, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nav.tree.SiblingLabelExists(nav.sat_root, c.candidate, c.strip_prefix, c.own),
              c.exists)
        << '"' << c.candidate << "\" strip " << c.strip_prefix << " own " << c.own;
  }
}

TEST(NavigatorTreeTest, SiblingLabelExistsWithoutOtherLabelledChildrenIsFalse) {
  Navigator nav(1);
  nav.tree.InsertItem(nav.sat, Item(TreeItemKind::TransponderItem, ""));
  // An empty candidate with strip_prefix does not match an empty sibling label; a parent without
  // children, or one that does not exist, gives false.
  EXPECT_FALSE(nav.tree.SiblingLabelExists(nav.sat, "", true, nav.tps[0]));
  EXPECT_FALSE(nav.tree.SiblingLabelExists(nav.tps[0], "", false, kNoItem));
  EXPECT_FALSE(nav.tree.SiblingLabelExists(999, "", false, kNoItem));
}

TEST(NavigatorTreeTest, OperationsOnMissingItemsDoNothing) {
  Navigator nav(3);
  const ItemId gone = nav.tps[2];
  nav.tree.DeleteSubtree(gone, nullptr);
  Recorder recorder;
  recorder.Attach(nav.tree);
  bool freed = false;
  // The ids are a deleted one, one never issued and a negative one. Every query must return its
  // empty value, and every change must be ignored without events or frees.
  for (ItemId missing : {gone, ItemId{999}, ItemId{-7}}) {
    EXPECT_EQ(nav.tree.Data(missing), nullptr);
    EXPECT_EQ(nav.tree.Parent(missing), kNoItem);
    EXPECT_TRUE(nav.tree.Children(missing).empty());
    EXPECT_EQ(nav.tree.ChildCount(missing), 0);
    EXPECT_EQ(nav.tree.SiblingIndex(missing), -1);
    EXPECT_EQ(nav.tree.NthChild(missing, 0), kNoItem);
    EXPECT_EQ(nav.tree.InsertItem(missing, {}), kNoItem);
    nav.tree.SwapSiblings(nav.tps[0], missing);
    nav.tree.MoveToPosition(missing, nav.tps[0]);
    nav.tree.MoveToPosition(nav.tps[0], missing);
    nav.tree.SetLabel(missing, "x");
    nav.tree.SetServices(missing, {1});
    nav.tree.NotifyChanged(missing);
    nav.tree.Select(missing);
    nav.tree.RenumberTpLabels(missing);
    nav.tree.DeleteSubtree(missing, [&freed](NodeKind, int) { freed = true; });
  }
  // Items under different parents are neither swapped nor moved.
  nav.tree.SwapSiblings(nav.tps[0], nav.sat);  // not siblings
  nav.tree.MoveToPosition(nav.sat, nav.tps[1]);
  EXPECT_TRUE(recorder.seen.empty());
  EXPECT_FALSE(freed);
  EXPECT_EQ(nav.TpIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(nav.tree.Selected(), kNoItem);
}

TEST(NavigatorTreeTest, ListenerSeesEachChangeBeforeAndAfterItIsVisible) {
  Navigator nav(3);
  Recorder recorder;
  recorder.Attach(nav.tree);
  const std::vector<ItemId> tps = nav.tps;

  const ItemId added = nav.tree.InsertItem(nav.sat, Item(TreeItemKind::TransponderItem, "TP_4"));
  nav.tree.SwapSiblings(tps[0], tps[2]);
  nav.tree.DeleteSubtree(tps[1], nullptr);
  nav.tree.SetLabel(added, "TP_5");
  nav.tree.Select(nav.sat_root);
  nav.tree.DeleteAll(nullptr);

  // Each structural change sends an AboutTo event while the children are unchanged, then its
  // completion event after the change. The insert row is the new index (3, appended) and the
  // remove row is the old index. Reorders carry row -1 and no item. The Changed row is the item's
  // current row, 2. Selected reports the top-level row of sat_root. Reset leaves no top-level
  // children.
  const std::vector<Seen> expected = {
      {{NavigatorEvent::AboutToInsert, nav.sat, 3, added}, {tps[0], tps[1], tps[2]}},
      {{NavigatorEvent::Inserted, nav.sat, 3, added}, {tps[0], tps[1], tps[2], added}},
      {{NavigatorEvent::AboutToReorder, nav.sat, -1, kNoItem}, {tps[0], tps[1], tps[2], added}},
      {{NavigatorEvent::Reordered, nav.sat, -1, kNoItem}, {tps[2], tps[1], tps[0], added}},
      {{NavigatorEvent::AboutToRemove, nav.sat, 1, tps[1]}, {tps[2], tps[1], tps[0], added}},
      {{NavigatorEvent::Removed, nav.sat, 1, tps[1]}, {tps[2], tps[0], added}},
      {{NavigatorEvent::Changed, nav.sat, 2, added}, {tps[2], tps[0], added}},
      {{NavigatorEvent::Selected, kNoItem, 1, nav.sat_root}, {nav.all, nav.sat_root}},
      {{NavigatorEvent::AboutToReset, kNoItem, -1, kNoItem}, {nav.all, nav.sat_root}},
      {{NavigatorEvent::Reset, kNoItem, -1, kNoItem}, {}},
  };
  EXPECT_EQ(recorder.seen, expected);
}

// The valid entries end at the first -1, wherever it falls against the lists' blocks of eight.
TEST(ValidServiceCount, CountsTheEntriesBeforeTheFirstFreeOne) {
  for (const std::size_t size : {0u, 1u, 7u, 8u, 9u, 16u, 23u}) {
    NodeServiceList list(size);
    for (std::size_t k = 0; k < size; ++k)
      list[k] = static_cast<std::int32_t>(k);
    EXPECT_EQ(ValidServiceCount(list), static_cast<int>(size)) << size;
    // A -1 is placed at each position in turn. The count must equal that position, whether or not
    // it crosses a block of eight.
    for (std::size_t free = 0; free < size; ++free) {
      NodeServiceList cut = list;
      cut[free] = -1;
      // A second -1 at the end checks that entries after the first -1 do not change the count.
      if (free + 1 < size) cut.back() = -1;
      EXPECT_EQ(ValidServiceCount(cut), static_cast<int>(free)) << size << " " << free;
    }
  }
}

}  // namespace
}  // namespace kestravin
