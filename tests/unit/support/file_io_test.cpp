/*
 * Exercises whole-file reading with its refusals and size bound, and atomic replacement of a
 * target through a temporary file beside it. It also covers links, special files, read-only
 * targets, leftover temporary files, saves from several processes at once, clean-up on SIGINT and
 * SIGTERM, and the XDG folders for configuration and backups. Each test works in its own TempDir
 * and counts the folder's entries afterwards to show that no temporary file was left. The tests
 * use chmod, fork, FIFOs and setenv, so they need a POSIX system.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/config_paths.hpp"
#include "support/file_io.hpp"
#include "support/temp_dir.hpp"
#include "support/temporary_file.hpp"

namespace kestravin {
namespace {

using testing::ReadBytes;
using testing::TempDir;

TEST(FileIo, ReadsAndReplacesWholeFiles) {
  TempDir dir;
  const std::string path = dir.File("image.bin");
  const std::vector<std::uint8_t> first = {1, 2, 3};
  ASSERT_TRUE(WriteFileAtomically(path, first));
  ::chmod(path.c_str(), 0640);
  const std::vector<std::uint8_t> second(70000, 0xAB);
  // The second version is larger than the first and must replace it completely.
  ASSERT_TRUE(WriteFileAtomically(path, second));
  std::vector<std::uint8_t> read;
  ASSERT_TRUE(ReadWholeFile(path, read));
  EXPECT_EQ(read, second);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its mode
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FileIo, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  TempDir dir;
  const std::string path = dir.Write("db.ddf", {9, 9});
  ::chmod(dir.Path().c_str(), 0500);  // no new file can be made beside it
  const IoResult result = WriteFileAtomically(path, std::vector<std::uint8_t>{1});
  ::chmod(dir.Path().c_str(), 0700);
  if (::geteuid() != 0) {  // root ignores the folder's mode
    EXPECT_FALSE(result);
    // The reason names the path that could not be written.
    EXPECT_NE(result.reason.find(path), std::string::npos);
    EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{9, 9}));
  }
  // Replacing a folder fails, and the folder still holds only db.ddf.
  const IoResult to_folder = WriteFileAtomically(dir.Path(), std::vector<std::uint8_t>{1});
  EXPECT_FALSE(to_folder);
  EXPECT_FALSE(to_folder.reason.empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FileIo, ReadingSaysWhatIsWrong) {
  TempDir dir;
  std::vector<std::uint8_t> read = {1};
  const IoResult missing = ReadWholeFile(dir.File("missing.bin"), read);
  EXPECT_FALSE(missing);
  // The reason is the quoted path, a colon and the system's error text.
  EXPECT_EQ(missing.reason, "\"" + dir.File("missing.bin") + "\": No such file or directory");
  // An empty file reads successfully and clears read, which held {1} before.
  EXPECT_TRUE(ReadWholeFile(dir.Write("empty", {}), read));
  EXPECT_TRUE(read.empty());

  // Only regular files are read; a FIFO without a writer is refused, not waited on.
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string why;
  } special[] = {
      {dir.Path(), "Is a directory"},
      {fifo, "not a regular file (a FIFO)"},
      {"/dev/null", "not a regular file (a device)"},
  };
  for (const auto& s : special) {
    const IoResult refused = ReadWholeFile(s.path, read);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason, "\"" + s.path + "\": " + s.why);
  }
}

// A file above the bound is refused before a byte of it is read; its lines are counted apart.
TEST(FileIo, InputsAreReadWithinBounds) {
  TempDir dir;
  const std::string large = dir.File("large.xml");
  // A sparse file one byte over kMaxInputFileSize is refused on its size alone, and read is
  // emptied.
  std::filesystem::resize_file(dir.Write("large.xml", {}), kMaxInputFileSize + 1);
  std::vector<std::uint8_t> read = {1};
  const IoResult refused = ReadWholeFile(large, read);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.reason, "\"" + large + "\": larger than 64 MiB, more than is read");
  EXPECT_TRUE(read.empty());
  // A file of exactly the bound is read.
  std::filesystem::resize_file(large, kMaxInputFileSize);
  EXPECT_TRUE(ReadWholeFile(large, read));
  EXPECT_EQ(read.size(), kMaxInputFileSize);

  // Gives the 1-based number of the first line longer than the limit, or 0 if there is none. An
  // empty line still counts as a line, so "a\n\nabcd" gives 3.
  EXPECT_EQ(FirstLineLongerThan("", 3), 0u);
  EXPECT_EQ(FirstLineLongerThan("abc\nabc", 3), 0u);
  EXPECT_EQ(FirstLineLongerThan("abc\nabcd\n", 3), 2u);
  EXPECT_EQ(FirstLineLongerThan("a\n\nabcd", 3), 3u);
}

TEST(FileIo, AReadOnlyFileIsRefusedAndALinkIsWrittenThrough) {
  TempDir dir;
  const std::string locked = dir.Write("locked.bin", {1, 2});
  ::chmod(locked.c_str(), 0444);
  const IoResult refused = WriteFileAtomically(locked, std::vector<std::uint8_t>{3});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.reason, "\"" + locked + "\" is read-only");
  EXPECT_EQ(ReadBytes(locked), (std::vector<std::uint8_t>{1, 2}));
  // CheckWritable refuses it as well.
  EXPECT_FALSE(CheckWritable(locked));

  const std::string target = dir.Write("target.bin", {1});
  const std::string link = dir.File("link.bin");
  // Writing through a relative link replaces the target's contents, and the link stays a link.
  ASSERT_EQ(::symlink("target.bin", link.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(link, std::vector<std::uint8_t>{7, 7}));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{7, 7}));
  // A link to a file that does not exist yet makes that file.
  ASSERT_EQ(::symlink("later.bin", dir.File("dangling.bin").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(dir.File("dangling.bin"), std::vector<std::uint8_t>{5}));
  EXPECT_EQ(ReadBytes(dir.File("later.bin")), std::vector<std::uint8_t>{5});
}

// Only a regular file (or a new name) is replaced: anything else stays the node it was.
TEST(FileIo, TargetsThatAreNoRegularFileAreRefused) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.df2");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = dir.File("device.df2");
  // A link to /dev/null makes a device target; loop.df2 and other.df2 point at each other.
  ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
  const std::string loop = dir.File("loop.df2");
  ASSERT_EQ(::symlink("other.df2", loop.c_str()), 0);
  ASSERT_EQ(::symlink("loop.df2", dir.File("other.df2").c_str()), 0);
  const struct {
    std::string path;
    std::string why;
  } targets[] = {
      {fifo, "not a regular file (a FIFO)"},
      {device, "not a regular file (a device)"},
      {loop, "Too many levels of symbolic links"},
  };
  for (const auto& t : targets) {
    const IoResult written = WriteFileAtomically(t.path, std::vector<std::uint8_t>{1});
    EXPECT_FALSE(written) << t.path;
    EXPECT_EQ(written.reason, "\"" + t.path + "\": " + t.why);
    const IoResult checked = CheckWritable(t.path);
    EXPECT_FALSE(checked) << t.path;
    // CheckWritable refuses with the same reason, word for word.
    EXPECT_EQ(checked.reason, written.reason);
  }
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(device));
  EXPECT_TRUE(std::filesystem::is_symlink(loop));
  // Four entries remain, the FIFO and three links, none of them replaced.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
}

TEST(FileIo, CheckingATargetChangesNothing) {
  TempDir dir;
  const std::string existing = dir.Write("old.bin", {4, 5});
  EXPECT_TRUE(CheckWritable(existing));
  // A name that does not exist yet counts as writable; a folder or a path whose parent is missing
  // does not.
  EXPECT_TRUE(CheckWritable(dir.File("new.bin")));
  EXPECT_FALSE(CheckWritable(dir.Path()));
  EXPECT_FALSE(CheckWritable(dir.File("no/such/folder.bin")));
  EXPECT_EQ(ReadBytes(existing), (std::vector<std::uint8_t>{4, 5}));
  // Only old.bin remains, so checking made no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FileIo, TemporaryFilesOfATargetAreRecognisedAndCleared) {
  TempDir dir;
  const std::string target = dir.File("image.bin");
  // A temporary file's name is a dot, the target's file name and ".kestravin-".
  EXPECT_EQ(TemporaryPrefix(target), ".image.bin.kestravin-");
  // Left by a save that was killed: those of this target go at its next save, others stay.
  dir.Write(".image.bin.kestravin-a1B2c3", {1});
  dir.Write(".other.bin.kestravin-a1B2c3", {1});
  // A name with this target's prefix but a different tail is kept, as is the leftover of another
  // target.
  dir.Write(".image.bin.kestravin-kept-longer", {1});
  ASSERT_TRUE(WriteFileAtomically(target, std::vector<std::uint8_t>{9}));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{".image.bin.kestravin-kept-longer",
                                             ".other.bin.kestravin-a1B2c3", "image.bin"}));
}

// Saves of one target by several programs at once: each takes only leftovers no program
// holds, so every save succeeds and the file is one of them, whole.
TEST(FileIo, SavesOfOneTargetAtOnceAllSucceed) {
  TempDir dir;
  const std::string target = dir.Write("image.bin", {0});
  // Four processes each save 4096 bytes of their own value, 40 times over.
  constexpr int kPrograms = 4;
  constexpr int kRounds = 40;
  std::vector<pid_t> children;
  for (int p = 0; p < kPrograms; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::vector<std::uint8_t> bytes(4096, static_cast<std::uint8_t>(p + 1));
      for (int round = 0; round < kRounds; ++round) {
        // _exit ends a child without running the parent's atexit handlers or gtest teardown.
        if (!WriteFileAtomically(target, bytes)) ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<std::uint8_t> last = ReadBytes(target);
  ASSERT_EQ(last.size(), 4096u);
  // All 4096 bytes equal the first, so the file is one save whole and not a mix of several.
  EXPECT_EQ(std::ranges::count(last, last[0]), 4096);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

  // A leftover of a program that ended is still cleared.
  dir.Write(".image.bin.kestravin-a1B2c3", {1});
  ASSERT_TRUE(WriteFileAtomically(target, std::vector<std::uint8_t>{9}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// SIGINT or SIGTERM while a temporary file exists removes it, then ends the program as the
// signal would have.
TEST(FileIo, ASignalDuringASaveRemovesTheTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM}) {
    TempDir dir;
    const std::string target = dir.Write("image.bin", {1});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signal, SIG_DFL);
      const TemporaryFile temp(target);
      // Exit status 2 marks a temporary file that could not be made. The parent sees it as a child
      // that was not signalled.
      if (temp.Fd() < 0) ::_exit(2);
      ::raise(signal);
      ::_exit(0);  // not reached: the signal ends the child
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    // Only image.bin remains, with its contents unchanged.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    EXPECT_EQ(ReadBytes(target), std::vector<std::uint8_t>{1});
  }
}

TEST(ConfigPaths, TheCompiledTemplateLivesInTheConfigurationFolder) {
  TempDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(CompiledTemplateWritePath(), dir.Path() + "/Kestravin/script.ini");
  // Creates the Kestravin folder under the configuration home.
  EXPECT_TRUE(EnsureFolder(ConfigFolder()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/Kestravin"));
  EXPECT_EQ(CompiledTemplateReadPath(), CompiledTemplateWritePath());
}

// One "Kestravin" level below the data folder, as below the configuration folder.
TEST(ConfigPaths, BackupsGoToTheKestravinFolderOfTheUsersData) {
  TempDir dir;
  ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(BackupFolder(), dir.Path() + "/Kestravin/backups");
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // HOME is saved and put back at the end; if it was unset, it comes back as empty.
  const std::string kept = home != nullptr ? home : "";
  ::setenv("HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(BackupFolder(), dir.Path() + "/.local/share/Kestravin/backups");
  ::setenv("HOME", kept.c_str(), 1);
}

}  // namespace
}  // namespace kestravin
