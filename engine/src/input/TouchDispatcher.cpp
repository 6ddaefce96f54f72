/*
 * Routes each step of a touch first to targeted handlers, which claim touches one by one in
 * touchBegan, then to standard handlers, which get the step's unswallowed touches as a set. The
 * public methods filter their input and call dispatch, which runs deliver and afterwards the
 * cancels queued meanwhile. The touch, its claims and the handlers kept from it are stored by
 * touch id from its beginning until it ends or is cancelled. Handlers may come and go during a
 * step, so deliver walks ordered copies and looks each handler up again before calling it.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "input/InputReach.h"

namespace engine {

// The autorelease pool owns the new touch; whoever needs it past the next drain must hold it, as
// active does.
Touch* Touch::create(int id, Vec2 location) {
    Touch* t = new Touch(id, location);
    t->autorelease();
    return t;
}

struct TouchDispatcher::Impl {
    struct Handler {
        TouchHandler* handler;
        int priority;
        bool targeted;
        bool swallows;
        // Registration number, which settles ties: of two handlers equal in priority and drawing
        // order, the later one comes first.
        unsigned long added;
    };
    std::vector<Handler> handlers;
    unsigned long addCounter = 0;
    std::map<int, Ptr<Touch>> active;
    // Which targeted handlers claimed which touch, in dispatch order.
    std::map<int, std::vector<TouchHandler*>> claims;

    const Handler* find(const TouchHandler* h) const {
        for (auto& x : handlers)
            if (x.handler == h) return &x;
        return nullptr;
    }

    // Handlers kept from a touch, for its whole length, because it began under a modal layer.
    std::map<int, std::vector<TouchHandler*>> keptFrom;

    // Handlers in dispatch order: priority, then the node drawn on top first.
    std::vector<Handler> ordered(bool targeted, const InputReach& order) const {
        std::vector<std::pair<Handler, long>> list;
        for (auto& h : handlers)
            if (h.targeted == targeted) list.push_back({h, order.indexOf(h.handler->touchHandlerNode())});
        // Lower priority numbers go first, then higher drawing positions. Handlers with priority
        // and position (0, 3), (-1, 5) and (0, 9) are called as (-1, 5), (0, 9), (0, 3). A node
        // outside the running scene has position -1 and comes last within its priority.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            if (a.first.priority != b.first.priority) return a.first.priority < b.first.priority;
            if (a.second != b.second) return a.second > b.second;
            return a.first.added > b.first.added;
        });
        std::vector<Handler> out;
        for (auto& [h, i] : list) out.push_back(h);
        return out;
    }

    // The touches whose step is being delivered now, and the cancels asked
    // for meanwhile: they are delivered once that step is through.
    int depth = 0;
    // Touch ids in the steps now running; cancelAll and cancelUnder pass over them.
    std::set<int> inFlight;
    std::vector<int> pendingCancels;

    // The nodes of the handlers a touch goes to: those that claimed it, and,
    // unless one of them swallows it, the standard handlers it reaches.
    std::vector<const Node*> ownerNodes(int touchId) const {
        std::vector<const Node*> nodes;
        bool swallowed = false;
        if (auto it = claims.find(touchId); it != claims.end())
            for (TouchHandler* h : it->second) {
                nodes.push_back(h->touchHandlerNode());
                // A claim by a swallowing handler means standard handlers were never offered the
                // touch, so they do not own it.
                if (const auto* rec = find(h); rec && rec->swallows) swallowed = true;
            }
        if (!swallowed)
            for (const auto& h : handlers)
                if (!h.targeted && !isKeptFrom(touchId, h.handler)) nodes.push_back(h.handler->touchHandlerNode());
        return nodes;
    }

    bool isKeptFrom(int touchId, const TouchHandler* h) const {
        auto it = keptFrom.find(touchId);
        return it != keptFrom.end() && std::find(it->second.begin(), it->second.end(), h) != it->second.end();
    }
};

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows) {
    // A handler is registered once, in one role; adding it again changes neither its role nor its
    // priority.
    if (!handler || hasHandler(handler)) return;
    impl_->handlers.push_back({handler, priority, true, swallows, ++impl_->addCounter});
}

void TouchDispatcher::addStandardHandler(TouchHandler* handler, int priority) {
    if (!handler || hasHandler(handler)) return;
    impl_->handlers.push_back({handler, priority, false, false, ++impl_->addCounter});
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    std::erase_if(impl_->handlers, [&](const Impl::Handler& h) { return h.handler == handler; });
    // Claims go with the registration, so a handler removed during a touch gets no end or cancel
    // for it, and adding it back does not restore the claim.
    for (auto& [id, list] : impl_->claims) std::erase(list, handler);
    for (auto& [id, list] : impl_->keptFrom) std::erase(list, handler);
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const { return impl_->find(handler) != nullptr; }

namespace {
enum class Phase { Began, Moved, Ended, Cancelled };
}

static void deliver(TouchDispatcher& self, TouchDispatcher::Impl& d, Phase phase,
                    const std::vector<std::pair<int, Vec2>>& input) {
    TouchSet unswallowed;
    // Holds the step's touches until the clean-up below, even if a handler starts a nested step
    // that erases one from active.
    std::vector<Ptr<Touch>> keep;
    // One snapshot serves the whole step: all its touches see the same drawing order and modal
    // layers, whatever the handlers change meanwhile.
    InputReach order;
    auto targeted = d.ordered(true, order);
    auto standard = d.ordered(false, order);
    for (auto& [id, point] : input) {
        Ptr<Touch> touch;
        if (phase == Phase::Began) {
            touch = Touch::create(id, point);
            // Stored before any handler is asked, so a cancel requested from touchBegan still
            // finds the touch once the step is through.
            d.active[id] = touch;
            d.claims[id].clear();
            // Decided here once: a modal layer that closes during the touch does not give it back
            // to the handlers beneath.
            auto& kept = d.keptFrom[id];
            kept.clear();
            auto modals = order.modalsKeeping(point);
            for (const auto* list : {&targeted, &standard})
                for (auto& h : *list)
                    if (order.isUnderAny(h.handler->touchHandlerNode(), modals)) kept.push_back(h.handler);
        } else {
            auto it = d.active.find(id);
            if (it == d.active.end()) continue;  // never began: nothing to end
            touch = it->second;
            touch->moveTo(point);
        }
        keep.push_back(touch);

        bool swallowed = false;
        if (phase == Phase::Began) {
            for (auto& h : targeted) {
                if (!self.hasHandler(h.handler) || d.isKeptFrom(id, h.handler)) continue;
                // Claims without swallowing let the search go on, so one touch may have several
                // claimants. If A claims, B claims and swallows, and C comes next, A and B own the
                // touch and neither C nor the standard handlers hear of it.
                if (h.handler->touchBegan(touch.get())) {
                    d.claims[id].push_back(h.handler);
                    if (h.swallows) {
                        swallowed = true;
                        break;
                    }
                }
            }
        } else {
            // A copy, because a callback may call removeHandler, which erases from the stored
            // list.
            std::vector<TouchHandler*> claimed = d.claims[id];
            for (TouchHandler* h : claimed) {
                const auto* rec = d.find(h);
                if (!rec) continue;
                if (phase == Phase::Moved)
                    h->touchMoved(touch.get());
                else if (phase == Phase::Ended)
                    h->touchEnded(touch.get());
                else
                    h->touchCancelled(touch.get());
                // The callback may have changed the handlers vector and left rec dangling, so the
                // record is fetched anew.
                if (const auto* again = d.find(h); again && again->swallows) {
                    swallowed = true;
                    break;
                }
            }
        }
        if (!swallowed) unswallowed.push_back(touch.get());
    }

    if (!unswallowed.empty()) {
        for (auto& h : standard) {
            if (!self.hasHandler(h.handler)) continue;
            // Each standard handler gets its own selection. If touches 1 and 2 are unswallowed and
            // the handler is kept from 1, it receives only 2; with nothing left it is not called.
            TouchSet reaching;
            for (Touch* t : unswallowed)
                if (!d.isKeptFrom(t->getId(), h.handler)) reaching.push_back(t);
            if (reaching.empty()) continue;
            switch (phase) {
                case Phase::Began:
                    h.handler->touchesBegan(reaching);
                    break;
                case Phase::Moved:
                    h.handler->touchesMoved(reaching);
                    break;
                case Phase::Ended:
                    h.handler->touchesEnded(reaching);
                    break;
                case Phase::Cancelled:
                    h.handler->touchesCancelled(reaching);
                    break;
            }
        }
    }

    // The clean-up comes last because the standard handlers' selection above still reads keptFrom.
    if (phase == Phase::Ended || phase == Phase::Cancelled)
        for (auto& t : keep) {
            d.active.erase(t->getId());
            d.claims.erase(t->getId());
            d.keptFrom.erase(t->getId());
        }
}

// One step of some touches, then the cancels its handlers asked for.
static void dispatch(TouchDispatcher& self, TouchDispatcher::Impl& d, Phase phase,
                     const std::vector<std::pair<int, Vec2>>& input) {
    // A nested step adds its ids to the outer ones and then puts the old set back: touch 2 handled
    // inside a step of touch 1 gives {1, 2}, then {1} again.
    std::set<int> outer = d.inFlight;
    for (const auto& t : input) d.inFlight.insert(t.first);
    ++d.depth;
    deliver(self, d, phase, input);
    --d.depth;
    d.inFlight = std::move(outer);
    // Only the outermost step delivers queued cancels. Their handlers may queue more, since depth
    // is raised around the delivery, so the loop runs until none are left.
    while (d.depth == 0 && !d.pendingCancels.empty()) {
        std::vector<int> ids = std::move(d.pendingCancels);
        d.pendingCancels.clear();
        std::vector<std::pair<int, Vec2>> cancelled;
        // A touch that ended after its cancel was queued is no longer active and is skipped.
        for (int id : ids)
            if (auto it = d.active.find(id); it != d.active.end()) cancelled.push_back({id, it->second->getLocation()});
        if (cancelled.empty()) continue;
        ++d.depth;
        deliver(self, d, Phase::Cancelled, cancelled);
        --d.depth;
    }
}

namespace {
using TouchList = std::vector<std::pair<int, Vec2>>;

bool isFinite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// While one screen gives way to another, neither takes new touches: a tap
// there would start a second change, or act on a screen already leaving.
bool isChangingScene() {
    // Covers both halves of a change: a next scene that is set but not yet running, and a running
    // transition that has not finished.
    Director* director = Director::getInstance();
    if (director->getNextScene()) return true;
    auto* transition = dynamic_cast<TransitionScene*>(director->getRunningScene());
    return transition && !transition->isFinished();
}

// A point that is not a number, or is infinite, is no place on the screen.
TouchList finiteOnly(const TouchList& touches) {
    TouchList out;
    for (const auto& t : touches)
        if (isFinite(t.second)) out.push_back(t);
    return out;
}

// A touch that begins off the window touches nothing the player sees.
TouchList inWindowOnly(const TouchList& touches) {
    Size win = Director::getInstance()->getWinSize();
    Rect window{0, 0, win.width, win.height};
    TouchList out;
    for (const auto& t : touches)
        if (window.containsPoint(t.second)) out.push_back(t);
    return out;
}
}  // namespace

void TouchDispatcher::touchesBegan(const TouchList& t) {
    // Only new touches are refused; moves, ends and cancels of those already under way still go
    // through.
    if (isChangingScene()) return;
    TouchList touches = finiteOnly(t);
    // A finger that begins again without having ended: its first touch is
    // cancelled, so whoever claimed it lets go instead of waiting for an end.
    TouchList stale;
    for (const auto& [id, point] : touches)
        if (auto it = impl_->active.find(id); it != impl_->active.end())
            stale.push_back({id, it->second->getLocation()});
    if (!stale.empty()) dispatch(*this, *impl_, Phase::Cancelled, stale);
    // The window test comes after the search for stale touches, so a finger that begins again off
    // the window still loses its first touch, though no new one starts.
    dispatch(*this, *impl_, Phase::Began, inWindowOnly(touches));
}

// Moves are not held to the window: a touch that began inside it can be dragged outside and stays
// with its handlers.
void TouchDispatcher::touchesMoved(const TouchList& t) { dispatch(*this, *impl_, Phase::Moved, finiteOnly(t)); }

// A touch that ends at no place is cancelled where it last was: no tap comes of it.
void TouchDispatcher::touchesEnded(const TouchList& t) {
    // If touch 5 was last at (10, 20) and ends at a NaN point, it is cancelled at (10, 20), and
    // finiteOnly leaves it out of the Ended step.
    TouchList lost;
    for (const auto& [id, point] : t)
        if (auto it = impl_->active.find(id); !isFinite(point) && it != impl_->active.end())
            lost.push_back({id, it->second->getLocation()});
    if (!lost.empty()) dispatch(*this, *impl_, Phase::Cancelled, lost);
    dispatch(*this, *impl_, Phase::Ended, finiteOnly(t));
}

void TouchDispatcher::touchesCancelled(const TouchList& t) {
    TouchList touches;
    for (const auto& [id, point] : t) {
        auto it = impl_->active.find(id);
        // Ids without an active touch are dropped, and an unusable point is replaced by the last
        // known one, so the cancel is delivered either way.
        if (it != impl_->active.end()) touches.push_back({id, isFinite(point) ? point : it->second->getLocation()});
    }
    dispatch(*this, *impl_, Phase::Cancelled, touches);
}

void TouchDispatcher::cancel(const std::vector<int>& ids) {
    if (ids.empty()) return;
    // Cancelling in the middle of a step would erase touches that deliver is still working on. The
    // ids wait instead, and dispatch looks up their locations when it delivers them.
    if (impl_->depth > 0) {
        impl_->pendingCancels.insert(impl_->pendingCancels.end(), ids.begin(), ids.end());
        return;
    }
    TouchList touches;
    for (int id : ids)
        if (auto it = impl_->active.find(id); it != impl_->active.end())
            touches.push_back({id, it->second->getLocation()});
    dispatch(*this, *impl_, Phase::Cancelled, touches);
}

void TouchDispatcher::cancelAll() {
    std::vector<int> ids;
    // A touch whose own step led here is left to finish normally. The ids are gathered first
    // because cancelling erases from active.
    for (auto& [id, touch] : impl_->active)
        if (!impl_->inFlight.contains(id)) ids.push_back(id);
    cancel(ids);
}

void TouchDispatcher::cancelUnder(const Layer& modal) {
    // The snapshot is taken now, so the modal layer must already be in the running scene;
    // otherwise its position is -1, nothing lies under it and no touch is cancelled.
    InputReach reach;
    std::vector<int> ids;
    for (auto& [id, touch] : impl_->active)
        if (!impl_->inFlight.contains(id) && reach.cancelsTouch(&modal, touch->getLocation(), impl_->ownerNodes(id)))
            ids.push_back(id);
    cancel(ids);
}

}  // namespace engine
