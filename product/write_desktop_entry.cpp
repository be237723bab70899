// Writes the package's desktop entry with the menu details the installer's entry carries, in
// the layer's own entry format. Its Exec is the text given (the install step puts the
// launcher's path there); it has no Path, as the launcher chooses the working folder. Run by
// the build.
// Usage: write_desktop_entry OUTPUT EXEC
#include "host/desktop_entry.h"
#include "menu_details.h"

#include <cstdio>
#include <fstream>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_desktop_entry OUTPUT EXEC\n");
        return 2;
    }
    platform::host::EntryFields fields;
    fields.name = "Quotara";
    fields.program = argv[2];
    fields.icon = "quotara"; // from the icon theme
    fields.generic_name = odQuotaraMenu.pszGenericName;
    fields.comment = odQuotaraMenu.pszComment;
    fields.categories = odQuotaraMenu.pszCategories;
    fields.keywords = odQuotaraMenu.pszKeywords;
    fields.window_class = odQuotaraMenu.pszWindowClass;
    const auto text = platform::host::desktop_entry_text(fields);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    if (!text || !(out << *text) || !out.flush()) {
        std::fprintf(stderr, "write_desktop_entry: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
