// The Qt widgets that show dialogs and their controls. A DialogView is a dialog's top-level
// window: it turns Esc, F1 and the window manager's close into the dialog's messages and keeps
// the dialog's rectangle. A ComboView is the simple combination box: its entry field takes a
// row's text only when the user selects the row (click, arrows, type-ahead, Up and Down in the
// entry), and the row spelled as the entry is highlighted. A SliderView is the slider
// with its scale texts and arrow buttons. Controls are made by make_control_view. GUI thread
// only.
#pragma once

#include "dialog_templates.h"
#include "pmwin.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QToolButton>
#include <map>
#include <string>

namespace platform::host {

class DialogView : public QDialog {
    Q_OBJECT
  public:
    DialogView(HWND dialog, QWidget* owner);
    HWND hwnd() const { return m_dialog; }
    void reject() override; // Esc: the dialog's DID_CANCEL command

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void remember_geometry();
    HWND m_dialog;
};

class ComboView : public QWidget {
    Q_OBJECT
  public:
    ComboView(HWND combo, QWidget* parent);
    QLineEdit* entry() const { return m_entry; }
    QListWidget* list() const { return m_list; }
    // Inserts an item as LM_INSERTITEM asks (a row, LIT_END or a sorted place); the row or
    // LIT_ERROR.
    int insert(SHORT where, const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void notify_enter();
    void take_selection();         // the selected row's text into the entry field
    void highlight_matching_row(); // the row spelled as the entry (any case), or none
    void step_selection(int step); // Up and Down in the entry field
    HWND m_combo;
    QLineEdit* m_entry;
    QListWidget* m_list;
    bool m_is_taking_selection = false;
    bool m_is_highlighting = false;
};

class SliderView : public QWidget {
    Q_OBJECT
  public:
    SliderView(int increments, bool has_buttons_left, QWidget* parent);
    QSlider* slider() const { return m_slider; }
    int increments() const { return m_increments; }
    bool set_tick_size(int position, int length);
    bool set_scale_text(int position, const std::string& text);
    std::string scale_text(int position) const;
    // Where the scale text of a position is drawn, in the view's coordinates; empty if none.
    QRect scale_text_rect(int position) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void lay_out();
    int m_increments;
    QSlider* m_slider;
    QToolButton* m_left = nullptr;
    QToolButton* m_right = nullptr;
    std::map<int, std::string> m_scale_texts;
    std::map<int, int> m_tick_lengths;
};

// Makes the widget that shows a control of the given class and style, child of the dialog's
// view; the control's window record must exist. Returns null for an unknown class.
QWidget* make_control_view(HWND control, const DLGITEM& item, QWidget* dialog_view);
// The window procedure of a layer control class, or null.
PFNWP control_proc(const std::string& class_name);

// Dialog units to pels with the dialog font.
int dialog_units_x(int units);
int dialog_units_y(int units);

} // namespace platform::host
