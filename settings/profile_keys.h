// The settings profile's file name and every application and key name the program keeps in
// it. Constant data; any thread may read it.
#pragma once

#include "pmtypes.h"

inline constexpr PCSZ pszProfileName = "quotara.ini";

// "Quotara": the Prodigy path, the hardware speed, the show-logo flag and the download options.
inline constexpr PCSZ pszAppQuotara = "Quotara";
inline constexpr PCSZ pszKeyProdigyPath = "QUOTARA_P_PATH";
inline constexpr PCSZ pszKeyHardwareSpeed = "QUOTARA_HW_SPEED";
inline constexpr PCSZ pszKeyShowLogo = "QUOTARA_SHOW_LOGO";
// Download options: "1" writes a transcript of each download; a session's and a follow-up
// command's time limits in minutes.
inline constexpr PCSZ pszKeyTranscripts = "QUOTARA_TRANSCRIPTS";
inline constexpr PCSZ pszKeySessionLimit = "QUOTARA_SESSION_LIMIT";
inline constexpr PCSZ pszKeyFollowUpLimit = "QUOTARA_FOLLOWUP_LIMIT";

// The Set Download dialog's last values.
inline constexpr PCSZ pszAppSetDownload = "*P SetDownload*";
inline constexpr PCSZ pszKeyHour = "HOUR";
inline constexpr PCSZ pszKeyMinute = "MINUTE";
inline constexpr PCSZ pszKeyDay = "DAY";
inline constexpr PCSZ pszKeyMonth = "MONTH";
inline constexpr PCSZ pszKeyYear = "YEAR";
inline constexpr PCSZ pszKeyKeys = "KEYS";
inline constexpr PCSZ pszKeyCommand = "CMD";

// The download schedule: one key per entry ("1" to "64"), each a text of tab-separated fields.
inline constexpr PCSZ pszAppSchedule = "Quotara Schedule";

// The tracked symbols (one key each, value "Checked"), the last symbol and the chart font.
inline constexpr PCSZ pszAppTracked = "*P Tracked S*";
inline constexpr PCSZ pszTrackedValue = "Checked";
inline constexpr PCSZ pszAppLast = "*P Last S*";
inline constexpr PCSZ pszKeyLastSymbol = "LastSymbol";
inline constexpr PCSZ pszNoSymbol = "NoSymbol";
inline constexpr PCSZ pszKeyLastSizef = "LastVSizef";
inline constexpr PCSZ pszKeyLastFont = "LastFont";
