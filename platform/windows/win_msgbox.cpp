// Message boxes: a Qt message box opened without blocking, served by a nested loop of the
// calling thread's queue so that its other messages keep being dispatched; or lines of text in
// console mode; or, with no GUI at all, the scripted user's answer (tests) or a line on
// standard error.
#include "console.h"
#include "message_box_hook.h"
#include "text_fit.h"
#include "win_core.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>

namespace platform::host {
namespace {

// Chooses one of three ways to put a question and gives back an MBID_ value from each.
// WinMessageBox packs its arguments into a request, fetches the observer and picks the console,
// the Qt box or the observer alone. In gui_box the finished signal sets the result while the
// nested loop keeps reading the thread's queue until then. The console switch is atomic and the
// observer has a mutex, since message boxes may be asked for on more than one thread.
std::atomic<bool> g_console{false};
std::mutex g_observer_mutex;
MessageBoxObserver g_observer;

// Returns a copy, so the observer runs with the mutex released and may itself call
// set_message_box_observer.
MessageBoxObserver observer() {
    std::lock_guard lock(g_observer_mutex);
    return g_observer;
}

// The style packs two choices into separate hex digits: 0x0034 has icon 0x0030 and buttons 0x0004.
ULONG icon_of(ULONG style) {
    return style & 0x00F0;
}
ULONG buttons_of(ULONG style) {
    return style & 0x000F;
}

QMessageBox::StandardButtons qt_buttons(ULONG style) {
    switch (buttons_of(style)) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_CANCEL:
        return QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::StandardButton qt_button(ULONG mbid) {
    switch (mbid) {
    case MBID_OK:
        return QMessageBox::Ok;
    case MBID_CANCEL:
        return QMessageBox::Cancel;
    case MBID_YES:
        return QMessageBox::Yes;
    case MBID_NO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

ULONG mbid_of(QMessageBox::StandardButton button, ULONG style) {
    switch (button) {
    case QMessageBox::Ok:
        return MBID_OK;
    case QMessageBox::Cancel:
        return MBID_CANCEL;
    case QMessageBox::Yes:
        return MBID_YES;
    case QMessageBox::No:
        return MBID_NO;
    default: // closed from the window manager: Cancel where there is one
        // A Yes/No box has no Cancel, so closing it counts as No; a box with OK alone gives OK.
        return (buttons_of(style) == MB_OKCANCEL || buttons_of(style) == MB_CANCEL ||
                buttons_of(style) == MB_YESNO)
                   ? (buttons_of(style) == MB_YESNO ? MBID_NO : MBID_CANCEL)
                   : MBID_OK;
    }
}

QMessageBox::Icon qt_icon(ULONG style) {
    switch (icon_of(style)) {
    case MB_ERROR:
        return QMessageBox::Critical;
    case MB_WARNING:
        return QMessageBox::Warning;
    case MB_INFORMATION:
        return QMessageBox::Information;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// Waits for nobody: it prints and answers with the first button, so a Yes/No question gets Yes.
// Information goes to standard output, other styles to standard error. Without a caption the
// default "Error" is not printed.
ULONG console_box(const MessageBoxRequest& request) {
    std::FILE* out = icon_of(request.style) == MB_INFORMATION ? stdout : stderr;
    if (request.has_caption)
        std::fprintf(out, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    else
        std::fprintf(out, "%s\n", request.text.c_str());
    std::fflush(out);
    return first_button_of(request.style);
}

QWidget* owner_widget(HWND owner) {
    auto window = find_window(owner);
    if (!window || !window->widget)
        return nullptr;
    return window->widget->window();
}

// The box is at least as wide as its caption needs, so the window manager never shortens it.
void keep_caption_whole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    const QMargins margins = grid->contentsMargins();
    // The layout adds its margins to the spacer, so they come off first: 400 needed with margins
    // of 11 on each side leaves 378.
    const int width = title_width_needed(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(std::max(0, width), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

ULONG gui_box(const MessageBoxRequest& request, const MessageBoxObserver& answer) {
    QMessageBox box(qt_icon(request.style), QString::fromLocal8Bit(request.caption.c_str()),
                    QString::fromLocal8Bit(request.text.c_str()), qt_buttons(request.style),
                    owner_widget(request.owner));
    box.setWindowModality(box.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    keep_caption_whole(box);
    bool is_done = false;
    // Stands if the loop ends before finished has fired.
    ULONG result = MBID_ERROR;
    QObject::connect(&box, &QMessageBox::finished, [&] {
        is_done = true;
        result = mbid_of(box.standardButton(box.clickedButton()), request.style);
    });
    box.open();
    if (answer) {
        const ULONG mbid = answer(request);
        // The zero timer makes the click happen inside the loop below, as a user's would. An
        // answer the box has no button for rejects it: MBID_YES to an OK box ends as MBID_OK.
        QTimer::singleShot(0, &box, [&box, mbid] {
            if (QAbstractButton* button = box.button(qt_button(mbid)))
                button->click();
            else
                box.reject();
        });
    }
    auto queue = current_queue();
    bool quit_seen = false;
    while (!is_done) {
        if (!queue) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        QMSG msg;
        // The stop test is made on each pass, so once finished fires during event processing the
        // wait ends, even with no message to take.
        if (!take_message(*queue, &msg, 0, 0, 0, true, true, [&] { return is_done; }))
            break;
        if (msg.msg == WM_QUIT) {
            // The program is ending: close the box and let the outer loop see the quit.
            quit_seen = true;
            box.reject();
            break;
        }
        WinDispatchMsg(0, &msg);
    }
    // take_message removed the quit from the queue, so it is posted again for the outer loop. The
    // result that reject recorded is passed over for MBID_ERROR.
    if (quit_seen && queue)
        post_to_queue(*queue, QMSG{0, WM_QUIT, nullptr, nullptr, 0, {0, 0}});
    return quit_seen ? MBID_ERROR : result;
}

} // namespace

ULONG first_button_of(ULONG style) {
    switch (buttons_of(style)) {
    case MB_CANCEL:
        return MBID_CANCEL;
    case MB_YESNO:
        return MBID_YES;
    default:
        return MBID_OK;
    }
}

void set_message_box_observer(MessageBoxObserver new_observer) {
    std::lock_guard lock(g_observer_mutex);
    g_observer = std::move(new_observer);
}

} // namespace platform::host

void platform::use_console_message_boxes() {
    platform::host::g_console = true;
}

using namespace platform::host;

// Console mode comes before everything else. Qt widgets belong to the GUI thread, so a call from
// another thread gets the observer's answer or a printed line even when there is a GUI.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ text, PCSZ caption, ULONG idWindow,
                    ULONG style) {
    MessageBoxRequest request{hwndParent,
                              hwndOwner,
                              text != nullptr ? text : "",
                              caption != nullptr ? caption : "Error",
                              caption != nullptr,
                              idWindow,
                              style};
    auto answer = observer();
    if (g_console)
        return answer ? answer(request) : console_box(request);
    if (has_gui() && is_gui_thread())
        return gui_box(request, answer);
    if (answer)
        return answer(request);
    return console_box(request);
}
