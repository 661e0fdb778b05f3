// Photographing what the screen shows. A game asks for the next frame drawn (Request); the
// front end that draws the world (the SDL backend) reads that frame back once it is drawn and
// hands it over as a texture of the screen's pixels, then calls every waiting request. A world
// that nothing draws (headless) has no front end: HasFrontEnd() is false and the game makes its
// picture another way. This is what "render the scene camera into an off-screen target and read
// it back" becomes here: the composition is exactly the frame the player sees.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/texture.h"

namespace Engine {

class FrameCapture {
public:
    using Done = std::function<void(TexturePtr picture)>;

    static FrameCapture& Of(World& world) { return world.Service<FrameCapture>(); }

    // `done` runs once the next frame has been drawn, with that frame (top row first).
    void Request(Done done) { waiting_.push_back(std::move(done)); }
    bool Pending() const { return !waiting_.empty(); }
    bool HasFrontEnd() const { return frontEnd_; }

    // --- front ends
    void SetFrontEnd(bool drawing) { frontEnd_ = drawing; }
    // Hands the drawn frame to every waiting request (none when it could not be read).
    void Deliver(const TexturePtr& picture) {
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& done : waiting) done(picture);
    }

private:
    std::vector<Done> waiting_;
    bool frontEnd_ = false;
};

}  // namespace Engine
