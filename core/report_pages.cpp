/*
 * Lays a report text out on an 80-column grid. PaginateReport splits the text into lines, and
 * WrapPrintLine cleans each one with PrintableLine and breaks it into pieces of at most 80
 * columns. The resulting rows are cut into pages of kPrintBodyLines. The title and date are
 * cleaned once and shared by every page. AppendChartPage adds a page holding only a chart, and
 * NumberPages rewrites every foot whenever the page count changes.
 */
#include "core/report_pages.h"

#include <algorithm>

#include "core/months.h"
#include "storage/text_area.h"

namespace quilvern {
namespace {

constexpr std::size_t kColumns = kPrintColumns;
constexpr std::size_t kTabWidth = 8;
constexpr std::string_view kEllipsis = "...";
constexpr std::size_t kTitleGap = 2;  // between the title and the date

// What the line shows on paper, one byte per column.
std::string PrintableLine(std::string_view line) {
    std::string shown;
    for (const char c : line) {
        if (c == '\t') {
            // Pads to the next multiple of eight, counted on the output so far: at column 13 a tab
            // adds 3 blanks, and at column 16 it adds 8.
            shown.append(kTabWidth - shown.size() % kTabWidth, ' ');
        } else {
            const auto code = static_cast<unsigned char>(c);
            // Bytes below 0x20 and 0x7F print as blanks; bytes from 0x80 up pass through
            // unchanged.
            shown += code < 0x20 || code == 0x7F ? ' ' : c;
        }
    }
    // With no non-blank byte, npos + 1 wraps to 0 and the whole string is erased.
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

std::vector<std::string> SplitLines(std::string_view text) {
    // The search below finds breaks only as CR LF.
    const std::string normalised = NormaliseLineBreaks(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final break adds no empty last line, and an empty text gives no lines, which
    // PaginateReport turns into one empty page.
    while (start < normalised.size()) {
        const std::size_t end = std::min(normalised.find("\r\n", start), normalised.size());
        lines.push_back(normalised.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Where the first piece of `rest` ends when at most `width` columns fit: after its
// last blank within reach, unless only blanks precede it; else within the word.
std::size_t BreakAt(std::string_view rest, std::size_t width) {
    // rfind from `width` searches positions 0 to width, so a blank just past the last column that
    // fits still counts: with width 80 and a blank at index 80, the piece keeps all 80 columns.
    const std::size_t blank = rest.rfind(' ', width);
    // A piece of only leading blanks would make no progress, so the line is cut hard at width.
    if (blank == std::string_view::npos || rest.find_first_not_of(' ') >= blank)
        return width;
    return blank;
}

std::string Shortened(std::string_view title, std::size_t room) {
    if (title.size() <= room)
        return std::string(title);
    // With 3 columns or fewer there is no room for text before the ellipsis, so the title is
    // dropped.
    if (room <= kEllipsis.size())
        return {};
    // A 90-byte title with room 65 keeps 62 bytes plus "..." to fill exactly 65.
    return std::string(title.substr(0, room - kEllipsis.size())) + std::string(kEllipsis);
}

void NumberPages(std::vector<PrintedPage>& pages) {
    for (std::size_t p = 0; p < pages.size(); ++p)
        pages[p].foot = "page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
}

}  // namespace

std::vector<std::string> WrapPrintLine(std::string_view line) {
    const std::string shown = PrintableLine(line);
    std::string_view rest = shown;
    const std::string indent(kPrintContinuationIndent, ' ');
    std::vector<std::string> pieces;
    for (bool first = true;; first = false) {
        // Continuation pieces give kPrintContinuationIndent columns to the indent, so each holds
        // 76.
        const std::size_t width = first ? kColumns : kColumns - indent.size();
        const std::string prefix = first ? std::string() : indent;
        if (rest.size() <= width) {
            pieces.push_back(prefix + std::string(rest));
            return pieces;
        }
        const std::size_t cut = BreakAt(rest, width);
        std::string piece(rest.substr(0, cut));
        // Blanks just before the cut do not end the piece.
        piece.erase(piece.find_last_not_of(' ') + 1);
        pieces.push_back(prefix + piece);
        rest.remove_prefix(cut);
        // Skips the blanks that the break leaves at the start of the rest, so the continuation
        // starts at its first word.
        rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
    }
}

std::vector<PrintedPage> PaginateReport(std::string_view text, std::string_view title,
                                        std::string_view date) {
    std::vector<std::string> rows;
    for (const std::string& line : SplitLines(text)) {
        for (std::string& piece : WrapPrintLine(line))
            rows.push_back(std::move(piece));
    }
    const std::size_t perPage = kPrintBodyLines;
    // Ceiling division with at least one page: 121 rows make 3 pages, and 0 rows make 1.
    const std::size_t count = std::max<std::size_t>(1, (rows.size() + perPage - 1) / perPage);
    const std::string shownDate = PrintableLine(date).substr(0, kColumns);
    // The title gets what the date and its two-column gap leave: "14 March 2025" takes 13 + 2,
    // leaving 65. With no date there is no gap, and the title gets all 80.
    const std::size_t room =
        kColumns - std::min(kColumns, shownDate.size() + (shownDate.empty() ? 0 : kTitleGap));
    const std::string shownTitle = Shortened(PrintableLine(title), room);

    std::vector<PrintedPage> pages(count);
    for (std::size_t p = 0; p < count; ++p) {
        PrintedPage& page = pages[p];
        page.title = shownTitle;
        page.date = shownDate;
        // Both ends are clamped to rows.size(), so the last page takes only the remaining rows and
        // the single page of an empty report stays empty.
        const auto first =
            rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), p * perPage));
        const auto last =
            rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), (p + 1) * perPage));
        page.lines.assign(first, last);
    }
    // The feet are filled only once every page exists, because each one names the total.
    NumberPages(pages);
    return pages;
}

void AppendChartPage(std::vector<PrintedPage>& pages, MonthChart chart) {
    PrintedPage page;
    // With no report pages, the chart page has an empty header.
    if (!pages.empty()) {
        page.title = pages.front().title;
        page.date = pages.front().date;
    }
    page.chart = std::move(chart);
    pages.push_back(std::move(page));
    // Renumbering turns every earlier "of M" into "of M+1".
    NumberPages(pages);
}

std::string PrintDate(int year, int month, int day) {
    // at throws std::out_of_range for a month outside 1 to 12.
    return std::to_string(day) + " " + std::string(kMonthNames.at(month - 1)) + " " +
           std::to_string(year);
}

}  // namespace quilvern
