/*
 * Copies the navigator's satellites and TPs and every used service slot, then runs a fixed series
 * of checks over those copies, each adding lines that carry the satellite or TP item, the service
 * slot and its "All Services" row. CheckDatabase builds a Checker for each call and runs it once:
 * Run reads before it checks, and the problems are moved out at the end. A service's place in the
 * text comes from the caller's ServicePlace when it gives one, otherwise from its row or order
 * number.
 */
#include "editing/database_check.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include "editing/service_commands.hpp"

namespace kestravin {
namespace {

// 8191 is the largest 13-bit value, the range of a transport-stream PID; the problem text spells
// the same bound.
constexpr int kMaxPid = 8191;
constexpr const char* kPidFields[] = {"Video Pid", "Audio Pid1", "Audio Pid2", "Audio Pid3",
                                      "PCR Pid"};

// One used service slot as the checks see it: a number that cannot be read stays -1, and row stays
// -1 for a service that "All Services" does not show.
struct Service {
  int slot = -1;
  int satellite = -1;
  int tp = -1;
  int sid = -1;
  int order = -1;
  int row = -1;  // under "All Services"
  std::string name;
};

struct Transponder {
  ItemId item = kNoItem;
  int tpId = 0;
  std::tuple<int, int, int> tuning;  // frequency, polarisation, symbol rate
};

struct Satellite {
  ItemId item = kNoItem;
  std::string label;
  std::vector<Transponder> tps;
};

class Checker {
 public:
  Checker(const ChannelDatabase& db, const ServicePlace& place) : db_(db), place_(place) {}

  // The two reads fill satellites_ and services_, which every check after them uses; problems_ is
  // moved out, so a Checker runs once.
  std::vector<CheckProblem> Run() {
    ReadSatellites();
    ReadServices();
    CheckTransponders();
    CheckLinks();
    CheckOrders();
    CheckDuplicates();
    CheckPids();
    return std::move(problems_);
  }

 private:
  int Number(NodeKind kind, int slot, std::string_view name) const {
    return db_.ReadNumberByName(kind, slot, name).value_or(-1);
  }

  // Satellites are keyed by their id: two items with one id share an entry, the later item and
  // label replacing the earlier ones and the TPs of both collected together.
  void ReadSatellites() {
    const NavigatorTree& tree = db_.Navigator();
    const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
    if (root == kNoItem) return;
    for (ItemId sat : tree.Children(root)) {
      const TreeItemData& data = *tree.Data(sat);
      Satellite& s = satellites_[data.satelliteId];
      s.item = sat;
      s.label = data.label;
      for (ItemId tp : tree.Children(sat)) {
        const TreeItemData& t = *tree.Data(tp);
        s.tps.push_back({tp,
                         t.tpId,
                         {Number(NodeKind::Transponder, t.slot, "frq"),
                          Number(NodeKind::Transponder, t.slot, "pol"),
                          Number(NodeKind::Transponder, t.slot, "sym")}});
      }
    }
  }

  // Every used service; the rows are those "All Services" shows: placed by order number up to
  // the first number that no service holds.
  void ReadServices() {
    const SlotTable& table = db_.Area().tables[KindIndex(NodeKind::Service)];
    for (int slot = 0; slot < table.Capacity(); ++slot) {
      if (table.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
      Service s;
      s.slot = slot;
      s.satellite = Number(NodeKind::Service, slot, "sat_id");
      s.tp = Number(NodeKind::Service, slot, "Transponder");
      s.sid = Number(NodeKind::Service, slot, "Service ID");
      s.order = db_.OrderOf(NodeKind::Service, slot).value_or(-1);
      s.name = db_.ReadColumnByName(NodeKind::Service, slot, "Service Name").value_or("");
      services_.push_back(std::move(s));
    }
    // Counts the holders of each order number 0..N for N services; N services can set at most N of
    // these N + 1 counters, so a zero is always found.
    std::vector<int> holders(services_.size() + 1, 0);
    for (const Service& s : services_) {
      if (s.order >= 0 && static_cast<std::size_t>(s.order) < holders.size()) ++holders[s.order];
    }
    const auto first_gap = std::ranges::find(holders, 0);
    // Example: three services numbered 0, 1 and 3 give counts 1, 1, 0, 1, so shown is 2 and the
    // service numbered 3 gets no row.
    const int shown = static_cast<int>(first_gap - holders.begin());
    for (Service& s : services_) {
      // A number held by two services gives neither of them a row.
      if (s.order >= 0 && s.order < shown && holders[static_cast<std::size_t>(s.order)] == 1) {
        s.row = s.order;
      }
    }
  }

  // The caller's place comes first; an empty function or an empty answer falls back to the 1-based
  // row, then to the order number.
  std::string Describe(const Service& s) const {
    const std::string named = "service \"" + s.name + "\"";
    if (place_) {
      if (const auto where = place_(s.slot, s.row)) return named + " (" + *where + ")";
    }
    if (s.row >= 0) return named + " (row " + std::to_string(s.row + 1) + ")";
    return named + " (order number " + std::to_string(s.order) + ")";
  }

  void Add(ProblemKind kind, const Service& s, const std::string& what, ItemId item = kNoItem) {
    problems_.push_back({kind, Describe(s) + ": " + what, item, s.slot, s.row});
  }

  // Within each satellite, the first TP with a tuning is remembered, and each later TP with the
  // same tuning is reported against it with the later TP's item.
  void CheckTransponders() {
    for (const auto& [id, sat] : satellites_) {
      std::map<std::tuple<int, int, int>, ItemId> seen;
      for (const Transponder& tp : sat.tps) {
        const auto [it, fresh] = seen.emplace(tp.tuning, tp.item);
        if (fresh) continue;
        const TreeItemData& data = *db_.Navigator().Data(tp.item);
        problems_.push_back({ProblemKind::DuplicateTransponder,
                             "satellite \"" + sat.label + "\": TP \"" + data.label +
                                 "\" repeats the frequency, polarisation and symbol rate of \"" +
                                 db_.Navigator().Data(it->second)->label + "\"",
                             tp.item});
      }
    }
  }

  void CheckLinks() {
    for (const Service& s : services_) {
      const auto sat = satellites_.find(s.satellite);
      if (sat == satellites_.end()) {
        Add(ProblemKind::MissingSatellite, s,
            "its satellite (id " + std::to_string(s.satellite) + ") does not exist");
        continue;
      }
      // Counts the satellite's TPs that carry the service's TP id; none and more than one are
      // separate problems, and both carry the satellite item.
      const auto count = std::ranges::count_if(
          sat->second.tps, [&](const Transponder& tp) { return tp.tpId == s.tp; });
      const std::string where = " on satellite \"" + sat->second.label + "\"";
      if (count == 0) {
        Add(ProblemKind::MissingTransponder, s,
            "its TP (id " + std::to_string(s.tp) + ") does not exist" + where, sat->second.item);
      } else if (count > 1) {
        Add(ProblemKind::ListedTwice, s, "listed under " + std::to_string(count) + " TPs" + where,
            sat->second.item);
      }
    }
  }

  void CheckOrders() {
    std::map<int, std::vector<const Service*>> by_order;
    for (const Service& s : services_)
      by_order[s.order].push_back(&s);
    for (const auto& [order, holders] : by_order) {
      if (holders.size() > 1) {
        // One problem for each shared number, attached to its holder with the highest slot, since
        // services were read in slot order.
        Add(ProblemKind::OrderNotUnique, *holders.back(),
            "order number " + std::to_string(order) + " is held by " +
                std::to_string(holders.size()) + " services");
      }
    }
    for (const Service& s : services_) {
      // Services that share a number were reported above, so only a uniquely numbered service
      // without a row is in no list.
      if (s.row < 0 && by_order[s.order].size() == 1) {
        Add(ProblemKind::InNoList, s, "in no list: \"All Services\" has no row for its number");
      }
    }
  }

  void CheckDuplicates() {
    std::vector<const Service*> sorted;
    for (const Service& s : services_)
      sorted.push_back(&s);
    const auto key = [](const Service* s) { return std::tie(s->satellite, s->tp, s->sid); };
    std::ranges::sort(sorted, [&](const Service* a, const Service* b) {
      return std::tie(a->satellite, a->tp, a->sid, a->order) <
             std::tie(b->satellite, b->tp, b->sid, b->order);
    });
    for (std::size_t k = 1; k < sorted.size(); ++k) {
      if (key(sorted[k]) != key(sorted[k - 1])) continue;
      // Walks back to the start of the run, so with order numbers 4, 7 and 9 on one key, both 7
      // and 9 are reported as repeating 4.
      std::size_t first = k - 1;
      while (first > 0 && key(sorted[first - 1]) == key(sorted[k]))
        --first;
      Add(ProblemKind::DuplicateService, *sorted[k],
          "repeats " + Describe(*sorted[first]) + " (Service ID " + std::to_string(sorted[k]->sid) +
              ")");
    }
  }

  void CheckPids() {
    for (const Service& s : services_) {
      for (const char* field : kPidFields) {
        // A PID field that cannot be read is skipped, not reported.
        const auto pid = db_.ReadNumberByName(NodeKind::Service, s.slot, field);
        if (pid && (*pid < 0 || *pid > kMaxPid)) {
          Add(ProblemKind::PidOutOfRange, s,
              std::string(field) + " " + std::to_string(*pid) + " is outside 0..8191");
        }
      }
    }
  }

  const ChannelDatabase& db_;
  const ServicePlace& place_;
  std::map<int, Satellite> satellites_;  // by satellite id
  std::vector<Service> services_;
  std::vector<CheckProblem> problems_;
};

}  // namespace

std::vector<CheckProblem> CheckDatabase(const ChannelDatabase& db, const ServicePlace& place) {
  return Checker(db, place).Run();
}

ServicePlace PlaceInList(const ServiceList& list) {
  // A row of the list on screen wins; with neither row, the empty answer lets Describe fall back
  // to the order number.
  return [&list](int slot, int all_services_row) -> std::optional<std::string> {
    if (const int shown = RowShowing(list, slot); shown >= 0)
      return "row " + std::to_string(shown + 1);
    if (all_services_row >= 0) return "All Services row " + std::to_string(all_services_row + 1);
    return std::nullopt;
  };
}

}  // namespace kestravin
