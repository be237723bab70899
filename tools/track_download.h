// quotara-track download: one download without a window, on the program's own download
// sequence (download/dl_sequence.h): the same session, key script, paste pacing, delays of
// the hardware speed, session limit, follow-up command and transcript. The session runs on the
// layer's host without a display. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace quotara_track {

constexpr int exit_download_ok = 0;
constexpr int exit_download_failed = 1;  // the program could not be started
constexpr int exit_download_usage = 2;   // a usage or key-file error
constexpr int exit_download_hung_up = 3; // the session was hung up at its limit

struct DownloadRequest {
    std::string program;
    std::string keys;
    std::string command;        // empty: no follow-up
    int speed = -1;             // 0 to 9; -1: the profile's hardware speed
    unsigned limit_minutes = 0; // 1 to 10080; 0: the profile's session limit
    std::string transcript;     // empty: the profile's transcript rule
};

// The words after "download": true with the request, or false after the usage message.
bool parse_download(const std::vector<std::string>& args, DownloadRequest* request);

// Starts the download on the layer (WinInitialize and the queue are the caller's): -1 when it
// runs, or the exit status when it could not start (the key file unreadable or refused).
int start_download(const DownloadRequest& request);
// -1 while the download runs, then its exit status: 0 when the session ended by itself and the
// follow-up (if any) exited 0, the follow-up's status when it did not, 3 when the session was
// hung up at its limit, 2 when no keys could be typed, 1 when the program could not be started.
int download_status();
// Ends what start_download made (the session, if one still runs, is hung up).
void end_download();

// download ARGS: the whole run, for main.
int run_download(const std::vector<std::string>& args);

} // namespace quotara_track
