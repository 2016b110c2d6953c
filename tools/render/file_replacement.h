// An output file written whole or not at all: it is written under a
// temporary name beside the file it replaces and takes that file's place
// only once complete, so a failure part-way leaves an existing file as it
// was. A path that names something other than a regular file (a device
// such as /dev/null) is written directly.
#pragma once

#include <string>

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the temporary file unless Complete moved it into place.
  ~FileReplacement();

  // Makes the temporary file, empty, beside the file `path` names (through
  // symbolic links, their target). False with `error` naming `path` when
  // its directory takes no new file.
  bool Begin(const std::string& path, std::string& error);
  // The file to write.
  const std::string& WritePath() const { return writePath_; }
  // Moves the written file into the place of the file it replaces, with
  // that file's permissions. False with `error` naming the path given.
  bool Complete(std::string& error);

 private:
  // False with `error` naming the path given and the system's reason.
  bool CannotWrite(std::string& error) const;

  std::string path_;         // as given, for messages
  std::string destination_;  // the file it names
  std::string writePath_;
  bool temporary_ = false;   // writePath_ is a temporary file of ours
};
