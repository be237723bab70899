// Dialog controls: static text, entry fields, the simple combination box, push and radio
// buttons and the slider, each a layer window whose procedure answers the program's control
// messages and whose Qt widget the user works with. The window text follows what the user types.
#include "controls.h"
#include "dialog_views.h"
#include "dialogs.h"
#include "win_core.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cstring>

namespace platform::host {
namespace {

// Keeps each control as a pair: a layer window that holds the text, owner and id, and a Qt widget
// found through it. make_control_view builds the widget from a template item and control_proc
// names the procedure for the same class. Program messages go from the procedure through view_of
// to the widget; what the user does comes back through Qt signals, which store the text in the
// window or post WM_CONTROL, WM_COMMAND or WM_HELP to the owner. The stored text is shared by both
// directions and is read and written under the window's mutex, so a text that the widget cuts must
// be stored back.
constexpr int kDefaultTextLimit = 255;

// Null when the window is unknown, has no widget, or has one of another class; callers test for it
// before touching the view.
template <class View> View* view_of(HWND hwnd) {
    auto window = find_window(hwnd);
    return window ? qobject_cast<View*>(window->widget.data()) : nullptr;
}

// Returns a copy made under the lock. An unknown window gives the same empty string as a window
// without text.
std::string text_of(HWND hwnd) {
    auto window = find_window(hwnd);
    if (!window)
        return {};
    std::lock_guard lock(window->mutex);
    return window->text;
}

// Does nothing once the window is gone, so a late signal from a widget is harmless. The text is
// kept in the local 8-bit encoding, so its length in bytes can exceed the character count that the
// field's limit works with.
void store_text(HWND hwnd, const QString& text) {
    if (auto window = find_window(hwnd)) {
        std::lock_guard lock(window->mutex);
        window->text = text.toLocal8Bit().toStdString();
    }
}

QString qt_text(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

// "~" marks a mnemonic in the program's texts, "&" in Qt's.
QString mnemonic_text(const std::string& text) {
    QString out;
    for (const QChar c : qt_text(text)) {
        // Both characters are handled in one pass, so the "&" made from a "~" is not doubled by
        // the second rule: "~Cut & paste" becomes "&Cut && paste".
        if (c == '~')
            out += '&';
        else if (c == '&')
            out += "&&";
        else
            out += c;
    }
    return out;
}

HWND owner_of(HWND hwnd) {
    auto window = find_window(hwnd);
    return window ? window->owner : 0;
}

// Cut to 16 bits because the id travels as one SHORT of a message parameter.
USHORT id_of(HWND hwnd) {
    auto window = find_window(hwnd);
    return window ? static_cast<USHORT>(window->id) : 0;
}

MRESULT static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SETWINDOWPARAMS) {
        if (auto* label = view_of<QLabel>(hwnd)) {
            // The "~" is dropped from the label only; the window text keeps it.
            QString text = qt_text(text_of(hwnd));
            label->setText(text.remove('~'));
        }
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void show_entry_text(QLineEdit* entry, HWND hwnd) {
    entry->setText(qt_text(text_of(hwnd))); // the limit cuts a longer text
    entry->setCursorPosition(0);            // a long text shows its beginning
    // The textChanged signal cannot be relied on for this. If the field shows "abc" with a limit
    // of 3 and the window text becomes "abcdef", the cut text equals the old one, no signal comes,
    // and the window would keep "abcdef". A new entry field is also filled before its signal is
    // connected.
    store_text(hwnd, entry->text());
}

MRESULT entry_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* entry = view_of<QLineEdit>(hwnd);
    switch (msg) {
    case WM_SETWINDOWPARAMS:
        if (entry != nullptr)
            show_entry_text(entry, hwnd);
        return MRFROMLONG(TRUE);
    case EM_SETTEXTLIMIT:
        if (entry == nullptr)
            return MRFROMLONG(FALSE);
        // Qt cuts a text that is already longer than the new limit, so the window text is
        // refreshed from the field afterwards.
        entry->setMaxLength(std::max<int>(0, SHORT1FROMMP(mp1)));
        store_text(hwnd, entry->text());
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Returns the row used, or LIT_ERROR for a negative position that is none of the LIT_* codes
// tested here. A position past the end appends: 9 in a list of 3 gives row 3. Sorted insertion
// relies on the rows already being in that order.
int insert_item(QListWidget* list, SHORT where, const QString& text) {
    int row = list->count();
    if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        const QByteArray key = text.toLocal8Bit();
        row = 0;
        while (row < list->count()) {
            // Compares bytes, so capitals come before small letters: "Zebra" sorts ahead of
            // "apple". The temporary byte array lives until the end of this statement; its pointer
            // must not be kept beyond it.
            const int order =
                std::strcmp(list->item(row)->text().toLocal8Bit().constData(), key.constData());
            // Stops at the first row that must follow the new one, so equal texts stay in order of
            // arrival: "b" put into a, b, c ascending passes a and b and lands in row 2.
            if (where == LIT_SORTASCENDING ? order > 0 : order < 0)
                break;
            ++row;
        }
    } else if (where >= 0 && where < list->count()) {
        row = where;
    } else if (where != LIT_END && where >= 0) {
        row = list->count();
    } else if (where != LIT_END) {
        return LIT_ERROR;
    }
    list->insertItem(row, text);
    return row;
}

MRESULT combo_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* combo = view_of<ComboView>(hwnd);
    if (combo == nullptr)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    QListWidget* list = combo->list();
    // The cast restores the sign of the special positions: 0xFFFF is read as -1, not as 65535,
    // which would look like a row past the end.
    const int index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    switch (msg) {
    case WM_SETWINDOWPARAMS:
        show_entry_text(combo->entry(), hwnd);
        return MRFROMLONG(TRUE);
    case EM_SETTEXTLIMIT:
        // Taken from mp1 again, since index would turn a large limit negative.
        combo->entry()->setMaxLength(std::max<int>(0, SHORT1FROMMP(mp1)));
        store_text(hwnd, combo->entry()->text());
        return MRFROMLONG(TRUE);
    case LM_INSERTITEM:
        if (mp2 == nullptr)
            return MRFROMLONG(LIT_ERROR);
        return MRFROMLONG(
            combo->insert(static_cast<SHORT>(index), qt_text(static_cast<PCSZ>(mp2))));
    case LM_QUERYITEMCOUNT:
        return MRFROMLONG(list->count());
    case LM_QUERYSELECTION: {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        // LIT_NONE is also the answer while the entry field holds a text that no row matches.
        return MRFROMLONG(selected.isEmpty() ? LIT_NONE : list->row(selected.first()));
    }
    case LM_SELECTITEM:
        if (index < 0 || index >= list->count())
            return MRFROMLONG(FALSE);
        // mp2 is a flag here, not a pointer to data. Newly selecting a row runs take_selection
        // through the list's signal, so the entry field and the window text change too;
        // deselecting leaves them as they are.
        if (mp2 != nullptr)
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        else
            list->item(index)->setSelected(false);
        return MRFROMLONG(TRUE);
    case LM_QUERYITEMTEXT: {
        const int cch = SHORT2FROMMP(mp1);
        auto* buf = static_cast<PSZ>(mp2);
        if (index < 0 || index >= list->count() || buf == nullptr || cch <= 0)
            return MRFROMLONG(0);
        const QByteArray text = list->item(index)->text().toLocal8Bit();
        // cch counts the terminator: with cch 5, "Helvetica" is returned as "Helv" and the answer
        // is 4.
        const int n = std::min<int>(text.size(), cch - 1);
        std::memcpy(buf, text.constData(), static_cast<std::size_t>(n));
        buf[n] = '\0';
        return MRFROMLONG(n);
    }
    case LM_DELETEITEM:
        // takeItem hands the item over to the caller, so it has to be deleted here. An index out
        // of range removes nothing and the answer is the unchanged count.
        if (index >= 0 && index < list->count())
            delete list->takeItem(index);
        return MRFROMLONG(list->count());
    case LM_DELETEALL:
        // The entry field keeps its text, because take_selection does nothing without a selected
        // row.
        list->clear();
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The common base class lets one procedure serve both push buttons and radio buttons.
    auto* button = view_of<QAbstractButton>(hwnd);
    switch (msg) {
    case WM_SETWINDOWPARAMS:
        if (button != nullptr)
            button->setText(mnemonic_text(text_of(hwnd)));
        return MRFROMLONG(TRUE);
    case BM_QUERYCHECK:
        return MRFROMLONG(button != nullptr && button->isChecked() ? 1 : 0);
    case BM_SETCHECK:
        // Push buttons are created without a check state, so they answer FALSE.
        if (button == nullptr || !button->isCheckable())
            return MRFROMLONG(FALSE);
        // Checking a radio button unchecks the others of its group. No clicked signal comes from
        // this, so the owner gets no BN_CLICKED for a change the program made itself.
        button->setChecked(SHORT1FROMMP(mp1) != 0);
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT slider_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* slider = view_of<SliderView>(hwnd);
    if (slider == nullptr)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // Meaningful for SLM_SETSLIDERINFO only; for SLM_SETSCALETEXT mp2 is a text pointer and this
    // number is not used.
    const int position = static_cast<int>(LONGFROMMP(mp2));
    switch (msg) {
    case SLM_SETTICKSIZE: {
        const USHORT which = SHORT1FROMMP(mp1);
        const int length = SHORT2FROMMP(mp1);
        if (which == SMA_SETALLTICKS) {
            for (int i = 0; i < slider->increments(); ++i)
                slider->set_tick_size(i, length);
            return MRFROMLONG(TRUE);
        }
        return MRFROMLONG(slider->set_tick_size(which, length));
    }
    case SLM_SETSCALETEXT:
        return MRFROMLONG(slider->set_scale_text(SHORT1FROMMP(mp1),
                                                 mp2 != nullptr ? static_cast<PCSZ>(mp2) : ""));
    case SLM_SETSLIDERINFO:
        // A position outside the scale is refused, where QSlider itself would clamp it: with 10
        // increments, 0 to 9 are accepted and 10 answers FALSE.
        if (SHORT1FROMMP(mp1) != SMA_SLIDERARMPOSITION || position < 0 ||
            position >= slider->increments())
            return MRFROMLONG(FALSE);
        slider->slider()->setValue(position);
        return MRFROMLONG(TRUE);
    case SLM_QUERYSLIDERINFO:
        if (SHORT1FROMMP(mp1) != SMA_SLIDERARMPOSITION)
            return MRFROMLONG(0);
        return MRFROMLONG(slider->slider()->value());
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

// The entry field and the list update each other, and two flags break the circle: typing selects
// the matching row without rewriting the typed text, and selecting a row fills the field without
// searching the list again. The window text is stored in both cases.
ComboView::ComboView(HWND combo, QWidget* parent)
    : QWidget(parent), m_combo(combo), m_entry(new QLineEdit(this)), m_list(new QListWidget(this)) {
    m_entry->setMaxLength(kDefaultTextLimit);
    m_entry->installEventFilter(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusProxy(m_entry);
    QObject::connect(m_entry, &QLineEdit::textChanged, [this, combo](const QString& text) {
        store_text(combo, text);
        if (!m_is_taking_selection)
            highlight_matching_row();
    });
    // Only a selection the user makes reaches the entry field: the focus entering the list
    // makes a row current without selecting it, and changes nothing.
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, [this] {
        if (!m_is_highlighting)
            take_selection();
    });
    // The text is set before CBN_ENTER is posted, so the owner finds the chosen row's text when it
    // handles the message.
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
        m_entry->setText(item->text());
        notify_enter();
    });
}

void ComboView::take_selection() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Losing the selection must not erase what the user typed.
    if (selected.isEmpty())
        return;
    // Without the flag the text change would search the list again and select the first match
    // regardless of case: choosing "ARIAL" below "Arial" would jump back to "Arial".
    m_is_taking_selection = true;
    m_entry->setText(selected.first()->text());
    m_entry->selectAll();
    m_is_taking_selection = false;
}

// Matches the whole text without regard to case: "arial" finds "Arial", "ari" finds nothing and
// clears the selection. Of several matches the first is taken.
void ComboView::highlight_matching_row() {
    const QList<QListWidgetItem*> found = m_list->findItems(m_entry->text(), Qt::MatchFixedString);
    // Without the flag the selection change would run take_selection, replacing a typed "arial" by
    // "Arial" and selecting it all, so the next key would overwrite it.
    m_is_highlighting = true;
    if (found.isEmpty()) {
        m_list->clearSelection();
    } else {
        m_list->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
        m_list->scrollToItem(found.first());
    }
    m_is_highlighting = false;
}

void ComboView::step_selection(int step) {
    const int count = m_list->count();
    if (count == 0)
        return;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // With no selection the start lies just outside the list: among 5 rows Down goes from -1 to
    // row 0, Up from 5 to row 4. At either end the clamp keeps the row.
    const int from = selected.isEmpty() ? (step > 0 ? -1 : count) : m_list->row(selected.first());
    const int row = std::clamp(from + step, 0, count - 1);
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(row));
    take_selection(); // the row may have been selected already
}

void ComboView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int entry_height = std::min(height(), m_entry->sizeHint().height());
    // The field has first claim on the height; a box lower than the field's natural height leaves
    // the list with none.
    m_entry->setGeometry(0, 0, width(), entry_height);
    m_list->setGeometry(0, entry_height, width(), std::max(0, height() - entry_height));
}

// Sees the entry field's keys before the field does; returning true keeps them from it. The arrow
// keys thus move through the list while the focus stays in the field.
bool ComboView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_entry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            notify_enter();
            return true; // Enter here is the box's, not the default button's
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step_selection(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int ComboView::insert(SHORT where, const QString& text) {
    const int row = insert_item(m_list, where, text);
    // The text may have been set before the list was filled; its row is then selected as soon as
    // it arrives. An existing selection is left alone.
    if (row != LIT_ERROR && m_list->selectedItems().isEmpty())
        highlight_matching_row();
    return row;
}

void ComboView::notify_enter() {
    // Posted, not sent, so the owner's handler does not run inside the key or mouse event that
    // caused it.
    WinPostMsg(owner_of(m_combo), WM_CONTROL, MPFROM2SHORT(id_of(m_combo), CBN_ENTER),
               MPFROMHWND(m_combo));
}

SliderView::SliderView(int increments, bool has_buttons_left, QWidget* parent)
    : QWidget(parent), m_increments(std::max(1, increments)),
      m_slider(new QSlider(Qt::Horizontal, this)) {
    // Positions count from 0, so 10 increments give 0 to 9. The minimum of one increment keeps the
    // range valid when 0 is asked for.
    m_slider->setRange(0, m_increments - 1);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::NoTicks);
    setFocusProxy(m_slider);
    if (has_buttons_left) {
        m_left = new QToolButton(this);
        m_left->setArrowType(Qt::LeftArrow);
        m_right = new QToolButton(this);
        m_right->setArrowType(Qt::RightArrow);
        // The arrows are the slider's own: Tab goes past them to the next control.
        m_left->setFocusPolicy(Qt::NoFocus);
        m_right->setFocusPolicy(Qt::NoFocus);
        // No test for the ends is needed: setValue clamps, so a click at position 0 stays there.
        QObject::connect(m_left, &QToolButton::clicked,
                         [this] { m_slider->setValue(m_slider->value() - 1); });
        QObject::connect(m_right, &QToolButton::clicked,
                         [this] { m_slider->setValue(m_slider->value() + 1); });
    }
}

bool SliderView::set_tick_size(int position, int length) {
    if (position < 0 || position >= m_increments)
        return false;
    // The length is recorded per position, but the Qt slider is only told to draw ticks at every
    // position; one call therefore shows them all.
    m_tick_lengths[position] = length;
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    update();
    return true;
}

bool SliderView::set_scale_text(int position, const std::string& text) {
    if (position < 0 || position >= m_increments)
        return false;
    m_scale_texts[position] = text;
    // The first text takes a line of height from the slider, and a wider text narrows it, so the
    // layout is redone before repainting.
    lay_out();
    update();
    return true;
}

std::string SliderView::scale_text(int position) const {
    auto it = m_scale_texts.find(position);
    return it == m_scale_texts.end() ? std::string() : it->second;
}

void SliderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lay_out();
}

// For 300 by 50 pels with arrows, a font height of 16 and a widest text of 40: the slider is 34
// high, the arrows are 24 each, left is 50 and inset 20, so the slider starts at 70 and is 210
// wide.
void SliderView::lay_out() {
    const int text_height = m_scale_texts.empty() ? 0 : fontMetrics().height();
    const int slider_height = std::max(1, height() - text_height);
    int left = 0;
    if (m_left != nullptr) {
        const int side = std::min(slider_height, 24);
        m_left->setGeometry(0, 0, side, side);
        m_right->setGeometry(side, 0, side, side);
        left = 2 * side + 2;
    }
    // The first and last scale texts are centred on the end ticks: half of each must fit.
    int widest = 0;
    for (const auto& [position, text] : m_scale_texts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(qt_text(text)));
    const int inset = widest / 2;
    m_slider->setGeometry(left + inset, 0, std::max(1, width() - left - 2 * inset), slider_height);
}

// Gives the place in this widget's coordinates, or an empty rectangle for a position without text.
QRect SliderView::scale_text_rect(int position) const {
    auto it = m_scale_texts.find(position);
    if (it == m_scale_texts.end())
        return {};
    // The label is centred under the handle's place for its value, where the style puts the
    // tick of that value.
    QStyleOptionSlider option;
    option.initFrom(m_slider);
    option.orientation = Qt::Horizontal;
    option.minimum = m_slider->minimum();
    option.maximum = m_slider->maximum();
    option.tickPosition = m_slider->tickPosition();
    option.tickInterval = m_slider->tickInterval();
    // The style is asked where the handle would be at this position; the real slider does not
    // move.
    option.sliderPosition = position;
    option.sliderValue = position;
    const QRect handle = m_slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                           QStyle::SC_SliderHandle, m_slider);
    // The handle's rectangle is relative to the slider, so the slider's own offset is added.
    const int centre = m_slider->x() + handle.center().x();
    const QString label = qt_text(it->second);
    const int width = fontMetrics().horizontalAdvance(label);
    const int text_height = fontMetrics().height();
    return QRect(centre - width / 2, height() - text_height, width, text_height);
}

void SliderView::paintEvent(QPaintEvent* /*event*/) {
    if (m_scale_texts.empty())
        return;
    QPainter painter(this);
    for (const auto& [position, text] : m_scale_texts)
        painter.drawText(scale_text_rect(position), Qt::AlignCenter, qt_text(text));
}

// Returns null for a class it does not know. The new widget belongs to dialog_view. ctlData is
// cast by class name alone, so the template must supply the structure that fits the class.
QWidget* make_control_view(HWND control, const DLGITEM& item, QWidget* dialog_view) {
    const std::string class_name = item.className != nullptr ? item.className : "";
    const std::string text = item.text != nullptr ? item.text : "";
    if (class_name == WC_STATIC) {
        auto* label = new QLabel(qt_text(text).remove('~'), dialog_view);
        Qt::Alignment align = Qt::AlignLeft;
        if (item.style & DT_CENTER)
            align = Qt::AlignHCenter;
        else if (item.style & DT_RIGHT)
            align = Qt::AlignRight;
        label->setAlignment(align | ((item.style & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop));
        label->setWordWrap((item.style & DT_WORDBREAK) != 0);
        return label;
    }
    if (class_name == WC_ENTRYFIELD) {
        auto* entry = new QLineEdit(dialog_view);
        int limit = kDefaultTextLimit;
        if (const auto* data = static_cast<const ENTRYFDATA*>(item.ctlData))
            limit = data->cchEditLimit;
        // The limit comes before the text, so that a template text that is too long is cut and
        // stored in its cut form.
        entry->setMaxLength(limit);
        if (item.style & ES_UNREADABLE)
            entry->setEchoMode(QLineEdit::Password);
        show_entry_text(entry, control);
        // The handle is captured, not a window pointer, so each change looks the window up afresh.
        QObject::connect(entry, &QLineEdit::textChanged,
                         [control](const QString& value) { store_text(control, value); });
        return entry;
    }
    if (class_name == WC_COMBOBOX) {
        auto* combo = new ComboView(control, dialog_view);
        show_entry_text(combo->entry(), control);
        return combo;
    }
    if (class_name == WC_BUTTON && (item.style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON) {
        auto* radio = new QRadioButton(mnemonic_text(text), dialog_view);
        radio->setAutoExclusive(true); // the dialog's radio buttons are one group
        QObject::connect(radio, &QRadioButton::clicked, [control] {
            WinPostMsg(owner_of(control), WM_CONTROL, MPFROM2SHORT(id_of(control), BN_CLICKED),
                       MPFROMHWND(control));
        });
        return radio;
    }
    if (class_name == WC_BUTTON) {
        auto* button = new QPushButton(mnemonic_text(text), dialog_view);
        // Enter presses the focused button; elsewhere in the dialog the default one.
        button->setAutoDefault(true);
        button->setDefault((item.style & BS_DEFAULT) != 0);
        // Tab still reaches the button, but a click leaves the focus where it was.
        if (item.style & BS_NOPOINTERFOCUS)
            button->setFocusPolicy(Qt::TabFocus);
        const bool is_help = (item.style & BS_HELP) != 0;
        // A help button differs only in the message; id and source are passed alike.
        QObject::connect(button, &QPushButton::clicked, [control, is_help] {
            WinPostMsg(owner_of(control), is_help ? WM_HELP : WM_COMMAND,
                       MPFROMSHORT(id_of(control)), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        });
        return button;
    }
    if (class_name == WC_SLIDER) {
        const auto* data = static_cast<const SLDCDATA*>(item.ctlData);
        return new SliderView(data != nullptr ? data->usScale1Increments : 1,
                              (item.style & SLS_BUTTONSLEFT) != 0, dialog_view);
    }
    return nullptr;
}

// Must know the same classes as make_control_view, or a control would have a widget without a
// procedure or the reverse. Null means the class is not one of these controls.
PFNWP control_proc(const std::string& class_name) {
    if (class_name == WC_STATIC)
        return static_proc;
    if (class_name == WC_ENTRYFIELD)
        return entry_proc;
    if (class_name == WC_COMBOBOX)
        return combo_proc;
    if (class_name == WC_BUTTON)
        return button_proc;
    if (class_name == WC_SLIDER)
        return slider_proc;
    return nullptr;
}

} // namespace platform::host
