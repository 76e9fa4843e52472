/*
 * These tests check that ShowRequest builds the line "show <token>\n" only when the token is
 * usable, and falls back to "show\n" otherwise. TokenOfShowRequest must read that line back and
 * reject any other text.
 */
#include "storage/show_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quilvern {
namespace {

TEST(ShowRequest, CarriesAUsableTokenOnly) {
    struct Case {
        const char* rule;
        std::string token;
        const char* request;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"no_token", "", "show\n"},
             {"a_compositors_token", "kwin-12_ab.CD", "show kwin-12_ab.CD\n"},
             {"a_blank_would_split_it", "two words", "show\n"},
             {"a_line_break_would_end_it", "a\nshow x", "show\n"},
             {"longest", std::string(255, 't'), nullptr},
             {"too_long", std::string(256, 't'), "show\n"}}) {
        // A null request means the expected line is built from the token itself, as for the
        // 255-byte case.
        const std::string expected = c.request != nullptr ? c.request : "show " + c.token + "\n";
        EXPECT_EQ(ShowRequest(c.token), expected) << c.rule;
        // Parsing must give the token back, or an empty string for a bare "show\n". nullopt is
        // kept for text that is no request at all.
        EXPECT_EQ(TokenOfShowRequest(expected), expected == "show\n" ? "" : c.token) << c.rule;
    }
}

TEST(ShowRequest, AnythingElseIsNoRequest) {
    for (const char* text : {"", "show", "shown\n", "show \n", "show a b\n", "hello\n"})
        EXPECT_EQ(TokenOfShowRequest(text), std::nullopt) << text;
}

}  // namespace
}  // namespace quilvern
