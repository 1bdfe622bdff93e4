/*
 * Tests how a dialog filter string splits into FileType entries of description, pattern and
 * extension, capped at kMaxFileTypes. It also tests the helpers that derive the initial file name
 * from the first entry, read an extension out of a description and rewrite a file name when
 * another type is chosen.
 */
#include "document/file_types.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/channel_document.hpp"

namespace kestravin {
namespace {

// Keeps only the descriptions, so each split case compares as a plain list of strings.
std::vector<std::string> Descriptions(const std::vector<FileType>& types) {
  std::vector<std::string> out;
  for (const FileType& type : types)
    out.push_back(type.description);
  return out;
}

TEST(FileTypes, OpenDialogListsEveryTypeAndStartsWithTheFirstExtension) {
  const std::vector<FileType> types = ParseFileTypes(kOpenFilter);
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0], (FileType{"Open Bin File(*.bin)", "*.bin", ".bin"}));
  EXPECT_EQ(types[1], (FileType{"Default DB File With Order(*.df2)", "*.df2", ".df2"}));
  EXPECT_EQ(types[2], (FileType{"Default DB File(*.ddf)", "*.ddf", ".ddf"}));
  EXPECT_EQ(InitialFileName(types), "*.bin");
}

TEST(FileTypes, SplittingRules) {
  struct Case {
    std::string filter;
    std::vector<std::string> descriptions;
  };
  // The cases show the rules. '|' separates entries, and an empty part between two bars stays as
  // an empty entry. A bar inside double quotes belongs to the name and the quotes are dropped. A
  // quote that never closes runs to the end of the string.
  const std::vector<Case> cases = {
      {kSaveDefaultDbFilter, {"Default DB File with order(*.df2)", "Default DB File(*.ddf)"}},
      {"Template File(*.h)", {"Template File(*.h)"}},
      {"", {}},
      {"A(*.a)||B(*.b)", {"A(*.a)", "", "B(*.b)"}},
      {"\"Pipe|Name(*.p)\"|B(*.b)", {"Pipe|Name(*.p)", "B(*.b)"}},
      {"\"Open(*.o)", {"Open(*.o)"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Descriptions(ParseFileTypes(c.filter)), c.descriptions) << c.filter;
}

TEST(FileTypes, AtMostTwentyEntries) {
  std::string filter;
  // Builds 25 entries of the form T<i>(*.x<i>)|, five more than the cap.
  for (int i = 0; i < 25; ++i)
    filter += "T" + std::to_string(i) + "(*.x" + std::to_string(i) + ")|";
  const std::vector<FileType> types = ParseFileTypes(filter);
  ASSERT_EQ(types.size(), kMaxFileTypes);
  // The last entry kept is .x19, the twentieth, so entries past the cap are dropped from the end.
  EXPECT_EQ(types.back().extension, ".x19");
}

TEST(FileTypes, EntryWithoutPatternHasNoExtension) {
  // "All files" has no parenthesised pattern, so its pattern and extension stay empty. "B(*.b"
  // still yields *.b although its parenthesis never closes.
  const std::vector<FileType> types = ParseFileTypes("All files|B(*.b");
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0], (FileType{"All files", "", ""}));
  EXPECT_EQ(types[1], (FileType{"B(*.b", "*.b", ".b"}));
  // An empty first extension gives the bare "*", and an empty list gives an empty name.
  EXPECT_EQ(InitialFileName(types), "*");
  EXPECT_EQ(InitialFileName({}), "");
}

TEST(FileTypes, ExtensionOfDescription) {
  EXPECT_EQ(ExtensionOfDescription("Default DB File(*.ddf)"), ".ddf");
  EXPECT_EQ(ExtensionOfDescription("Default DB File With Order(*.df2)"), ".df2");
  EXPECT_EQ(ExtensionOfDescription("No pattern"), "");
}

TEST(FileTypes, TypeChangeRewritesTheName) {
  struct Case {
    std::string name;
    std::string extension;
    std::string expected;
  };
  // Everything from the first dot is replaced: "a.b.bin" becomes "a.ddf" and ".hidden" becomes
  // ".bin". A name without a dot gets the extension appended, and an empty name becomes "*" plus
  // the extension.
  const std::vector<Case> cases = {
      {"image.bin", ".ddf", "image.ddf"},
      {"image", ".ddf", "image.ddf"},
      {"", ".ddf", "*.ddf"},
      {"a.b.bin", ".ddf", "a.ddf"},
      {"*.bin", ".df2", "*.df2"},
      {".hidden", ".bin", ".bin"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RewriteFileName(c.name, c.extension), c.expected) << c.name;
}

}  // namespace
}  // namespace kestravin
