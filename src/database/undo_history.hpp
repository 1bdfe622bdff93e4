// The undo history of the open database: every editing command is one step, kept as the
// snapshots before and after it. Undo puts the database back as it was before the last step,
// redo as it was after it; a new step after an undo drops the steps that could be redone.
// Opening or closing a file starts a new history; saving keeps it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "database/database_snapshot.hpp"

namespace kestravin {

class ChannelDatabase;

class UndoHistory {
 public:
  // Forgets every step; the database as it is now counts as the saved state.
  void Clear();

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // The names of the steps undo and redo would take back ("Delete Channel"); empty when none.
  std::string UndoName() const;
  std::string RedoName() const;
  std::size_t Steps() const { return steps_.size(); }
  std::size_t Position() const { return position_; }

  // Undoes or redoes one step and sets `modified` by whether the database is back at the state
  // last saved or opened. The item to show afterwards (the step's own item, or the selection
  // of that time), or kNoItem when nothing was done.
  ItemId Undo(ChannelDatabase& db);
  ItemId Redo(ChannelDatabase& db);

  // The bytes the history holds in snapshots, each shared chunk counted once.
  std::size_t HeldBytes() const;

 private:
  friend class StepScope;

  struct Step {
    std::string name;
    std::shared_ptr<const DatabaseSnapshot> before;
    std::shared_ptr<const DatabaseSnapshot> after;
    ItemId focus = kNoItem;  // the item the command acted on
    ItemId selectedBefore = kNoItem;
    ItemId selectedAfter = kNoItem;
  };

  void Begin(ChannelDatabase& db, const std::string& name, ItemId focus);
  void End(ChannelDatabase& db);
  // A snapshot of the database now, sharing what it can with the latest one taken.
  std::shared_ptr<const DatabaseSnapshot> Take(const ChannelDatabase& db);
  // A save clears `modified`: the state at this position is then the one on disk.
  void NoteSaved(const ChannelDatabase& db);
  ItemId Show(ChannelDatabase& db, ItemId first, ItemId second) const;

  std::vector<Step> steps_;
  std::size_t position_ = 0;  // steps applied
  // The position whose state is on disk; -1 once that state was dropped.
  long saved_ = 0;
  std::shared_ptr<const DatabaseSnapshot> latest_;
  int depth_ = 0;
  Step pending_;
};

// One editing command as one step: the outermost scope takes the snapshot before and records
// the step at its end when the database changed. Inner scopes join it; an unnamed outer scope
// takes the name of the first named inner one.
class StepScope {
 public:
  StepScope(ChannelDatabase& db, const std::string& name = {}, ItemId focus = kNoItem);
  ~StepScope();
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  ChannelDatabase& db_;
};

}  // namespace kestravin
