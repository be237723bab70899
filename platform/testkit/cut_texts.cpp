/*
 * Measures the widgets of a live dialog or message box and writes a line for each text or control
 * that does not fit. Both entry points find their windows, then hand them to check_window, which
 * adds its findings to the caller's list. The widths needed and available come from the host's
 * text-fit functions, while the slider and border checks compare rectangles. Nothing is changed in
 * the windows, so a check can be repeated at any moment.
 */
#include "cut_texts.h"

#include "dialog_views.h"
#include "text_fit.h"
#include "win_core.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace testkit {
namespace {

// Names a control in a finding. Widgets other than labels and push buttons have no text taken
// here, so their object name stands in.
std::string text_of(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().toStdString();
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return button->text().toStdString();
    return widget->objectName().toStdString();
}

// Adds to the list without clearing it, so several windows can share one list. A title needing 240
// pels in a window 200 wide gives one finding; an exact fit gives none.
void check_window(const QWidget& window, std::vector<std::string>* found) {
    const std::string title = window.windowTitle().toStdString();
    const int title_needs = platform::host::title_width_needed(window.windowTitle());
    if (window.width() < title_needs)
        found->push_back("the title \"" + title + "\" needs " + std::to_string(title_needs) +
                         " pels, the window is " + std::to_string(window.width()));
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        // Asks whether the child would show if the window did, so controls hidden on purpose are
        // passed over even while the window itself is not on screen.
        if (!child->isVisibleTo(&window))
            continue;
        const int needed = platform::host::text_width_needed(child);
        const int room = platform::host::text_width_room(child);
        if (needed > room)
            found->push_back("\"" + text_of(child) + "\" needs " + std::to_string(needed) +
                             " pels, has " + std::to_string(room));
        // findChildren also returns nested widgets, whose geometry is relative to their own
        // parent. Only direct children share the window's coordinates: in a window 200 wide, one
        // at x 150 and 60 wide reaches out.
        if (child->parentWidget() == &window && !window.rect().contains(child->geometry()))
            found->push_back("\"" + text_of(child) + "\" reaches out of \"" + title + "\"");
        if (const auto* slider = qobject_cast<const platform::host::SliderView*>(child))
            for (int position = 0; position < slider->increments(); ++position) {
                const QRect text = slider->scale_text_rect(position);
                // Positions without a scale text are skipped by the empty test. Both rectangles
                // are in the slider's own coordinates.
                if (!text.isEmpty() && !slider->rect().contains(text))
                    found->push_back("the scale text \"" + slider->scale_text(position) +
                                     "\" is outside its slider");
            }
    }
}

} // namespace

std::vector<std::string> texts_cut_off(HWND dialog) {
    std::vector<std::string> found;
    auto window = platform::host::find_window(dialog);
    if (!window || !window->widget) {
        // A missing dialog counts as a finding, so a caller expecting an empty list does not take
        // it for a dialog whose texts all fit.
        found.push_back("no dialog");
        return found;
    }
    check_window(*window->widget, &found);
    return found;
}

std::vector<std::string> message_box_texts_cut_off() {
    std::vector<std::string> found;
    // Qt's top-level list includes hidden widgets too, hence the visibility test. With no box on
    // show the result is empty.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (const auto* box = qobject_cast<const QMessageBox*>(widget); box && box->isVisible())
            check_window(*box, &found);
    return found;
}

} // namespace testkit
