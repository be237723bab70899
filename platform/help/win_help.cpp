// The help manager: help instances on a help library, the help window, and F1 in frames.
#include "help_access.h"
#include "help_library.h"
#include "pmhelp.h"
#include "resource_lookup.h"
#include "win_core.h"
#include "win_frame_parts.h"

#include "paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform::host {
namespace {

// The state behind one help window handle. It is held by shared pointers, so a caller that got it
// from instance_of can go on using it after WinDestroyHelpInstance has taken it out of the map.
struct HelpInstance {
    std::map<int, HelpPanel> panels;
    ULONG help_table = 0;
    std::string window_title;
    // The associated frame, 0 until WinAssociateHelpInstance sets it. Error messages and the keys
    // help query go to it.
    HWND frame = 0;
    // Built when the first panel is shown. The QPointers turn null when Qt deletes the widgets, so
    // show_panel_window can tell that it must build them again.
    QPointer<QWidget> window;
    QPointer<QTextBrowser> browser;
    QPointer<QListWidget> contents;
};

// Not recursive: code that holds it must not call instance_of or send HM_DISPLAY_HELP to a help
// window, as both take it again.
std::mutex g_help_mutex;
std::map<HWND, std::shared_ptr<HelpInstance>> g_instances;
// The panels help_proc has accepted, in order and with repeats, until clear_shown_help_panels
// empties it.
std::vector<int> g_shown;

// Hands out a counted reference taken under the lock, or null for a handle that is not, or no
// longer, a help instance.
std::shared_ptr<HelpInstance> instance_of(HWND hwnd) {
    std::lock_guard lock(g_help_mutex);
    auto it = g_instances.find(hwnd);
    return it == g_instances.end() ? nullptr : it->second;
}

void show_panel_window(HWND help, HelpInstance& instance, int panel);

// The whole window on the screen it opens on: smaller than the screen's free area, and moved
// inside it.
void place_on_screen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The limit is nine tenths of the free area: on 1000 by 500 it is 900 by 450, so a window of
    // 720 by 480 becomes 720 by 450.
    QSize size = window.size().boundedTo(area.size() * 9 / 10);
    window.resize(size);
    QRect frame = window.frameGeometry();
    // A window that is not showing opens in the middle; one already on screen keeps the user's
    // position unless part of it lies outside.
    if (!window.isVisible())
        frame.moveCenter(area.center());
    QPoint top_left = frame.topLeft();
    // QRect::right() is the last column inside, hence the + 1: an area from 0 to 999 and a frame
    // 720 wide give 280 as the largest left edge. std::clamp needs its lower bound no greater than
    // its upper, so the frame must not be larger than the area.
    top_left.setX(std::clamp(top_left.x(), area.left(), area.right() - frame.width() + 1));
    top_left.setY(std::clamp(top_left.y(), area.top(), area.bottom() - frame.height() + 1));
    window.move(top_left);
}

// Builds the window without showing it. The widgets are children of the window, so deleting it
// deletes them too.
void make_help_window(HWND help, HelpInstance& instance) {
    auto* window = new QWidget(nullptr, Qt::Window);
    // Closing only hides the window, so the next panel reuses it.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(QString::fromLocal8Bit(instance.window_title.c_str()));
    auto* contents = new QListWidget(window);
    // The map is ordered by panel number, but the contents list follows the library, so the panels
    // are sorted by sequence, with the number deciding a tie.
    std::vector<std::pair<int, int>> in_library_order; // (sequence, number)
    for (const auto& [number, panel] : instance.panels)
        in_library_order.emplace_back(panel.sequence, number);
    std::sort(in_library_order.begin(), in_library_order.end());
    for (const auto& [sequence, number] : in_library_order) {
        const HelpPanel& panel = instance.panels.at(number);
        auto* item = new QListWidgetItem(QString::fromUtf8(panel.title.c_str()), contents);
        // The number travels with the row because titles may repeat; the activation handler and
        // show_panel_window both read it back.
        item->setData(Qt::UserRole, number);
    }
    contents->setMaximumWidth(220);
    auto* browser = new QTextBrowser(window);
    auto* keys = new QPushButton(QObject::tr("&Keys help"), window);
    auto* close = new QPushButton(QObject::tr("&Close"), window);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(keys);
    buttons->addWidget(close);
    auto* body = new QHBoxLayout;
    body->addWidget(contents);
    body->addWidget(browser, 1);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(body);
    layout->addLayout(buttons);
    window->resize(720, 480);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::hide);
    // A chosen row takes the same way as F1, through the message, so help_proc checks and records
    // the panel as well.
    QObject::connect(contents, &QListWidget::itemActivated, [help](QListWidgetItem* item) {
        WinSendMsg(help, HM_DISPLAY_HELP, MPFROMLONG(item->data(Qt::UserRole).toInt()),
                   MPFROMLONG(HM_RESOURCEID));
    });
    // The instance is looked up at the click, not captured, because the frame may be associated
    // after the window was built and the instance may be gone by then.
    QObject::connect(keys, &QPushButton::clicked, [help] {
        auto inst = instance_of(help);
        if (!inst || inst->frame == 0)
            return;
        const ULONG panel =
            LONGFROMMR(WinSendMsg(inst->frame, HM_QUERY_KEYS_HELP, nullptr, nullptr));
        // An answer of 0 means the frame names no keys panel, and the click does nothing.
        if (panel != 0)
            WinSendMsg(help, HM_DISPLAY_HELP, MPFROMLONG(panel), MPFROMLONG(HM_RESOURCEID));
    });
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::hide);
    instance.window = window;
    instance.browser = browser;
    instance.contents = contents;
}

// Needs the GUI thread and a panel number that exists, as at() throws for an unknown one;
// help_proc checks both before it calls.
void show_panel_window(HWND help, HelpInstance& instance, int panel) {
    if (!instance.window)
        make_help_window(help, instance);
    const HelpPanel& content = instance.panels.at(panel);
    instance.browser->setHtml(QString::fromUtf8(help_panel_html(content).c_str()));
    // Keeps the selected row in step with the panel on view. Setting the current row does not
    // activate the item, so no further HM_DISPLAY_HELP is sent.
    for (int row = 0; row < instance.contents->count(); ++row)
        if (instance.contents->item(row)->data(Qt::UserRole).toInt() == panel)
            instance.contents->setCurrentRow(row);
    // Placed before it is shown, so that a hidden window is still seen as hidden and gets centred.
    place_on_screen(*instance.window);
    instance.window->show();
    instance.window->raise();
}

// Answers null, which is 0, for success and for messages it does not handle. The second parameter
// is ignored, so mp1 is taken as a panel number whatever mode was asked for.
MRESULT help_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM /*mp2*/) {
    if (msg != HM_DISPLAY_HELP)
        return nullptr;
    auto instance = instance_of(hwnd);
    if (!instance)
        return MRFROMLONG(HMERR_RESOURCE_NOT_FOUND);
    const int panel = static_cast<int>(SHORT1FROMMP(mp1));
    // An unknown panel is told twice, to the frame as HM_ERROR and to the sender as the answer,
    // and is not recorded as shown.
    if (instance->panels.count(panel) == 0) {
        if (instance->frame != 0)
            WinSendMsg(instance->frame, HM_ERROR, MPFROMLONG(HMERR_RESOURCE_NOT_FOUND), nullptr);
        return MRFROMLONG(HMERR_RESOURCE_NOT_FOUND);
    }
    {
        // Recorded before the GUI check, so a request also counts where no window can be opened.
        std::lock_guard lock(g_help_mutex);
        g_shown.push_back(panel);
    }
    // Widgets may be used on the GUI thread only; elsewhere the request still succeeds, without a
    // window.
    if (has_gui() && is_gui_thread())
        show_panel_window(hwnd, *instance, panel);
    return nullptr;
}

// Where a help library is looked for, in order: the working folder, the program's own folder
// (as the installer puts it), then "quotara" in each data folder of the installed program.
std::vector<std::string> library_folders() {
    // The dot is a marker: find_library then uses the bare name, and WinQueryHelpLibraryPlaces
    // puts the full path in its place.
    std::vector<std::string> folders{"."};
    // Qt knows the program's folder only once the application object exists.
    if (QCoreApplication::instance() != nullptr)
        folders.push_back(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());
    const char* data_dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list =
        data_dirs != nullptr && *data_dirs != '\0' ? data_dirs : "/usr/local/share:/usr/share";
    // Splits the list at its colons. A search without a hit is cut to the list's length, which
    // makes the last folder end there; "/a::/b" gives "/a/quotara" and "/b/quotara", the empty
    // part being skipped.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start)
            folders.push_back(list.substr(start, end - start) + "/quotara");
        start = end + 1;
    }
    return folders;
}

std::string find_library(const char* name) {
    if (name == nullptr || *name == '\0')
        return {};
    // The first regular file wins; a folder of the same name is passed over and the search goes
    // on.
    for (const std::string& folder : library_folders()) {
        const std::string path =
            platform::resolve_path(folder == "." ? std::string(name) : folder + "/" + name);
        if (!path.empty() && QFileInfo(QString::fromLocal8Bit(path.c_str())).isFile())
            return path;
    }
    return {};
}

} // namespace

std::vector<int> shown_help_panels() {
    std::lock_guard lock(g_help_mutex);
    return g_shown;
}

void clear_shown_help_panels() {
    std::lock_guard lock(g_help_mutex);
    g_shown.clear();
}

QWidget* open_help_window() {
    for (const auto& [handle, instance] : g_instances)
        if (instance->window && instance->window->isVisible())
            return instance->window;
    return nullptr;
}

// Looks the help up under the frame's own window id.
void frame_help_requested(HWND frame, USHORT item_id) {
    auto window = find_window(frame);
    if (!window)
        return;
    window_help_requested(frame, window->id, item_id);
}

// Goes from the frame to its help instance, from there to the help table, and to the first entry
// for window_id. A missing link on the way ends the request without a message.
void window_help_requested(HWND frame, ULONG window_id, USHORT item_id) {
    auto window = find_window(frame);
    if (!window)
        return;
    // Copied out under the window's lock, which is released before the message is sent.
    HWND help;
    {
        std::lock_guard lock(window->mutex);
        help = window->help_instance;
    }
    auto instance = instance_of(help);
    if (!instance)
        return;
    const HELPTABLE* table = find_help_resource(instance->help_table);
    if (table == nullptr)
        return;
    for (ULONG i = 0; i < table->count; ++i) {
        const HELPTABLEITEM& entry = table->items[i];
        if (entry.idWindow != window_id)
            continue;
        USHORT panel = entry.idExtPanel;
        // Item 0 means no menu item, so the extended panel stands. With extended panel 100 and a
        // subtable giving item 5 panel 120, item 5 shows 120, while items 0 and 6 show 100.
        if (item_id != 0) {
            panel = 0;
            for (ULONG s = 0; s < table->subtableCount; ++s) {
                const HELPSUBTABLE& sub = table->subtables[s];
                if (sub.id != entry.idSubtable)
                    continue;
                for (ULONG k = 0; k < sub.count; ++k)
                    if (sub.items[k].idItem == item_id)
                        panel = sub.items[k].idPanel;
            }
            if (panel == 0)
                panel = entry.idExtPanel;
        }
        WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMLONG(HM_RESOURCEID));
        // Only the first entry for the window counts; later ones with the same id are not tried.
        return;
    }
}

} // namespace platform::host

using namespace platform::host;

HWND WinCreateHelpInstance(HAB /*hab*/, HELPINIT* phinit) {
    if (phinit == nullptr || !current_queue())
        return 0;
    auto instance = std::make_shared<HelpInstance>();
    // Keeps the id and drops the marker in the upper half: 0xFFFF0065 becomes 0x65.
    instance->help_table = phinit->phtHelpTable & 0xFFFF;
    instance->window_title =
        phinit->pszHelpWindowTitle != nullptr ? phinit->pszHelpWindowTitle : "Help";
    const std::string path = find_library(phinit->pszHelpLibraryName);
    instance->panels = load_help_library(path);
    // A library without panels does not stop the creation: the caller gets a handle as well as the
    // error code and must destroy it.
    phinit->ulReturnCode = instance->panels.empty() ? HMERR_OPEN_LIB_FILE : 0;
    auto window = make_window(WindowKind::Help, "#help", HWND_DESKTOP, 0, 0, 0);
    window->proc = help_proc;
    std::lock_guard lock(g_help_mutex);
    // From here on instance_of finds the instance; the handle must exist first, as it is the key.
    g_instances[window->handle] = instance;
    return window->handle;
}

// Ties both sides together: the instance needs the frame to report errors, and the frame needs the
// handle to find its help on F1. A later call replaces the earlier link on each side it names.
BOOL WinAssociateHelpInstance(HWND hwndHelp, HWND hwndFrame) {
    auto instance = instance_of(hwndHelp);
    auto frame = find_window(hwndFrame);
    if (!instance || !frame)
        return FALSE;
    instance->frame = hwndFrame;
    std::lock_guard lock(frame->mutex);
    frame->help_instance = hwndHelp;
    return TRUE;
}

BOOL WinDestroyHelpInstance(HWND hwndHelp) {
    // Holds the instance for the rest of the call. It leaves the map first, so a message arriving
    // meanwhile finds nothing to show.
    std::shared_ptr<HelpInstance> instance;
    {
        std::lock_guard lock(g_help_mutex);
        auto it = g_instances.find(hwndHelp);
        if (it == g_instances.end())
            return FALSE;
        instance = it->second;
        g_instances.erase(it);
    }
    if (auto frame = find_window(instance->frame)) {
        std::lock_guard lock(frame->mutex);
        // The frame may have been given another help instance since, and that link must stay.
        if (frame->help_instance == hwndHelp)
            frame->help_instance = 0;
    }
    remove_window(hwndHelp);
    // Widgets may be deleted on the GUI thread only. When no panel was ever shown the pointer is
    // null, and deleting null does nothing.
    if (is_gui_thread())
        delete instance->window.data();
    return TRUE;
}

ULONG WinQueryHelpLibraryPlaces(PSZ pszText, ULONG cbText) {
    if (pszText == nullptr || cbText == 0)
        return 0;
    std::string places;
    for (const std::string& folder : platform::host::library_folders()) {
        // With an error code, current_path gives an empty path on failure instead of throwing.
        std::error_code ec;
        const std::string shown =
            folder == "." ? std::filesystem::current_path(ec).string() : folder;
        places += (places.empty() ? "" : ", ") + shown;
    }
    // One byte is kept for the closing zero: a buffer of 10 takes at most 9 bytes of text.
    const std::size_t n = std::min<std::size_t>(places.size(), cbText - 1);
    std::memcpy(pszText, places.data(), n);
    pszText[n] = '\0';
    return static_cast<ULONG>(n);
}
