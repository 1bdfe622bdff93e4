// Flash images of synthetic lineups for the benchmarks, written once per size.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/lineup.hpp"
#include "template/template_parser.hpp"

namespace kestravin::bench {

// Prints messages, answers No.
class QuietPrompter : public Prompter {
 protected:
  void Show(std::string_view text, std::string_view, MessageIcon) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  bool Ask(std::string_view, std::string_view) override { return false; }
};

// Prints messages, answers No, saves to `path` with both databases.
class BothChunks : public QuietPrompter {
 public:
  explicit BothChunks(std::string path) : path_(std::move(path)) {}

 protected:
  std::optional<ChunkChoice> Chunks(std::string_view, ChunkChoice, bool) override {
    return ChunkChoice{true, true};
  }
  std::optional<std::string> SaveFile(std::string_view) override { return path_; }

 private:
  std::string path_;
};

inline const RecordTemplate& SampleTemplate() {
  static const RecordTemplate tmpl = [] {
    QuietPrompter prompter;
    RecordTemplate t;
    ParseTemplate(KESTRAVIN_SAMPLE_TEMPLATE, t, prompter);
    return t;
  }();
  return tmpl;
}

// Four satellites, twenty services a transponder, every fifth service a radio one.
inline std::vector<LineupSatellite> SyntheticLineup(int services) {
  std::vector<LineupSatellite> lineup(4);
  for (int i = 0; i < services; ++i) {
    LineupSatellite& sat = lineup[static_cast<std::size_t>(i % 4)];
    if (i % 80 < 4) {
      sat.name = "Satellite " + std::to_string(i % 4 + 1);
      sat.transponders.push_back(
          {10700 + static_cast<int>(sat.transponders.size()) * 7, i % 2, 27500, {}});
    }
    LineupService s;
    s.name = "Service " + std::to_string(i);
    s.type = i % 5 == 0 ? 0 : 1;
    s.serviceId = i;
    s.videoPid = 100 + i % 8000;
    s.audioPids[0] = 101 + i % 8000;
    s.pcrPid = s.videoPid;
    s.favorites = i % 256;
    sat.transponders.back().services.push_back(s);
  }
  return lineup;
}

// The image of a synthetic lineup of `services` services, written on first use.
inline const std::string& ImageWith(int services) {
  static std::map<int, std::string> paths;
  std::string& path = paths[services];
  if (path.empty()) {
    path = "/tmp/kestravin-bench-" + std::to_string(services) + ".bin";
    QuietPrompter prompter;
    std::string reason;
    if (!WriteLineupImage(SampleTemplate(), SyntheticLineup(services), path, prompter, &reason)) {
      std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), reason.c_str());
    }
  }
  return path;
}

}  // namespace kestravin::bench
