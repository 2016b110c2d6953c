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

namespace fs = std::filesystem;

namespace {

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
  if (!temporary_) return;
  std::error_code ignored;
  fs::remove(writePath_, ignored);
}

bool FileReplacement::Begin(const std::string& path, std::string& error) {
  path_ = path;
  destination_ = Target(path).string();
  writePath_ = destination_;
  std::error_code ec;
  const fs::file_status status = fs::status(destination_, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return true;
    // The rename would replace a file that its owner keeps from being
    // written.
    if (access(destination_.c_str(), W_OK) != 0) return CannotWrite(error);
  }

  // A random name made with O_EXCL: no other file, nor another render's
  // temporary file, can be taken for ours.
  std::random_device random;
  for (int32_t attempt = 0; attempt < 16; ++attempt) {
    const uint64_t tag = (uint64_t(random()) << 32) ^ random();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016" PRIx64 ".tmp", tag);
    const std::string candidate = destination_ + suffix;
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      close(fd);
      writePath_ = candidate;
      temporary_ = true;
      return true;
    }
    if (errno != EEXIST) break;
  }
  return CannotWrite(error);
}

bool FileReplacement::CannotWrite(std::string& error) const {
  error = path_ + ": cannot write it (" + std::strerror(errno) + ")";
  return false;
}

bool FileReplacement::Complete(std::string& error) {
  if (!temporary_) return true;
  std::error_code ec;
  const fs::file_status replaced = fs::status(destination_, ec);
  if (fs::exists(replaced)) fs::permissions(writePath_, replaced.permissions() & fs::perms::all, ec);
  fs::rename(writePath_, destination_, ec);
  if (ec) {
    error = path_ + ": cannot put the output in its place (" + ec.message() + ")";
    return false;
  }
  temporary_ = false;
  return true;
}
