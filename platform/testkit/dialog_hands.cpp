/*
 * Drives a dialog as a user would, with simulated keys and clicks, and reads back what the user
 * would see. Actions look up the dialog or control from its handle and id at each call, because an
 * earlier action may have closed the window. They then send events to the Qt widget and settle
 * before returning, so the next call meets the result. Those returning bool give false when the
 * target is missing or cannot be used, while see gathers the state into plain values that stay
 * valid after the dialog is gone.
 */
#include "dialog_hands.h"

#include "cut_texts.h"

#include "controls.h"
#include "dialog_sysmenu.h"
#include "dialog_views.h"
#include "dialogs.h"
#include "widget_hands.h"
#include "win_core.h"
#include "window_views.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace testkit {
namespace {

using platform::host::ComboView;
using platform::host::SliderView;

// Null when the id is unknown or the control's widget is gone. The qobject_casts in the callers
// accept null, so most of them test only the cast's result.
QWidget* widget_of(HWND dialog, USHORT id) {
    auto window = platform::host::find_window(WinWindowFromID(dialog, id));
    return window ? window->widget.data() : nullptr;
}

// Lets type and press_enter treat a combo box's entry part and a plain entry field alike. Null for
// other controls, and for null itself.
QLineEdit* entry_of(QWidget* widget) {
    if (auto* combo = qobject_cast<ComboView*>(widget))
        return combo->entry();
    return qobject_cast<QLineEdit*>(widget);
}

// Where a key the user presses goes: the control with the focus, or else the dialog.
QWidget* key_target(HWND hwnd) {
    auto dialog = platform::host::find_window(hwnd);
    if (!dialog || !dialog->widget)
        return nullptr;
    // focusWidget remembers which child has or would get the focus, so this also works when the
    // dialog is not the active window.
    QWidget* focus = dialog->widget->focusWidget();
    return focus != nullptr ? focus : dialog->widget.data();
}

} // namespace

// The pointer leads into the controls vector and is valid only as long as this SeenDialog is
// unchanged. Should an id occur twice, the first one is returned.
const SeenControl* SeenDialog::control(USHORT wanted) const {
    for (const SeenControl& c : controls)
        if (c.id == wanted)
            return &c;
    return nullptr;
}

// For a dialog that no longer exists the result is a default SeenDialog, without controls or
// findings.
SeenDialog DialogHands::see() const {
    SeenDialog seen;
    auto dialog = platform::host::find_window(m_dialog);
    if (!dialog)
        return seen;
    seen.hwnd = m_dialog;
    seen.id = dialog->id;
    // Titles are read into 256 bytes and control texts into 1024, so longer ones are not read
    // whole.
    char title[256];
    WinQueryWindowText(m_dialog, sizeof title, title);
    seen.title = title;
    for (const auto& child : platform::host::children_of(m_dialog)) {
        if (platform::host::is_system_menu_window(child->handle))
            continue; // no control
        SeenControl c;
        c.id = static_cast<USHORT>(child->id);
        std::vector<char> text(1024);
        WinQueryWindowText(child->handle, static_cast<LONG>(text.size()), text.data());
        c.text = text.data();
        QWidget* widget = child->widget;
        if (widget != nullptr) {
            // isHidden tells whether the control itself was hidden. isVisible would also be false
            // for each control of a dialog that is not yet on show.
            c.is_visible = !widget->isHidden();
            c.is_enabled = widget->isEnabled();
        }
        // The kind comes from the widget's class, and the first match wins. A widget that matches
        // none keeps its default kind but is still listed, with its text and state.
        if (qobject_cast<QLabel*>(widget)) {
            c.kind = ControlKind::Static;
        } else if (auto* combo = qobject_cast<ComboView*>(widget)) {
            c.kind = ControlKind::Combo;
            c.text_limit = combo->entry()->maxLength();
            for (int row = 0; row < combo->list()->count(); ++row)
                c.items.push_back(combo->list()->item(row)->text().toStdString());
        } else if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
            c.kind = ControlKind::Entry;
            c.text_limit = entry->maxLength();
            c.is_password = entry->echoMode() == QLineEdit::Password;
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            c.kind = ControlKind::Radio;
            c.is_checked = radio->isChecked();
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            c.kind = ControlKind::Button;
            c.is_default = button->isDefault();
            // The help style is read from the window's style bits, while the default mark just
            // above comes from the Qt button.
            c.is_help = (child->style & BS_HELP) != 0;
        } else if (auto* slider = qobject_cast<SliderView*>(widget)) {
            c.kind = ControlKind::Slider;
            c.position = slider->slider()->value();
            // A slider's items are its scale texts, one for each position, empty ones included, so
            // items[position] is the text at the current position.
            for (int i = 0; i < slider->increments(); ++i)
                c.items.push_back(slider->scale_text(i));
        }
        seen.controls.push_back(std::move(c));
    }
    seen.cut_texts = texts_cut_off(m_dialog);
    return seen;
}

bool DialogHands::is_open() const {
    auto dialog = platform::host::find_window(m_dialog);
    return dialog && dialog->widget && dialog->widget->isVisible();
}

// True means the keys were sent, not that the field took the whole text; see tells what it holds
// afterwards.
bool DialogHands::type(USHORT id, const std::string& text) {
    QLineEdit* entry = entry_of(widget_of(m_dialog, id));
    if (entry == nullptr || !entry->isEnabled())
        return false;
    type_over(*entry, QString::fromLocal8Bit(text.c_str()));
    settle();
    return true;
}

bool DialogHands::press_enter(USHORT id) {
    QWidget* widget = widget_of(m_dialog, id);
    if (QLineEdit* entry = entry_of(widget))
        widget = entry;
    if (widget == nullptr)
        return false;
    // The key goes to this control whatever had the focus before. For a combo box it goes to the
    // entry part, not to the outer widget.
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, Qt::Key_Return);
    settle();
    return true;
}

bool DialogHands::click(USHORT id) {
    auto* button = qobject_cast<QAbstractButton*>(widget_of(m_dialog, id));
    // A user cannot press a disabled or hidden button, so that is reported as false instead of
    // sending a click without effect. Casting to QAbstractButton admits radio buttons as well as
    // push buttons.
    if (button == nullptr || !button->isEnabled() || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    return true;
}

bool DialogHands::choose_item(USHORT id, const std::string& item, bool double_click) {
    auto* combo = qobject_cast<ComboView*>(widget_of(m_dialog, id));
    if (combo == nullptr)
        return false;
    const auto found =
        combo->list()->findItems(QString::fromLocal8Bit(item.c_str()), Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    QListWidget* list = combo->list();
    // visualItemRect gives viewport coordinates, so the item must be scrolled into view first;
    // otherwise the click point could lie outside the visible list.
    list->scrollToItem(found.first());
    const QPoint at = list->visualItemRect(found.first()).center();
    // Sent to the viewport, since that is the widget which handles mouse events in a Qt item view.
    // A double click follows the single one, so the item is already selected when it comes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (double_click)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    settle();
    return true;
}

bool DialogHands::move_slider(USHORT id, int position) {
    auto* view = qobject_cast<SliderView*>(widget_of(m_dialog, id));
    // The range test also protects the loop below, which could not end for a position the slider
    // is unable to reach.
    if (view == nullptr || position < 0 || position >= view->increments())
        return false;
    QSlider* slider = view->slider();
    slider->setFocus(Qt::TabFocusReason);
    // The direction is chosen anew before each key. From 2 to 5, with steps of one, it sends Right
    // three times; when the slider already stands there, no key is sent.
    while (slider->value() != position)
        QTest::keyClick(slider, slider->value() < position ? Qt::Key_Right : Qt::Key_Left);
    settle();
    return true;
}

void DialogHands::press_f1() {
    QWidget* target = key_target(m_dialog);
    if (target == nullptr)
        return;
    QTest::keyClick(target, Qt::Key_F1);
    settle();
}

void DialogHands::press_escape() {
    QWidget* target = key_target(m_dialog);
    if (target == nullptr)
        return;
    QTest::keyClick(target, Qt::Key_Escape);
    settle();
}

// Asks the widget to close as a window's close button does, so the dialog's own close handling
// runs. Settling is harmless when the dialog is already gone.
void DialogHands::close() {
    if (auto dialog = platform::host::find_window(m_dialog); dialog && dialog->widget)
        dialog->widget->close();
    settle();
}

USHORT DialogHands::focused_control() const {
    auto dialog = platform::host::find_window(m_dialog);
    if (!dialog || !dialog->widget)
        return 0;
    auto window = platform::host::find_window(
        platform::host::window_of_widget(dialog->widget->focusWidget()));
    // Only direct children of the dialog count; focus elsewhere, or on no known window, gives 0.
    return window && window->parent == m_dialog ? static_cast<USHORT>(window->id) : 0;
}

std::vector<SeenMenuItem> DialogHands::system_menu() const {
    std::vector<SeenMenuItem> items;
    // The "&" that marks a mnemonic is removed, so "&Close" reads "Close". Separators are listed
    // too, which keeps the items in their places in the menu. No menu gives an empty list.
    if (QMenu* menu = platform::host::dialog_system_menu_view(m_dialog))
        for (QAction* action : menu->actions())
            items.push_back({action->text().remove(QLatin1Char('&')).toStdString(),
                             action->isSeparator(), action->isEnabled()});
    return items;
}

bool DialogHands::choose_from_system_menu(const std::string& text) {
    auto dialog = platform::host::find_window(m_dialog);
    QMenu* menu = platform::host::dialog_system_menu_view(m_dialog);
    if (!dialog || !dialog->widget || menu == nullptr)
        return false;
    // The user's first click makes the dialog the active window, where its keys act.
    dialog->widget->activateWindow();
    // Lets the activation take effect before the key is sent; the second call below does the same
    // for the opening of the menu, whose visibility is then tested.
    QCoreApplication::processEvents();
    QTest::keyClick(dialog->widget, Qt::Key_Space, Qt::AltModifier);
    QCoreApplication::processEvents();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() ||
            action->text().remove(QLatin1Char('&')) != QString::fromLocal8Bit(text.c_str()))
            continue;
        // A greyed item, or a menu that Alt+Space did not open, ends the search. The menu is then
        // hidden, so a failed choice does not leave it open over the dialog.
        if (!action->isEnabled() || !menu->isVisible())
            break;
        // Clicks the middle of the item in the menu's own coordinates instead of triggering the
        // action, so the choice takes the same way as a user's mouse.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        settle();
        return true;
    }
    menu->hide();
    return false;
}

void DialogHands::press_key(Key key) {
    QWidget* target = key_target(m_dialog);
    if (target == nullptr)
        return;
    // Indexed by the value of Key, so the order here must follow its enumerators; a new key needs
    // its entry at the same place. Shift+Tab is sent as Backtab with the Shift modifier, the form
    // in which Qt reports it.
    static constexpr Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right,   Qt::Key_Up,
                                       Qt::Key_Down, Qt::Key_Return,  Qt::Key_Escape,
                                       Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Space};
    const Qt::KeyboardModifiers modifiers =
        key == Key::ShiftTab ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(target, keys[static_cast<int>(key)], modifiers);
    settle();
}

void DialogHands::settle() {
    // The test looks the dialog up again each time it is called, so it also answers correctly once
    // an action has closed the dialog.
    settle_while([this] { return is_open(); });
}

} // namespace testkit
