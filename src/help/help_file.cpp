#include "help/help_file.h"

#include "help/link_policy.h"

#include <algorithm>
#include <map>

namespace help {

using platform::HelpBlock;
using platform::HelpSpan;

namespace {

constexpr std::string_view HeaderMark = "===";
constexpr std::string_view ContentsKey = "contents";
constexpr std::string_view TopicScheme = "topic:";
constexpr int MaxContextDigits = 9;

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A context number as the file writes it: digits only, 1 to 999999999.
std::optional<int> parseContext(std::string_view s) {
    if (s.empty() || s.size() > static_cast<size_t>(MaxContextDigits)) return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value == 0) return std::nullopt;
    return value;
}

std::string topicName(int context) {
    return context == ContentsContext ? std::string("содержания") : std::to_string(context);
}

// Finds the first line with a NUL, a control character or a malformed UTF-8 sequence
// (overlong forms, surrogates and code points past U+10FFFF included).
std::optional<Problem> checkBytes(std::string_view text) {
    int line = 1;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c == '\n') {
                ++line;
            } else if (c == '\r') {
                if (i + 1 >= n || p[i + 1] != '\n') ++line;
            } else if (c == 0) {
                return Problem{Problem::Kind::Binary, line, "в файле есть нулевой байт — это не текстовый файл"};
            } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
                return Problem{Problem::Kind::Binary, line, "в файле есть управляющий символ — это не текстовый файл"};
            }
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        bool valid = length != 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = p[i + k];
            valid = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
        }
        if (!valid)
            return Problem{Problem::Kind::InvalidUtf8, line,
                           "текст не в кодировке UTF-8; сохраните файл в UTF-8"};
        i += length;
    }
    return std::nullopt;
}

// One piece of a paragraph's raw text, before emphasis and links are paired.
struct Token {
    enum class Type { Text, Star, DoubleStar, Open, Middle, Close };
    enum class Role { Plain, Opens, Closes, LinkStart, LinkMiddle, LinkEnd, Target };
    Type type = Type::Text;
    std::string text;  // as written, and what shows when the token pairs with nothing
    bool canOpen = false;
    bool canClose = false;
    Role role = Role::Plain;
    std::string target{};  // for LinkStart
};

bool isEscapable(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    auto text = [&tokens](std::string_view piece) {
        if (tokens.empty() || tokens.back().type != Token::Type::Text) tokens.push_back({});
        tokens.back().text += piece;
    };
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\\' && i + 1 < s.size() && isEscapable(s[i + 1])) {
            text(s.substr(i + 1, 1));
            i += 2;
        } else if (c == '*') {
            size_t end = i;
            while (end < s.size() && s[end] == '*') ++end;
            const bool canOpen = end < s.size() && !isSpace(s[end]);
            const bool canClose = i > 0 && !isSpace(s[i - 1]);
            for (size_t run = end - i; run > 0;) {
                const bool pair = run >= 2;
                tokens.push_back({pair ? Token::Type::DoubleStar : Token::Type::Star, pair ? "**" : "*", canOpen, canClose});
                run -= pair ? 2 : 1;
            }
            i = end;
        } else if (c == '[') {
            tokens.push_back({Token::Type::Open, "["});
            ++i;
        } else if (c == ']' && i + 1 < s.size() && s[i + 1] == '(') {
            tokens.push_back({Token::Type::Middle, "]("});
            i += 2;
        } else if (c == ')') {
            tokens.push_back({Token::Type::Close, ")"});
            ++i;
        } else {
            text(s.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

// "[text](target)": the target is text up to ')' with no space in it. Each "](" looks ahead only
// over the text tokens that follow it, so the scan stays linear.
void pairLinks(std::vector<Token>& tokens) {
    long open = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token::Type type = tokens[i].type;
        if (type == Token::Type::Open) {
            open = static_cast<long>(i);
        } else if (type == Token::Type::Middle) {
            if (open < 0) continue;
            size_t j = i + 1;
            std::string target;
            while (j < tokens.size() && tokens[j].type == Token::Type::Text) target += tokens[j++].text;
            const bool closed = j < tokens.size() && tokens[j].type == Token::Type::Close;
            if (closed && !target.empty() && target.find_first_of(" \t") == std::string::npos) {
                tokens[open].role = Token::Role::LinkStart;
                tokens[open].target = std::move(target);
                tokens[i].role = Token::Role::LinkMiddle;
                for (size_t k = i + 1; k < j; ++k) tokens[k].role = Token::Role::Target;
                tokens[j].role = Token::Role::LinkEnd;
                i = j;
            }
            open = -1;
        }
    }
}

// Emphasis pairs an opening star with the next closing one of the same kind; an opener that
// never closes shows as typed.
void pairEmphasis(std::vector<Token>& tokens) {
    long open[2] = {-1, -1};
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if ((t.type != Token::Type::Star && t.type != Token::Type::DoubleStar) || t.role != Token::Role::Plain) continue;
        long& pending = open[t.type == Token::Type::DoubleStar ? 1 : 0];
        if (pending >= 0 && t.canClose) {
            tokens[pending].role = Token::Role::Opens;
            t.role = Token::Role::Closes;
            pending = -1;
        } else if (t.canOpen) {
            pending = static_cast<long>(i);
        }
    }
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first bytes of text, at most max of them, not cut inside a character.
std::string_view prefix(std::string_view text, size_t max) {
    if (text.size() <= max) return text;
    while (max > 0 && isContinuation(text[max])) --max;
    return text.substr(0, max);
}

// Up to MaxTitleLength characters, and "…" when there were more.
std::string shortTitle(std::string_view title) {
    size_t characters = 0;
    for (size_t i = 0; i < title.size(); ++i) {
        if (isContinuation(title[i])) continue;
        if (characters++ == MaxTitleLength) return std::string(trim(title.substr(0, i))) + "…";
    }
    return std::string(title);
}

void append(std::vector<HelpSpan>& spans, HelpSpan span) {
    if (span.text.empty()) return;
    if (!spans.empty() && spans.back().bold == span.bold && spans.back().italic == span.italic &&
        spans.back().link == span.link) {
        spans.back().text += span.text;
        return;
    }
    spans.push_back(std::move(span));
}

// A word longer than MaxWordLength characters, whatever its styles, keeps its first ones and
// "…" in place of the rest. True when some word was shortened.
bool shortenWords(std::vector<HelpSpan>& spans) {
    size_t run = 0;
    bool tooLong = false;
    for (const HelpSpan& span : spans)
        for (char c : span.text) {
            if (isSpace(c)) {
                run = 0;
            } else if (!isContinuation(c) && ++run > MaxWordLength) {
                tooLong = true;
            }
        }
    if (!tooLong) return false;

    std::vector<HelpSpan> shortened;
    run = 0;
    bool skipping = false;
    for (HelpSpan& span : spans) {
        std::string text;
        for (size_t i = 0; i < span.text.size();) {
            size_t end = i + 1;
            while (end < span.text.size() && isContinuation(span.text[end])) ++end;
            const std::string_view character = std::string_view(span.text).substr(i, end - i);
            i = end;
            if (character.size() == 1 && isSpace(character[0])) {
                run = 0;
                skipping = false;
            } else if (skipping) {
                continue;
            } else if (run == MaxWordLength) {
                text += "…";
                skipping = true;
                continue;
            } else {
                ++run;
            }
            text += character;
        }
        span.text = std::move(text);
        append(shortened, std::move(span));
    }
    spans = std::move(shortened);
    return true;
}

}  // namespace

// Named in Document as its friend, so it lives outside the anonymous namespace.
class Parser {
public:
    Parser(std::string_view text, std::optional<int> onlyTopic) : text_(text), only_(onlyTopic) {}

    ParseResult run() {
        if (startsWith(text_, "\xEF\xBB\xBF")) text_.remove_prefix(3);
        if (auto bad = checkBytes(text_)) return fail(*bad);
        if (text_.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return fail({Problem::Kind::Empty, 0, "файл справки пуст"});

        int lineNo = 0;
        for (size_t pos = 0; pos <= text_.size();) {
            size_t end = text_.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) end = text_.size();
            const std::string_view line = text_.substr(pos, end - pos);
            ++lineNo;
            if (!readLine(line, lineNo)) return fail(error_);
            if (end == text_.size()) break;
            pos = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        if (!finishTopic()) return fail(error_);
        if (doc_.topics_.empty())
            return fail({Problem::Kind::Empty, 0, "в файле справки нет ни одной темы"});
        if (!seen_.count(ContentsContext))
            return fail({Problem::Kind::NoContents, 0,
                         "в файле нет содержания: нужна тема с заголовком «=== contents | Содержание»"});
        checkLinks();
        return ParseResult{std::move(doc_), {}};
    }

private:
    struct PendingBlock {
        HelpBlock::Kind kind = HelpBlock::Kind::Paragraph;
        std::string text;
        int line = 0;
    };

    static ParseResult fail(Problem problem) { return ParseResult{std::nullopt, std::move(problem)}; }

    bool error(Problem::Kind kind, int line, std::string message) {
        error_ = Problem{kind, line, std::move(message)};
        return false;
    }

    bool readLine(std::string_view raw, int lineNo) {
        if (startsWith(raw, ";")) return true;
        if (startsWith(raw, HeaderMark)) return header(raw.substr(HeaderMark.size()), lineNo);
        const std::string_view line = trim(raw);
        if (!inTopic_) {
            if (line.empty()) return true;
            return error(Problem::Kind::TextBeforeFirstTopic, lineNo,
                         "текст до первой темы; тема начинается строкой вида «=== 100 | Название»");
        }
        if (line.empty()) {
            flush();
            return true;
        }
        // Every line of text makes a block: that is all a topic not asked for needs.
        hasText_ = true;
        if (!reading_ || doc_.topics_.back().cut) return true;
        size_t hashes = 0;
        while (hashes < line.size() && line[hashes] == '#') ++hashes;
        if (hashes >= 1 && hashes <= 3 && hashes < line.size() && isSpace(line[hashes])) {
            flush();
            start(HelpBlock::Kind::Heading, trim(line.substr(hashes)), lineNo);
            flush();
            return true;
        }
        if (startsWith(line, "- ") || startsWith(line, "-\t")) {
            flush();
            start(HelpBlock::Kind::ListItem, trim(line.substr(2)), lineNo);
            return true;
        }
        if (block_) {
            const std::string_view more = budgeted(line, 1);
            if (!more.empty()) {
                block_->text += ' ';
                block_->text += more;
            }
        } else {
            start(HelpBlock::Kind::Paragraph, line, lineNo);
        }
        return true;
    }

    // As much of text as the topic has room for, after separator bytes; the topic is cut when
    // that is not all of it.
    std::string_view budgeted(std::string_view text, size_t separator) {
        const size_t room = MaxTopicText - textRead_;
        const std::string_view taken = prefix(text, room > separator ? room - separator : 0);
        if (taken.size() < text.size()) doc_.topics_.back().cut = true;
        if (!taken.empty()) textRead_ += separator + taken.size();
        return taken;
    }

    void start(HelpBlock::Kind kind, std::string_view text, int lineNo) {
        const std::string_view taken = budgeted(text, 0);
        if (!taken.empty()) block_ = PendingBlock{kind, std::string(taken), lineNo};
    }

    bool header(std::string_view rest, int lineNo) {
        if (!finishTopic()) return false;
        const size_t bar = rest.find('|');
        if (bar == std::string_view::npos)
            return error(Problem::Kind::BadHeader, lineNo,
                         "в заголовке темы нет черты «|» между номером и названием: «=== 100 | Название»");
        const std::string_view key = trim(rest.substr(0, bar));
        const std::string_view title = trim(rest.substr(bar + 1));
        int context = ContentsContext;
        if (key != ContentsKey) {
            const std::optional<int> number = parseContext(key);
            if (!number)
                return error(Problem::Kind::BadHeader, lineNo,
                             "«" + std::string(key) + "» — не номер темы: нужно число от 1 до 999999999 или слово contents");
            context = *number;
        }
        if (title.empty())
            return error(Problem::Kind::BadHeader, lineNo, "у темы " + topicName(context) + " нет названия после «|»");
        if (doc_.topics_.size() == MaxTopics)
            return error(Problem::Kind::TooManyTopics, lineNo,
                         "в файле больше " + std::to_string(MaxTopics) + " тем, а справка показывает не больше " +
                             std::to_string(MaxTopics));
        if (auto it = seen_.find(context); it != seen_.end()) {
            const std::string what = context == ContentsContext ? std::string("содержание уже задано")
                                                                 : "тема " + std::to_string(context) + " уже есть";
            return error(Problem::Kind::DuplicateContext, lineNo, what + " в строке " + std::to_string(it->second));
        }
        seen_[context] = lineNo;
        doc_.topics_.push_back(Topic{context, shortTitle(title), {}, lineNo});
        blockLines_.emplace_back();
        if (context == ContentsContext) doc_.contentsIndex_ = doc_.topics_.size() - 1;
        inTopic_ = true;
        reading_ = !only_ || *only_ == context;
        hasText_ = false;
        textRead_ = 0;
        spansRead_ = 0;
        return true;
    }

    void flush() {
        if (!block_) return;
        const PendingBlock block = std::move(*block_);
        block_.reset();
        Topic& topic = doc_.topics_.back();
        if (topic.blocks.size() == MaxTopicBlocks) {
            topic.cut = true;
            return;
        }
        std::vector<HelpSpan> spans = parseInline(block.text);
        if (spans.size() > MaxTopicSpans - spansRead_) {
            spans.resize(MaxTopicSpans - spansRead_);
            topic.cut = true;
        }
        spansRead_ += spans.size();
        shortenWords(spans);
        if (!spans.empty()) {
            topic.blocks.push_back(HelpBlock{block.kind, std::move(spans)});
            blockLines_.back().push_back(block.line);
        }
    }

    bool finishTopic() {
        if (!inTopic_) return true;
        flush();
        inTopic_ = false;
        const Topic& topic = doc_.topics_.back();
        if (reading_ ? topic.blocks.empty() : !hasText_)
            return error(Problem::Kind::EmptyTopic, topic.line,
                         "у темы " + topicName(topic.context) + " «" + topic.title + "» нет текста");
        return true;
    }

    // Runs once every topic is known, so that a link may point forward in the file.
    void checkLinks() {
        for (size_t t = 0; t < doc_.topics_.size(); ++t) {
            for (size_t b = 0; b < doc_.topics_[t].blocks.size(); ++b) {
                std::vector<HelpSpan>& spans = doc_.topics_[t].blocks[b].spans;
                const int line = blockLines_[t][b];
                bool demoted = false;
                for (HelpSpan& span : spans) {
                    if (span.link.empty()) continue;
                    if (startsWith(span.link, TopicScheme)) {
                        const std::optional<int> target = topicLinkTarget(span.link);
                        if (target && seen_.count(*target)) continue;
                        warn(Problem::Kind::UnknownLinkTarget, line,
                             "ссылка «" + span.link + "» ведёт на тему, которой нет в файле; она показана как текст");
                    } else if (isWebOrMailLink(span.link)) {
                        continue;
                    } else {
                        warn(Problem::Kind::UnsupportedLink, line,
                             "адрес «" + span.link +
                                 "» не открывается из справки (только http, https и mailto); ссылка показана как текст");
                    }
                    span.link.clear();
                    demoted = true;
                }
                if (demoted) {
                    std::vector<HelpSpan> merged;
                    for (HelpSpan& span : spans) append(merged, std::move(span));
                    spans = std::move(merged);
                }
            }
        }
    }

    void warn(Problem::Kind kind, int line, std::string message) {
        doc_.warnings_.push_back(Problem{kind, line, std::move(message)});
    }

    std::string_view text_;
    Document doc_;
    std::vector<std::vector<int>> blockLines_;  // the first line of each block, by topic
    std::map<int, int> seen_;                   // context -> line of its header
    std::optional<PendingBlock> block_;
    bool inTopic_ = false;
    Problem error_;
    const std::optional<int> only_;  // the one topic whose text is read, or every topic
    // Of the topic being read: whether its text is kept, whether it has any, and how much of the
    // limits its blocks have taken.
    bool reading_ = false;
    bool hasText_ = false;
    size_t textRead_ = 0;
    size_t spansRead_ = 0;
};

std::string Problem::describe() const {
    return line > 0 ? "строка " + std::to_string(line) + ": " + message : message;
}

const Topic* Document::find(int context) const {
    for (const Topic& topic : topics_)
        if (topic.context == context) return &topic;
    return nullptr;
}

ParseResult parse(std::string_view text) { return Parser(text, std::nullopt).run(); }

ParseResult parse(std::string_view text, int onlyTopic) { return Parser(text, onlyTopic).run(); }

std::optional<int> topicLinkTarget(std::string_view link) {
    if (!startsWith(link, TopicScheme)) return std::nullopt;
    const std::string_view key = link.substr(TopicScheme.size());
    if (key == ContentsKey) return ContentsContext;
    return parseContext(key);
}

std::vector<HelpSpan> parseInline(std::string_view text) {
    std::vector<Token> tokens = tokenize(text);
    pairLinks(tokens);
    pairEmphasis(tokens);

    std::vector<HelpSpan> spans;
    HelpSpan current;
    size_t shown = 0;  // characters of text so far
    size_t linkTextStart = 0;
    auto restyle = [&spans, &current] {
        HelpSpan next{{}, current.bold, current.italic, current.link};
        append(spans, std::move(current));
        current = std::move(next);
    };
    for (Token& t : tokens) {
        switch (t.role) {
            case Token::Role::Target:
            case Token::Role::LinkEnd:
                break;
            case Token::Role::LinkStart:
                restyle();
                current.link = std::move(t.target);
                linkTextStart = shown;
                break;
            case Token::Role::LinkMiddle:
                // A link with no words shows its address rather than nothing.
                if (shown == linkTextStart) {
                    current.text = current.link;
                    shown += current.text.size();
                }
                restyle();
                current.link.clear();
                break;
            case Token::Role::Opens:
            case Token::Role::Closes:
                restyle();
                if (t.type == Token::Type::DoubleStar)
                    current.bold = !current.bold;
                else
                    current.italic = !current.italic;
                break;
            case Token::Role::Plain:
                current.text += t.text;
                shown += t.text.size();
                break;
        }
    }
    append(spans, std::move(current));
    return spans;
}

}  // namespace help
