// Reads a help library of our own text format (see pmhelp.h) into panels. Any thread.
#pragma once

#include <map>
#include <string>

namespace platform::host {

struct HelpPanel {
    std::string title;
    std::string text;
    int sequence = 0; // its place in the library, for the contents list
};

// The panels of the library, or an empty map when the file cannot be read or holds none.
std::map<int, HelpPanel> load_help_library(const std::string& host_path);

// The panel's text as HTML: paragraphs, and "* " lines as a list.
std::string help_panel_html(const HelpPanel& panel);

} // namespace platform::host
