// Menu bars and accelerators built from the resource tables. Each item is a Qt action that
// posts WM_COMMAND to the frame; opening a pull-down sends WM_INITMENU; the menu window answers
// MM_SETITEMATTR and MM_QUERYITEMATTR for checked and disabled items, submenus included.
#include "menu_access.h"
#include "resource_lookup.h"
#include "win_core.h"
#include "win_frame_parts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <set>

namespace platform::host {
namespace {

// Turns a menu template into Qt menus and keeps beside them a flat record of the items, looked up
// by id. build_level fills a MenuData recursively and create_frame_menu then enters it in a map
// keyed by frame, where menu_proc, the accelerators and the menu_ functions find it through
// menu_of_frame and find_item. The attribute word in MenuItem decides check marks and disabling;
// apply_attributes brings the QAction into line with it. The mutex guards the map, not the items
// behind it.
struct MenuItem {
    USHORT id = 0;
    USHORT attributes = 0;
    bool is_separator = false;
    QAction* action = nullptr;
    QMenu* submenu = nullptr;
    std::string text;
};

struct MenuData {
    HWND frame = 0;
    std::vector<MenuItem> items;                    // every item of every level
    std::map<USHORT, std::vector<USHORT>> children; // pull-down id (0 the bar) -> ids
};

std::mutex g_menus_mutex;
std::map<HWND, std::shared_ptr<MenuData>>& menus_by_frame() {
    static std::map<HWND, std::shared_ptr<MenuData>> menus;
    return menus;
}

std::shared_ptr<MenuData> menu_of_frame(HWND frame) {
    std::lock_guard lock(g_menus_mutex);
    auto it = menus_by_frame().find(frame);
    return it == menus_by_frame().end() ? nullptr : it->second;
}

// The pointer leads into the items vector, so it holds only after build_level has finished growing
// it and while the caller keeps its shared_ptr. Of items with the same id the first stored is
// found.
MenuItem* find_item(MenuData& data, USHORT id) {
    for (MenuItem& item : data.items)
        if (!item.is_separator && item.id == id)
            return &item;
    return nullptr;
}

// Qt marks the mnemonic with '&', so a literal '&' has to be doubled: "~Save & exit" becomes
// "&Save && exit". Null gives an empty text.
QString menu_text(const char* text) {
    QString result;
    for (const QChar c : QString::fromLocal8Bit(text != nullptr ? text : "")) {
        if (c == QLatin1Char('~'))
            result += QLatin1Char('&');
        else if (c == QLatin1Char('&'))
            result += QStringLiteral("&&");
        else
            result += c;
    }
    return result;
}

void apply_attributes(MenuItem& item) {
    if (item.action == nullptr)
        return;
    const bool checked = item.attributes & MIA_CHECKED;
    // An unchecked item is not checkable either, so Qt does not check it by itself when it is
    // chosen. Checkable is set first because setChecked needs it to show.
    item.action->setCheckable(checked);
    item.action->setChecked(checked);
    item.action->setEnabled(!(item.attributes & MIA_DISABLED));
}

// F1 on an open pull-down asks for the help of the highlighted item, or of the pull-down
// itself while no item is highlighted.
class MenuHelpFilter : public QObject {
  public:
    MenuHelpFilter(HWND frame, QObject* parent) : QObject(parent), m_frame(frame) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                QAction* action = menu->activeAction();
                // With nothing highlighted the pull-down's own action stands in; build_level
                // stores an id in the data of both.
                if (action == nullptr)
                    action = menu->menuAction();
                frame_help_requested(m_frame, static_cast<USHORT>(action->data().toUInt()));
                return true;
            }
        }
        return false;
    }

  private:
    HWND m_frame;
};

// Builds one level and recurses for each pull-down. Inner items are stored before the item that
// opens them, so display order is kept in children under level_id, not in data.items.
void build_level(MenuData& data, const MENUTEMPLATE& tmpl, USHORT level_id, QWidget* container,
                 HWND frame, MenuHelpFilter* help_filter) {
    for (ULONG i = 0; i < tmpl.count; ++i) {
        const MENUITEMDEF& def = tmpl.items[i];
        MenuItem item;
        item.id = def.id;
        item.attributes = def.attributes;
        item.text = def.text != nullptr ? def.text : "";
        if (def.style & MIS_SEPARATOR) {
            item.is_separator = true;
            if (auto* menu = qobject_cast<QMenu*>(container))
                menu->addSeparator();
            data.children[level_id].push_back(0);
            data.items.push_back(item);
            continue;
        }
        if ((def.style & MIS_SUBMENU) && def.submenu != nullptr) {
            auto* submenu = new QMenu(menu_text(def.text), container);
            submenu->installEventFilter(help_filter);
            item.submenu = submenu;
            item.action = submenu->menuAction();
            const USHORT id = def.id;
            // Sent, not posted, so that check marks the program changes in answer are in place
            // before Qt shows the pull-down.
            QObject::connect(submenu, &QMenu::aboutToShow, [frame, id] {
                WinSendMsg(frame, WM_INITMENU, MPFROMSHORT(id),
                           MPFROMHWND(WinWindowFromID(frame, FID_MENU)));
            });
            if (auto* bar = qobject_cast<QMenuBar*>(container))
                bar->addMenu(submenu);
            else
                static_cast<QMenu*>(container)->addMenu(submenu);
            build_level(data, *def.submenu, def.id, submenu, frame, help_filter);
        } else {
            auto* action = new QAction(menu_text(def.text), container);
            container->addAction(action);
            item.action = action;
            const USHORT id = def.id;
            // Looks the item up by id each time, as a pointer taken here would dangle once
            // data.items grows. Qt has already toggled a checkable action when triggered fires;
            // apply_attributes puts the recorded state back.
            QObject::connect(action, &QAction::triggered, [frame, id] {
                if (auto d = menu_of_frame(frame))
                    if (MenuItem* it = find_item(*d, id))
                        apply_attributes(*it); // the program, not Qt, decides the check mark
                WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
            });
        }
        item.action->setData(static_cast<uint>(def.id));
        data.children[level_id].push_back(def.id);
        data.items.push_back(item);
        apply_attributes(data.items.back());
    }
}

// The window's owner is the frame, the key of the menu map. WinSendMsg runs this on the thread of
// the window's queue when it has one.
MRESULT menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto window = find_window(hwnd);
    if (!window)
        return nullptr;
    auto data = menu_of_frame(window->owner);
    if (!data)
        return nullptr;
    MenuItem* item = find_item(*data, SHORT1FROMMP(mp1));
    if (item == nullptr)
        return MRFROMLONG(msg == MM_SETITEMATTR ? FALSE : 0);
    if (msg == MM_SETITEMATTR) {
        const USHORT mask = SHORT1FROMMP(mp2);
        const USHORT value = SHORT2FROMMP(mp2);
        // Bits outside the mask keep their state: in binary, attributes 0101 with mask 0100 and
        // value 0000 give 0001.
        item->attributes = static_cast<USHORT>((item->attributes & ~mask) | (value & mask));
        apply_attributes(*item);
        return MRFROMLONG(TRUE);
    }
    if (msg == MM_QUERYITEMATTR)
        return MRFROMLONG(item->attributes & SHORT1FROMMP(mp2));
    return nullptr;
}

} // namespace

// Returns 0 when there is no template for id. The tree is complete before it enters the map, so no
// other thread finds a half-built menu.
HWND create_frame_menu(HWND frame, QMainWindow* view, ULONG id) {
    const MENUTEMPLATE* tmpl = find_menu_resource(id);
    if (tmpl == nullptr)
        return 0;
    auto data = std::make_shared<MenuData>();
    data->frame = frame;
    auto* filter = new MenuHelpFilter(frame, view);
    build_level(*data, *tmpl, 0, view->menuBar(), frame, filter);
    {
        std::lock_guard lock(g_menus_mutex);
        menus_by_frame()[frame] = data;
    }
    auto menu = make_window(WindowKind::Menu, "#menu", frame, frame, FID_MENU, 0);
    menu->proc = menu_proc;
    return menu->handle;
}

void attach_accelerators(HWND frame, QMainWindow* view, ULONG id) {
    const ACCELTABLE* table = find_accel_resource(id);
    if (table == nullptr)
        return;
    // Qt treats two shortcuts with one sequence in a window as ambiguous and does not emit
    // activated, so the first table entry for a sequence wins and later ones are dropped.
    std::set<QKeySequence> made;
    for (ULONG i = 0; i < table->count; ++i) {
        const ACCEL& accel = table->entries[i];
        int key = 0;
        if (accel.fs & AF_VIRTUALKEY) {
            // F1 to F24 are consecutive in Qt too, so the offset carries over: VK_F1 + 4 becomes
            // Qt::Key_F5. Other virtual keys stay 0 and are skipped.
            if (accel.key >= VK_F1 && accel.key <= VK_F1 + 23)
                key = Qt::Key_F1 + (accel.key - VK_F1);
        } else if (accel.fs & AF_CHAR) {
            // Qt codes letter keys by their capital: 'p' (0x70) becomes 0x50, which is Qt::Key_P.
            // The case lost here comes back as Shift below.
            key = QChar(accel.key).toUpper().unicode();
        }
        if (key == 0)
            continue;
        int modifiers = 0;
        // A capital letter is typed with Shift: Ctrl with "P" is Ctrl+Shift+P, with "p" Ctrl+P.
        if ((accel.fs & AF_CHAR) && QChar(accel.key).isUpper())
            modifiers |= Qt::ShiftModifier;
        if (accel.fs & AF_CONTROL)
            modifiers |= Qt::ControlModifier;
        if (accel.fs & AF_SHIFT)
            modifiers |= Qt::ShiftModifier;
        if (accel.fs & AF_ALT)
            modifiers |= Qt::AltModifier;
        const QKeySequence sequence(key | modifiers);
        if (!made.insert(sequence).second)
            continue;
        auto* shortcut = new QShortcut(sequence, view);
        shortcut->setContext(Qt::WindowShortcut);
        const USHORT cmd = accel.cmd;
        // The item is looked up at each key press, so later attribute changes count. A command
        // that is in no menu is posted all the same.
        QObject::connect(shortcut, &QShortcut::activated, [frame, cmd] {
            // A key whose command is a disabled menu item does nothing, as its menu item.
            if (auto data = menu_of_frame(frame))
                if (MenuItem* item = find_item(*data, cmd);
                    item && (item->attributes & MIA_DISABLED))
                    return;
            WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(cmd),
                       MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        });
    }
}

bool menu_item_info(HWND frame, USHORT id, MenuItemInfo* info) {
    auto data = menu_of_frame(frame);
    if (!data)
        return false;
    MenuItem* item = find_item(*data, id);
    if (item == nullptr)
        return false;
    info->is_separator = false;
    info->checked = item->attributes & MIA_CHECKED;
    info->disabled = item->attributes & MIA_DISABLED;
    info->is_submenu = item->submenu != nullptr;
    info->text = item->text;
    return true;
}

// Ids in display order, with 0 for a separator; pulldown_id 0 asks for the bar. An unknown frame
// or id gives an empty list.
std::vector<USHORT> menu_item_ids(HWND frame, USHORT pulldown_id) {
    auto data = menu_of_frame(frame);
    if (!data)
        return {};
    auto it = data->children.find(pulldown_id);
    return it == data->children.end() ? std::vector<USHORT>{} : it->second;
}

bool menu_open_pulldown(HWND frame, USHORT pulldown_id) {
    auto data = menu_of_frame(frame);
    if (!data)
        return false;
    MenuItem* item = find_item(*data, pulldown_id);
    if (item == nullptr || item->submenu == nullptr)
        return false;
    // Runs the handler connected in build_level, and so WM_INITMENU, before returning, without
    // showing the menu.
    emit item->submenu->aboutToShow();
    return true;
}

bool menu_choose(HWND frame, USHORT id) {
    auto data = menu_of_frame(frame);
    if (!data)
        return false;
    MenuItem* item = find_item(*data, id);
    if (item == nullptr || item->submenu != nullptr || !item->action->isEnabled())
        return false;
    item->action->trigger();
    return true;
}

bool menu_press_help(HWND frame, USHORT id) {
    auto data = menu_of_frame(frame);
    if (!data)
        return false;
    MenuItem* item = find_item(*data, id);
    if (item == nullptr || item->action == nullptr)
        return false;
    auto* menu = qobject_cast<QMenu*>(item->action->parent());
    // A pull-down's menuAction is a child of the pull-down itself, so the menu that holds it is
    // the submenu's parent. For entries on the bar that parent is no QMenu, and the answer is
    // false.
    if (item->submenu != nullptr)
        menu = qobject_cast<QMenu*>(item->submenu->parent());
    if (menu == nullptr)
        return false;
    menu->popup(QPoint(0, 0));
    menu->setActiveAction(item->action);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Delivered at once and through the event filters, so MenuHelpFilter has asked for help before
    // the menu is hidden.
    QCoreApplication::sendEvent(menu, &press);
    menu->hide();
    return true;
}

bool menu_press_help_on_pulldown(HWND frame, USHORT id) {
    auto data = menu_of_frame(frame);
    if (!data)
        return false;
    MenuItem* item = find_item(*data, id);
    if (item == nullptr || item->submenu == nullptr)
        return false;
    QMenu* menu = item->submenu;
    menu->popup(QPoint(0, 0));
    // Without a highlight the filter falls back to menuAction, whose data is the pull-down's id.
    menu->setActiveAction(nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &press);
    menu->hide();
    return true;
}

} // namespace platform::host
