/*
 * Tests how errors become message-box text. ErrorBoxText adds a closing full stop, ErrorBoxLayout
 * splits an Error into the text before the file path, the path itself and the text after it, and
 * Format fills in the first %s.
 */
#include "values/error_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "values/error.h"

namespace quilvern {
namespace {

TEST(ErrorBoxText, FullStopAfterCharactersAboveTheFullStop) {
    struct Case {
        const char* rule;
        const char* message;
        const char* shown;
    };
    // A full stop is added only when the last byte is above the full stop's code, 0x2E. Letters,
    // digits and bytes from 0x80 up get one, while a comma (0x2C) and a quote (0x27) do not. The
    // empty string stays empty.
    for (auto [rule, message, shown] : std::initializer_list<Case>{
             {"letter_gets_a_full_stop", "Stream write error", "Stream write error."},
             {"digit_gets_one", "Report01", "Report01."},
             {"full_stop_itself_gets_none", "Done.", "Done."},
             {"comma_is_below_the_full_stop", "a,", "a,"},
             {"closing_quote_is_below", "'x' is bad'", "'x' is bad'"},
             {"high_byte_gets_one", "\xA3", "\xA3."},
             {"empty_stays_empty", "", ""},
         }) {
        EXPECT_EQ(ErrorBoxText(message), shown) << rule;
    }
}

TEST(ErrorBoxLayout, KeepsTheFileApartFromTheMessage) {
    struct Case {
        const char* rule;
        Error error;
        ErrorBoxParts shown;
    };
    const std::string kasse = "/home/k/Kass\xC3\xA9/";  // UTF-8, as the file system has it
    // When the message has %s, the path takes its place and the full stop comes after it. Without
    // %s, the path goes on its own line after the message. A reason, when given, always ends the
    // text on a line of its own.
    for (const auto& [rule, error, shown] : std::initializer_list<Case>{
             {"path_in_its_place_then_full_stop",
              Error("Cannot open file %s", kasse + "Notes.txt"),
              {"Cannot open file ", kasse + "Notes.txt", "."}},
             {"non_ascii_last_letter_gets_one_too",
              Error("Cannot create file %s", kasse),
              {"Cannot create file ", kasse, "."}},
             {"path_on_its_own_line_after_the_message",
              Error("Stream write error", "/p/Report01.txt"),
              {"Stream write error.\n", "/p/Report01.txt", ""}},
             {"no_file_named",
              Error("Text exceeds memo capacity"),
              {"Text exceeds memo capacity.", "", ""}},
             {"reason_last_on_a_line_of_its_own",
              Error("Cannot create file %s", "/p/Report01.txt", "No space left on device"),
              {"Cannot create file ", "/p/Report01.txt", ".\nNo space left on device"}},
             {"reason_after_a_path_on_its_own_line",
              Error("Stream write error", "/p/Report01.txt", "File too large"),
              {"Stream write error.\n", "/p/Report01.txt", "\nFile too large"}},
             {"reason_without_a_file",
              Error("Cannot make a socket", {}, "Too many open files"),
              {"Cannot make a socket.\nToo many open files", "", ""}},
         }) {
        const ErrorBoxParts parts = ErrorBoxLayout(error);
        EXPECT_EQ(parts.before, shown.before) << rule;
        EXPECT_EQ(parts.path, shown.path) << rule;
        EXPECT_EQ(parts.after, shown.after) << rule;
    }
    // what() gives only the message, without the path.
    EXPECT_EQ(std::string(Error("Stream write error", "/p/x").what()), "Stream write error");
    // A plain std::exception is laid out as well, getting only the full stop.
    EXPECT_EQ(ErrorBoxLayout(std::runtime_error("plain")).before, "plain.");
}

TEST(Format, ReplacesTheFirstPlaceholder) {
    EXPECT_EQ(Format("Cannot open file %s", "/a/Notes.txt"), "Cannot open file /a/Notes.txt");
    // Without a placeholder, the text comes back unchanged.
    EXPECT_EQ(Format("no placeholder", "x"), "no placeholder");
}

}  // namespace
}  // namespace quilvern
