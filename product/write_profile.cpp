// Writes the product's ready-made settings profile, QUOTARA.INI, through the layer's profile
// services, so it is in the very format the program reads: the start-up logo on, hardware
// speed 0, and the five sample symbols tracked. Run by the build.
// Usage: write_profile OUTPUT
#include "profile_keys.h"
#include "profiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_profile OUTPUT\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove(argv[1], ec); // the profile holds these keys and nothing else
    const HINI profile = PrfOpenProfile(0, argv[1]);
    if (!profile) {
        std::fprintf(stderr, "write_profile: cannot open %s\n", argv[1]);
        return 1;
    }
    const ULONG show_logo = 1;
    const ULONG hardware_speed = 0;
    bool is_written =
        PrfWriteProfileData(profile, pszAppQuotara, pszKeyShowLogo, &show_logo, sizeof show_logo) &&
        PrfWriteProfileData(profile, pszAppQuotara, pszKeyHardwareSpeed, &hardware_speed,
                            sizeof hardware_speed);
    for (const char* symbol : {"AMD", "CSCO", "IBM", "MSFT", "SYBS"})
        is_written =
            is_written && PrfWriteProfileString(profile, pszAppTracked, symbol, pszTrackedValue);
    is_written = PrfCloseProfile(profile) && is_written;
    if (!is_written) {
        std::fprintf(stderr, "write_profile: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
