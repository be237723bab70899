// Dialog system menus: the item table behind both menu windows, the messages they answer, the
// pull-down on the dialog's view, and the keyboard move.
#include "dialog_sysmenu.h"
#include "system_menu.h"
#include "win_core.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <algorithm>
#include <cstring>

namespace platform::host {
namespace {

// Gives each dialog a system menu that exists twice: as two message-answering windows, the bar and
// its pull-down, and as a QMenu the user sees. create_dialog_system_menu builds both from one item
// list and files the SysMenu under the dialog's handle, where sysmenu_proc finds it through the
// window's owner. Changes made by message go to the list and to the matching QAction, which keeps
// the two in step. Choices from either side are posted to the dialog as WM_SYSCOMMAND, and its
// default procedure calls start_keyboard_move for SC_MOVE.
struct SysItem {
    USHORT id = 0;
    USHORT style = MIS_TEXT;
    USHORT attributes = 0;
    std::string text;
    QAction* action = nullptr;
};

struct SysMenu {
    HWND dialog = 0;
    HWND bar = 0;
    HWND pulldown = 0;
    std::vector<SysItem> items; // the pull-down's, by position
    // The QMenu is a child of the dialog's view, so this turns null when the view is destroyed.
    QPointer<QMenu> view;
};

// Plain windows, so that they are the dialog's children and go with it.
constexpr char kSysMenuClass[] = "#sysmenu";

// Guards the map below, not the contents of a SysMenu.
std::mutex g_menus_mutex;
// Keyed by the dialog's handle, not by either menu window.
std::map<HWND, std::shared_ptr<SysMenu>>& menus() {
    static std::map<HWND, std::shared_ptr<SysMenu>> all;
    return all;
}

std::shared_ptr<SysMenu> menu_of_dialog(HWND dialog) {
    std::lock_guard lock(g_menus_mutex);
    auto it = menus().find(dialog);
    return it == menus().end() ? nullptr : it->second;
}

// Turns the mnemonic mark into Qt's: "Mi~nimize" becomes "Mi&nimize". The stored text keeps its
// "~", and MM_QUERYITEMTEXT returns it that way.
QString shown_text(const std::string& text) {
    QString result = QString::fromLocal8Bit(text.c_str());
    result.replace(QLatin1Char('~'), QLatin1Char('&'));
    return result;
}

// MIA_DISABLED is the one attribute passed on to the action; other bits are just stored for
// queries.
void show_attributes(SysItem& item) {
    if (item.action != nullptr)
        item.action->setEnabled(!(item.attributes & MIA_DISABLED));
}

// Positions are indexes into the list, so deleting an item moves each later one down by one.
int position_of(const SysMenu& menu, USHORT id) {
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        if (menu.items[i].id == id)
            return static_cast<int>(i);
    return MIT_NOTFOUND;
}

void choose(const SysMenu& menu, USHORT id) {
    WinPostMsg(menu.dialog, WM_SYSCOMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

// The bar's single item, the submenu's holder.
bool query_bar_item(const SysMenu& menu, MENUITEM* out) {
    *out = MENUITEM{0, MIS_SUBMENU, 0, SC_SYSMENU, menu.pulldown, 0};
    return true;
}

// Answers for the pull-down's items, whether the message came to the pull-down or through the bar.
// The count and the lookup by position come first, because their mp1 holds no item id.
MRESULT pulldown_message(SysMenu& menu, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == MM_QUERYITEMCOUNT)
        return MRFROMLONG(static_cast<LONG>(menu.items.size()));
    if (msg == MM_ITEMIDFROMPOSITION) {
        // In a fresh menu position 6 gives SC_CLOSE; 7 or a negative position gives MIT_ERROR.
        const LONG at = static_cast<LONG>(LONGFROMMP(mp1));
        return MRFROMLONG(at >= 0 && at < static_cast<LONG>(menu.items.size())
                              ? menu.items[static_cast<std::size_t>(at)].id
                              : MIT_ERROR);
    }
    const USHORT id = SHORT1FROMMP(mp1);
    const int at = position_of(menu, id);
    if (msg == MM_ITEMPOSITIONFROMID)
        return MRFROMLONG(at);
    // An unknown id gives MIT_ERROR for a delete, where 0 would mean an emptied menu, and 0 for
    // the rest.
    if (at < 0)
        return MRFROMLONG(msg == MM_DELETEITEM ? MIT_ERROR : 0);
    SysItem& item = menu.items[static_cast<std::size_t>(at)];
    switch (msg) {
    case MM_QUERYITEM:
        if (auto* out = static_cast<MENUITEM*>(PVOIDFROMMP(mp2)))
            *out = MENUITEM{static_cast<SHORT>(at), item.style, item.attributes, item.id, 0, 0};
        return MRFROMLONG(TRUE);
    case MM_QUERYITEMATTR:
        return MRFROMLONG(item.attributes & SHORT1FROMMP(mp2));
    case MM_SETITEMATTR: {
        const USHORT mask = SHORT1FROMMP(mp2);
        // Bits outside the mask stay as they are: mask MIA_DISABLED with value 0 enables the item
        // and leaves MIA_CHECKED alone.
        item.attributes =
            static_cast<USHORT>((item.attributes & ~mask) | (SHORT2FROMMP(mp2) & mask));
        show_attributes(item);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMTEXT: {
        auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
        const std::size_t room = SHORT2FROMMP(mp1);
        if (buffer == nullptr || room == 0)
            return MRFROMLONG(0);
        // One byte is kept for the terminator: "~Close" with room for 4 gives "~Cl" and returns 3.
        const std::size_t n = std::min(item.text.size(), room - 1);
        std::memcpy(buffer, item.text.data(), n);
        buffer[n] = '\0';
        return MRFROMLONG(static_cast<LONG>(n));
    }
    case MM_DELETEITEM:
        // The action has to go before the erase, which ends the life of the item that the
        // reference names.
        if (item.action != nullptr && menu.view)
            menu.view->removeAction(item.action);
        delete item.action;
        menu.items.erase(menu.items.begin() + at);
        return MRFROMLONG(static_cast<LONG>(menu.items.size()));
    case MM_SELECTITEM:
        // Refuses what a user could not pick either.
        if (item.style & MIS_SEPARATOR || item.attributes & MIA_DISABLED)
            return MRFROMLONG(FALSE);
        choose(menu, item.id);
        return MRFROMLONG(TRUE);
    default:
        return nullptr;
    }
}

MRESULT sysmenu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto window = find_window(hwnd);
    if (!window)
        return nullptr;
    if (msg == WM_DESTROY) {
        // Both windows use this procedure, but the bar alone carries FID_SYSMENU, so the entry is
        // erased once and the pull-down's own end leaves it in place.
        if (window->id == FID_SYSMENU) {
            std::lock_guard lock(g_menus_mutex);
            menus().erase(window->owner);
        }
        return nullptr;
    }
    // Both windows have the dialog as owner, although the pull-down's parent is the bar. The
    // shared reference keeps the menu alive while the message is handled.
    auto menu = menu_of_dialog(window->owner);
    if (!menu)
        return nullptr;
    if (hwnd == menu->pulldown)
        return pulldown_message(*menu, msg, mp1, mp2);
    // The bar: its one item, or the pull-down's items when submenus are included.
    const USHORT id = SHORT1FROMMP(mp1);
    // For MM_QUERYITEMTEXT the same half of mp1 is the buffer size, so a query with any room at
    // all reaches the pull-down's items through the bar.
    const bool include_submenus = SHORT2FROMMP(mp1) != 0;
    switch (msg) {
    case MM_QUERYITEMCOUNT:
        return MRFROMLONG(1);
    case MM_ITEMIDFROMPOSITION:
        return MRFROMLONG(LONGFROMMP(mp1) == 0 ? SC_SYSMENU : MIT_ERROR);
    default:
        break;
    }
    // The bar's own item can be queried and located; other messages about it, deletion included,
    // return zero and change nothing.
    if (id == SC_SYSMENU) {
        if (msg == MM_QUERYITEM) {
            auto* out = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
            return MRFROMLONG(out != nullptr && query_bar_item(*menu, out));
        }
        if (msg == MM_ITEMPOSITIONFROMID)
            return MRFROMLONG(0);
        return nullptr;
    }
    if (!include_submenus)
        return MRFROMLONG(msg == MM_DELETEITEM || msg == MM_ITEMPOSITIONFROMID ? MIT_ERROR : 0);
    return pulldown_message(*menu, msg, mp1, mp2);
}

// Must run after the item list is filled, as it creates one action per entry and stores it there.
void build_view(SysMenu& menu, QDialog* view) {
    auto* pulldown = new QMenu(view);
    menu.view = pulldown;
    for (SysItem& item : menu.items) {
        item.action = (item.style & MIS_SEPARATOR) ? pulldown->addSeparator()
                                                   : pulldown->addAction(shown_text(item.text));
        show_attributes(item);
        // The handle and id are copied for the handler, because a reference to the item would not
        // survive deletions from the vector.
        const HWND dialog = menu.dialog;
        const USHORT id = item.id;
        QObject::connect(item.action, &QAction::triggered, [dialog, id] {
            WinPostMsg(dialog, WM_SYSCOMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
    }
    QPointer<QMenu> shown = pulldown;
    auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), view);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, [view, shown] {
        if (shown)
            shown->popup(view->mapToGlobal(QPoint(0, 0)));
    });
    // With this policy Qt emits the signal used below instead of calling the view's own context
    // menu handler.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, [view, shown](const QPoint& at) {
        if (shown)
            shown->popup(view->mapToGlobal(at));
    });
}

// Moves a dialog with the arrow keys while it is installed on the application.
constexpr char kMoveName[] = "quotara_keyboard_move";
// Lives only as long as one move. It is a child of the dialog's view, so destroying the dialog
// ends the move too.
class KeyboardMove : public QObject {
  public:
    explicit KeyboardMove(QWidget* view) : QObject(view), m_view(view), m_start(view->pos()) {
        setObjectName(QLatin1String(kMoveName));
        // Installed on the application, so it sees a key before the focused control does.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only key presses inside this dialog are taken; mouse events and other windows work as
        // usual.
        if (event->type() != QEvent::KeyPress || widget == nullptr || widget->window() != m_view)
            return false;
        constexpr int step = 8;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            m_view->move(m_view->pos() + QPoint(-step, 0));
            return true;
        case Qt::Key_Right:
            m_view->move(m_view->pos() + QPoint(step, 0));
            return true;
        case Qt::Key_Up:
            m_view->move(m_view->pos() + QPoint(0, -step));
            return true;
        case Qt::Key_Down:
            m_view->move(m_view->pos() + QPoint(0, step));
            return true;
        case Qt::Key_Escape:
            m_view->move(m_start);
            finish();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finish();
            return true;
        default:
            return true; // nothing else while the dialog moves
        }
    }

  private:
    // Deletion is deferred because this runs inside the object's own eventFilter. Until it happens
    // the object is still a child of the view, so its name is cleared; otherwise
    // start_keyboard_move would find it and refuse a new move.
    void finish() {
        qApp->removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }
    QWidget* m_view;
    QPoint m_start;
};

} // namespace

// Needs the dialog window and its view to exist. The bar is the dialog's child with id
// FID_SYSMENU, which is how WinWindowFromID finds it, and the pull-down hangs below the bar.
void create_dialog_system_menu(HWND dialog, QDialog* view) {
    auto menu = std::make_shared<SysMenu>();
    menu->dialog = dialog;
    auto bar = make_window(WindowKind::Plain, kSysMenuClass, dialog, dialog, FID_SYSMENU, 0);
    bar->proc = sysmenu_proc;
    auto pulldown =
        make_window(WindowKind::Plain, kSysMenuClass, bar->handle, dialog, SC_SYSMENU, 0);
    pulldown->proc = sysmenu_proc;
    menu->bar = bar->handle;
    menu->pulldown = pulldown->handle;
    // The order here is the order of positions, on screen and in messages.
    menu->items = {
        {SC_RESTORE, MIS_TEXT, MIA_DISABLED, "~Restore", nullptr},
        {SC_MOVE, MIS_TEXT, 0, "~Move", nullptr},
        {SC_SIZE, MIS_TEXT, MIA_DISABLED, "~Size", nullptr},
        {SC_MINIMIZE, MIS_TEXT, MIA_DISABLED, "Mi~nimize", nullptr},
        {SC_MAXIMIZE, MIS_TEXT, MIA_DISABLED, "Ma~ximize", nullptr},
        {SC_SEPARATOR, MIS_SEPARATOR, 0, "", nullptr},
        {SC_CLOSE, MIS_TEXT, 0, "~Close", nullptr},
    };
    build_view(*menu, view);
    std::lock_guard lock(g_menus_mutex);
    // Until this entry exists, sysmenu_proc finds no menu and answers zero.
    menus()[dialog] = menu;
}

bool is_system_menu_window(HWND hwnd) {
    auto window = find_window(hwnd);
    return window && window->class_name == kSysMenuClass;
}

// Returns nullptr when the dialog has no system menu or its view is gone. The menu still belongs
// to the dialog's view.
QMenu* dialog_system_menu_view(HWND dialog) {
    auto menu = menu_of_dialog(dialog);
    return menu ? menu->view.data() : nullptr;
}

// Returns false without a view or while a move is already running, since two filters would each
// handle the same arrow key.
bool start_keyboard_move(HWND dialog) {
    auto window = find_window(dialog);
    if (!window || !window->widget ||
        window->widget->findChild<QObject*>(QLatin1String(kMoveName)) != nullptr)
        return false;
    new KeyboardMove(window->widget);
    return true;
}

} // namespace platform::host
