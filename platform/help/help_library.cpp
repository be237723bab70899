// The help library reader.
#include "help_library.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform::host {
namespace {

// Works byte by byte, which suits UTF-8 because no byte of a multibyte character equals one of the
// three escaped signs. Quotes pass unchanged, so the result belongs between tags, as
// help_panel_html uses it.
std::string escape_html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// An unreadable file and a file without a valid panel header both give an empty map, which
// WinCreateHelpInstance reports as HMERR_OPEN_LIB_FILE.
std::map<int, HelpPanel> load_help_library(const std::string& host_path) {
    std::map<int, HelpPanel> panels;
    std::ifstream in(host_path);
    if (!in)
        return panels;
    std::string line;
    // Null until the first valid header, so lines before it are dropped. Adding to a std::map does
    // not move its elements, so the pointer stays good as panels are added.
    HelpPanel* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(".panel ", 0) == 0) {
            // The prefix is 7 characters long: ".panel 12 Keys help" leaves "12 Keys help", read
            // as number 12 and title "Keys help".
            std::istringstream header(line.substr(7));
            long number = -1;
            header >> number;
            std::string title;
            std::getline(header >> std::ws, title);
            if (number <= 0 || number > 65535) {
                current = nullptr; // a damaged header: its text is skipped
                continue;
            }
            // A number met again reuses its entry, and the new title and text replace the old
            // ones.
            current = &panels[static_cast<int>(number)];
            current->sequence = static_cast<int>(panels.size());
            current->title = title;
            current->text.clear();
            continue;
        }
        if (current != nullptr)
            current->text += line + "\n";
    }
    return panels;
}

// Joins neighbouring text lines with spaces into one paragraph and turns each line starting with
// "* " into a list item.
std::string help_panel_html(const HelpPanel& panel) {
    std::ostringstream html;
    html << "<h2>" << escape_html(panel.title) << "</h2>";
    std::istringstream lines(panel.text);
    std::string line;
    std::string paragraph;
    bool in_list = false;
    auto flush_paragraph = [&] {
        if (!paragraph.empty())
            html << "<p>" << escape_html(paragraph) << "</p>";
        paragraph.clear();
    };
    while (std::getline(lines, line)) {
        if (line.rfind("* ", 0) == 0) {
            // The open paragraph must be written first, or its text would land after or inside the
            // list.
            flush_paragraph();
            if (!in_list)
                html << "<ul>";
            in_list = true;
            html << "<li>" << escape_html(line.substr(2)) << "</li>";
            continue;
        }
        // Any line that is not an item ends the list, a blank one too, so items with a blank line
        // between them form two lists.
        if (in_list) {
            html << "</ul>";
            in_list = false;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            flush_paragraph();
            continue;
        }
        paragraph += (paragraph.empty() ? "" : " ") + line;
    }
    // At most one of paragraph and list is still open here, since starting either closes the
    // other.
    flush_paragraph();
    if (in_list)
        html << "</ul>";
    return html.str();
}

} // namespace platform::host
