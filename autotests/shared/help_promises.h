/*
 * Runs the help parser on a text and returns a sentence naming the first rule its result breaks.
 * brokenPromise is the entry: it parses the whole text, has brokenOneTopicPromise parse it again
 * for a single topic and compare the two, then checks either the refusal or the loaded document
 * down to the single span. Last it gives the raw text to the inline parser, whether the file was
 * accepted or not. The small helpers judge encoding, link form and length in characters by
 * themselves, without asking the parser. Nothing is kept between calls.
 */
#pragma once

// What the help-file parser promises for any input at all, checked by the fuzz target on every
// input it tries and by the regression test on every input that ever broke it.

#include <set>
#include <string>
#include <string_view>

#include "help/help_file.h"

namespace helppromises {

inline bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The first byte gives the length, and 0 marks a byte that cannot start a character: a
        // continuation byte, C0, C1 or anything above F4. D0 AF is one character of length 2; AF
        // alone is refused.
        const size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // The bound comes before the loop below, which would otherwise read past the end of a
        // character cut short.
        if (length == 0 || i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// An address a browser or a mail program may be given: a scheme, something after it, and no
// blank or control character anywhere.
inline bool webOrMail(std::string_view link) {
    // Where char is signed, bytes from 0x80 up are negative and would count as control characters
    // without the cast.
    for (char c : link)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
        // A bare scheme has nothing to open, so "mailto:" with its seven characters is refused and
        // "mailto:a" goes on.
        if (link.size() <= scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < scheme.size(); ++i)
            same = (link[i] >= 'A' && link[i] <= 'Z' ? link[i] - 'A' + 'a' : link[i]) == scheme[i];
        if (same) return true;
    }
    return false;
}

inline size_t characters(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Reading one topic alone must accept and refuse the same files and give that topic as the whole
// file's reading does, with every other topic's title and nothing of its text.
inline std::string brokenOneTopicPromise(std::string_view text, const help::ParseResult& whole) {
    // An accepted file is read again for its last topic. For a refused one the number 100 is only
    // a placeholder, as the same refusal is expected whatever the topic.
    const int context = whole.document ? whole.document->topics().back().context : 100;
    const help::ParseResult one = help::parse(text, context);
    if (!whole.document) {
        if (one.document) return "reading one topic accepts a file the whole reading refuses";
        // Kind and line must agree; the wording of the message is not compared.
        if (one.error.kind != whole.error.kind || one.error.line != whole.error.line)
            return "reading one topic refuses a file for another reason";
        return {};
    }
    if (!one.document) return "reading one topic refuses a file the whole reading accepts";
    const auto& all = whole.document->topics();
    const auto& read = one.document->topics();
    if (read.size() != all.size()) return "reading one topic finds another number of topics";
    for (size_t i = 0; i < all.size(); ++i) {
        if (read[i].context != all[i].context || read[i].title != all[i].title) return "reading one topic changes a title";
        // With three topics the last must match in blocks and in its cut mark, and the first two
        // must come back without blocks.
        if (all[i].context == context ? read[i].blocks != all[i].blocks || read[i].cut != all[i].cut
                                      : !read[i].blocks.empty())
            return "reading one topic changes what the topics hold";
    }
    return {};
}

// The first promise the parser breaks on this input, or an empty string.
inline std::string brokenPromise(std::string_view text) {
    const help::ParseResult result = help::parse(text);
    if (std::string broken = brokenOneTopicPromise(text, result); !broken.empty()) return broken;
    if (!result.document) {
        if (result.error.message.empty()) return "a refused file is refused without a reason";
        if (result.error.line < 0) return "a refusal names a negative line";
    } else {
        const help::Document& doc = *result.document;
        if (doc.topics().size() > help::MaxTopics) return "more topics than a file may have";
        if (!validUtf8(text)) return "a file that is not UTF-8 loaded";
        if (doc.topics().empty()) return "a document without topics";
        // Addresses are compared, not contents: find() must lead to the very object that
        // contents() gives.
        if (doc.contents().context != help::ContentsContext || doc.find(help::ContentsContext) != &doc.contents())
            return "the contents page is not the contents topic";
        std::set<int> contexts;
        for (const help::Topic& topic : doc.topics()) {
            if (!contexts.insert(topic.context).second) return "a context number used twice";
            if (topic.context < 0 || topic.context > 999999999) return "a context number out of range";
            if (doc.find(topic.context) != &topic) return "find() misses a topic";
            if (topic.title.empty()) return "a topic without a title";
            if (topic.blocks.empty()) return "a topic without text";
            // Counted in characters, not bytes, and one more than MaxTitleLength still passes.
            if (characters(topic.title) > help::MaxTitleLength + 1) return "a title past its limit";
            if (topic.blocks.size() > help::MaxTopicBlocks) return "a topic with more blocks than its limit";
            // The limit is for the topic as a whole, so the spans of all its blocks are added up
            // first.
            size_t spans = 0;
            for (const platform::HelpBlock& block : topic.blocks) spans += block.spans.size();
            if (spans > help::MaxTopicSpans) return "a topic with more spans than its limit";
            for (const platform::HelpBlock& block : topic.blocks) {
                if (block.spans.empty()) return "an empty block";
                for (const platform::HelpSpan& span : block.spans) {
                    if (span.text.empty()) return "an empty span";
                    if (!validUtf8(span.text)) return "a span cut inside a character";
                    // An empty link means plain text, which has no target to check.
                    if (span.link.empty()) continue;
                    if (const auto target = help::topicLinkTarget(span.link)) {
                        if (!doc.find(*target)) return "a live link to a topic the file does not have";
                    } else if (!webOrMail(span.link)) {
                        return "a live link that is neither a topic nor a web or mail address";
                    }
                }
            }
        }
        for (const help::Problem& warning : doc.warnings())
            if (warning.message.empty() || warning.line <= 0) return "a warning without a reason or a line";
    }
    // Inline markup alone, on any bytes: text with no markup character comes back whole.
    const auto spans = help::parseInline(text);
    for (const platform::HelpSpan& span : spans)
        if (span.text.empty()) return "an empty span from inline markup";
    // The size is tested first, so spans[0] is read only when there is exactly one span.
    if (!text.empty() && text.find_first_of("*[]()\\") == std::string_view::npos &&
        (spans.size() != 1 || spans[0].text != text || !spans[0].link.empty() || spans[0].bold || spans[0].italic))
        return "plain text did not come back as it was";
    (void)help::topicLinkTarget(text);
    return {};
}

}  // namespace helppromises
