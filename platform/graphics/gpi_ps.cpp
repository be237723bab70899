// Presentation spaces: creation, association with a device, reset, erase, draw controls,
// bounds and the stop mark; and PsCall, the lock every operation takes.
#include "gpi_ps.h"

#include "gpi_text_font.h"
#include "handle_table.h"

#include <algorithm>

using namespace platform::host;

namespace platform::host {
namespace {

// Turns HPS handles into shared PresentationSpace objects and carries out the calls made on them.
// A call on an existing space usually builds a PsCall, which looks the handle up and holds the
// space's mutex until its destructor runs. Under that lock the call changes the space's fields or
// paints through its device, and notes about painted areas are queued in the PsCall and delivered
// after the unlock. The stop mark bypasses this lock.
HandleTable<PresentationSpace>& presentation_spaces() {
    static HandleTable<PresentationSpace> table;
    return table;
}

} // namespace

HPS add_presentation_space(std::shared_ptr<PresentationSpace> ps) {
    return presentation_spaces().add(std::move(ps));
}
std::shared_ptr<PresentationSpace> find_presentation_space(HPS hps) {
    return hps == 0 ? nullptr : presentation_spaces().get(hps);
}
std::shared_ptr<PresentationSpace> remove_presentation_space(HPS hps) {
    return presentation_spaces().remove(hps);
}

// Takes no lock, so the caller must hold the space's mutex or be its sole owner. Bounds, stop
// mark, record hook and device stay as they are; WinGetPS clears the first three itself when it
// reuses a space.
void reset_attributes(PresentationSpace& ps) {
    ps.color = CLR_DEFAULT;
    ps.line_type = LINETYPE_DEFAULT;
    ps.position = {0, 0};
    ps.lcid = 0;
    ps.matrix = identity_matrix();
    const double em = default_em_page(ps);
    // The box is 16.16 fixed point, so an em of 12.5 page units is stored as 819200; the cast cuts
    // off any smaller fraction.
    const auto fixed_em = static_cast<FIXED>(em * 65536.0);
    ps.char_box = {fixed_em, fixed_em};
    // An area begun but not ended is dropped with its figures, so they cannot end up in the next
    // area.
    ps.is_in_area = false;
    ps.area_figures.clear();
}

// Shared ownership keeps the space alive for the whole call even if another thread destroys the
// handle meanwhile. An unknown handle takes no lock.
PsCall::PsCall(HPS hps) : m_ps(find_presentation_space(hps)) {
    if (m_ps)
        m_lock = std::unique_lock(m_ps->mutex);
}

PsCall::~PsCall() {
    // A PsCall made from an unknown handle owns no lock, and unlocking such a unique_lock would
    // throw.
    if (m_lock.owns_lock())
        m_lock.unlock();
    // Reported with no lock held: the window side may hand the change to its GUI thread.
    for (const auto& note : m_notes)
        note.callback(note.rect);
}

void PsCall::paint(const PaintFn& draw) {
    // A space without a device paints nothing, but bounds and records still work because callers
    // handle them outside this function.
    if (!m_ps || !m_ps->device)
        return;
    if (auto note = m_ps->device->paint(m_ps->page_units, draw))
        m_notes.push_back(std::move(*note));
}

void PsCall::record(GpiRecord record) const {
    if (m_ps && m_ps->record_hook)
        m_ps->record_hook(record);
}

void PsCall::add_bounds(POINTL world) {
    if (!m_ps || !m_ps->is_collecting_bounds)
        return;
    RECTL& b = m_ps->bounds;
    // The first point becomes a box of zero size, so the box does not grow from the origin. Points
    // (5,7) and then (2,9) give left 2, bottom 7, right 5, top 9.
    if (!m_ps->has_bounds) {
        b = {world.x, world.y, world.x, world.y};
        m_ps->has_bounds = true;
        return;
    }
    b.xLeft = std::min(b.xLeft, world.x);
    b.yBottom = std::min(b.yBottom, world.y);
    b.xRight = std::max(b.xRight, world.x);
    b.yTop = std::max(b.yTop, world.y);
}

bool set_gpi_record_hook(HPS hps, GpiRecordHook hook) {
    PsCall call(hps);
    if (!call)
        return false;
    // The lock keeps the hook from being swapped in the middle of an operation; an empty hook
    // turns recording off.
    call->record_hook = std::move(hook);
    return true;
}

} // namespace platform::host

HPS GpiCreatePS(HAB, HDC hdc, const SIZEL* psizlPage, ULONG options) {
    // The page unit sits in the low four bits: PU_PELS with GPIT_MICRO and GPIA_ASSOC is 0x5008,
    // which leaves 0x0008.
    const ULONG units = options & 0x000F;
    if (units != PU_PELS && units != PU_LOMETRIC)
        return 0;
    auto ps = std::make_shared<PresentationSpace>();
    ps->page_units = units;
    if (psizlPage)
        ps->page_size = *psizlPage;
    // Asking for association with handle 0 still makes a space, just without a device; an unknown
    // nonzero handle fails the call.
    if ((options & GPIA_ASSOC) && hdc != 0) {
        auto dc = find_device_context(hdc);
        if (!dc)
            return 0;
        ps->hdc = hdc;
        ps->device = dc->device;
    }
    // No lock is needed yet, because the space has no handle until the next line.
    reset_attributes(*ps);
    return add_presentation_space(std::move(ps));
}

BOOL GpiDestroyPS(HPS hps) {
    // Removing the handle first keeps new calls from finding the space. This reference outlives
    // the lock_guard declared below, so the mutex still exists when it is unlocked.
    auto ps = remove_presentation_space(hps);
    if (!ps)
        return FALSE;
    std::lock_guard lock(ps->mutex); // let a call that is still running finish
    return TRUE;
}

BOOL GpiAssociate(HPS hps, HDC hdc) {
    PsCall call(hps);
    if (!call)
        return FALSE;
    if (hdc == 0) {
        call->hdc = 0;
        call->device = nullptr;
        return TRUE;
    }
    auto dc = find_device_context(hdc);
    // A bad device handle leaves the earlier association in place.
    if (!dc)
        return FALSE;
    call->hdc = hdc;
    call->device = dc->device;
    return TRUE;
}

HDC GpiQueryDevice(HPS hps) {
    PsCall call(hps);
    return call ? call->hdc : 0;
}

BOOL GpiResetPS(HPS hps, ULONG) {
    PsCall call(hps);
    if (!call)
        return FALSE;
    reset_attributes(call.ps());
    return TRUE;
}

BOOL GpiErase(HPS hps) {
    PsCall call(hps);
    if (!call.may_draw())
        return FALSE;
    const QColor background = QColor::fromRgb(background_rgb(call.ps()));
    call.paint([&](QPainter& painter, const QTransform&) {
        // The fill covers the whole device in its own pixels, so the page transform is not used.
        const QRect all(0, 0, painter.device()->width(), painter.device()->height());
        painter.fillRect(all, background);
        return all;
    });
    // Recorded even when there is no device to paint on. Erasing adds nothing to the bounds.
    call.record({GpiRecord::Kind::Erase, call->color, call->line_type, {}, 0, 0, 0, {}});
    return TRUE;
}

BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values) {
    auto dc = find_device_context(hdc);
    if (!dc || !values || start < 0 || count < 0)
        return FALSE;
    const QSize size = dc->device->size_pels();
    long ppm_x = 0;
    long ppm_y = 0;
    dc->device->resolution_ppm(&ppm_x, &ppm_y);
    long font_dpi_x = 0;
    long font_dpi_y = 0;
    dc->device->font_resolution_dpi(&font_dpi_x, &font_dpi_y);
    for (LONG i = 0; i < count; ++i) {
        // Slot i answers index start + i: start 3 with count 2 puts the width in values[0] and the
        // height in values[1]. Indexes not handled here read as 0.
        switch (start + i) {
        case CAPS_WIDTH:
            values[i] = size.width();
            break;
        case CAPS_HEIGHT:
            values[i] = size.height();
            break;
        case CAPS_HORIZONTAL_RESOLUTION:
            values[i] = static_cast<LONG>(ppm_x);
            break;
        case CAPS_VERTICAL_RESOLUTION:
            values[i] = static_cast<LONG>(ppm_y);
            break;
        case CAPS_HORIZONTAL_FONT_RES:
            values[i] = static_cast<LONG>(font_dpi_x);
            break;
        case CAPS_VERTICAL_FONT_RES:
            values[i] = static_cast<LONG>(font_dpi_y);
            break;
        default:
            values[i] = 0;
            break;
        }
    }
    return TRUE;
}

// ---- draw controls, bounds, the stop mark ----

BOOL GpiSetDrawControl(HPS hps, LONG control, LONG value) {
    PsCall call(hps);
    if (!call || static_cast<ULONG>(control) != DCTL_BOUNDARY ||
        (value != DCTL_ON && value != DCTL_OFF))
        return FALSE;
    // Switching collection off keeps the box gathered so far, and switching it on again extends
    // that box; GpiResetBoundaryData empties it.
    call->is_collecting_bounds = value == DCTL_ON;
    return TRUE;
}

LONG GpiQueryDrawControl(HPS hps, LONG control) {
    PsCall call(hps);
    if (!call || static_cast<ULONG>(control) != DCTL_BOUNDARY)
        return DCTL_ERROR;
    return call->is_collecting_bounds ? DCTL_ON : DCTL_OFF;
}

BOOL GpiResetBoundaryData(HPS hps) {
    PsCall call(hps);
    if (!call)
        return FALSE;
    call->has_bounds = false;
    call->bounds = {0, 0, 0, 0};
    return TRUE;
}

BOOL GpiQueryBoundaryData(HPS hps, RECTL* prclBoundary) {
    PsCall call(hps);
    if (!call || !prclBoundary || !call->has_bounds)
        return FALSE;
    *prclBoundary = call->bounds;
    return TRUE;
}

BOOL GpiSetStopDraw(HPS hps, LONG value) {
    // No PsCall: the mark must get through while another thread holds the lock drawing.
    auto ps = find_presentation_space(hps);
    if (!ps || (value != SDW_ON && value != SDW_OFF))
        return FALSE;
    ps->is_stopped.store(value == SDW_ON);
    return TRUE;
}

LONG GpiQueryStopDraw(HPS hps) {
    // Reads without the space's lock too, so the answer does not wait for a long drawing call.
    auto ps = find_presentation_space(hps);
    if (!ps)
        return GPI_ALTERROR;
    return ps->is_stopped.load() ? SDW_ON : SDW_OFF;
}
