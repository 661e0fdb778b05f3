// A key and a sprite, as template dictionaries pair them. No flow uses it yet.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Engine {
struct Sprite;
}

namespace Rovanter {

struct TemplateSprite {
    TemplateSprite() = default;
    TemplateSprite(std::optional<std::string> key, std::shared_ptr<Engine::Sprite> sprite) : Key(std::move(key)), Sprite(std::move(sprite)) {}

    std::optional<std::string> Key;
    std::shared_ptr<Engine::Sprite> Sprite;
    bool operator==(const TemplateSprite&) const = default;
};

}  // namespace Rovanter
