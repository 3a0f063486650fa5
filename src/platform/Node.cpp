/*
 * Keeps a tree in which a parent's child list owns the nodes and its order is the sibling order.
 * Reparenting moves ownership out through Detach and in through Adopt, and SetParent and SetActive
 * report changes of the active state to the scene. World positions, scales and canvas rectangles
 * are not cached: each is worked out from the chain of parents when asked for, so a change to an
 * ancestor shows in the next read.
 */
#include "platform/Node.h"

#include <algorithm>
#include <charconv>

#include "platform/Scene.h"

namespace cauldron {

Node::Node(Scene& scene, std::string name, bool ui)
    : scene_(scene), name_(std::move(name)), ui_(ui) {
    if (ui_)
        rect = RectTransform::Stretch();
}

Node::~Node() = default;

std::size_t Node::SiblingIndex() const {
    if (parent_ == nullptr)
        return 0;
    const auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this)
            return i;
    }
    return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
    if (parent_ == nullptr)
        return;
    auto& s = parent_->children_;
    const std::size_t from = SiblingIndex();
    // The index counts places after the node is taken out: moving A to 2 in A, B, C, D gives B, C,
    // A, D. The limit of size - 1 keeps the insert within the list once it is one shorter.
    index = std::min(index, s.size() - 1);
    auto moving = std::move(s[from]);
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

void Node::SetAsLastSibling() {
    if (parent_ != nullptr)
        SetSiblingIndex(parent_->children_.size() - 1);
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Node& Node::Adopt(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

// Needs a parent. The returned pointer is the node's only owner, so dropping it destroys the node
// and everything below it.
std::unique_ptr<Node> Node::Detach() {
    auto& s = parent_->children_;
    const std::size_t i = SiblingIndex();
    auto self = std::move(s[i]);
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
    parent_ = nullptr;
    return self;
}

Node& Node::AddChild(std::string name) {
    return Adopt(std::make_unique<Node>(scene_, std::move(name), ui_));
}

Node& Node::AddUiChild(std::string name) {
    return Adopt(std::make_unique<Node>(scene_, std::move(name), true));
}

void Node::SetParent(Node& parent) {
    if (&parent == parent_ || &parent == this)
        return;
    for (const Node* n = &parent; n != nullptr; n = n->parent_) {
        if (n == this)
            return;  // would hang a node below itself
    }
    // Read before the move, since the answer depends on the parents. The scene hears of the move
    // only if it switches the node between active and inactive.
    const bool wasActive = ActiveInHierarchy();
    parent.Adopt(Detach());
    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive)
        scene_.OnDeactivated(*this);
    if (!wasActive && isActive)
        scene_.OnActivated(*this);
}

// Walks down one segment at a time; an empty path gives this node itself. Names pass over
// destroyed children, while "[k]" counts them.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Node* next = nullptr;
        if (segment.size() > 2 && segment.front() == '[' && segment.back() == ']') {
            std::size_t index = 0;
            const std::string_view digits = segment.substr(1, segment.size() - 2);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The digits must fill the brackets, so "[2x]" finds nothing rather than child 2.
            if (ec != std::errc() || end != digits.data() + digits.size())
                return nullptr;
            next = node->Child(index);
        } else {
            for (const auto& child : node->children_) {
                if (!child->destroyed_ && child->name_ == segment) {
                    next = child.get();
                    break;
                }
            }
        }
        if (next == nullptr)
            return nullptr;
        node = next;
    }
    return const_cast<Node*>(node);
}

std::string Node::Path() const {
    if (parent_ == nullptr)
        return "";
    std::string segment = name_;
    bool unique = !name_.empty();
    if (unique) {
        int same = 0;
        for (const auto& s : parent_->children_)
            same += s->name_ == name_ ? 1 : 0;
        // The count includes this node, so 1 means that no sibling shares the name. Of children
        // Row, Row, Icon the second is written "[1]" and the last "Icon".
        unique = same == 1;
    }
    if (!unique)
        segment = "[" + std::to_string(SiblingIndex()) + "]";
    const std::string above = parent_->Path();
    return above.empty() ? segment : above + "/" + segment;
}

// A destroyed node counts as hidden, and so does everything below it.
bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->active_ || n->destroyed_)
            return false;
    }
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active)
        return;
    // Under a hidden parent the flag is stored but the scene is not told, as nothing becomes
    // visible or disappears.
    const bool parentActive = parent_ == nullptr || parent_->ActiveInHierarchy();
    active_ = active;
    if (!parentActive)
        return;
    if (active) {
        scene_.OnActivated(*this);
    } else {
        scene_.OnDeactivated(*this);
    }
}

Vector3 Node::WorldPosition() const {
    if (parent_ == nullptr)
        return transform.localPosition;
    const Vector3 base = parent_->WorldPosition();
    const Vector3 scale = parent_->WorldScale();
    const Vector3 p = transform.localPosition;
    // The parent's scale stretches the local offset: base 10, scale 2 and local 3 give 16.
    return {base.x + p.x * scale.x, base.y + p.y * scale.y, base.z + p.z * scale.z};
}

void Node::SetWorldPosition(Vector3 position) {
    if (parent_ == nullptr) {
        transform.localPosition = position;
        return;
    }
    const Vector3 base = parent_->WorldPosition();
    const Vector3 scale = parent_->WorldScale();
    // A parent flattened to zero scale on an axis has no inverse there; 0 avoids an infinite or
    // NaN local position.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    transform.localPosition = {div(position.x - base.x, scale.x), div(position.y - base.y, scale.y),
                               div(position.z - base.z, scale.z)};
}

Vector3 Node::WorldScale() const {
    Vector3 s = transform.localScale;
    for (const Node* n = parent_; n != nullptr; n = n->parent_) {
        s = {s.x * n->transform.localScale.x, s.y * n->transform.localScale.y,
             s.z * n->transform.localScale.z};
    }
    return s;
}

namespace {

// A scale and an offset: how the scales of a node and its parents map laid-out coordinates
// onto the canvas.
struct Placement {
    // The rectangle before any scaling. Children resolve against it, so scaling a node never
    // changes how its children are laid out.
    Rect laidOut;
    float sx = 1.0f, sy = 1.0f, ox = 0.0f, oy = 0.0f;
};

}  // namespace

// Climbs to the topmost user-interface ancestor first, then applies each node's layout and scale
// on the way back down. A node whose parent is not a user-interface node is laid out in the full
// canvas.
static Placement Place(const Node& node, Vector2 canvasSize) {
    const Node* parent = node.Parent();
    Placement p;
    if (parent != nullptr && parent->IsUi()) {
        p = Place(*parent, canvasSize);
    } else {
        p.laidOut = {0.0f, 0.0f, canvasSize.x, canvasSize.y};
    }
    if (!node.IsUi())
        return p;
    const Rect r = node.rect.Resolve(p.laidOut);
    const Vector2 scale = node.rect.localScale;
    if (scale.x != 1.0f || scale.y != 1.0f) {
        // Scaling about this node's pivot, after the parents' own mapping.
        const float px = r.x + r.w * node.rect.pivot.x;
        const float py = r.y + r.h * node.rect.pivot.y;
        // Keeps the pivot where it was. With x 100, width 200, pivot 0.5 and scale 0.5, px is 200
        // and ox becomes 100, so the node runs from 150 to 250, still centred on 200. The offsets
        // must be updated before sx and sy, because they use the parents' scale alone.
        p.ox += p.sx * (px - px * scale.x);
        p.oy += p.sy * (py - py * scale.y);
        p.sx *= scale.x;
        p.sy *= scale.y;
    }
    p.laidOut = r;
    return p;
}

Rect Node::CanvasRect() const {
    const Placement p = Place(*this, scene_.canvasSize);
    const Rect& r = p.laidOut;
    return {r.x * p.sx + p.ox, r.y * p.sy + p.oy, r.w * p.sx, r.h * p.sy};
}

void Node::Attach(std::unique_ptr<Component> component) {
    // Set before the scene is told, so that the component already knows its node by then.
    component->node_ = this;
    components_.push_back(std::move(component));
    scene_.OnAttached(*components_.back());
}

}  // namespace cauldron
