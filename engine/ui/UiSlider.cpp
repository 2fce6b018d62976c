/*
 * Keeps a slider's value inside its range, tells listeners about changes and turns the value into
 * a 0 to 1 fraction for display. The fraction drives either the anchors of the fill and handle
 * objects or a plain rectangle drawn here. The public `value` field may hold anything, so the code
 * here reads it through getValue, which clamps it.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// The binding with the value as its argument when its operation takes a number and the binding
// gives none.
Binding withValue(const Binding& b, float v) {
    Binding out = b;
    // An argument set in the binding wins over the slider's value.
    if (!std::holds_alternative<std::monostate>(b.arg) || !b.target) return out;
    const Registry& registry = Registry::instance();
    for (const auto& c : b.target->components()) {
        const TypeInfo* type = registry.find(*c);
        if (!type || (!b.component.empty() && type->name != b.component)) continue;
        if (const OperationInfo* op = type->operation(b.operation)) {
            // The first matching component that has the operation decides, whatever its argument
            // kind. For an integer argument the value is rounded, so 2.5 arrives as 3.
            if (op->arg == ArgKind::Float) out.arg = v;
            else if (op->arg == ArgKind::Int) out.arg = static_cast<int>(std::lround(v));
            break;
        }
    }
    return out;
}

}  // namespace

// The bounds may be given in either order. A value that isn't finite becomes the lower one.
float UiSlider::clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) return lo;
    return std::clamp(v, lo, hi);
}

float UiSlider::getValue() const { return clamped(value); }

float UiSlider::normalizedValue() const {
    float span = maxValue - minValue;
    // An empty or non-finite range gives 0 and avoids a division by zero.
    if (!(std::fabs(span) > 0) || !std::isfinite(span)) return 0;
    // A reversed range works as well: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return clamp01((getValue() - minValue) / span);
}

void UiSlider::setValueWithoutNotify(float v) {
    if (!std::isfinite(v)) {
        log::error("UiSlider '", object().name, "': setValue expects a finite number");
        return;
    }
    value = clamped(v);
}

void UiSlider::setValue(float v) {
    float before = getValue();
    setValueWithoutNotify(v);
    float now = getValue();
    // Clamped values are compared, so setting 5 on a 0 to 1 slider already at 1 tells nobody. A
    // rejected non-finite value also ends here.
    if (now == before) return;
    std::vector<Binding> bindings = onValueChanged;  // a listener may change the list
    for (const Binding& b : bindings) withValue(b, now).invoke();
    // Calling a copy lets the hook replace valueChanged while it runs.
    if (auto hook = valueChanged) hook(now);
}

// Only the horizontal anchors are written; offsets, sizes and vertical anchors stay as set on the
// parts.
void UiSlider::placeParts() const {
    float t = normalizedValue();
    if (Object* f = fill.get())
        if (auto* r = f->getComponent<UiRect>()) {
            r->anchorMin.x = 0;
            r->anchorMax.x = t;
        }
    if (Object* h = handle.get())
        if (auto* r = h->getComponent<UiRect>()) r->anchorMin.x = r->anchorMax.x = t;
}

void UiSlider::drawDefaultFill(DrawList& list, int order, const UiBox& box, Color tint) const {
    if (fill || !box.finite()) return;
    Color c = modulate(fillColor, tint);
    float w = box.width() * normalizedValue();
    // Written as a negated test so that a NaN alpha is skipped too.
    if (w <= 0 || !(c.a > 0)) return;
    list.rect(DrawSpace::Screen, order, box.min, {box.min.x + w, box.max.y}, c);
}

void UiSlider::onDisable() {
    if (auto* ui = world().findModule<UiModule>()) ui->letGo(*this);
}

MOTOFLIP_COMPONENT(UiSlider, FIELD(minValue), FIELD(maxValue), FIELD(value), FIELD(interactable), FIELD(fill), FIELD(handle),
                   FIELD(fillColor), FIELD(onValueChanged), OPERATION(setValue), OPERATION(setNormalizedValue));

}  // namespace engine
