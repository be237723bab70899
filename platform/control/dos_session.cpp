// Sessions: a program on a pseudo-terminal and the window that shows it. The GUI thread
// watches each session's terminal and pid descriptor with socket notifiers, so output is read,
// pending input is written and the end is seen without polling and without blocking the
// thread. Each session has an invisible worker window whose layer-clock timers pace pasted
// keys and end the grace period of a hang-up; the session record outlives its window until its
// child is reaped.
#include "clipboard_access.h"
#include "dossession.h"
#include "paths.h"
#include "session_access.h"
#include "session_end.h"
#include "session_process.h"
#include "terminal_view.h"
#include "text_fit.h"
#include "win_core.h"

#include <QSocketNotifier>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <vector>

namespace platform::host {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 400;
// A pasted key every few milliseconds: a text-mode program reading its keyboard sees typing,
// not one burst.
constexpr ULONG kPasteKeyIntervalMs = 5;
// How long a hung-up program may take to end before it is killed.
constexpr ULONG kHangUpGraceMs = 3000;
// What is read of a program's output at one wake-up: a flood is shown piece by piece while
// the thread goes on serving the windows, and a program that has ended leaves at most this
// much unread.
constexpr std::size_t kReadPerWakeBytes = 16 * 1024;
// How long a killed program may take to be gone at the program's end.
constexpr std::chrono::milliseconds kKilledEndLimit{1000};
constexpr ULONG kPasteTimer = 1;
constexpr ULONG kKillTimer = 2;

struct Session {
    ULONG id = 0;
    SessionProcess process;
    std::shared_ptr<TerminalScreen> screen;
    HWND frame = 0;
    HWND client = 0;
    HWND worker = 0;
    QPointer<TerminalView> view;
    QPointer<QSocketNotifier> output_ready;
    QPointer<QSocketNotifier> input_ready;
    QPointer<QSocketNotifier> exited;
    std::string to_program;   // bytes the terminal has not taken yet
    std::string keys_to_type; // the rest of a paste
    bool is_pasting = false;
    bool is_hung_up = false;
    PFNSESSIONOUTPUT output_hook = nullptr;
    PVOID output_hook_user = nullptr;
    PFNSESSIONEVENT event_hook = nullptr;
    PVOID event_hook_user = nullptr;
    bool is_end_told = false;
};

// GUI thread only.
std::map<ULONG, std::shared_ptr<Session>>& sessions() {
    static std::map<ULONG, std::shared_ptr<Session>> table;
    return table;
}
ULONG g_next_session_id = 1;

std::shared_ptr<Session> find_session(ULONG id) {
    auto it = sessions().find(id);
    return it == sessions().end() ? nullptr : it->second;
}

std::shared_ptr<Session> session_of_window(HWND hwnd) {
    if (hwnd == 0)
        return nullptr;
    for (const auto& [id, session] : sessions())
        if (session->frame == hwnd || session->worker == hwnd)
            return session;
    return nullptr;
}

void retire(QPointer<QSocketNotifier>& notifier) {
    // Notifiers may be retired from their own signal: they go when it has returned.
    if (notifier) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    notifier = nullptr;
}

void forget_paste(Session& session) {
    std::fill(session.keys_to_type.begin(), session.keys_to_type.end(), '\0');
    session.keys_to_type.clear();
    if (session.is_pasting)
        WinStopTimer(0, session.worker, kPasteTimer);
    session.is_pasting = false;
}

void flush_input(Session& session) {
    std::size_t written = 0;
    const auto result = session.process.write_input(session.to_program, &written);
    session.to_program.erase(0, written);
    if (session.input_ready)
        session.input_ready->setEnabled(result == SessionProcess::IoResult::WouldBlock);
    if (result == SessionProcess::IoResult::Closed) {
        // Nobody reads the terminal any more: what was not taken is dropped.
        session.to_program.clear();
        forget_paste(session);
    }
}

void send_to_program(Session& session, std::string_view bytes) {
    if (session.is_hung_up)
        return;
    session.to_program.append(bytes);
    if (!session.input_ready || !session.input_ready->isEnabled())
        flush_input(session);
}

void read_output(Session& session) {
    std::string output;
    const auto result = session.process.read_output(&output, kReadPerWakeBytes);
    if (session.output_hook != nullptr && !output.empty())
        session.output_hook(session.output_hook_user, output.data(),
                            static_cast<ULONG>(output.size()));
    session.screen->feed(output);
    if (result == SessionProcess::IoResult::Closed) {
        retire(session.output_ready);
        retire(session.input_ready);
    }
}

void tell(Session& session, ULONG event, ULONG detail) {
    if (session.event_hook != nullptr)
        session.event_hook(session.event_hook_user, event, detail);
}

// Once, when the window goes: whether the program had ended or was hung up.
void tell_end(Session& session, ULONG event) {
    if (session.is_end_told)
        return;
    session.is_end_told = true;
    tell(session, event, 0);
}

void type_next_key(Session& session) {
    if (session.keys_to_type.empty()) {
        forget_paste(session);
        return;
    }
    char key = session.keys_to_type.front();
    session.keys_to_type.erase(0, 1);
    const bool is_line_end = key == '\r' || key == '\n';
    if (key == '\r')
        session.screen->type_key(TerminalKey::Enter);
    else if (key == '\t')
        session.screen->type_key(TerminalKey::Tab);
    else
        send_to_program(session, std::string_view(&key, 1)); // the byte as it stands
    const ULONG echoed = session.process.echoes_typing() ? 1 : 0;
    key = '\0';
    tell(session, is_line_end ? SESSION_EVENT_ENTER : SESSION_EVENT_KEY, echoed);
}

void paste(Session& session) {
    std::string text;
    if (session.is_hung_up || !take_clipboard_text_for_paste(&text))
        return;
    session.keys_to_type.append(text);
    explicit_bzero(text.data(), text.size());
    if (!session.is_pasting && !session.keys_to_type.empty()) {
        session.is_pasting = true;
        WinStartTimer(0, session.worker, kPasteTimer, kPasteKeyIntervalMs);
    }
}

// The window is gone (closed, destroyed or stopped): the program is hung up.
void hang_up(Session& session) {
    session.frame = 0;
    session.client = 0;
    if (session.is_hung_up || session.process.is_reaped())
        return;
    tell_end(session, SESSION_EVENT_HUNG_UP);
    session.is_hung_up = true;
    forget_paste(session);
    session.to_program.clear();
    retire(session.output_ready);
    retire(session.input_ready);
    session.process.signal_group(SIGHUP);
    session.process.close_terminal();
    WinStartTimer(0, session.worker, kKillTimer, kHangUpGraceMs);
}

void child_ended(ULONG id) {
    auto session = find_session(id);
    if (!session)
        return;
    if (session->output_ready)
        read_output(*session); // what it wrote last is still shown until the window closes
    // A program that was hung up takes the rest of its process group with it: nothing it
    // started stays behind on the terminal. Until it is reaped its id names only that group.
    if (session->is_hung_up)
        session->process.signal_group(SIGKILL);
    if (!session->process.try_reap())
        return;
    retire(session->exited);
    retire(session->output_ready);
    retire(session->input_ready);
    if (session->frame != 0) {
        tell_end(*session, SESSION_EVENT_ENDED);
        WinDestroyWindow(session->frame);
    }
    WinDestroyWindow(session->worker);
    sessions().erase(id);
}

MRESULT session_frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CLOSE:
        WinDestroyWindow(hwnd);
        return nullptr;
    case WM_DESTROY:
        if (auto session = session_of_window(hwnd))
            hang_up(*session);
        return nullptr;
    case WM_MINMAXFRAME:
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT session_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CLOSE)
        return nullptr;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT session_sysmenu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM /*mp2*/) {
    if (msg != MM_SELECTITEM)
        return nullptr;
    if (SHORT1FROMMP(mp1) != SC_PASTE_SESSION)
        return MRFROMLONG(FALSE);
    if (auto session = session_of_window(WinQueryWindow(hwnd, QW_PARENT)))
        paste(*session);
    return MRFROMLONG(TRUE);
}

MRESULT session_worker_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM /*mp2*/) {
    if (msg != WM_TIMER)
        return nullptr;
    auto session = session_of_window(hwnd);
    if (!session)
        return nullptr;
    if (SHORT1FROMMP(mp1) == kPasteTimer) {
        type_next_key(*session);
    } else if (SHORT1FROMMP(mp1) == kKillTimer) {
        WinStopTimer(0, hwnd, kKillTimer);
        session->process.signal_group(SIGKILL);
    }
    return nullptr;
}

void copy_name(const STARTDATA& sd, const char* name) {
    if (sd.ObjectBuffer == nullptr || sd.ObjectBuffLen == 0)
        return;
    const std::size_t n = std::min<std::size_t>(std::strlen(name), sd.ObjectBuffLen - 1);
    std::memcpy(sd.ObjectBuffer, name, n);
    sd.ObjectBuffer[n] = '\0';
}

void make_window_of(Session& session, const STARTDATA& sd) {
    auto frame = make_window(WindowKind::Frame, "#session-frame", HWND_DESKTOP, 0, 0, WS_VISIBLE);
    frame->proc = session_frame_proc;
    frame->text = sd.PgmTitle != nullptr ? sd.PgmTitle : "";
    auto* view = new FrameView(frame->handle);
    frame->widget = view;
    view->setWindowTitle(QString::fromLocal8Bit(frame->text.c_str()));

    auto client = make_window(WindowKind::Client, "#session-client", frame->handle, frame->handle,
                              FID_CLIENT, WS_VISIBLE);
    client->proc = session_client_proc;
    auto* terminal = new TerminalView(client->handle, session.screen, view);
    client->widget = terminal;
    client->visible = true;
    view->setCentralWidget(terminal);
    auto sysmenu = make_window(WindowKind::Plain, "#session-sysmenu", frame->handle, frame->handle,
                               FID_SYSMENU, 0);
    sysmenu->proc = session_sysmenu_proc;
    frame->frame_client = client->handle;

    int cx = kDefaultWidth;
    int cy = kDefaultHeight;
    int x = 0;
    int y = 0;
    if (sd.PgmControl & SSF_CONTROL_SETPOS) {
        cx = sd.InitXSize;
        cy = sd.InitYSize;
        x = sd.InitXPos;
        y = sd.InitYPos;
    }
    // The window fits the screen it opens on, its title bar within reach.
    const QSize size = size_within_screen(QSize(cx, cy));
    const int screen_height = screen_size_pels().height();
    const QPoint at = place_inside_screen(QPoint(x, screen_height - y - size.height()), size);
    const int bottom = screen_height - at.y() - size.height();
    frame->rect = RECTL{at.x(), bottom, at.x() + size.width(), bottom + size.height()};
    frame->visible = true;
    view->resize(size);
    view->move(at);
    if (sd.FgBg == SSF_FGBG_BACK)
        view->setAttribute(Qt::WA_ShowWithoutActivating);
    view->show();

    session.frame = frame->handle;
    session.client = client->handle;
    session.view = terminal;
    if (sd.FgBg != SSF_FGBG_BACK)
        WinSetFocus(HWND_DESKTOP, client->handle);
}

void watch(const std::shared_ptr<Session>& session) {
    const ULONG id = session->id;
    std::weak_ptr<Session> weak = session;
    session->screen->on_output = [weak](std::string_view bytes) {
        if (auto s = weak.lock())
            send_to_program(*s, bytes);
    };
    session->screen->on_damage = [weak](int top, int bottom, int left, int right) {
        if (auto s = weak.lock(); s && s->view)
            s->view->update_cells(top, bottom, left, right);
    };
    session->output_ready =
        new QSocketNotifier(session->process.master_fd(), QSocketNotifier::Read);
    QObject::connect(session->output_ready, &QSocketNotifier::activated, [weak] {
        if (auto s = weak.lock())
            read_output(*s);
    });
    session->input_ready =
        new QSocketNotifier(session->process.master_fd(), QSocketNotifier::Write);
    session->input_ready->setEnabled(false);
    QObject::connect(session->input_ready, &QSocketNotifier::activated, [weak] {
        if (auto s = weak.lock())
            flush_input(*s);
    });
    session->exited = new QSocketNotifier(session->process.exit_fd(), QSocketNotifier::Read);
    QObject::connect(session->exited, &QSocketNotifier::activated, [id] { child_ended(id); });
}

// Only outside the notifier's own signal.
void discard(QPointer<QSocketNotifier>& notifier) {
    delete notifier.data();
    notifier = nullptr;
}

} // namespace

void end_every_session() {
    std::vector<std::shared_ptr<Session>> running;
    for (const auto& [id, session] : sessions())
        running.push_back(session);
    if (running.empty())
        return;
    for (const auto& session : running) {
        if (session->frame != 0)
            WinDestroyWindow(session->frame); // which hangs it up
        else
            hang_up(*session);
    }
    const auto grace_end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangUpGraceMs);
    for (const auto& session : running)
        session->process.wait_for_end(grace_end);
    for (const auto& session : running) {
        session->process.signal_group(SIGKILL);
        session->process.wait_for_end(std::chrono::steady_clock::now() + kKilledEndLimit);
        session->process.try_reap();
        discard(session->exited);
        discard(session->output_ready);
        discard(session->input_ready);
        WinDestroyWindow(session->worker);
    }
    sessions().clear();
}

HWND session_frame(ULONG id) {
    auto session = find_session(id);
    return session ? session->frame : 0;
}

std::shared_ptr<TerminalScreen> session_screen(HWND frame) {
    auto session = session_of_window(frame);
    return session ? session->screen : nullptr;
}

bool session_has_child(ULONG id) {
    return find_session(id) != nullptr;
}

} // namespace platform::host

using namespace platform::host;

APIRET DosStartSession(const STARTDATA* psd, ULONG* pidSession, PID* ppid) {
    if (pidSession != nullptr)
        *pidSession = 0;
    if (ppid != nullptr)
        *ppid = 0;
    if (psd == nullptr || !is_gui_thread() || !current_queue() || psd->TermQ != nullptr ||
        psd->Environment != nullptr || psd->IconFile != nullptr || psd->PgmHandle != 0)
        return ERROR_INVALID_PARAMETER;
    const char* name = psd->PgmName != nullptr ? psd->PgmName : "";
    if (*name == '\0') {
        copy_name(*psd, name);
        return ERROR_FILE_NOT_FOUND;
    }
    SpawnRequest request;
    request.program = platform::resolve_path(name);
    request.argument = psd->PgmInputs != nullptr ? psd->PgmInputs : "";
    request.rows = kRows;
    request.columns = kColumns;
    if (request.program.empty()) {
        copy_name(*psd, name);
        return ERROR_PATH_NOT_FOUND; // a drive letter that names no folder here
    }

    auto session = std::make_shared<Session>();
    if (const APIRET rc = session->process.spawn(request); rc != NO_ERROR) {
        copy_name(*psd, name);
        return rc;
    }
    session->id = g_next_session_id++;
    session->screen = std::make_shared<TerminalScreen>(kRows, kColumns);
    auto worker = make_window(WindowKind::Plain, "#session-worker", 0, 0, 0, 0);
    worker->proc = session_worker_proc;
    session->worker = worker->handle;
    sessions()[session->id] = session;
    make_window_of(*session, *psd);
    watch(session);
    if (pidSession != nullptr)
        *pidSession = session->id;
    if (ppid != nullptr)
        *ppid = static_cast<PID>(session->process.pid());
    return NO_ERROR;
}

APIRET DosStopSession(ULONG scope, ULONG idSession) {
    if (scope != STOP_SESSION_SPECIFIED || !is_gui_thread())
        return ERROR_INVALID_PARAMETER;
    auto session = find_session(idSession);
    if (!session || session->is_hung_up)
        return ERROR_SMG_SESSION_NOT_FOUND;
    if (session->frame != 0)
        WinDestroyWindow(session->frame);
    else
        hang_up(*session);
    return NO_ERROR;
}

HWND DosQuerySessionWindow(ULONG idSession) {
    if (!is_gui_thread())
        return 0;
    auto session = find_session(idSession);
    return session ? session->frame : 0;
}

APIRET DosSetSessionOutputHook(ULONG idSession, PFNSESSIONOUTPUT pfn, PVOID pUser) {
    if (!is_gui_thread())
        return ERROR_INVALID_PARAMETER;
    auto session = find_session(idSession);
    if (!session || session->is_hung_up)
        return ERROR_SMG_SESSION_NOT_FOUND;
    session->output_hook = pfn;
    session->output_hook_user = pfn != nullptr ? pUser : nullptr;
    return NO_ERROR;
}

APIRET DosSetSessionEventHook(ULONG idSession, PFNSESSIONEVENT pfn, PVOID pUser) {
    if (!is_gui_thread())
        return ERROR_INVALID_PARAMETER;
    auto session = find_session(idSession);
    if (!session || session->is_hung_up)
        return ERROR_SMG_SESSION_NOT_FOUND;
    session->event_hook = pfn;
    session->event_hook_user = pfn != nullptr ? pUser : nullptr;
    return NO_ERROR;
}
