#pragma once

#include "platform/Canvas.h"
#include "platform/Letterbox.h"

namespace cauldron {

class Scene;

// Draws a scene on a canvas: the world's sprites, particles and lights through the camera in
// sorting order, then the user interface in tree order, the whole fitted into the canvas with
// bars where the aspects differ.
class SceneRenderer {
  public:
    // The colour of the bars and of anything the scene leaves undrawn.
    Color background{0.08f, 0.05f, 0.04f, 1.0f};

    // The keyboard's focus, in canvas pixels, drawn as a ring over everything; empty for none.
    Rect focusRing;

    void Render(const Scene& scene, Canvas& canvas);
    // The fit of the last frame, for mapping pointer positions back to the canvas.
    const Letterbox& LastFit() const { return fit_; }
    static Letterbox FitFor(const Scene& scene, const Canvas& canvas);

  private:
    static void DrawRing(Canvas& canvas, Rect canvasRing, float scale);
    Letterbox fit_;
};

}  // namespace cauldron
