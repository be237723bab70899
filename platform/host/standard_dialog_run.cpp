/*
 * Shows a dialog, fits it inside the screen and serves a modal loop until the dialog finishes, its
 * view is gone or the window's handle is no longer valid. The finished handler runs during that
 * loop and hands its result over in locals.
 */
#include "standard_dialog_run.h"

#include "dialog_hook.h"
#include "text_fit.h"

#include <QTimer>

namespace platform::host {

QWidget* owner_view(HWND owner) {
    auto window = find_window(owner);
    return window && window->widget ? window->widget->window() : nullptr;
}

void centre_on_owner(QWidget& view, QWidget* owner) {
    QRect area = owner != nullptr && owner->isVisible() ? owner->frameGeometry() : QRect();
    if (area.isEmpty())
        area = QRect(QPoint(0, 0), screen_size_pels());
    const QSize size = view.frameGeometry().size();
    // An owner at x 100 and 800 wide with a view 300 wide gives 100 + 250 = 350.
    view.move(area.x() + (area.width() - size.width()) / 2,
              area.y() + (area.height() - size.height()) / 2);
}

bool run_standard_dialog(Window& window, const QPointer<QDialog>& view,
                         const StandardDialogRun& run) {
    const HWND hwnd = window.handle;
    bool is_done = false;
    bool is_accepted = false;
    QMetaObject::Connection finished;
    if (view && WinIsWindow(0, hwnd)) {
        finished = QObject::connect(view, &QDialog::finished, [&](int result) {
            is_done = true;
            is_accepted = result == QDialog::Accepted;
            if (is_accepted && run.take_choice)
                run.take_choice();
        });
        {
            std::lock_guard lock(window.mutex);
            window.visible = true;
        }
        view->show();
        view->resize(size_within_screen(view->size()));
        if (run.is_centred)
            centre_on_owner(*view, run.owner); // once shown, at its laid-out size
        view->move(place_inside_screen(view->pos(), view->size()));
        view->activateWindow();
        // The zero timer fires once events are served again, so observe runs inside the modal loop
        // below.
        if (run.observe)
            QTimer::singleShot(0, view, [observe = run.observe, view] {
                if (view && view->isVisible())
                    observe();
            });
        run_modal_loop([&] { return is_done || !view || !WinIsWindow(0, hwnd); });
    }
    // The handler holds references to this function's locals, so it must not outlive them.
    QObject::disconnect(finished);
    if (view)
        view->hide();
    return is_accepted;
}

} // namespace platform::host
