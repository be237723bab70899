// An open profile file: its contents in memory, held under an advisory lock (flock) on the
// file from open to close so that another process's open waits, read afresh when first opened
// by this process (unless it is the very file, unchanged, this process read or wrote last), and
// replaced atomically on every write: a temporary file with a unique name
// in the same folder, locked before it gets the profile's name, flushed and synced, given the
// old file's permission bits, renamed over the profile (a symbolic link's target), and the
// folder synced. A kill at any moment leaves the old or the new file; the lock moves to the new
// file with the rename, so a waiting process that wakes on the old file opens the new one.
//
// A missing file opens empty and is created, locked, by the first write (which then applies
// its change to whatever another process wrote meanwhile); nothing is created for reading. The
// lock is waited for at most the lock wait (10 s): after that the file opens empty, unlocked,
// and its writes try the lock again; after a wait that gave up, opens and writes of that file
// wait no more until the other program lets go. A name that is or leads to no regular file (a
// device, a pipe) is neither read nor written (rewrite_target.h). At most 16 MiB are read: a
// longer file counts as damaged, its first 16 MiB are read, and it is rewritten only when the
// whole of it can be kept as the damaged copy (a second name for it). A write that would make
// the file longer than 16 MiB is refused.
//
// A damaged file is read as far as it is well formed; one line names the problem (through the
// diagnostic sink, standard error by default), and the first write keeps a copy of the damaged
// file beside it as NAME.damaged. Temporary files of a killed writer are removed at the next
// open. A failed open or write leaves a reason for the user, naming the file, in the calling
// thread's last profile error. Any thread; opening and closing are serialised in the process,
// and a file opened twice in the process is shared.
#pragma once

#include "profile_format.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform::host {

// The most of a profile file that is read.
constexpr std::size_t kProfileReadLimit = 16u << 20;

// What is wrong with a damaged file, until a write has replaced it.
struct ProfileDamage {
    bool is_damaged = false;
    bool is_cut = false; // longer than the read limit
    std::size_t bad_lines = 0;
    std::size_t first_bad_line = 0;
    std::string first_problem;
    std::shared_ptr<const std::string> bytes; // the file as read (none when cut)
};

struct ProfileFile {
    std::mutex mutex; // guards everything below
    std::string path; // the host file the profile lives in (a link's target)
    int lock_fd = -1; // the locked open file, the one the path names; -1 while there is none
    bool is_read_only = false;
    std::shared_ptr<const ProfileData> data = std::make_shared<const ProfileData>();
    ProfileDamage damage;
    int open_count = 0; // guarded by the registry of open files
};

// Opens the profile file named by a program path; null on failure.
std::shared_ptr<ProfileFile> open_profile_file(const std::string& program_path);
void close_profile_file(const std::shared_ptr<ProfileFile>& file);
// Applies change to a copy of the contents and replaces the file with it (call with file.mutex
// held); on success the memory copy is the changed one. Returns false, changing nothing, when
// the file could not be replaced.
bool write_profile_file(ProfileFile& file, const std::function<void(ProfileData&)>& change);

// The reason the calling thread's last failed open or write gave ("FILE: why"); empty when
// none failed yet.
std::string last_profile_error();

// How long an open waits for another program's lock (10 s unless a test sets another).
void set_profile_lock_wait(std::chrono::milliseconds wait);

// Where the one-line damage reports go (null: standard error). Any thread.
void set_profile_diagnostic_sink(std::function<void(const std::string&)> sink);

// What the system profile handles present (the spooler's view); null: nothing. Any thread.
void set_system_profile_source(std::function<ProfileData()> source);
ProfileData system_profile();

} // namespace platform::host
