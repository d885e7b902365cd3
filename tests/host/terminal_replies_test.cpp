// SPDX-License-Identifier: MIT
// The terminal's replies to colour questions and Device Attributes requests, read from bytes as
// they come, and matched to the questions asked.
#include "host/terminal/osc/terminal_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/osc/osc_colours.h"

namespace {

using Kind = TerminalReply::Kind;
// The reader gives this same value whatever parameters the reply carried: "\x1b[?1;2c" and
// "\x1b[?62;22c" must both compare equal to it.
const TerminalReply kAttributes = {Kind::DeviceAttributes, 0, std::nullopt, ""};

constexpr int kSlot = osc::kSlotColour;
constexpr int kForeground = osc::kForegroundColour;
constexpr int kBackground = osc::kBackgroundColour;
// Stands both for a default colour, which has no slot, and for a slot reply that left its number
// out; the OSC number tells the two apart.
const std::optional<int> kNoSlot;

TerminalReply Colour(int oscNumber, std::optional<int> slot, const std::string& colour) {
    return {Kind::Colour, oscNumber, slot, colour};
}

// One Feed has two results: the finished replies it returns, and the typed bytes it keeps aside
// for TakeTyped. Each case checks both, so a sequence put on the wrong side fails even when the
// other side is right.
TEST(TerminalReplyReader, ReadsEachFormOfReplyAndKeepsWhatWasTyped) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<TerminalReply> replies;
        // Left empty, it still asserts something: none of the case's bytes, malformed replies
        // included, may come out as keys.
        std::string typed = "";  // what the user typed among the replies
    };
    // Some literals are split after a hex escape because such an escape swallows every hex digit
    // that follows: "\xffb" would be one escape, not FFh and then b. The case with a NUL gives its
    // length, 5 (a, 00h, 80h, FFh, b), or the string would end after the a.
    const Case cases[] = {
        {"slot named, ended by ST", "\x1b]4;1;rgb:ffff/0000/0000\x1b\\",
         {Colour(kSlot, 1, "rgb:ffff/0000/0000")}},
        {"slot named, ended by BEL", "\x1b]4;12;rgb:00/80/ff\x07", {Colour(kSlot, 12, "rgb:00/80/ff")}},
        {"slot left out (tmux)", "\x1b]4;rgb:cdcd/0000/0000\x1b\\",
         {Colour(kSlot, kNoSlot, "rgb:cdcd/0000/0000")}},
        {"default colours", "\x1b]10;rgb:e5e5/e5e5/e5e5\x07\x1b]11;rgb:0/0/0\x1b\\",
         {Colour(kForeground, kNoSlot, "rgb:e5e5/e5e5/e5e5"), Colour(kBackground, kNoSlot, "rgb:0/0/0")}},
        {"device attributes", "\x1b[?1;2c\x1b[?62;22c", {kAttributes, kAttributes}},
        {"answer then attributes", "\x1b]4;3;rgb:1/2/3\x1b\\\x1b[?64;1;2;6c",
         {Colour(kSlot, 3, "rgb:1/2/3"), kAttributes}},
        {"typed keys around replies", "ab\x1b]4;0;rgb:0/0/0\x07xy\x1b[?1c\r",
         {Colour(kSlot, 0, "rgb:0/0/0"), kAttributes}, "abxy\r"},
        {"key sequences kept, other sequences dropped",
         "\x1b[12;5R\x1b]52;c;aGk=\x07\x1b[A\x1b[>41;330;0c\x1bOP\x1b[1;5C", {},
         "\x1b[A\x1bOP\x1b[1;5C"},
        {"NULs and broken bytes are no keys", std::string("a\0\x80\xff" "b", 5), {}, "ab"},
        {"8-bit forms: CSI 9Bh, OSC 9Dh, ST 9Ch, DCS 90h",
         "\x9d" "4;1;rgb:ff/00/00\x9c\x90" "1$r0m\x9c\x9b?64;1c\x9d" "11;rgb:0/0/0\x1b\\",
         {Colour(kSlot, 1, "rgb:ff/00/00"), kAttributes, Colour(kBackground, kNoSlot, "rgb:0/0/0")}},
        {"a reply longer than is kept: consumed whole, none of it typed",
         "\x1b]4;1;" + std::string(300, 'x') + ";echo PWNED\n\x1b\\\x1b[?1c", {kAttributes}},
        {"a secondary Device Attributes reply closes nothing", "\x1b[>1;95;0c", {}},
        {"ended by a lone ESC (urxvt)", "\x1b]4;2;rgb:00/ff/00\x1b\x1b[?1;2c",
         {Colour(kSlot, 2, "rgb:00/ff/00"), kAttributes}},
        {"not a colour text", "\x1b]4;1;#ff0000\x1b\\\x1b]4;1;rgb:ff/00\x07", {}},
        {"bad slot", "\x1b]4;x;rgb:ff/00/00\x07\x1b]4;1234;rgb:ff/00/00\x07", {}},
        {"reply broken off by another", "\x1b]4;1;rgb:ff\x1b[?1c", {kAttributes}},
        {"ended by a lone ESC (rxvt-unicode)", "\x1b]4;4;rgb:0000/0000/cdcd\x1b\x1b[?1;2c",
         {Colour(kSlot, 4, "rgb:0000/0000/cdcd"), kAttributes}},
        {"lone ESC, then another reply so ended",
         "\x1b]10;rgb:ffff/ffff/ffff\x1b\x1b]11;rgb:0000/0000/0000\x1b\x1b[?1;2c",
         {Colour(kForeground, kNoSlot, "rgb:ffff/ffff/ffff"),
          Colour(kBackground, kNoSlot, "rgb:0000/0000/0000"), kAttributes}},
        {"half an answer, cut short by the next reply",
         "\x1b]4;1;rgb:ffff/0000/00\x1b\x1b]4;2;rgb:0000/ffff/0000\x1b\\",
         {Colour(kSlot, 2, "rgb:0000/ffff/0000")}},
        {"half an answer, then a Device Attributes reply", "\x1b]4;1;rgb:ffff/00\x1b\x1b[?1;2c",
         {kAttributes}},
        {"garbage in the colour", "\x1b]4;1;rgb:ff/\x01\x02/00\x07\x1b]4;1;rgb:ff/00/00;x\x07", {}},
        {"other OSC code", "\x1b]12;rgb:ff/00/00\x07", {}},
    };
    for (const Case& c : cases) {
        TerminalReplyReader reader;
        EXPECT_EQ(reader.Feed(c.bytes), c.replies) << c.what;
        EXPECT_EQ(reader.TakeTyped(), c.typed) << c.what;
        // Taking empties the store; otherwise the same keys would reach the program twice.
        EXPECT_EQ(reader.TakeTyped(), "") << c.what << ": taken out";
    }
}

// Input may be split between any two bytes, so the reader's state has to last from one Feed to the
// next. The hardest cut comes right after the ESC that ends the colour: only the next byte tells
// whether it begins ST or stands alone before another sequence.
TEST(TerminalReplyReader, AReplyCutAnywhereIsReadWhenItsRestComes) {
    // Ended by ST, and by a lone ESC that the next reply's ESC follows (rxvt-unicode).
    for (const std::string ending : {"\x1b\\", "\x1b"}) {
        const std::string bytes = "\x1b]4;5;rgb:aaaa/bbbb/cccc" + ending + "\x1b[?62c";
        // Both ends are included: at 0 the first Feed gets no bytes, at bytes.size() the second
        // gets none.
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            TerminalReplyReader reader;
            std::vector<TerminalReply> replies = reader.Feed(bytes.substr(0, cut));
            for (const TerminalReply& reply : reader.Feed(bytes.substr(cut))) {
                // Either Feed may finish a reply, so the two results are joined before comparing.
                // With ST, a cut at 26 gives the colour from the first and the attributes from the
                // second.
                replies.push_back(reply);
            }
            EXPECT_EQ(replies, (std::vector<TerminalReply>{
                                   Colour(kSlot, 5, "rgb:aaaa/bbbb/cccc"), kAttributes}))
                << "ended by " << ending.size() << " bytes, cut at " << cut;
        }
    }
}

TEST(TerminalReplyReader, KeysAreTakenWholeUpToTheRoomGiven) {
    TerminalReplyReader reader;
    reader.Feed("ab\x1b[A\x1b]4;1;rgb:0/0/0\x07" "c");
    // The arrow key takes bytes 3 to 5, so with room for 4 the taking stops after "ab". The colour
    // reply between the keys is no part of what was typed.
    EXPECT_EQ(reader.TakeTyped(4), "ab");  // not half of the arrow key
    reader.Feed("ab\x1b[Ac");
    // The result starts with the new "ab", so the arrow and c that did not fit last time were
    // dropped, not kept for later. Here c is dropped in turn, and the next taking is empty.
    EXPECT_EQ(reader.TakeTyped(5), "ab\x1b[A");
    EXPECT_EQ(reader.TakeTyped(), "");
}

// 800 pieces of 256 bytes, each with a line feed, which would act as a key if the reader gave up
// on the reply and took the rest as typed.
TEST(TerminalReplyReader, AReplyWithoutEndIsConsumedInPiecesAndNoneOfItIsTyped) {
    TerminalReplyReader reader;
    EXPECT_TRUE(reader.Feed("\x1b]4;1;rgb:").empty());
    for (int piece = 0; piece < 800; ++piece) {
        EXPECT_TRUE(reader.Feed(std::string(255, 'y') + "\n").empty());
        ASSERT_TRUE(reader.InReply());
    }
    EXPECT_FALSE(reader.Typing());
    // BEL ends the overlong reply without giving one, and the z right after it is a key again.
    EXPECT_EQ(reader.Feed("\x07z"), std::vector<TerminalReply>{});
    EXPECT_EQ(reader.TakeTyped(), "z");
}

// Here no terminator comes at all: the ESC of the next reply breaks off the unfinished one, and
// that next reply is still read.
TEST(TerminalReplyReader, GarbageWithoutEndDoesNotHoldUpLaterReplies) {
    TerminalReplyReader reader;
    EXPECT_TRUE(reader.Feed("\x1b]" + std::string(1000, '4')).empty());
    EXPECT_EQ(reader.Feed("\x1b[?1c"), std::vector<TerminalReply>{kAttributes});
}

// The order matters: questions are closed from first to last, and the expected answers below are
// listed in the same order.
std::vector<ColourQuestion> SlotsThenDefaults() {
    return {{kSlot, 0}, {kSlot, 1}, {kSlot, 2}, {kForeground, kNoSlot}, {kBackground, kNoSlot}};
}

// A Device Attributes reply closes the first question still open, answered or not, which is how an
// unanswered question is passed over. In the tmux case the second one closes slot 1 with no
// answer, so the next unnamed colour belongs to slot 2.
TEST(ColourAnswers, EachDeviceAttributesReplyClosesOneQuestion) {
    struct Case {
        const char* what;
        std::vector<TerminalReply> replies;
        std::vector<std::optional<std::string>> answers;
        // Needs five Device Attributes replies, one a question; answers do not count. The last
        // case has four, so it stays false although the background was told.
        bool allClosed;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"every question answered, slots named",
         {Colour(kSlot, 0, "rgb:0/0/0"), kAttributes, Colour(kSlot, 1, "rgb:1/1/1"), kAttributes,
          Colour(kSlot, 2, "rgb:2/2/2"), kAttributes, Colour(kForeground, kNoSlot, "rgb:a/a/a"), kAttributes,
          Colour(kBackground, kNoSlot, "rgb:b/b/b"), kAttributes},
         {"rgb:0/0/0", "rgb:1/1/1", "rgb:2/2/2", "rgb:a/a/a", "rgb:b/b/b"}, true},
        {"slots left out, one never set (tmux)",
         {Colour(kSlot, kNoSlot, "rgb:0/0/0"), kAttributes, kAttributes, Colour(kSlot, kNoSlot, "rgb:2/2/2"),
          kAttributes, kAttributes, kAttributes},
         {"rgb:0/0/0", none, "rgb:2/2/2", none, none}, true},
        {"no colour answered", {kAttributes, kAttributes, kAttributes, kAttributes, kAttributes},
         {none, none, none, none, none}, true},
        {"time ran out after two", {Colour(kSlot, 0, "rgb:0/0/0"), kAttributes, kAttributes},
         {"rgb:0/0/0", none, none, none, none}, false},
        {"a named slot goes to its question, not to the open one",
         {Colour(kSlot, 2, "rgb:2/2/2"), kAttributes},
         {none, none, "rgb:2/2/2", none, none}, false},
        {"an answer after its question was closed is not taken",
         {kAttributes, Colour(kSlot, 0, "rgb:0/0/0")}, {none, none, none, none, none}, false},
        {"a default colour goes to its own question",
         {kAttributes, kAttributes, kAttributes, Colour(kBackground, kNoSlot, "rgb:b/b/b"), kAttributes},
         {none, none, none, none, "rgb:b/b/b"}, false},
    };
    for (const Case& c : cases) {
        ColourAnswers answers(SlotsThenDefaults());
        for (const TerminalReply& reply : c.replies) answers.Add(reply);
        const std::vector<ColourQuestion> questions = SlotsThenDefaults();
        for (size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(answers.AnswerTo(questions[i]), c.answers[i]) << c.what << ", question " << i;
        }
        EXPECT_EQ(answers.AllClosed(), c.allClosed) << c.what;
        // True also for the case with no colours: Device Attributes replies count by themselves.
        EXPECT_TRUE(answers.AnyReply()) << c.what;
    }
}

TEST(ColourAnswers, AQuestionNotAskedHasNoAnswer) {
    ColourAnswers answers(SlotsThenDefaults());
    // Slot 3 was not asked for, so this is dropped without using up the open question: the unnamed
    // colour that follows still goes to slot 0.
    answers.Add(Colour(kSlot, 3, "rgb:3/3/3"));
    answers.Add(Colour(kSlot, kNoSlot, "rgb:0/0/0"));
    EXPECT_EQ(answers.AnswerTo({kSlot, 0}), "rgb:0/0/0");
    EXPECT_EQ(answers.AnswerTo({kSlot, 3}), std::nullopt);
    // An unnamed reply is filed under the slot it was matched to, so looking it up without a slot
    // finds nothing.
    EXPECT_EQ(answers.AnswerTo({kSlot, kNoSlot}), std::nullopt);
}

// With nothing added, AnyReply is what separates a silent terminal from one that replies but tells
// no colour.
TEST(ColourAnswers, NoReplyIsKnownApart) {
    ColourAnswers answers(SlotsThenDefaults());
    EXPECT_FALSE(answers.AnyReply());
    EXPECT_FALSE(answers.AllClosed());
}

}  // namespace
