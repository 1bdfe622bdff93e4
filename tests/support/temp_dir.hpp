// A private folder below the test run's temporary root, removed with its contents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestravin::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes bytes or text to a file in the folder and returns its path.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::string WriteText(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);

}  // namespace kestravin::testing
