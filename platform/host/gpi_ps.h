// The presentation space object shared by the gpi_*.cpp files: attributes, the view matrix,
// logical fonts, bounds, the open area, the stop mark and the device it draws on. PsCall is
// the lock every operation takes: it serialises calls on one presentation space (from any
// thread) and reports surface changes only after every lock is released.
#pragma once

#include "gpi_device.h"
#include "gpi_recorder.h"
#include "pmgpi.h"

#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::host {

struct LogicalFont {
    QString family; // the host family drawn
    char facename[FACESIZE] = {};
    bool is_outline = false;   // sized by the character box
    LONG max_baseline_ext = 0; // page units, for fonts not sized by the character box
    USHORT selection = 0;
};

struct PresentationSpace {
    std::recursive_mutex mutex;
    std::atomic<bool> is_stopped{false};

    ULONG page_units = PU_PELS;
    SIZEL page_size{0, 0};
    HDC hdc = 0;
    std::shared_ptr<Device> device; // null: no device

    LONG color = CLR_DEFAULT;
    LONG line_type = LINETYPE_DEFAULT;
    POINTL position{0, 0};
    LONG lcid = 0;
    SIZEF char_box{0, 0};
    std::map<LONG, LogicalFont> fonts;
    MATRIXLF matrix{};

    bool is_collecting_bounds = false;
    bool has_bounds = false;
    RECTL bounds{0, 0, 0, 0};

    bool is_in_area = false;
    ULONG area_options = 0;
    std::vector<std::vector<POINTL>> area_figures; // page coordinates

    GpiRecordHook record_hook;
};

HPS add_presentation_space(std::shared_ptr<PresentationSpace> ps);
std::shared_ptr<PresentationSpace> find_presentation_space(HPS hps);
std::shared_ptr<PresentationSpace> remove_presentation_space(HPS hps);

// Attributes, matrix and font back to their defaults (not the device, bounds or stop mark).
void reset_attributes(PresentationSpace& ps);

class PsCall {
  public:
    explicit PsCall(HPS hps);
    ~PsCall();
    PsCall(const PsCall&) = delete;
    PsCall& operator=(const PsCall&) = delete;

    explicit operator bool() const { return m_ps != nullptr; }
    PresentationSpace* operator->() const { return m_ps.get(); }
    PresentationSpace& ps() const { return *m_ps; }
    // A drawing call may go on: the presentation space exists and no stop mark is set.
    bool may_draw() const { return m_ps && !m_ps->is_stopped.load(); }

    // Draws on the device, if there is one; the change is reported when the call ends.
    void paint(const PaintFn& draw);
    void record(GpiRecord record) const;
    void add_bounds(POINTL world);

  private:
    std::shared_ptr<PresentationSpace> m_ps;
    std::unique_lock<std::recursive_mutex> m_lock;
    std::vector<ChangeNote> m_notes;
};

// ---- shared helpers ----
MATRIXLF identity_matrix();
POINTL world_to_page(const MATRIXLF& m, POINTL world);
QTransform to_qtransform(const MATRIXLF& m);
// The colour of a colour index on the presentation space's device; false for a bad index.
bool color_rgb(const PresentationSpace& ps, LONG color, unsigned int* rgb);
bool is_valid_color(LONG color);
unsigned int background_rgb(const PresentationSpace& ps);

} // namespace platform::host
