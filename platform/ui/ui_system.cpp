/*
 * Rebuilds a flat, ordered list of visible graphics from the registered canvases on each request;
 * drawing and pointer hits both read that list, so what is seen and what is touched follow the
 * same layout. The static entry points look up the current world's system and forward to it, doing
 * nothing without one. Between down and up, each finger's targets live in a map keyed by pointer
 * id. Canvases and controls are held as raw pointers, so RemoveCanvas and Forget must be called
 * before those objects go away.
 */
#include "platform/ui/ui_system.h"

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_renderer.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

/// The first live, enabled T on `object` or above it, up to its canvas.
template <class T>
T* FindUp(const Object* object) {
    for (const Transform* t = &object->transform(); t != nullptr; t = t->Parent()) {
        // A disabled T does not end the search; the walk goes on to the parent.
        if (T* found = t->gameObject()->GetComponent<T>();
            found != nullptr && found->IsActiveAndEnabled()) {
            return found;
        }
        // Tested after the lookup, so a T on the root canvas's own object is still found. A nested
        // canvas that is not a root lets the walk continue.
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>();
            canvas != nullptr && canvas->IsRoot())
            break;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem() {
    // The callback captures nothing and looks up the current system at draw time. The returned id
    // is kept because the destructor needs it to unregister.
    overlayDraw = RenderSystem::AddOverlayDraw([] { UiSystem::Draw(); });
}

UiSystem::~UiSystem() {
    RenderSystem::RemoveOverlayDraw(overlayDraw);
}

UiSystem* UiSystem::Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<UiSystem>() : nullptr;
}

void UiSystem::AddCanvas(Canvas* canvas) {
    canvases.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases, canvas);
}

void UiSystem::Forget(const Component* control) {
    // Entries stay in the map with their targets cleared, so the finger's later events find an
    // entry that reaches nobody. The scrolling flag must fall together with scroll, because Down,
    // Move and Up dereference scroll without a null check while it is set.
    for (auto& [id, pointer] : pointers) {
        if (pointer.pressed == control) pointer.pressed = nullptr;
        if (pointer.scroll == control) {
            pointer.scroll = nullptr;
            pointer.scrolling = false;
        }
    }
}

//-----------------------------------------------------------------------------
// Layout
//-----------------------------------------------------------------------------

const std::vector<UiDrawItem>& UiSystem::Collect() {
    // Ends the life of every item pointer handed out earlier, including the one Hit returns.
    items.clear();
    ordered.clear();
    for (Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) ordered.push_back(canvas);
    }
    // World-space canvases under the overlay, the farthest first; overlays by sorting order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
        const bool aWorld = a->renderMode == CanvasRenderMode::WorldSpace;
        const bool bWorld = b->renderMode == CanvasRenderMode::WorldSpace;
        if (aWorld != bWorld) return aWorld;
        // Depths 12 and 5 put 12 first, so the nearer canvas is drawn over it. Equal depths or
        // sorting orders keep the order in which the canvases were added, since the sort is
        // stable.
        if (aWorld) return a->Depth() > b->Depth();
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : ordered) {
        const RectFrame frame = RectTransform::FrameOf(canvas->gameObject());
        if (!frame.visible) continue;
        CollectBranch(canvas->gameObject(), frame, CanvasGroup::Effect{}, nullptr, canvas);
    }
    return items;
}

void UiSystem::CollectBranch(const Object* object, const RectFrame& frame,
                             CanvasGroup::Effect above, const UiRect* clip, Canvas* canvas) {
    bool ignoresAbove = false;
    CanvasGroup::Effect effect = CanvasGroup::Combine(above, object, ignoresAbove);
    // A group that ignores its parents is combined again from a neutral effect, so a parent faded
    // to 0.5 no longer counts for this object or its children.
    if (ignoresAbove) effect = CanvasGroup::Combine(CanvasGroup::Effect{}, object, ignoresAbove);

    const UiRect screenRect = frame.ScreenRect();
    UiRect masked;
    // Handled before the components, so a mask also clips graphics on its own object. Nested masks
    // can only narrow the clip: 0 to 100 met by 60 to 140 leaves 60 to 100. The pointer to the
    // local rectangle stays valid for the children because the recursion returns before this call
    // ends.
    if (auto* mask = object->GetComponent<RectMask>(); mask != nullptr && mask->enabled) {
        masked = clip != nullptr ? clip->Intersect(screenRect) : screenRect;
        clip = &masked;
    }

    for (const auto& component : object->Components()) {
        auto* graphic = Object::As<Graphic>(component.get());
        if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
        UiDrawItem item;
        item.graphic = graphic;
        item.canvas = canvas;
        item.frame = frame;
        item.screenRect = screenRect;
        item.clipped = clip != nullptr;
        // Copied by value, since the rectangle behind the pointer may belong to a call that ends
        // before the list is used.
        if (clip != nullptr) item.clip = *clip;
        item.alpha = effect.alpha;
        item.blocksRaycasts = effect.blocksRaycasts;
        // Added before the children are visited, so they draw over their parent and Hit, walking
        // backwards, meets them first.
        items.push_back(item);
    }

    const Transform& t = object->transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const Object* child = t.Child(i)->gameObject();
        if (!child->ActiveInHierarchy() || child->IsDestroyed()) continue;
        CollectBranch(child, RectTransform::ChildFrame(child, frame), effect, clip, canvas);
    }
}

//-----------------------------------------------------------------------------
// Hits and pointers
//-----------------------------------------------------------------------------

const UiDrawItem* UiSystem::Hit(glm::vec2 screenPoint) {
    // Lays everything out afresh, so the test uses current positions. The result points into that
    // list and must be used before the next Collect.
    const std::vector<UiDrawItem>& list = Collect();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        if (!it->screenRect.Contains(screenPoint)) continue;
        if (it->clipped && !it->clip.Contains(screenPoint)) continue;
        return &*it;
    }
    return nullptr;
}

Graphic* UiSystem::HitTest(glm::vec2 screenPoint) {
    UiSystem* system = Current();
    if (system == nullptr) return nullptr;
    const UiDrawItem* hit = system->Hit(screenPoint);
    return hit != nullptr ? hit->graphic : nullptr;
}

bool UiSystem::IsPointerOverUi(glm::vec2 screenPoint) {
    return HitTest(screenPoint) != nullptr;
}

void UiSystem::PointerDown(int pointerId, glm::vec2 screenPoint) {
    if (UiSystem* system = Current()) system->Down(pointerId, screenPoint);
}

void UiSystem::PointerMove(int pointerId, glm::vec2 screenPoint) {
    if (UiSystem* system = Current()) system->Move(pointerId, screenPoint);
}

void UiSystem::PointerUp(int pointerId, glm::vec2 screenPoint) {
    if (UiSystem* system = Current()) system->Up(pointerId, screenPoint);
}

void UiSystem::Wheel(glm::vec2 screenPoint, float steps) {
    UiSystem* system = Current();
    if (system == nullptr) return;
    const UiDrawItem* hit = system->Hit(screenPoint);
    if (hit == nullptr) return;
    // The search starts at the topmost graphic hit, so a scroll view covered by a graphic outside
    // it does not move.
    if (ScrollView* scroll = FindUp<ScrollView>(hit->graphic->gameObject())) scroll->Wheel(steps);
}

void UiSystem::Down(int pointerId, glm::vec2 screenPoint) {
    // A finger that went down again without coming up first lets go of its old press.
    if (auto old = pointers.find(pointerId); old != pointers.end()) {
        if (old->second.pressed != nullptr) old->second.pressed->CancelPress();
        if (old->second.scrolling) old->second.scroll->EndDrag();
        pointers.erase(old);
    }
    Pointer pointer;
    pointer.down = screenPoint;
    if (const UiDrawItem* hit = Hit(screenPoint)) {
        const Object* object = hit->graphic->gameObject();
        Selectable* control = FindUp<Selectable>(object);
        // Only the nearest control is considered: if it is not interactable, the press is not
        // offered to one further up, though a scroll can still start.
        if (control != nullptr && control->IsInteractable()) {
            pointer.pressed = control;
            control->OnPointerDown(screenPoint);
        }
        // A slider keeps its finger; anything else may turn into a scroll.
        if (dynamic_cast<Slider*>(pointer.pressed) == nullptr)
            pointer.scroll = FindUp<ScrollView>(object);
    }
    // Stored even when nothing was hit; the null targets then make later moves and the release do
    // nothing.
    pointers[pointerId] = pointer;
}

void UiSystem::Move(int pointerId, glm::vec2 screenPoint) {
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) return;
    Pointer& pointer = found->second;
    if (pointer.scrolling) {
        pointer.scroll->Drag(screenPoint);
        return;
    }
    // Measured in a straight line from the first touch: from (100, 100), a move to (106, 108) is
    // exactly 10 and still a press, while (107, 108) is about 10.6 and starts the scroll.
    if (pointer.scroll != nullptr && glm::distance(screenPoint, pointer.down) > kDragThreshold) {
        pointer.scrolling = true;
        if (pointer.pressed != nullptr) pointer.pressed->CancelPress();
        // Cleared so that Up does not send OnPointerUp to a control whose press was just
        // cancelled.
        pointer.pressed = nullptr;
        pointer.scroll->BeginDrag(screenPoint);
        return;
    }
    if (pointer.pressed != nullptr) pointer.pressed->OnPointerDrag(screenPoint);
}

void UiSystem::Up(int pointerId, glm::vec2 screenPoint) {
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) return;
    // Copied because erasing the entry would leave a reference dangling. The entry is gone before
    // any control is called.
    const Pointer pointer = found->second;
    pointers.erase(found);
    if (pointer.scrolling) pointer.scroll->EndDrag();
    if (pointer.pressed != nullptr) {
        const UiDrawItem* hit = Hit(screenPoint);
        // Compares the nearest control above the graphic, not the graphic itself, so releasing
        // over a label inside the pressed button still counts as over it.
        const bool over =
            hit != nullptr && FindUp<Selectable>(hit->graphic->gameObject()) == pointer.pressed;
        pointer.pressed->OnPointerUp(screenPoint, over);
    }
}

void UiSystem::Draw() {
    UiSystem* system = Current();
    if (system == nullptr) return;
    UiRenderer::Draw(system->Collect());
}
