// Dialogs: templates, loading with WM_INITDLG, the modal loop, dismissal and the default
// dialog procedure; the dialog's top-level view.
#include "dialog_hook.h"
#include "dialog_sysmenu.h"
#include "dialog_views.h"
#include "dialogs.h"
#include "text_fit.h"
#include "win_core.h"
#include "win_frame_parts.h"
#include "window_views.h"

#include "controls.h"
#include "system_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <atomic>

namespace platform::host {
namespace {

// Builds a dialog from its template, gives it a Qt view and runs it until its procedure dismisses
// it. WinDlgBox runs the whole course: WinLoadDlg makes the windows and sends WM_INITDLG,
// WinProcessDlg shows the view and pumps messages, and WinDestroyWindow ends it. The view decides
// nothing itself: Esc, F1 and the close button become posted messages for the dialog procedure,
// and what that passes on reaches WinDefDlgProc. WinDismissDlg only records the result in the
// shared DialogState and wakes the queue, which lets the modal loop return. Templates must be set
// before the first load.
std::atomic<const DLGTEMPLATE* const*> g_templates{nullptr};
std::atomic<ULONG> g_template_count{0};

// Shared by WinDismissDlg, which fills it, and WinProcessDlg, which waits on it. The result counts
// only once is_ended is true; until then DID_ERROR stands for a dialog that ended without being
// dismissed.
struct DialogState {
    bool is_ended = false;
    ULONG result = DID_ERROR;
};

// Guards the dialog map and the three observers below.
std::mutex g_dialogs_mutex;
// An entry lives from WinLoadDlg until WinDefDlgProc handles WM_DESTROY, so a dialog procedure
// must pass that message on.
std::map<HWND, std::shared_ptr<DialogState>> g_dialogs;
DialogObserver g_dialog_observer;
FileDialogObserver g_file_dialog_observer;
FontDialogObserver g_font_dialog_observer;

// Hands out a shared reference, so a caller can go on reading the state after the map entry is
// erased.
std::shared_ptr<DialogState> state_of(HWND hwnd) {
    std::lock_guard lock(g_dialogs_mutex);
    auto it = g_dialogs.find(hwnd);
    return it == g_dialogs.end() ? nullptr : it->second;
}

// A linear search: with duplicate ids the first template wins. Before any table is set the pointer
// is null and the result is nullptr.
const DLGTEMPLATE* find_template(ULONG id) {
    const DLGTEMPLATE* const* templates = g_templates.load();
    const ULONG count = g_template_count.load();
    for (ULONG i = 0; templates != nullptr && i < count; ++i)
        if (templates[i]->id == id)
            return templates[i];
    return nullptr;
}

// Goes up to the top-level widget, because the owner handle may name a control inside a window.
// With nullptr the dialog gets no Qt parent, and WinProcessDlg then makes it application modal
// instead of window modal.
QWidget* owner_widget(HWND owner) {
    auto window = find_window(owner);
    return window && window->widget ? window->widget->window() : nullptr;
}

// The frame whose help instance serves a dialog: up its owners (or parents).
HWND help_frame_of(HWND hwnd) {
    // The depth limit ends the walk after 16 windows even if owners form a ring.
    for (int depth = 0; depth < 16 && hwnd != 0; ++depth) {
        auto window = find_window(hwnd);
        if (!window)
            return 0;
        if (window->kind == WindowKind::Frame) {
            std::lock_guard lock(window->mutex);
            if (window->help_instance != 0)
                return hwnd;
        }
        // The owner is followed before the parent: a dialog's parent is the desktop, so its parent
        // would not lead to the frame.
        hwnd = window->owner != 0 ? window->owner : window->parent;
    }
    return 0;
}

// Gives the id that F1 sends with WM_HELP, or 0 when the focus is on no direct child of the
// dialog.
USHORT focused_control_id(HWND dialog) {
    auto view = find_window(dialog);
    if (!view || !view->widget)
        return 0;
    // The dialog's own focus child, whether or not the desktop has activated it yet.
    auto window = find_window(window_of_widget(view->widget->focusWidget()));
    return window && window->parent == dialog ? static_cast<USHORT>(window->id) : 0;
}

// Takes the first enabled child that is a tab stop; failing that, the first enabled child that
// accepts focus at all. If there is neither, the focus stays where it is.
void focus_first_control(HWND dialog) {
    HWND first = 0;
    for (const auto& child : children_of(dialog)) {
        if (!child->widget || !child->widget->isEnabled())
            continue;
        // A composite control passes its focus to a proxy, so the proxy's policy tells whether the
        // control can take it.
        const QWidget* takes_focus = child->widget->focusProxy() != nullptr
                                         ? child->widget->focusProxy()
                                         : child->widget.data();
        if (takes_focus->focusPolicy() == Qt::NoFocus)
            continue;
        if (child->style & WS_TABSTOP) {
            first = child->handle;
            break;
        }
        if (first == 0)
            first = child->handle;
    }
    if (first != 0)
        WinSetFocus(HWND_DESKTOP, first);
}

// A dialog its procedure did not place opens centred over its owner; every dialog opens inside
// the screen.
void place_on_screen(QWidget& view) {
    QPoint at = view.pos();
    const QWidget* owner = view.parentWidget() != nullptr ? view.parentWidget()->window() : nullptr;
    // With no visible owner there is nothing to centre over, and the template's place is kept.
    // Otherwise, with the owner's centre at (500, 400), a view of 300 by 200 goes to (350, 300).
    if (!view.property("quotara_placed").toBool() && owner != nullptr && owner->isVisible()) {
        const QRect over = owner->frameGeometry();
        at = over.center() - QPoint(view.width() / 2, view.height() / 2);
    }
    view.move(place_inside_screen(at, view.size()));
}

} // namespace

DialogView::DialogView(HWND dialog, QWidget* owner) : QDialog(owner), m_dialog(dialog) {
    setProperty(kWindowProperty, static_cast<uint>(dialog));
    auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help_key->setContext(Qt::WindowShortcut);
    // Captures the handle rather than the view, and posts the message, so the dialog procedure
    // handles it from the message loop and not inside the Qt signal.
    QObject::connect(help_key, &QShortcut::activated, this, [dialog] {
        WinPostMsg(dialog, WM_HELP, MPFROMSHORT(focused_control_id(dialog)),
                   MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
}

// QDialog calls this for Esc. The base version is left out on purpose of the flow here: it would
// hide the view while the modal loop still waits for WinDismissDlg.
void DialogView::reject() {
    WinPostMsg(m_dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void DialogView::closeEvent(QCloseEvent* event) {
    event->ignore(); // the dialog procedure decides
    WinPostMsg(m_dialog, WM_CLOSE, nullptr, nullptr);
}

void DialogView::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    remember_geometry();
}

void DialogView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    remember_geometry();
}

void DialogView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    remember_geometry(); // where the desktop really put it
}

// Keeps the window's rectangle in step with the view, turning Qt's downward y into the layer's
// upward one. On a screen 1080 high, a view at (100, 200) of size 300 by 150 gives left 100,
// bottom 730, right 400 and top 880.
void DialogView::remember_geometry() {
    auto dialog = find_window(m_dialog);
    if (!dialog)
        return;
    // The frame's place (what move() and WinSetWindowPos set) with the dialog's own size.
    const QPoint at = pos();
    const int screen_height = screen_size_pels().height();
    std::lock_guard lock(dialog->mutex);
    dialog->rect =
        RECTL{at.x(), screen_height - at.y() - height(), at.x() + width(), screen_height - at.y()};
}

// Horizontal units are quarters of the application font's average character width, cut to whole
// pels: at a width of 7, 10 units give 70 / 4 = 17.
int dialog_units_x(int units) {
    const QFontMetrics metrics(QApplication::font());
    return units * metrics.averageCharWidth() / 4;
}

// Vertical units are eighths of the font height: at a height of 16, 10 units give 20.
int dialog_units_y(int units) {
    const QFontMetrics metrics(QApplication::font());
    return units * metrics.height() / 8;
}

// An empty observer turns the call in WinProcessDlg off.
void set_dialog_observer(DialogObserver observer) {
    std::lock_guard lock(g_dialogs_mutex);
    g_dialog_observer = std::move(observer);
}

void set_file_dialog_observer(FileDialogObserver observer) {
    std::lock_guard lock(g_dialogs_mutex);
    g_file_dialog_observer = std::move(observer);
}

void set_font_dialog_observer(FontDialogObserver observer) {
    std::lock_guard lock(g_dialogs_mutex);
    g_font_dialog_observer = std::move(observer);
}

FontDialogObserver font_dialog_observer() {
    std::lock_guard lock(g_dialogs_mutex);
    return g_font_dialog_observer;
}

// Returns a copy, so the caller runs the observer without holding the mutex and the observer may
// itself load or dismiss dialogs.
DialogObserver dialog_observer() {
    std::lock_guard lock(g_dialogs_mutex);
    return g_dialog_observer;
}

FileDialogObserver file_dialog_observer() {
    std::lock_guard lock(g_dialogs_mutex);
    return g_file_dialog_observer;
}

// Dispatches messages until done() holds, testing it before each message, so a condition already
// met returns at once. False means that the thread has no queue or that WM_QUIT arrived; a true
// result also covers take_message giving up.
bool run_modal_loop(const std::function<bool()>& done) {
    auto queue = current_queue();
    if (!queue)
        return false;
    while (!done()) {
        QMSG msg;
        if (!take_message(*queue, &msg, 0, 0, 0, true, true, done))
            break;
        if (msg.msg == WM_QUIT) {
            // The program is ending: the outer loop must see the quit too.
            post_to_queue(*queue, QMSG{0, WM_QUIT, nullptr, nullptr, 0, {0, 0}});
            return false;
        }
        WinDispatchMsg(0, &msg);
    }
    return true;
}

} // namespace platform::host

using namespace platform::host;

// Only the pointers are stored, so the tables must outlive every later WinLoadDlg.
void WinSetDialogTemplates(const DLGTEMPLATE* const* templates, ULONG count) {
    g_template_count = 0;
    g_templates = templates;
    g_template_count = count;
}

// Returns the dialog hidden and not yet running. Zero means an unknown template, no procedure, the
// wrong thread or no queue, or that the procedure destroyed the dialog during WM_INITDLG.
HWND WinLoadDlg(HWND /*hwndParent*/, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE /*hmod*/,
                ULONG idDlg, PVOID pCreateParams) {
    const DLGTEMPLATE* dlg = find_template(idDlg);
    if (dlg == nullptr || pfnDlgProc == nullptr || !is_gui_thread() || !current_queue()) {
        set_last_error(0x1001);
        return 0;
    }
    // WS_VISIBLE is masked out because showing the dialog is left to WinProcessDlg.
    auto dialog = make_window(WindowKind::Dialog, "#dialog", HWND_DESKTOP, hwndOwner, idDlg,
                              dlg->style & ~WS_VISIBLE);
    dialog->proc = pfnDlgProc;
    dialog->text = dlg->title != nullptr ? dlg->title : "";
    const int cx = dialog_units_x(dlg->cx);
    const int cy = dialog_units_y(dlg->cy);
    const int x = dialog_units_x(dlg->x);
    const int y = dialog_units_y(dlg->y);
    {
        std::lock_guard lock(g_dialogs_mutex);
        // The state must exist before WM_INITDLG is sent, since the procedure may call
        // WinDismissDlg from there.
        g_dialogs[dialog->handle] = std::make_shared<DialogState>();
    }
    auto* view = new DialogView(dialog->handle, owner_widget(hwndOwner));
    dialog->widget = view;
    const QString title = QString::fromLocal8Bit(dialog->text.c_str());
    view->setWindowTitle(title);

    std::vector<PlacedControl> placed;
    std::vector<std::shared_ptr<Window>> placed_windows;
    for (ULONG i = 0; i < dlg->count; ++i) {
        const DLGITEM& item = dlg->items[i];
        const std::string class_name = item.className != nullptr ? item.className : "";
        PFNWP proc = control_proc(class_name);
        if (proc == nullptr)
            continue;
        auto control = make_window(WindowKind::Plain, class_name, dialog->handle, dialog->handle,
                                   item.id, item.style);
        control->proc = proc;
        control->text = item.text != nullptr ? item.text : "";
        control->visible = (item.style & WS_VISIBLE) != 0;
        QWidget* widget = make_control_view(control->handle, item, view);
        if (widget == nullptr)
            continue;
        control->widget = widget;
        widget->setProperty(kWindowProperty, static_cast<uint>(control->handle));
        // Tab and Shift+Tab walk the tab stops only, in template order.
        if (!(item.style & WS_TABSTOP)) {
            // Only the tab bit is cleared, so a control that accepts clicks can still be focused
            // with the mouse. The change goes to the proxy where there is one, as that widget
            // really takes the focus.
            QWidget* takes_focus = widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
            takes_focus->setFocusPolicy(
                static_cast<Qt::FocusPolicy>(takes_focus->focusPolicy() & ~Qt::TabFocus));
        }
        const int ccx = dialog_units_x(item.cx);
        const int ccy = dialog_units_y(item.cy);
        const int cxp = dialog_units_x(item.x);
        const int cyp = dialog_units_y(item.y);
        // Template y counts up from the dialog's bottom edge, Qt's down from the top. In a dialog
        // 200 high, an item at y 20 with height 30 gets top 200 - 20 - 30 = 150. Both lists grow
        // together, so one index serves them below.
        placed.push_back(PlacedControl{widget, QRect(cxp, cy - cyp - ccy, ccx, ccy)});
        placed_windows.push_back(control);
    }
    // Sizes stay the template's unless a text needs more room at the real font.
    const QSize size = fit_dialog_controls(placed, QSize(cx, cy), title);
    dialog->rect = RECTL{x, y, x + size.width(), y + size.height()};
    view->setFixedSize(size);
    view->move(x, screen_size_pels().height() - y - size.height());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const QRect& at = placed[i].rect;
        Window& control = *placed_windows[i];
        // Bottoms are worked out again from the final height, because a dialog that grew has moved
        // its bottom edge away from the controls.
        const LONG bottom = size.height() - (at.y() + at.height());
        control.rect = RECTL{at.x(), bottom, at.x() + at.width(), bottom + at.height()};
        placed[i].widget->setGeometry(at);
        placed[i].widget->setVisible(control.visible);
        placed[i].widget->setEnabled((control.style & WS_DISABLED) == 0);
    }
    // Made before WM_INITDLG, so the procedure can already query the menu or delete items from it.
    create_dialog_system_menu(dialog->handle, view);
    HWND first_focus = 0;
    for (const auto& child : children_of(dialog->handle))
        if (child->style & WS_TABSTOP) {
            first_focus = child->handle;
            break;
        }
    // Remembered to find out whether the procedure moves the dialog during WM_INITDLG; if it does,
    // place_on_screen does not centre it over the owner.
    const QPoint template_place = view->pos();
    // A nonzero answer means that the procedure has set the focus itself.
    const bool has_set_focus =
        pfnDlgProc(dialog->handle, WM_INITDLG, MPFROMHWND(first_focus), pCreateParams) != nullptr;
    // The procedure may have destroyed the dialog, so this test comes before the view is touched
    // again.
    if (!WinIsWindow(0, dialog->handle))
        return 0;
    view->setProperty("quotara_focus_set", has_set_focus);
    view->setProperty("quotara_placed", view->pos() != template_place);
    return dialog->handle;
}

ULONG WinProcessDlg(HWND hwndDlg) {
    // This reference keeps the result readable even if the dialog is destroyed while the loop
    // runs.
    auto state = state_of(hwndDlg);
    auto dialog = find_window(hwndDlg);
    if (!state || !dialog || !dialog->widget)
        return DID_ERROR;
    // Turns null if the view is deleted during the loop, which the hide below checks.
    QPointer<QWidget> view = dialog->widget;
    const HWND focus_before = WinQueryFocus(HWND_DESKTOP);
    // A dialog dismissed during WM_INITDLG is never shown; the loop below then returns at once
    // with its result.
    if (!state->is_ended) {
        // Must come before show(): Qt ignores a change of modality on a visible window.
        view->setWindowModality(view->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
        {
            std::lock_guard lock(dialog->mutex);
            dialog->visible = true;
        }
        place_on_screen(*view);
        view->show();
        view->activateWindow();
        // The procedure's claim to have set the focus is honoured only if the focus now lies on a
        // direct child of this dialog.
        if (!view->property("quotara_focus_set").toBool() ||
            find_window(WinQueryFocus(HWND_DESKTOP)) == nullptr ||
            find_window(WinQueryFocus(HWND_DESKTOP))->parent != hwndDlg)
            focus_first_control(hwndDlg);
        // Typing replaces the text an entry field opens with.
        if (auto* entry = qobject_cast<QLineEdit*>(view->focusWidget()))
            entry->selectAll();
        // The zero timer delays the observer until the modal loop is running, so it can dismiss
        // the dialog like a user. With the view as context, the call is dropped if the view goes
        // first.
        if (auto observer = dialog_observer())
            QTimer::singleShot(0, view, [observer, hwndDlg] {
                if (WinIsWindow(0, hwndDlg))
                    observer(hwndDlg);
            });
    }
    run_modal_loop([&] { return state->is_ended || !WinIsWindow(0, hwndDlg); });
    if (view)
        view->hide();
    if (focus_before != 0 && WinIsWindow(0, focus_before))
        WinSetFocus(HWND_DESKTOP, focus_before);
    // WM_QUIT or destruction without dismissal leaves is_ended false and so gives DID_ERROR.
    return state->is_ended ? state->result : DID_ERROR;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    const HWND dialog = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (dialog == 0)
        return DID_ERROR;
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

// Ends the dialog without destroying it: the window and its controls can still be queried until
// WinDestroyWindow. A second call replaces the result.
BOOL WinDismissDlg(HWND hwndDlg, ULONG result) {
    auto state = state_of(hwndDlg);
    if (!state)
        return FALSE;
    state->is_ended = true;
    state->result = result;
    if (auto dialog = find_window(hwndDlg)) {
        {
            std::lock_guard lock(dialog->mutex);
            dialog->visible = false;
        }
        if (dialog->widget)
            dialog->widget->hide();
        // The modal loop may be waiting for a message; without the wake-up it would not test
        // is_ended until the next one came.
        if (dialog->queue)
            wake_queue(*dialog->queue);
    }
    return TRUE;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        // FALSE leaves the focus to WinProcessDlg, which picks the first suitable control.
        return MRFROMLONG(FALSE);
    case WM_COMMAND:
        // Any command that gets here closes the dialog with its id as the result, so a procedure
        // must keep commands that should leave it open.
        WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
        return nullptr;
    case WM_CLOSE:
        // Closing takes the same path as Cancel, so a procedure that handles DID_CANCEL sees both.
        WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return nullptr;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE)
            WinSendMsg(hwndDlg, WM_CLOSE, nullptr, nullptr);
        else if (SHORT1FROMMP(mp1) == SC_MOVE)
            start_keyboard_move(hwndDlg);
        return nullptr;
    case WM_HELP:
        // The search starts at the owner, and without a frame that has a help instance the request
        // is dropped.
        if (auto dialog = find_window(hwndDlg))
            if (const HWND frame = help_frame_of(dialog->owner); frame != 0)
                window_help_requested(frame, dialog->id, SHORT1FROMMP(mp1));
        return nullptr;
    case WM_DESTROY: {
        std::lock_guard lock(g_dialogs_mutex);
        g_dialogs.erase(hwndDlg);
        return nullptr;
    }
    default:
        return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    }
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    return item != 0 ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cch, PSZ buf) {
    // Cleared first, so a missing item leaves an empty string rather than old buffer contents.
    if (buf != nullptr && cch > 0)
        buf[0] = '\0';
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    return item != 0 ? WinQueryWindowText(item, cch, buf) : 0;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ text) {
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    return item != 0 ? WinSetWindowText(item, text) : FALSE;
}
