// The device's pace: the longest delay from acknowledging a request to
// sending its answer, with answers that never come, answers in several
// packets and requests asked again.
#include "link/AnswerPace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Clock = AnswerPace::Clock;
using std::chrono::milliseconds;

struct Step {
    char what;          // 'a' a request acknowledged, 'p' a packet arrived, 'f' the pace forgotten
    std::uint8_t code;  // the answer's first byte
    int atMs;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int longestMs;  // -1: unknown
};

TEST(AnswerPace, TakesTheLongestDelayFromAcknowledgementToAnswer) {
    const Case cases[] = {
        {"one answer", {{'a', 5, 0}, {'p', 5, 300}}, 300},
        {"answers overtaken by requests", {{'a', 5, 0}, {'a', 6, 20}, {'a', 7, 40}, {'p', 5, 300}, {'p', 6, 330}, {'p', 7, 340}}, 310},
        {"a packet nobody asked for", {{'p', 9, 50}}, -1},
        {"a list in several packets: the first counts", {{'a', 58, 0}, {'p', 58, 100}, {'p', 58, 400}}, 100},
        // The device answers in order: a later answer ends the wait for an
        // earlier one, which then counts for nothing when it comes after all.
        {"an answer lost, the next one came", {{'a', 5, 0}, {'a', 6, 20}, {'p', 6, 40}, {'p', 5, 900}}, 20},
        // Asked again while the first answer may still come: the first request counts.
        {"asked again before the answer came", {{'a', 5, 0}, {'a', 5, 500}, {'p', 5, 600}}, 600},
        {"a request older than the link's second is forgotten", {{'a', 5, 0}, {'a', 6, 1500}, {'p', 5, 1600}}, -1},
        {"an answer later than the link's second counts for nothing", {{'a', 5, 0}, {'p', 5, 1200}}, -1},
        {"forgotten: the delays seen before no longer count", {{'a', 5, 0}, {'p', 5, 400}, {'f', 0, 500}}, -1},
        {"forgotten: a request waiting still counts", {{'a', 5, 0}, {'f', 0, 10}, {'p', 5, 250}}, 250},
    };
    const Clock::time_point start{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerPace pace;
        for (const Step& s : c.steps) {
            const Clock::time_point at = start + milliseconds(s.atMs);
            if (s.what == 'a') pace.Acknowledged(s.code, at);
            if (s.what == 'p') pace.Arrived(s.code, at);
            if (s.what == 'f') pace.Forget();
        }
        if (c.longestMs < 0)
            EXPECT_LT(pace.Longest(), Clock::duration::zero());
        else
            EXPECT_EQ(pace.Longest(), milliseconds(c.longestMs));
    }
}

TEST(AnswerPace, KeepsABoundedNumberOfRequestsWaiting) {
    AnswerPace pace;
    const Clock::time_point start{};
    for (int i = 0; i < 200; ++i) pace.Acknowledged(static_cast<std::uint8_t>(i), start + milliseconds(i));
    // The oldest were let go; the newest still count.
    pace.Arrived(0, start + milliseconds(300));
    EXPECT_LT(pace.Longest(), Clock::duration::zero());
    pace.Arrived(199, start + milliseconds(300));
    EXPECT_EQ(pace.Longest(), milliseconds(101));
}

}  // namespace
