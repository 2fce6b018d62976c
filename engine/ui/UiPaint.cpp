/*
 * Walks each canvas's range of nodes once and lets the components on a node append their draw
 * commands at the canvas's sorting order. Boxes are converted from canvas units to window pixels
 * on the way, and the list's clip is kept in step with the node being drawn. Nothing in the layout
 * is changed.
 */
#include "engine/ui/UiPaint.h"

#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFilm.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiView.h"

namespace engine {

void paintUi(const UiLayout& layout, DrawList& list, std::vector<int>* textCommands) {
    const auto& nodes = layout.nodes();
    // Sized for all nodes up front, so nodes that draw no text keep -1.
    if (textCommands) textCommands->assign(nodes.size(), -1);
    for (const UiCanvasView& view : layout.canvases()) {
        int order = view.canvas->sortingOrder;
        bool clipping = false;
        UiBox clip;
        for (int i = view.first; i < view.end; ++i) {
            const UiNode& node = nodes[static_cast<size_t>(i)];
            // The clip is sent only when it differs from the previous node's, so neighbours under
            // one mask share a single setClip.
            if (node.clipped != clipping || (node.clipped && !(node.clip == clip))) {
                clipping = node.clipped;
                clip = node.clip;
                if (clipping) {
                    UiBox w = layout.toWindow(view, clip);
                    list.setClip(w.min.x, w.min.y, w.width(), w.height());
                } else {
                    list.clearClip();
                }
            }
            UiBox box = layout.toWindow(view, node.drawRect);
            float pixelsPerUnit = view.scale * node.drawScale;
            if (node.image) {
                // A held node must have a button, as its pressed tint is read without a check.
                Color tint = node.held ? modulate(node.tint, node.button->pressedTint) : node.tint;
                node.image->draw(list, order, box, tint, pixelsPerUnit);
            }
            if (node.slider) node.slider->drawDefaultFill(list, order, box, node.tint);
            if (node.view) node.view->draw(list, order, box);
            if (node.film) node.film->draw(list, order, box);
            if (node.text) {
                // Comparing the command count tells whether the text drew at all, since
                // UiText::draw may return early.
                const size_t before = list.commands().size();
                node.text->draw(list, order, box, node.tint, pixelsPerUnit);
                if (textCommands && list.commands().size() > before)
                    (*textCommands)[static_cast<size_t>(i)] = static_cast<int>(list.commands().size() - 1);
            }
        }
        // Each canvas starts out assuming no clip, so the last one must not leak into the next.
        if (clipping) list.clearClip();
    }
}

}  // namespace engine
