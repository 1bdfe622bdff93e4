// Every GUI test program runs offscreen, with its configuration in a private folder.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

// Makes a new temporary folder under TMPDIR, or /tmp when that is unset, and points the config
// folder and TMPDIR into it. It picks the offscreen platform only if none is set, then runs every
// test under a QApplication. It deletes the folder and returns the test status, or returns 1 if
// mkdtemp fails.
int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp != nullptr ? tmp : "/tmp") + "/kestravin-gui-XXXXXX";
  if (::mkdtemp(root.data()) == nullptr) return 1;
  ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  ::setenv("TMPDIR", root.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Kestravin");
  QApplication::setApplicationName("Kestravin");
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return status;
}
