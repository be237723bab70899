#include "do_draw.h"
#include "draw_thread.h"
#include "main_window.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "recording.h"
#include "res_ids.h"
#include "running_program.h"

#include <cstring>

namespace {

using quotara_test::RunningProgram;
using testkit::Primitive;

class Drawing : public RunningProgram {
  protected:
    void SetUp() override {
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
        ASSERT_TRUE(settle());
    }
    static std::string message() {
        char text[sizeof Parm.szMessage];
        CopyDrawMessage(&Parm, text, sizeof text);
        return text;
    }
    void paint() {
        WinInvalidateRect(Parm.hwndClient, nullptr, FALSE);
        ASSERT_TRUE(settle());
    }
    // A paint that must draw the clock face: waits until its sixty marks are recorded. (The
    // draw thread takes a command before it says it is busy, so an idle program alone does
    // not show that the drawing is over.)
    void paint_face(const testkit::Recording& recording) {
        const std::size_t boxes = recording.count(Primitive::Kind::Box) + 60;
        WinInvalidateRect(Parm.hwndClient, nullptr, FALSE);
        ASSERT_TRUE(
            testkit::pump_until([&] { return recording.count(Primitive::Kind::Box) >= boxes; }));
        ASSERT_TRUE(settle());
    }
};

TEST_F(Drawing, FirstPictureIsTheMeasuredClock) {
    EXPECT_EQ(ulShowChart, PICTURE_CLOCK);
    const RECTL& rcl = Parm.DrawState.rclBounds;
    // The marks reach radius 90 (plus their size) in every direction.
    EXPECT_LE(rcl.xLeft, -90);
    EXPECT_GE(rcl.xRight, 90);
    EXPECT_LE(rcl.yBottom, -89);
    EXPECT_GE(rcl.yTop, 90);
    EXPECT_EQ(message(), "");
}

TEST_F(Drawing, EveryPaintRedrawsThePicture) {
    testkit::Recording recording(Parm.hpsClient);
    paint_face(recording);
    EXPECT_EQ(recording.count(Primitive::Kind::Box), 60u);
    paint_face(recording);
    EXPECT_EQ(recording.count(Primitive::Kind::Box), 120u);
}

TEST_F(Drawing, FailedSizingPassShowsTheErrorUntilTheNextPictureSetUp) {
    // The closing chart has no drawing routine in this version: its sizing pass fails.
    SetShowChart(&Parm, PICTURE_CLOSINGCHART);
    RedrawPicture(&Parm);
    ASSERT_TRUE(testkit::pump_until([] { return message() == "Error while drawing metafile "; }));
    ASSERT_TRUE(settle());

    testkit::Recording recording(Parm.hpsClient);
    for (int i = 0; i < 3; i++) {
        paint();
        EXPECT_EQ(message(), "Error while drawing metafile ");
    }
    testkit::resize_client(Parm.hwndFrame, 420, 330);
    ASSERT_TRUE(settle());
    EXPECT_EQ(message(), "Error while drawing metafile ");
    EXPECT_EQ(recording.count(Primitive::Kind::Erase), 0u); // no picture is drawn meanwhile
    EXPECT_EQ(recording.count(Primitive::Kind::Box), 0u);

    // Choosing the clock sets the picture up anew (command 206) and leaves message mode.
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_CLOCK), 0);
    ASSERT_TRUE(testkit::pump_until([] { return message().empty(); }));
    ASSERT_TRUE(wait_for_picture());
    EXPECT_TRUE(testkit::pump_until([&] { return recording.count(Primitive::Kind::Box) >= 60; }));
}

TEST_F(Drawing, SetUpIsSkippedWhileThePictureIsSetUp) {
    testkit::Recording recording(Parm.hpsClient);
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_SETUPPICTURE), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(recording.count(Primitive::Kind::Box), 0u);
    EXPECT_EQ(Parm.lDrawKind, 1);
}

TEST_F(Drawing, SkippedDrawingDrawsNothing) {
    testkit::Recording recording(Parm.hpsClient);
    DRAWSTATE ds = Parm.DrawState;
    ds.fGoAhead = 0;
    DRAWINPUTS di;
    CopyDrawInputs(&Parm, &di);
    EXPECT_EQ(DoDraw(Parm.hpsClient, &ds, &di, 0), DRAW_SKIPPED);
    EXPECT_TRUE(recording.primitives().empty());
}

} // namespace
