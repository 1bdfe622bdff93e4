#include "database/undo_history.hpp"

#include "database/channel_database.hpp"
#include "database/favourite_groups.hpp"

namespace kestravin {

void UndoHistory::Clear() {
  steps_.clear();
  position_ = 0;
  saved_ = 0;
  latest_.reset();
  depth_ = 0;
  pending_ = {};
}

std::string UndoHistory::UndoName() const {
  return CanUndo() ? steps_[position_ - 1].name : std::string();
}

std::string UndoHistory::RedoName() const {
  return CanRedo() ? steps_[position_].name : std::string();
}

ItemId UndoHistory::Undo(ChannelDatabase& db) {
  if (!CanUndo() || depth_ > 0) return kNoItem;
  NoteSaved(db);
  const Step& step = steps_[--position_];
  RestoreSnapshot(db, *step.before);
  latest_ = step.before;
  db.view.modified = saved_ != static_cast<long>(position_);
  return Show(db, step.focus, step.selectedBefore);
}

ItemId UndoHistory::Redo(ChannelDatabase& db) {
  if (!CanRedo() || depth_ > 0) return kNoItem;
  NoteSaved(db);
  const Step& step = steps_[position_++];
  RestoreSnapshot(db, *step.after);
  latest_ = step.after;
  db.view.modified = saved_ != static_cast<long>(position_);
  return Show(db, step.focus, step.selectedAfter);
}

std::size_t UndoHistory::HeldBytes() const {
  std::vector<const DatabaseSnapshot*> snapshots;
  for (const Step& step : steps_) {
    snapshots.push_back(step.before.get());
    snapshots.push_back(step.after.get());
  }
  if (latest_) snapshots.push_back(latest_.get());
  return kestravin::HeldBytes(snapshots);
}

void UndoHistory::Begin(ChannelDatabase& db, const std::string& name, ItemId focus) {
  if (depth_++ > 0) {
    if (pending_.name.empty()) pending_.name = name;
    if (pending_.focus == kNoItem) pending_.focus = focus;
    return;
  }
  NoteSaved(db);
  pending_ = Step{name, Take(db), nullptr, focus, db.Navigator().Selected(), kNoItem};
}

void UndoHistory::End(ChannelDatabase& db) {
  if (depth_ == 0 || --depth_ > 0) return;
  Step step = std::move(pending_);
  pending_ = {};
  // The groups' labels follow the command's changes within its step; they were up to date
  // before it, as opening a file counts them.
  RecountFavouriteGroups(db);
  step.after = Take(db);
  if (step.after->SameAs(*step.before)) return;
  step.selectedAfter = db.Navigator().Selected();
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
  if (saved_ > static_cast<long>(position_)) saved_ = -1;
  steps_.push_back(std::move(step));
  ++position_;
  db.view.modified = true;
}

std::shared_ptr<const DatabaseSnapshot> UndoHistory::Take(const ChannelDatabase& db) {
  auto now = std::make_shared<const DatabaseSnapshot>(TakeSnapshot(db, latest_.get()));
  if (latest_ && now->SameAs(*latest_)) return latest_;
  latest_ = now;
  return now;
}

// Every save clears `modified`; a history step or an undo finds it cleared and notes that the
// state at this position is the one on disk.
void UndoHistory::NoteSaved(const ChannelDatabase& db) {
  if (!db.view.modified) saved_ = static_cast<long>(position_);
}

ItemId UndoHistory::Show(ChannelDatabase& db, ItemId first, ItemId second) const {
  const NavigatorTree& tree = db.Navigator();
  if (tree.Exists(first)) return first;
  if (tree.Exists(second)) return second;
  return tree.FindRoot(TreeItemKind::AllServicesRoot);
}

StepScope::StepScope(ChannelDatabase& db, const std::string& name, ItemId focus) : db_(db) {
  db_.History().Begin(db_, name, focus);
}

StepScope::~StepScope() {
  // A step that cannot be recorded for want of memory is lost, not the edit itself.
  try {
    db_.History().End(db_);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace kestravin
