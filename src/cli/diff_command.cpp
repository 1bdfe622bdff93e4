// diff OLD NEW: what differs between two lineups, one line a difference and a summary, or one
// JSON document; the status says whether anything differs, as diff(1) does.
#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "listing/lineup_diff.hpp"

namespace kestravin::cli {
namespace {

// Exit statuses in the manner of diff(1): 0 when the lineups match, 1 when they differ, 2 when
// either side could not be opened.
constexpr int kSame = 0;
constexpr int kDiffers = 1;
constexpr int kTrouble = 2;

struct DiffOptions {
  std::string old_file;
  std::string new_file;
  // Applies to both sides unless old_chunk or new_chunk is non-empty for that side.
  std::string chunk = "user";
  std::string old_chunk;
  std::string new_chunk;
  // Header that OLD is read through; empty means the context's own template.
  std::string old_template;
  bool json = false;
};

// Opens one side, through another template header when one is given.
bool OpenSide(CliContext& ctx, ChannelDocument& doc, const std::string& path,
              const std::string& chunk, const std::string& header) {
  // Swaps ctx.template_path only for this open and restores it afterwards, so NEW, opened next,
  // uses the context's own template.
  if (header.empty()) return OpenForReading(ctx, doc, path, chunk);
  const std::string own = ctx.template_path;
  ctx.template_path = header;
  const bool opened = OpenForReading(ctx, doc, path, chunk);
  ctx.template_path = own;
  return opened;
}

// Entries with frequency 0, and all service entries, are named; other entries are identified by
// frequency, polarization, symbol rate and satellite instead of a name. Service entries omit
// symbolRate.
nlohmann::json EntryJson(const DiffEntry& e, bool service) {
  nlohmann::json json;
  if (service || e.frequency == 0) json["name"] = e.name;
  if (!e.orbit.empty()) json["orbit"] = e.orbit;
  if (service) json["sid"] = e.serviceId;
  if (e.frequency != 0) {
    json["frequency"] = e.frequency;
    // The polarization character becomes a one-character JSON string.
    json["polarization"] = std::string(1, e.polarization);
    if (!service) json["symbolRate"] = e.symbolRate;
    json["satellite"] = e.satellite;
  }
  // The changes array appears only when the entry has field changes.
  if (!e.changes.empty()) {
    json["changes"] = nlohmann::json::array();
    for (const FieldChange& c : e.changes)
      json["changes"].push_back({{"field", c.field}, {"old", c.before}, {"new", c.after}});
  }
  return json;
}

// The added, removed and changed arrays are always present, even when empty. Service groups also
// get at/was positions and a moved array, which the other groups lack.
nlohmann::json GroupJson(const DiffGroup& group, bool services) {
  nlohmann::json json = {{"added", nlohmann::json::array()},
                         {"removed", nlohmann::json::array()},
                         {"changed", nlohmann::json::array()}};
  for (const DiffEntry& e : group.added) {
    json["added"].push_back(EntryJson(e, services));
    if (services) json["added"].back()["at"] = e.at;
  }
  for (const DiffEntry& e : group.removed) {
    json["removed"].push_back(EntryJson(e, services));
    if (services) json["removed"].back()["was"] = e.was;
  }
  for (const DiffEntry& e : group.changed)
    json["changed"].push_back(EntryJson(e, services));
  if (!services) return json;
  json["moved"] = nlohmann::json::array();
  for (const DiffEntry& e : group.moved) {
    // Moved entries carry only name, sid and their from and to positions.
    json["moved"].push_back(
        {{"name", e.name}, {"sid", e.serviceId}, {"from", e.was}, {"to", e.at}});
  }
  return json;
}

void RunDiff(CliContext& ctx, const DiffOptions& options) {
  ChannelDocument before(ctx.prompter);
  ChannelDocument after(ctx.prompter);
  // Each side falls back to --chunk when its own chunk option was not given.
  const std::string old_chunk = options.old_chunk.empty() ? options.chunk : options.old_chunk;
  const std::string new_chunk = options.new_chunk.empty() ? options.chunk : options.new_chunk;
  // The || short-circuits, so NEW is not opened when OLD fails. Either failure sets status 2 and
  // prints nothing here.
  if (!OpenSide(ctx, before, options.old_file, old_chunk, options.old_template) ||
      !OpenSide(ctx, after, options.new_file, new_chunk, {})) {
    ctx.status = kTrouble;
    return;
  }
  const LineupDiff diff = CompareLineups(before.Database(), after.Database());
  if (options.json) {
    const nlohmann::json out = {{"satellites", GroupJson(diff.satellites, false)},
                                {"transponders", GroupJson(diff.transponders, false)},
                                {"services", GroupJson(diff.services, true)}};
    // dump() without indentation writes the whole document on one line.
    std::cout << out.dump() << '\n';
  } else {
    for (const std::string& line : DiffLines(diff))
      std::cout << line << '\n';
    std::cout << DiffSummary(diff) << '\n';
  }
  // The status reflects the differences in both text and JSON mode.
  ctx.status = diff.Empty() ? kSame : kDiffers;
}

}  // namespace

void AddDiffCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand(
      "diff", "Print what differs between two lineups (status 0 same, 1 different, 2 trouble)");
  auto options = std::make_shared<DiffOptions>();
  cmd->add_option("OLD", options->old_file, "The lineup compared from")->required();
  cmd->add_option("NEW", options->new_file, "The lineup compared to")->required();
  // One validator is shared by all three chunk options, so any other value is rejected while
  // parsing.
  const auto chunks = CLI::IsMember({"default", "user"});
  cmd->add_option("--chunk", options->chunk, "Database of both images (default: user)")
      ->check(chunks);
  cmd->add_option("--old-chunk", options->old_chunk, "Database of OLD, when it differs")
      ->check(chunks);
  cmd->add_option("--new-chunk", options->new_chunk, "Database of NEW, when it differs")
      ->check(chunks);
  cmd->add_option("--old-template", options->old_template,
                  "Template header OLD is read through (a lineup from before a firmware change)");
  cmd->add_flag("--json", options->json, "Print the differences as one JSON document");
  cmd->callback([&ctx, options] { RunDiff(ctx, *options); });
}

}  // namespace kestravin::cli
