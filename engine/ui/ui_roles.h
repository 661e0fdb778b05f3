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
// What a graphic draws as: the draw list switches on these instead of casting every graphic.
inline constexpr std::uint32_t Image = 1u << 7;
inline constexpr std::uint32_t RawImage = 1u << 8;
inline constexpr std::uint32_t Text = 1u << 9;
}  // namespace Engine::UiRole
