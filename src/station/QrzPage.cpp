// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/QrzPage.h"

#include "base/HtmlTree.h"

#include <cstring>
#include <vector>

namespace quokka {

// Parses the page into a tree and walks it with an explicit stack up to the first element with the
// wanted id, which ends the search even when it has no `src`.
QString QrzPage::mypicSource(const QByteArray& html)
{
    const HtmlTree tree(html);
    if (!tree.root())
        return {};
    // Depth first in document order, without recursion: a page nests as deep as it likes.
    std::vector<const GumboNode*> pending{tree.root()};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        // `v` is a union, and `v.element` is the valid member for these two node types only.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const GumboElement& element = node->v.element;
        const GumboAttribute* id = gumbo_get_attribute(&element.attributes, "id");
        if (id && std::strcmp(id->value, "mypic") == 0) {
            const GumboAttribute* src = gumbo_get_attribute(&element.attributes, "src");
            return src ? QString::fromUtf8(src->value) : QString();
        }
        // Pushed in reverse so that the first child is popped next: children A, B, C go on as C,
        // B, A, and A's subtree is finished before B.
        for (unsigned i = element.children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(element.children.data[i - 1]));
    }
    return {};
}

} // namespace quokka
