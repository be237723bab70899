/*
 * Runs one download by pumping window messages until the program's download sequence reports its
 * end. start_download keeps the request in g_request, checks the key file, loads the profile and
 * creates a window whose procedure passes commands and timers to the sequence. The end message
 * sets g_status, which run_download reads after each dispatched message; -1 means still running.
 * end_download must run before the message queue and the layer are closed. The request, status and
 * frame are globals, so only one download can run at a time.
 */
#include "track_download.h"

#include "console.h"
#include "dl_options.h"
#include "dl_sequence.h"
#include "hardware_speed.h"
#include "key_script.h"
#include "parm.h"
#include "pmwin.h"
#include "quotara_track.h"
#include "res_ids.h"
#include "run_settings.h"

#include <cstdlib>
#include <string>

namespace quotara_track {
namespace {

constexpr const char* window_class = "QuotaraTrackDownload";

// A copy that outlives start_download, so the string pointers put into DLONESHOT stay valid while
// the session runs, whatever the caller does with its own request.
DownloadRequest g_request;
int g_status = -1;
HWND g_frame = 0;

// The follow-up's status counts only when the session ended by itself: ended with 0 gives 0, ended
// with 5 gives 5, and hung up gives 3 whatever the second argument is.
int status_of(ULONG outcome, ULONG follow_up_status) {
    switch (outcome) {
    case DLOUTCOME_ENDED:
        return follow_up_status == 0 ? exit_download_ok : static_cast<int>(follow_up_status);
    case DLOUTCOME_HUNGUP:
        return exit_download_hung_up;
    case DLOUTCOME_NOKEYS:
        return exit_download_usage;
    default:
        return exit_download_failed;
    }
}

// The client stands in for the main window's: the sequence's commands, timers and messages.
MRESULT download_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == IDM_STARTDL)
            DLStartSession(hwnd);
        else if (SHORT1FROMMP(mp1) == IDM_PLAYKEYS)
            DLPlayKeys(hwnd);
        return nullptr;
    case WM_TIMER:
        DLTimer(hwnd, SHORT1FROMMP(mp1));
        return nullptr;
    case UM_FOLLOWUPENDED:
        // Passes the end of the follow-up command back to the sequence. g_status stays at -1 here;
        // only the message below changes it.
        DLFollowUpEnded(hwnd, static_cast<ULONG>(LONGFROMMP(mp1)),
                        static_cast<ULONG>(LONGFROMMP(mp2)));
        return nullptr;
    case UM_DOWNLOADENDED:
        // The first parameter is the outcome, the second the follow-up's status. Storing the
        // result is what lets the loop in run_download stop.
        g_status =
            status_of(static_cast<ULONG>(LONGFROMMP(mp1)), static_cast<ULONG>(LONGFROMMP(mp2)));
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Both bounds are inclusive, and *value is written only on success.
bool parse_number(const std::string& text, unsigned low, unsigned high, unsigned* value) {
    // strtoul would accept blanks and a sign, even "-1", so all but digits is refused first. Six
    // digits at most keep the number far from overflow.
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long number = std::strtoul(text.c_str(), nullptr, 10);
    if (number < low || number > high)
        return false;
    *value = static_cast<unsigned>(number);
    return true;
}

// The key file is read and joined as the paste will do it (ReadKeyStrokes shows why it is
// refused), so that a file that would type nothing stops the run before the program starts.
bool key_file_is_usable(const std::string& keys) {
    // The result is kept before the wipe, so the key strokes are cleared whether the file was
    // accepted or refused.
    const bool is_read = ReadKeyStrokes(keys.c_str()) == KEYFILE_OK;
    WipeKeyStrokes();
    return is_read;
}

} // namespace

bool parse_download(const std::vector<std::string>& args, DownloadRequest* request) {
    // Filled apart from *request and copied over at the end, so a refused command line leaves the
    // caller's request unchanged.
    DownloadRequest parsed;
    for (std::size_t i = 0; i < args.size(); i++) {
        const std::string& option = args[i];
        // Each option takes a value, so the loop moves in pairs. A last word without a value is
        // reported as such even if the option is unknown.
        if (i + 1 >= args.size()) {
            usage_error(("download: " + option + " needs a value").c_str());
            return false;
        }
        const std::string& value = args[++i];
        unsigned number = 0;
        if (option == "--program") {
            parsed.program = value;
        } else if (option == "--keys") {
            parsed.keys = value;
        } else if (option == "--command") {
            parsed.command = value;
        } else if (option == "--transcript") {
            parsed.transcript = value;
        } else if (option == "--speed") {
            if (!parse_number(value, 0, MAX_HW_SPEED, &number)) {
                usage_error("download: --speed takes 0 (slowest) to 9 (fastest)");
                return false;
            }
            parsed.speed = static_cast<int>(number);
        } else if (option == "--limit") {
            if (!parse_number(value, 1, MAX_SESSION_LIMIT_MINUTES, &number)) {
                usage_error("download: --limit takes 1 to 10080 minutes");
                return false;
            }
            parsed.limit_minutes = number;
        } else {
            usage_error(("download: unknown option \"" + option + "\"").c_str());
            return false;
        }
    }
    // An option given with an empty value counts as missing here. When an option is repeated, the
    // last value stands.
    if (parsed.program.empty() || parsed.keys.empty()) {
        usage_error("download needs --program PATH and --keys FILE");
        return false;
    }
    *request = parsed;
    return true;
}

int start_download(const DownloadRequest& request) {
    g_request = request;
    // Clears the result of an earlier run, which would otherwise end the new one at once.
    g_status = -1;
    if (!key_file_is_usable(g_request.keys))
        return exit_download_usage;
    // Reset before the profile is loaded, so a speed from an earlier run is not carried into the
    // load.
    ulHSpeedValue = 0;
    bCmdSetProdigyPath = 1; // the program is the one named here
    LoadProfileSettings(HWND_DESKTOP);
    // Tests for 0 or more because 0 is a real speed, the slowest; only -1 falls back to the
    // profile's value, so the profile has to be loaded by now.
    ulHardwareDelay =
        HardwareDelay(request.speed >= 0 ? static_cast<ULONG>(request.speed) : ulHSpeedValue);
    static bool is_registered = false;
    // The class is registered once per process. The flag is set only after success, so a failed
    // registration is tried again at the next start.
    if (!is_registered && !WinRegisterClass(Parm.hab, window_class, download_window_proc, 0, 0))
        return exit_download_failed;
    is_registered = true;
    ULONG frame_flags = 0;
    HWND client = 0;
    g_frame = WinCreateStdWindow(HWND_DESKTOP, 0, &frame_flags, window_class, "Quotara", 0, 0, 0,
                                 &client);
    if (!g_frame)
        return exit_download_failed;
    // Set before the sequence starts and cleared again by end_download.
    Parm.hwndFrame = g_frame;
    Parm.hwndClient = client;
    // An empty transcript is passed as a null pointer, while an empty command is passed as an
    // empty string. A limit of 0 stands for the profile's.
    const DLONESHOT one_shot = {g_request.program.c_str(), g_request.keys.c_str(),
                                g_request.command.c_str(), g_request.limit_minutes,
                                g_request.transcript.empty() ? nullptr
                                                             : g_request.transcript.c_str()};
    // -1 tells the caller to go on dispatching messages; any other value is already the exit
    // status.
    return DLStartOneShot(client, &one_shot) ? -1 : exit_download_failed;
}

int download_status() {
    return g_status;
}

void end_download() {
    // The session is ended while its client window still exists. run_download also comes here
    // after a failed start, when there may be no frame, hence the test below.
    DLEndProgram();
    if (g_frame)
        WinDestroyWindow(g_frame);
    g_frame = 0;
    Parm.hwndFrame = Parm.hwndClient = 0;
}

int run_download(const std::vector<std::string>& args) {
    DownloadRequest request;
    if (!parse_download(args, &request))
        return exit_download_usage;
    platform::use_offscreen_host();
    Parm.hab = WinInitialize(0);
    if (!Parm.hab)
        return exit_download_failed;
    Parm.hmq = WinCreateMsgQueue(Parm.hab, 0);
    Parm.pszTitle = nullptr;
    // A start that fails gives 0 or more, which skips the loop and goes straight to the clean-up.
    int status = start_download(request);
    QMSG qmsg;
    // Ends when a status has arrived or when WinGetMsg returns false for a quit message.
    while (status < 0 && WinGetMsg(Parm.hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(Parm.hab, &qmsg);
        status = download_status();
    }
    // Undoes the set-up in reverse: session and window, then the queue, then the layer.
    end_download();
    WinDestroyMsgQueue(Parm.hmq);
    WinTerminate(Parm.hab);
    Parm.hmq = 0;
    Parm.hab = 0;
    // Still -1 only if the loop was left before the end message came, which counts as a failure.
    return status < 0 ? exit_download_failed : status;
}

} // namespace quotara_track
