/*
 * Files a year away under a name. CloseYear builds the year report, then copies each month report
 * and backup into a folder of that name under the years folder, together with a key=value summary.
 * It then clears the transfer as Clear Transfer does. Every write, folder and removal is handed to
 * the ledger's journal as one ordered list of file steps. The other functions list, read and name
 * filed years from their summaries, and drop the folders of undone years.
 */
#include "core/year_archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "core/months.h"
#include "core/reports.h"
#include "core/reset_commands.h"
#include "storage/stored_value.h"
#include "storage/text_files.h"
#include "values/error.h"

namespace quilvern {
namespace {

constexpr std::string_view kNameKey = "Name";
constexpr std::string_view kCurrencyKey = "Currency";
constexpr std::string_view kYearKey = "Year";

void AddLine(std::string& text, std::string_view key, std::string_view value) {
    text.append(key).append("=").append(value).append("\r\n");
}

int YearOf(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    return local.tm_year + 1900;
}

// A copy of each report and backup there is, under its own name in the filed folder.
void AddCopies(FileSteps& steps, const ProgramFolder& from, const ProgramFolder& to) {
    for (int month = 1; month <= kMonthCount; ++month) {
        for (const auto& [source, copy] :
             {std::pair(from.MonthReport(month), to.MonthReport(month)),
              std::pair(from.MonthBackup(month), to.MonthBackup(month))}) {
            // The source's bytes and permissions are read now, when the step is built, not when it
            // runs.
            if (FileExists(source))
                steps.push_back(
                    {FileStep::Kind::Write, copy, ReadFileBytes(source), PermissionsOf(source)});
        }
    }
}

}  // namespace

std::string SummaryText(const FiledYear& year) {
    std::string text;
    AddLine(text, kNameKey, year.name);
    AddLine(text, kCurrencyKey, year.currency);
    for (int month = 1; month <= kMonthCount; ++month)
        AddLine(text, MonthName(month), StoredMoneyText(year.months[month - 1]));
    AddLine(text, kYearKey, StoredMoneyText(year.year));
    return text;
}

FiledYear ReadSummary(std::string_view name, std::string_view text) {
    // Starts with no currency and zero amounts, so keys missing from the text stay zero.
    FiledYear year{std::string(name), {}, {}, 0};
    while (!text.empty()) {
        // A last line without a break ends at the text's end; min keeps remove_prefix within
        // range.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Accepts both LF and CR LF endings.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        // The value is everything after the first '=', so any further '=' stays in it.
        const std::string_view value = line.substr(equals + 1);
        // Currency is taken as text before the amount parse, since the parse would otherwise skip
        // it as no amount.
        if (key == kCurrencyKey)
            year.currency = value;
        const std::optional<Money> amount = ParseStoredMoney(value);
        if (!amount)
            continue;
        if (key == kYearKey)
            year.year = *amount;
        for (int month = 1; month <= kMonthCount; ++month) {
            // A key such as "March" sets that month; if a key repeats, its last value wins.
            if (key == MonthName(month))
                year.months[month - 1] = *amount;
        }
    }
    return year;
}

bool IsYearName(std::string_view name) {
    // One to 40 printable ASCII bytes, with no slash or backslash, no leading dot or blank, and no
    // trailing blank.
    return !name.empty() && name.size() <= 40 && name.front() != '.' && name.front() != ' ' &&
           name.back() != ' ' && std::ranges::all_of(name, [](char c) {
               return c >= ' ' && c <= '~' && c != '/' && c != '\\';
           });
}

std::vector<std::string> FiledYearNames(const ProgramFolder& folder) {
    std::vector<std::string> names;
    for (std::string& name : NamesIn(folder.Years())) {
        // Only valid names that are folders holding a summary count as filed years.
        if (IsYearName(name) && IsFolder(folder.FiledYear(name).Path()) &&
            FileExists(folder.FiledYear(name).Summary()))
            names.push_back(std::move(name));
    }
    // Byte order, so "2024" sorts before "2025".
    std::ranges::sort(names);
    return names;
}

std::vector<std::string> FiledYearsNewestFirst(const ProgramFolder& folder) {
    std::vector<std::string> names = FiledYearNames(folder);
    std::ranges::reverse(names);
    return names;
}

std::string DefaultYearName(const ProgramFolder& folder) {
    // Takes the newest modification time among the existing month reports; 0 means none was found,
    // and the current time is used instead.
    std::time_t newest = 0;
    for (int month = 1; month <= kMonthCount; ++month) {
        struct stat status {};
        if (::stat(folder.MonthReport(month).c_str(), &status) == 0)
            newest = std::max(newest, status.st_mtime);
    }
    return std::to_string(YearOf(newest != 0 ? newest : std::time(nullptr)));
}

std::string FreeYearName(const ProgramFolder& folder, std::string_view wanted) {
    // Anything of the name takes it, even a file or a dangling link.
    std::string name(wanted);
    // With "2025" and "2025 (2)" taken, the loop tries "2025 (2)" and then returns "2025 (3)".
    for (int n = 2; NameTaken(folder.Years() + name); ++n)
        name = std::string(wanted) + " (" + std::to_string(n) + ")";
    return name;
}

std::optional<FiledYear> ReadFiledYear(const ProgramFolder& folder, std::string_view name) {
    // An invalid name gives nullopt before any path is built from it.
    if (!IsYearName(name))
        return std::nullopt;
    try {
        return ReadSummary(name, ReadFileBytes(folder.FiledYear(name).Summary()));
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<FiledYear> NewestFiledYear(const ProgramFolder& folder) {
    const std::vector<std::string> names = FiledYearNames(folder);
    // The last name in sorted order counts as newest.
    return names.empty() ? std::nullopt : ReadFiledYear(folder, names.back());
}

void CloseYear(FormData& data, std::string_view name) {
    const ProgramFolder& folder = data.folder;
    // A free name differing from `name` means that name is taken.
    if (!IsYearName(name) || FreeYearName(folder, name) != name)
        throw Error("Cannot file the year as %s", std::string(name));
    const ProgramFolder filed = folder.FiledYear(name);
    // Built before any step exists, so an unreadable month file stops the close with nothing
    // announced.
    const Report report = BuildYearReport(folder, data.ledger.totalYear);
    FiledYear summary{
        std::string(name), data.currency.Text(), {}, data.ledger.totalYear.StoredValue()};
    for (int month = 1; month <= kMonthCount; ++month)
        summary.months[month - 1] = data.ledger.months[month - 1].total.StoredValue();

    // The folders allow no more than the program folder does.
    const unsigned allowed = PermissionsOf(folder.Path());
    // Step order: the year report and backup in the program folder, the two folders, the month
    // copies, the year report and backup in the filed folder, then the summary.
    FileSteps steps = ReportFileSteps(folder, report, report.permissions);
    steps.push_back({FileStep::Kind::Folder, folder.Years(), {}, allowed});
    steps.push_back({FileStep::Kind::Folder, filed.Path(), {}, allowed});
    AddCopies(steps, folder, filed);
    for (const FileStep& year : ReportFileSteps(filed, report, report.permissions))
        steps.push_back(year);
    steps.push_back(
        {FileStep::Kind::Write, filed.Summary(), SummaryText(summary), report.permissions});
    // As "Clear Transfer", and the year report just written goes with the months'.
    ClearTransferTotals(data.ledger);
    // Unlike ClearTransfer, every transfer report path gets a Remove step whether or not it exists
    // now, since the year report among them is only written by the steps above.
    for (const std::string& path : folder.TransferReports())
        steps.push_back({FileStep::Kind::Remove, path, {}});
    TakeAnnounced(data.ledger.journal, steps);
}

void DropFiledFolder(const std::string& path) {
    if (!IsFolder(path))
        return;
    // The folder's own files go first, because rmdir only removes an empty folder.
    for (const std::string& file : ProgramFolder(path + '/').FiledFiles())
        RemoveOwnFile(file);
    ::rmdir(path.c_str());
}

void DropUndoneYears(const ProgramFolder& folder) {
    for (const std::string& entry : NamesIn(folder.Path())) {
        const auto kept = KeptOriginal(entry, KeptSide::AfterCommand);
        // Only entries that KeptOriginal matches for KeptSide::AfterCommand, and whose second part
        // is a valid year name, are dropped.
        if (kept && IsYearName(kept->second))
            DropFiledFolder(folder.Path() + entry);
    }
}

}  // namespace quilvern
