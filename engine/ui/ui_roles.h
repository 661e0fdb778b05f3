// The UI's component roles (see Component::HasRole): what the draw walk, hit testing and layout
// look for on every object, every frame.
#pragma once

#include <cstdint>

namespace Engine::UiRole {
inline constexpr std::uint32_t Graphic = 1u << 0;
inline constexpr std::uint32_t CanvasGroup = 1u << 1;
inline constexpr std::uint32_t Mask = 1u << 2;
inline constexpr std::uint32_t LayoutGroup = 1u << 3;
inline constexpr std::uint32_t SizeFitter = 1u << 4;
inline constexpr std::uint32_t LayoutAny = LayoutGroup | SizeFitter;
inline constexpr std::uint32_t Rect = 1u << 5;
inline constexpr std::uint32_t LayoutElement = 1u << 6;
}  // namespace Engine::UiRole
