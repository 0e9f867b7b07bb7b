#pragma once

#include <string>

namespace engine {

// The file `path` names once symbolic links are followed (to where a link points even when
// nothing is there yet): a link into a synced folder is written through, not replaced.
std::string followLinks(const std::string& path);

// Replaces the file at `path` (through any symbolic links) with `contents` so that a crash at any
// moment leaves either the old file or the new one: a temporary file in the same folder is written,
// synced and renamed over it, then the folder is synced. Missing folders are created. False, with
// the reason in `error`, when any step fails (the old file is then untouched).
bool writeFileAtomically(const std::string& path, const std::string& contents, std::string* error);

// Removes what writes to `path` cut short by a crash left behind: the temporary files
// beside it (".NAME.tmp-XXXXXX", and nothing else). Their contents were never the file's, so
// nothing is lost. Only call it while no one can be writing `path`: a running write's
// temporary file looks the same.
void removeStaleTemporaries(const std::string& path);

}  // namespace engine
