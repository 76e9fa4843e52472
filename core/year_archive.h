#pragma once
// Closing a year: the months are filed under a name of the trader's ("2026") in a folder
// of their own (ProgramFolder::FiledYear) together with the year report and a summary,
// and the transfers are cleared as "Clear Transfer" clears them. A filed year is never
// overwritten, and the past years are read back from what was filed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_steps.h"
#include "core/form_data.h"
#include "storage/program_folder.h"
#include "values/money.h"

namespace quilvern {

// What a filed year's summary holds: its months and year total as they were filed, and
// the currency they were filed in ("Dollar ($)").
struct FiledYear {
    std::string name;
    std::string currency;
    std::array<Money, kMonthCount> months{};
    Money year = 0;
    friend bool operator==(const FiledYear&, const FiledYear&) = default;
};

// The summary's text, and back; a line it does not know is passed over, a month it
// lacks is 0.
std::string SummaryText(const FiledYear& year);
FiledYear ReadSummary(std::string_view name, std::string_view text);

// A name a year may be filed under: 1 to 40 printable ASCII characters, no slash or
// backslash, not beginning with a dot or a blank, not ending with a blank.
bool IsYearName(std::string_view name);
// The years filed in the folder, by name; a folder without a summary is none.
std::vector<std::string> FiledYearNames(const ProgramFolder& folder);
// The same, the newest (the last by name) first, as lists offer them.
std::vector<std::string> FiledYearsNewestFirst(const ProgramFolder& folder);
// The calendar year of the newest month report (the local year now when there is none).
std::string DefaultYearName(const ProgramFolder& folder);
// `wanted` if no year is filed under it, otherwise the first free of "wanted (2)",
// "wanted (3)" ...
std::string FreeYearName(const ProgramFolder& folder, std::string_view wanted);
// The summary of the year filed under `name`; none when it cannot be read.
std::optional<FiledYear> ReadFiledYear(const ProgramFolder& folder, std::string_view name);
// That of the newest year filed; none while none is.
std::optional<FiledYear> NewestFiledYear(const ProgramFolder& folder);

// Compiles the year report, files it under `name` with every month report and backup
// there is and the summary, then clears the transfers; one announcement to the ledger's
// journal covers every file step, so a start after a kill finds the year filed whole and
// the months cleared, or neither. Throws Error("Cannot file the year as %s") for a name
// that is not a year name or is taken (nothing is changed then), and Error when a
// report cannot be read or a file cannot be written.
void CloseYear(FormData& data, std::string_view name);

// A filed year's folder goes, with exactly the files a filed year holds; nothing when it
// holds anything else.
void DropFiledFolder(const std::string& path);
// An undone close left its folder under a hidden name beside the reports: each such
// one goes.
void DropUndoneYears(const ProgramFolder& folder);

}  // namespace quilvern
