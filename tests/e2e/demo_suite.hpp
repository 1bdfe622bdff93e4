// The demo image, made once per test suite by kestravin-cli sample with the sample template,
// and copies of it edited by scripts.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.hpp"
#include "support/temp_dir.hpp"

namespace kestravin::testing {

// kestravin-cli through the sample template, `input` on its standard input.
inline CommandResult SampleCli(std::vector<std::string> args, const std::string& input = {}) {
  args.insert(args.begin(), {"--template", KESTRAVIN_SAMPLE_TEMPLATE});
  return RunCommand(KESTRAVIN_CLI, args, input);
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DemoSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_EQ(SampleCli({"sample", Demo()}).status, 0);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Demo() { return dir_->File("demo.bin"); }
  static std::string File(const std::string& name) { return dir_->File(name); }
  static std::string WriteText(const std::string& name, const std::string& text) {
    return dir_->WriteText(name, text);
  }

  // A copy of the demo with the script applied to its default database.
  static std::string Edited(const std::string& name, const std::string& script) {
    const std::string path = File(name + ".bin");
    std::ofstream(path, std::ios::binary) << ReadText(Demo());
    const CommandResult edit = SampleCli({"edit", "--chunk", "default", "--write", "default", path,
                                          WriteText(name + ".script", script)});
    EXPECT_EQ(edit.status, 0) << script << edit.err;
    return path;
  }

 private:
  static inline TempDir* dir_ = nullptr;
};

}  // namespace kestravin::testing
