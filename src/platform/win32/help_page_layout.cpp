#include "platform/win32/help_page_layout.h"

#include <algorithm>

#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

Font fontFor(const Font& base, const HelpSpan& span) {
    Font f = base;
    if (span.bold) f.style |= Bold;
    if (span.italic) f.style |= Italic;
    if (!span.link.empty()) f.style |= Underline;
    return f;
}

class Layout {
public:
    Layout(int width, const TextMeasure& measure)
        : right_(std::max(width - PagePadding, PagePadding + 40)), measure_(measure) {}

    void block(const std::vector<HelpSpan>& spans, const Font& base, int left) {
        left_ = left;
        x_ = left;
        lineStart_ = out_.runs.size();
        lineAscent_ = lineDescent_ = 0;
        for (const HelpSpan& span : spans) this->span(span, base);
        endLine(base);
    }

    void gap(int pixels) { y_ += pixels; }
    void bullet(int x) { out_.bullets.push_back(PagePoint{x, y_}); }

    PageLayout finish() {
        out_.height = y_ + PagePadding;
        return std::move(out_);
    }

private:
    void span(const HelpSpan& span, const Font& base) {
        const Font font = fontFor(base, span);
        const TextMetrics m = measure_.metrics(font);
        int link = -1;
        if (!span.link.empty()) {
            link = static_cast<int>(out_.links.size());
            out_.links.push_back(span.link);
        }
        const std::wstring text = wide(span.text);
        size_t pos = 0;
        while (pos < text.size()) {
            if (text[pos] == L'\n') {
                endLine(base);
                ++pos;
                continue;
            }
            // A word with the blanks after it.
            size_t end = pos;
            while (end < text.size() && text[end] != L' ' && text[end] != L'\n') ++end;
            const size_t wordEnd = end;
            while (end < text.size() && text[end] == L' ') ++end;
            std::wstring_view piece = std::wstring_view(text).substr(pos, end - pos);
            const std::wstring_view word = piece.substr(0, wordEnd - pos);
            const int wordWidth = measure_.width(font, word);
            int wholeWidth = measure_.width(font, piece);
            if (x_ + wordWidth > right_ && x_ > left_) {
                endLine(base);
                if (word.empty()) {  // only blanks: they end the line
                    pos = end;
                    continue;
                }
            }
            // A word longer than the line is cut where the line ends.
            if (x_ == left_ && wordWidth > right_ - left_ && word.size() > 1) {
                const auto fit = static_cast<size_t>(std::max(measure_.fit(font, word, right_ - left_), 1));
                piece = piece.substr(0, std::min(fit, word.size()));
                wholeWidth = measure_.width(font, piece);
                end = pos + piece.size();
            }
            out_.runs.push_back(PageRun{{x_, 0, wholeWidth, m.height}, std::wstring(piece), font, link});
            ascents_.push_back(m.ascent);
            lineAscent_ = std::max(lineAscent_, m.ascent);
            lineDescent_ = std::max(lineDescent_, m.descent);
            x_ += wholeWidth;
            pos = end;
            if (x_ >= right_ && end < text.size()) endLine(base);
        }
    }

    // The line's runs share one baseline, below the tallest of them.
    void endLine(const Font& base) {
        if (lineAscent_ == 0 && lineDescent_ == 0) {
            const TextMetrics m = measure_.metrics(base);
            lineAscent_ = m.ascent;
            lineDescent_ = m.descent;
        }
        for (size_t i = lineStart_; i < out_.runs.size(); ++i) out_.runs[i].box.top = y_ + lineAscent_ - ascents_[i];
        y_ += lineAscent_ + lineDescent_;
        x_ = left_;
        lineStart_ = out_.runs.size();
        lineAscent_ = lineDescent_ = 0;
    }

    const int right_;
    const TextMeasure& measure_;
    PageLayout out_;
    std::vector<int> ascents_;  // of each run's font
    int y_ = PagePadding;
    int left_ = PagePadding;
    int x_ = PagePadding;
    size_t lineStart_ = 0;
    int lineAscent_ = 0;
    int lineDescent_ = 0;
};

}  // namespace

PageLayout layoutHelpPage(const HelpPage& page, int width, const Font& textFont, const TextMeasure& measure) {
    const Font titleFont{textFont.family, TitleSize, Bold};
    const Font headingFont{textFont.family, HeadingSize, Bold};
    Layout layout(width, measure);
    layout.block({HelpSpan{page.title}}, titleFont, PagePadding);
    layout.gap(BlockGap * 2);
    for (const HelpBlock& block : page.blocks) {
        switch (block.kind) {
            case HelpBlock::Kind::Heading:
                layout.gap(BlockGap);
                layout.block(block.spans, headingFont, PagePadding);
                break;
            case HelpBlock::Kind::ListItem:
                layout.bullet(PagePadding + 4);
                layout.block(block.spans, textFont, PagePadding + ListIndent);
                break;
            case HelpBlock::Kind::Paragraph:
                layout.block(block.spans, textFont, PagePadding);
                break;
        }
        layout.gap(BlockGap);
    }
    return layout.finish();
}

}  // namespace platform::win32
