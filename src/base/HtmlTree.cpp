// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/HtmlTree.h"

namespace quokka {
namespace {

// Every element the tree can nest starts with "<" and a letter, so this bounds the depth.
qsizetype startTagCount(const QByteArray& html)
{
    qsizetype count = 0;
    const char* const end = html.constData() + html.size();
    for (const char* p = html.constData(); p + 1 < end; ++p) {
        if (*p == '<' && ((p[1] | 0x20) >= 'a' && (p[1] | 0x20) <= 'z'))
            ++count;
    }
    return count;
}

} // namespace

HtmlTree::HtmlTree(const QByteArray& html) : options_(kGumboDefaultOptions)
{
    options_.max_errors = 0;
    if (startTagCount(html) > kMaxStartTags)
        return;
    output_ = gumbo_parse_with_options(&options_, html.constData(), std::size_t(html.size()));
}

HtmlTree::~HtmlTree()
{
    if (output_)
        gumbo_destroy_output(&options_, output_);
}

} // namespace quokka
