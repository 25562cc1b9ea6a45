// The private folder of a test session (its XDG_RUNTIME_DIR), and the
// removal of those that ended processes left behind.
#ifndef PLATFORM_TESTING_SESSION_FOLDER_H_
#define PLATFORM_TESTING_SESSION_FOLDER_H_

#include <chrono>
#include <string>

namespace plat::test {

// A new folder "/tmp/plat-session-<pid>-XXXXXX" (mode 0700), empty on
// failure. Under /tmp rather than $TMPDIR: the window layer's sockets live
// in it, and a build tree's path would bring them near the length a socket
// address can hold. The first call in a process first sweeps /tmp through
// SweepStaleSessionFolders.
std::string MakeSessionFolder();

// A process that ends without the session's destructor (uiprobe leaving on
// an unanswered dialog, a death test, a crash, a killed run) leaves its
// folder behind. Removes, directly under root, this user's session folders
// that are older than age and whose process has ended (or that are of the
// older form "plat-session-XXXXXX", which names none); returns how many.
// No session lives an hour: a test entry times out after 25 minutes.
int RemoveStaleSessionFolders(const std::string& root,
                              std::chrono::seconds age = std::chrono::hours(1));

// RemoveStaleSessionFolders(root, age) at most once an interval for all of
// this user's processes: a test run starts thousands of sessions, and each
// sweep reads the whole folder and every session folder's status. The
// stamp "plat-session-swept-<uid>" directly under root keeps the time of
// the last sweep; a stamp that is no regular file of this user's is left
// alone (never followed), and every call then sweeps. Returns how many
// folders were removed, or -1 when a sweep within the interval made this
// one unneeded.
int SweepStaleSessionFolders(const std::string& root,
                             std::chrono::seconds interval = std::chrono::minutes(5),
                             std::chrono::seconds age = std::chrono::hours(1));

}  // namespace plat::test

#endif  // PLATFORM_TESTING_SESSION_FOLDER_H_
