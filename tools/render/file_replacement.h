// An output file written whole or not at all where it can be: it is written
// under a temporary name beside the regular file it replaces and takes that
// file's place only once complete, so a failure part-way, or a stop by
// SIGINT, SIGTERM or SIGHUP, leaves an existing file as it was and no
// temporary file. Written directly, as it must be: a path that names
// something other than a regular file (a pipe, a device), and one whose
// directory takes no new file or whose name has no room for the temporary
// suffix, where a failure part-way leaves the file partly written.
#pragma once

#include <string>

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the temporary file unless Complete moved it into place.
  ~FileReplacement();

  // Opens the file to write, empty: the temporary file beside the file
  // `path` names (through symbolic links, their target), or else the file
  // itself. False with `error` naming `path` when neither opens, when the
  // temporary file cannot be made for another reason (a full disk), when
  // `path` cannot be followed (a loop of links), or when it names a regular
  // file that may not be written.
  bool Begin(const std::string& path, std::string& error);
  // The open file, for a writer that leaves closing it to Complete.
  int Descriptor() const { return descriptor_; }
  // Whether the file can be sought in, which a terminal, a pipe or a socket
  // cannot.
  bool Seekable() const;
  // Closes the file and moves it into the place of the file it replaces,
  // with that file's permissions. False with `error` naming the path given.
  bool Complete(std::string& error);

 private:
  // Opens a temporary file beside `destination`: 0, or the errno of the
  // failure.
  int OpenTemporary(const std::string& destination);
  // False with `error` naming the path given and the system's `reason`.
  bool CannotWrite(const std::string& reason, std::string& error) const;

  std::string path_;         // as given, for messages
  std::string destination_;  // the file the temporary one replaces
  std::string temporary_;    // empty when the file is written directly
  int descriptor_ = -1;
};
