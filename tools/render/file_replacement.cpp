#include "tools/render/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "tools/render/removal_on_signal.h"

namespace fs = std::filesystem;

namespace {

// Where the system has a text mode (Windows), a WAV file is written in
// binary mode, byte for byte.
#ifdef O_BINARY
constexpr int kBinary = O_BINARY;
#else
constexpr int kBinary = 0;
#endif

// The file a path names: symbolic links followed, even to a target that
// does not exist yet, which the render then makes.
fs::path Target(const fs::path& path) {
  fs::path target = path;
  std::error_code ec;
  for (int32_t links = 0; links < 40 && fs::is_symlink(target, ec); ++links) {
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

}  // namespace

FileReplacement::~FileReplacement() {
  if (descriptor_ >= 0) close(descriptor_);
  if (temporary_.empty()) return;
  StopSignalsHeld held;
  unlink(temporary_.c_str());
  RemoveOnStop(nullptr);
}

bool FileReplacement::Begin(const std::string& path, std::string& error) {
  path_ = path;
  // Taken through links, as opening the path follows them: /dev/stdout and
  // the /proc/self/fd links to a pipe then count as the pipe, whose link
  // text ("pipe:[...]") names no file.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A path that cannot be followed, a loop of links among them, names no
  // file to replace; one that names none yet is made.
  if (ec && ec != std::errc::no_such_file_or_directory) return CannotWrite(ec.message(), error);
  if (fs::is_regular_file(status)) {
    // The rename would replace a file that its owner keeps from being
    // written.
    if (access(path.c_str(), W_OK) != 0) return CannotWrite(std::strerror(errno), error);
  }
  if (!fs::exists(status) || fs::is_regular_file(status)) {
    const std::string destination = Target(path).string();
    const int failure = OpenTemporary(destination);
    if (failure == 0) {
      destination_ = destination;
      return true;
    }
    // Only a folder that takes no new file and a name with no room for the
    // suffix are reasons to write in place; after any other, a full disk
    // among them, the truncation would destroy the file for nothing.
    if (failure != EACCES && failure != EPERM && failure != ENAMETOOLONG) {
      return CannotWrite(std::strerror(failure), error);
    }
  }
  // A pipe or a device, or a file with no temporary one beside it.
  descriptor_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kBinary, 0666);
  return descriptor_ >= 0 || CannotWrite(std::strerror(errno), error);
}

int FileReplacement::OpenTemporary(const std::string& destination) {
  // A random name made with O_EXCL: no other file, nor another render's
  // temporary file, can be taken for ours.
  std::random_device random;
  StopSignalsHeld held;  // from its making to the handler's knowing it
  for (int32_t attempt = 0; attempt < 16; ++attempt) {
    const uint64_t tag = (uint64_t(random()) << 32) ^ random();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016" PRIx64 ".tmp", tag);
    std::string candidate = destination + suffix;
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | kBinary, 0666);
    if (fd >= 0) {
      descriptor_ = fd;
      temporary_ = std::move(candidate);
      RemoveOnStop(temporary_.c_str());
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

bool FileReplacement::CannotWrite(const std::string& reason, std::string& error) const {
  error = path_ + ": cannot write it (" + reason + ")";
  return false;
}

bool FileReplacement::Seekable() const { return lseek(descriptor_, 0, SEEK_CUR) >= 0; }

bool FileReplacement::Complete(std::string& error) {
  if (close(std::exchange(descriptor_, -1)) != 0) {
    error = path_ + ": closing failed (" + std::strerror(errno) + ")";
    return false;
  }
  if (temporary_.empty()) return true;
  std::error_code ec;
  const fs::file_status replaced = fs::status(destination_, ec);
  if (fs::exists(replaced)) fs::permissions(temporary_, replaced.permissions() & fs::perms::all, ec);
  StopSignalsHeld held;  // the rename and the handler's record change together
  fs::rename(temporary_, destination_, ec);
  if (ec) {
    error = path_ + ": cannot put the output in its place (" + ec.message() + ")";
    return false;
  }
  RemoveOnStop(nullptr);
  temporary_.clear();
  return true;
}
