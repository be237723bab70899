// The client of a session window: draws a terminal screen's cells (characters, colours,
// attributes, cursor) scaled to the window, and types the user's keys into it. It is a
// SurfaceView so that the layer knows it as the session's client window (focus, lookups).
// GUI thread only.
#pragma once

#include "terminal_screen.h"
#include "window_views.h"

#include <memory>

namespace platform::host {

class TerminalView : public SurfaceView {
    Q_OBJECT
  public:
    TerminalView(HWND client, std::shared_ptr<TerminalScreen> screen, QWidget* parent);

    // Repaints cells rows [top, bottom) and columns [left, right).
    void update_cells(int top, int bottom, int left, int right);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override; // Tab belongs to the program

  private:
    QRectF cell_rect(int row, int column, int width = 1) const;
    std::shared_ptr<TerminalScreen> m_screen;
};

} // namespace platform::host
