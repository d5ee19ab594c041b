// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <gumbo.h>

namespace quokka {

// An HTML page parsed by gumbo, owned for as long as its nodes are read. gumbo 0.10 has no
// guard against hostile nesting: it keeps a copy of the open-element stack with every parse
// error it records (memory grows with the square of the depth: a 200 kB page of unclosed tags
// asks for gigabytes), its tree building slows with the square of the depth, and it frees the
// tree by recursion, which overflows the stack some 400 000 levels down. So errors are not
// recorded, and a page with more start tags than any real page is not parsed at all.
class HtmlTree {
public:
    static constexpr qsizetype kMaxStartTags = 20000;

    explicit HtmlTree(const QByteArray& html);
    ~HtmlTree();
    HtmlTree(const HtmlTree&) = delete;
    HtmlTree& operator=(const HtmlTree&) = delete;

    // The document node, or nullptr when the page was refused.
    const GumboNode* document() const { return output_ ? output_->document : nullptr; }
    // The <html> element, or nullptr when the page was refused.
    const GumboNode* root() const { return output_ ? output_->root : nullptr; }

private:
    GumboOptions options_;
    GumboOutput* output_ = nullptr;
};

} // namespace quokka
