// The common-asset keys of the scene template, in one place: the platform's common-assets
// document supplies a picture or a caption for each; a missing key keeps the authored look.
#pragma once

#include <array>
#include <string_view>

namespace Orvik::MiniGames::TemplateKeys {

// Pictures: only parts that any picture fits (a band, round markers); the rounded windows and
// buttons keep their drawn look, which stretches to every size.
inline constexpr std::string_view HeaderBackground = "template-header";
inline constexpr std::string_view ErrorMarker = "template-error";
inline constexpr std::string_view CoinIcon = "template-coin";

// Captions.
inline constexpr std::string_view TutorialTitle = "text-tutorial-title";
inline constexpr std::string_view TutorialPlay = "text-tutorial-play";
inline constexpr std::string_view WinTitle = "text-win-title";
inline constexpr std::string_view WinMessage = "text-win-message";
inline constexpr std::string_view WinContinue = "text-win-continue";
inline constexpr std::string_view LoseTitle = "text-lose-title";
inline constexpr std::string_view LoseMessage = "text-lose-message";
inline constexpr std::string_view LoseRetry = "text-lose-retry";
inline constexpr std::string_view LoseGiveUp = "text-lose-giveup";
inline constexpr std::string_view LootTitle = "text-loot-title";
inline constexpr std::string_view LootContinue = "text-loot-continue";
inline constexpr std::string_view PassTitle = "text-pass-title";
inline constexpr std::string_view PassMessage = "text-pass-message";
inline constexpr std::string_view PassConfirm = "text-pass-confirm";
inline constexpr std::string_view PassCancel = "text-pass-cancel";
inline constexpr std::string_view PassButton = "text-pass-button";

inline constexpr std::array kPictures{HeaderBackground, ErrorMarker, CoinIcon};
inline constexpr std::array kCaptions{TutorialTitle, TutorialPlay, WinTitle,    WinMessage,   WinContinue, LoseTitle,
                                      LoseMessage,   LoseRetry,    LoseGiveUp,  LootTitle,    LootContinue, PassTitle,
                                      PassMessage,   PassConfirm,  PassCancel,  PassButton};

}  // namespace Orvik::MiniGames::TemplateKeys
