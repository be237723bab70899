// The help library reader: panels by number in library order, damaged headers skipped without
// losing the panels around them, and the text turned into paragraphs and lists.
#include "host/help_library.h"
#include "working_folder.h"

#include <gtest/gtest.h>

namespace {

using platform::host::help_panel_html;
using platform::host::load_help_library;

TEST(HelpLibrary, ReadsPanelsAndSkipsDamagedHeaders) {
    testkit::WorkingFolder folder;
    folder.write("LIB.HLP", "# comment before the first panel\r\n"
                            ".panel 20 Second\r\nbody two\r\n"
                            ".panel x Broken\nlost text\n"
                            ".panel 70000 Too large\nlost too\n"
                            ".panel 10 First\nbody one\n");
    const auto panels = load_help_library((folder.path() / "LIB.HLP").string());
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels.at(20).title, "Second");
    EXPECT_EQ(panels.at(20).text, "body two\n");
    EXPECT_EQ(panels.at(10).text, "body one\n");
    EXPECT_LT(panels.at(20).sequence, panels.at(10).sequence);
    EXPECT_TRUE(load_help_library((folder.path() / "NONE.HLP").string()).empty());
}

TEST(HelpLibrary, TextBecomesEscapedParagraphsAndLists) {
    const platform::host::HelpPanel panel{"A <b> & c", "one\ntwo\n\n* first\n* second\nafter\n", 1};
    EXPECT_EQ(help_panel_html(panel), "<h2>A &lt;b&gt; &amp; c</h2><p>one two</p>"
                                      "<ul><li>first</li><li>second</li></ul><p>after</p>");
}

} // namespace
