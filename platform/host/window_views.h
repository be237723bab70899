// The Qt widgets that show layer windows. A SurfaceView shows one window's drawing surface and
// reports its size changes; a FrameView is a frame's top-level window that turns the window
// manager's close, minimize and restore into the frame's messages. GUI thread only.
#pragma once

#include "pmtypes.h"

#include <QMainWindow>
#include <QWidget>

namespace platform::host {

class SurfaceView : public QWidget {
    Q_OBJECT
  public:
    SurfaceView(HWND hwnd, bool is_client, QWidget* parent);
    HWND hwnd() const { return m_hwnd; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    HWND m_hwnd;
    bool m_is_client;
};

class FrameView : public QMainWindow {
    Q_OBJECT
  public:
    explicit FrameView(HWND frame);
    HWND hwnd() const { return m_frame; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void remember_geometry();
    HWND m_frame;
};

// The property that names the layer window a dialog or control widget shows (an HWND).
inline constexpr char kWindowProperty[] = "quotara_hwnd";

// The layer window shown by a widget or one of its ancestors, or 0.
HWND window_of_widget(const QWidget* widget);

} // namespace platform::host
