/*
 * Turns the scene tree into draw calls on a Canvas, one Render per picture. The letterbox fit is
 * worked out first, and the drawing helpers use it to turn canvas rectangles into output pixels.
 * Drawer then walks the tree twice: World gathers and sorts the world's renderers, and Ui draws
 * the interface over them in tree order, handing the clip of scroll views down. The focus ring
 * follows, and the bars go last to cover whatever spills out of the game area.
 */
#include "platform/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Light2D.h"
#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

namespace {

// How high the waves run under reduced motion, against the authored height.
constexpr float kReducedWave = 0.35f;

// Something of the world to draw, in the order the sort gives.
struct WorldItem {
    // Lower values are drawn first and so lie further back.
    int sortingOrder;
    std::size_t treeIndex;
    const Component* component;
};

// Appends the drawable components in tree order. A hidden, destroyed or interface node ends the
// walk for its whole subtree, so a world node placed below an interface node is not drawn.
void CollectWorld(const Node& node, std::vector<WorldItem>& out, std::size_t& index) {
    if (!node.ActiveSelf() || node.IsDestroyed() || node.IsUi())
        return;
    for (const auto& c : node.Components()) {
        if (!c->enabled || c->IsDestroyed())
            continue;
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
            out.push_back({s->sortingOrder, index++, s});
        } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
            out.push_back({p->sortingOrder, index++, p});
        } else if (auto* l = dynamic_cast<const Light2D*>(c.get())) {
            out.push_back({l->sortingOrder, index++, l});
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        CollectWorld(*node.Child(i), out, index);
}

class Drawer {
  public:
    Drawer(const Scene& scene, Canvas& canvas, const Letterbox& fit)
        : scene_(scene), canvas_(canvas), fit_(fit) {}

    void World() {
        std::vector<WorldItem> items;
        std::size_t index = 0;
        CollectWorld(scene_.Root(), items, index);
        // The sort must be stable: items with equal sortingOrder keep their tree order. Orders 5,
        // 0, 0 draw as second, third, first.
        std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.sortingOrder < b.sortingOrder;
        });
        for (const WorldItem& item : items) {
            if (auto* s = dynamic_cast<const SpriteRenderer*>(item.component))
                Sprite(*s);
            if (auto* p = dynamic_cast<const ParticleSystem*>(item.component))
                Particles(*p);
            if (auto* l = dynamic_cast<const Light2D*>(item.component))
                Light(*l);
        }
    }

    // An empty `clip` means no clipping. It is passed by value, so the narrowing done by a scroll
    // view reaches its descendants but not its siblings. World nodes draw nothing here, yet their
    // children are visited, which is how the walk gets past the root.
    void Ui(const Node& node, Rect clip) {
        if (!node.ActiveSelf() || node.IsDestroyed())
            return;
        if (node.IsUi()) {
            const Rect rect = fit_.ToOutput(node.CanvasRect());
            // Inside a scroll view, what lies wholly outside it shows nothing: a long list draws
            // only the rows in view. Children may stand outside their parent, so they are
            // still visited.
            const bool hidden = !clip.Empty() && !rect.Empty() && clip.Intersect(rect).Empty();
            // Components draw in the order they sit on the node, so a Label that comes after an
            // Image lies on top of it.
            for (const auto& c : node.Components()) {
                if (hidden)
                    break;
                if (!c->enabled || c->IsDestroyed())
                    continue;
                if (auto* image = dynamic_cast<const Image*>(c.get()))
                    Picture(*image, rect, clip);
                if (auto* label = dynamic_cast<const Label*>(c.get()))
                    Text(*label, rect, clip);
            }
            if (node.GetComponent<ScrollView>() != nullptr) {
                // Nested views show only their overlap: a clip spanning x 0 to 100 and a view
                // spanning 60 to 160 leave 60 to 100.
                clip = clip.Empty() ? rect : clip.Intersect(rect);
                // The walk has to stop here, because an empty rectangle handed down would read as
                // no clip and the content would draw unclipped.
                if (clip.Empty())
                    return;  // nothing of the content can show
            }
        }
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            Ui(*node.Child(i), clip);
    }

  private:
    // Takes a centre and size in world units and gives output pixels. The sign of the size is
    // dropped, as mirroring travels separately in flipX. At 192 pixels per unit, a size of 2 by 1
    // at the origin becomes the canvas rectangle x 348, y 864, 384 wide and 192 high, which is
    // then fitted.
    Rect WorldRect(Vector3 centre, Vector2 size) const {
        const float ppu = scene_.PixelsPerUnit();
        const Vector2 c = scene_.WorldToCanvas(centre);
        const float w = std::fabs(size.x) * ppu;
        const float h = std::fabs(size.y) * ppu;
        return fit_.ToOutput(Rect{c.x - w * 0.5f, c.y - h * 0.5f, w, h});
    }

    void Sprite(const SpriteRenderer& s) {
        if (s.picture.empty() || s.color.a <= 0.0f)
            return;
        const Node& node = s.GetNode();
        const Vector3 scale = node.WorldScale();
        PictureDraw d;
        d.picture = s.picture;
        d.dest = WorldRect(node.WorldPosition(), {s.size.x * scale.x, s.size.y * scale.y});
        d.tint = s.color;
        // The two mirrorings cancel out: a flipped sprite on a node with negative x scale is drawn
        // unflipped.
        d.flipX = s.flipX != (scale.x < 0.0f);
        // Negated because world y points up while output y points down; Particles does the same.
        d.rotationDegrees = -node.transform.rotation;
        d.blend = s.additive ? BlendMode::Additive : BlendMode::Alpha;
        // The wave values are filled in only for an enabled Material with the Wave shader; other
        // sprites keep the defaults of PictureDraw.
        if (const auto* m = node.GetComponent<Material>();
            m != nullptr && m->enabled && m->shader == Shader::Wave) {
            d.wave = WaveDistortion{m->GetFloat(Material::kWaveAmplitude),
                                    m->GetFloat(Material::kWaveFrequency), m->WavePhase()};
            // Reduced motion: the water still moves, a third as high.
            if (scene_.GetPlatform().presentation.reducedMotion)
                d.wave.amplitude *= kReducedWave;
        }
        canvas_.Draw(d);
    }

    void Particles(const ParticleSystem& p) {
        if (p.picture.empty())
            return;
        for (const ParticleSystem::Particle& particle : p.Particles()) {
            // Runs from 0 at birth to 1 at the end of life. A lifetime of zero counts as ended,
            // which also avoids dividing by zero.
            const float t = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
            // Goes evenly from the full size to size times endSizeFactor: size 2 with factor 0.5
            // is 1.5 at half life.
            const float size = particle.size * (1.0f + (p.endSizeFactor - 1.0f) * t);
            PictureDraw d;
            d.picture = p.picture;
            // Particle positions are used as world coordinates directly; the node's own transform
            // is not applied.
            d.dest = WorldRect({particle.position.x, particle.position.y, 0.0f}, {size, size});
            d.tint = particle.color;
            // Fading multiplies the particle's own alpha: 0.8 at a quarter of its life is drawn at
            // 0.6.
            if (p.fadeOut)
                d.tint.a *= 1.0f - t;
            d.rotationDegrees = -particle.rotation;
            d.blend = p.additive ? BlendMode::Additive : BlendMode::Alpha;
            if (d.tint.a > 0.0f)
                canvas_.Draw(d);
        }
    }

    void Light(const Light2D& l) {
        if (l.intensity <= 0.0f)
            return;
        PictureDraw d;
        // The namespace is spelled out because the member function Picture hides the type of that
        // name inside this class.
        d.picture = cauldron::Picture{"fx/glow.svg"};
        // The radius is in world units and is not affected by the node's scale.
        const float diameter = l.radius * 2.0f;
        d.dest = WorldRect(l.GetNode().WorldPosition(), {diameter, diameter});
        d.tint = l.color;
        // Intensity acts through alpha, which is capped at 1: alpha 0.8 at intensity 1.5 would be
        // 1.2 and is drawn as 1.
        d.tint.a = std::clamp(l.color.a * l.intensity, 0.0f, 1.0f);
        d.blend = BlendMode::Additive;
        canvas_.Draw(d);
    }

    // `rect` is a copy, so it can be narrowed here without moving the label or children that share
    // the caller's rectangle.
    void Picture(const Image& image, Rect rect, const Rect& clip) {
        if (image.picture.empty() || image.color.a <= 0.0f || image.fillAmount <= 0.0f) {
            // Sorts out the two reasons for being here: an image that is transparent or unfilled
            // draws nothing, while one that only lacks a picture still draws its panel.
            if (image.picture.empty() && image.color.a > 0.0f && image.fillAmount > 0.0f) {
                // An image without a picture is a plain panel of its colour.
                Rect r = rect;
                if (image.fillMethod == FillMethod::Horizontal)
                    r.w *= image.fillAmount;
                if (image.fillMethod == FillMethod::Vertical) {
                    // Vertical filling rises from the bottom edge. As y grows downwards, the top
                    // moves: a panel 100 high filled to 0.25 starts 75 lower and is 25 high.
                    r.y += r.h * (1.0f - image.fillAmount);
                    r.h *= image.fillAmount;
                }
                canvas_.Draw(RectDraw{r, image.color, clip});
            }
            return;
        }
        if (image.preserveAspect && image.aspect > 0.0f) {
            const float want = image.aspect;
            // Shrinks the longer side and centres the result. For aspect 1 in a box 200 by 100,
            // the width becomes 100 and x moves by 50.
            if (rect.w / rect.h > want) {
                const float w = rect.h * want;
                rect.x += (rect.w - w) * 0.5f;
                rect.w = w;
            } else {
                const float h = rect.w / want;
                rect.y += (rect.h - h) * 0.5f;
                rect.h = h;
            }
        }
        PictureDraw d;
        d.picture = image.picture;
        d.dest = rect;
        d.tint = image.color;
        // The slice is scaled with the fit so that borders keep their proportion to the rest;
        // sliceSource is passed on unscaled.
        d.slice = image.slice * fit_.scale;
        d.sliceSource = image.sliceSource;
        d.fillAmount = image.fillAmount;
        d.fillMethod = image.fillMethod;
        d.clip = clip;
        canvas_.Draw(d);
    }

    void Text(const Label& label, const Rect& rect, const Rect& clip) {
        if (label.text.empty() || label.color.a <= 0.0f || label.maxVisibleCharacters == 0)
            return;
        TextDraw d;
        d.text = label.text;
        d.dest = rect;
        // The player's text size; the canvas keeps each text inside its box.
        const float textScale = scene_.GetPlatform().presentation.textScale;
        // The fit and the player's setting multiply: size 40 at fit 0.5 and text scale 1.5 gives
        // 30 output pixels. canvasScale carries the same factor without the font size.
        d.fontSize = label.fontSize * fit_.scale * textScale;
        d.canvasScale = fit_.scale * textScale;
        d.color = label.color;
        d.alignment = label.alignment;
        d.visibleCharacters = label.maxVisibleCharacters;
        d.wrap = label.wrap;
        d.bold = label.bold;
        d.outline = label.outline;
        d.clip = clip;
        canvas_.Draw(d);
    }

    // Borrowed, not owned: a Drawer lives only within one Render call, which all three outlast.
    const Scene& scene_;
    Canvas& canvas_;
    const Letterbox& fit_;
};

}  // namespace

// Two bands, dark outside and bright inside, so that the ring shows on parchment, wood and the
// night sky alike.
void SceneRenderer::DrawRing(Canvas& canvas, Rect r, float scale) {
    // Bands keep at least 2 output pixels, so the ring stays visible in a small window: at scale
    // 0.25 the 1.5 is raised to 2.
    const float band = std::max(2.0f, 6.0f * scale);
    const Color outer{0.16f, 0.10f, 0.06f, 1.0f};
    const Color inner{1.0f, 0.85f, 0.29f, 1.0f};
    // Both frames lie outside `r`, leaving the focused item uncovered. With a band of 6, the dark
    // one covers 12 to 6 pixels out and the bright one 6 to 0.
    for (const auto& [grow, colour] : {std::pair{band * 2.0f, outer}, std::pair{band, inner}}) {
        const Rect o{r.x - grow, r.y - grow, r.w + grow * 2.0f, r.h + grow * 2.0f};
        canvas.Draw(RectDraw{{o.x, o.y, o.w, band}, colour, {}});
        canvas.Draw(RectDraw{{o.x, o.y + o.h - band, o.w, band}, colour, {}});
        // The side strips are a band shorter at each end, because the top and bottom strips
        // already cover the corners.
        canvas.Draw(RectDraw{{o.x, o.y + band, band, o.h - band * 2.0f}, colour, {}});
        canvas.Draw(RectDraw{{o.x + o.w - band, o.y + band, band, o.h - band * 2.0f}, colour, {}});
    }
}

Letterbox SceneRenderer::FitFor(const Scene& scene, const Canvas& canvas) {
    return Letterbox::Fit(scene.canvasSize, canvas.PixelSize());
}

void SceneRenderer::Render(const Scene& scene, Canvas& canvas) {
    // Stored before drawing, since Drawer refers to it and LastFit hands it out afterwards.
    fit_ = FitFor(scene, canvas);
    canvas.Begin(background);
    Drawer drawer(scene, canvas, fit_);
    drawer.World();
    drawer.Ui(scene.Root(), Rect{});
    if (!focusRing.Empty())
        DrawRing(canvas, fit_.ToOutput(focusRing), fit_.scale);
    // Bars over anything of the world that reaches past the canvas.
    const Vector2 out = canvas.PixelSize();
    const Rect game = fit_.ToOutput(Rect{0.0f, 0.0f, scene.canvasSize.x, scene.canvasSize.y});
    // An offset of half a pixel or less gets no bar. With an output 1000 wide, game.x 200 and
    // game.w 600, the bars cover 0 to 200 and 800 to 1000.
    if (game.x > 0.5f) {
        canvas.Draw(RectDraw{{0.0f, 0.0f, game.x, out.y}, background, {}});
        canvas.Draw(
            RectDraw{{game.x + game.w, 0.0f, out.x - game.x - game.w, out.y}, background, {}});
    }
    if (game.y > 0.5f) {
        canvas.Draw(RectDraw{{0.0f, 0.0f, out.x, game.y}, background, {}});
        canvas.Draw(
            RectDraw{{0.0f, game.y + game.h, out.x, out.y - game.y - game.h}, background, {}});
    }
    canvas.End();
}

}  // namespace cauldron
