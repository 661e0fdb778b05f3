// The AR dialog: its configuration step hands the balloon, the character and the words (the
// first of each, in the group "Values") to the scene's speaker, who keeps the character's
// proportions; without a camera the scene is a preview and is read to its end like a dialog.
#include <gtest/gtest.h>

#include "engine/media/camera_service.h"
#include "minigames/framework/ar_session.h"
#include "minigames/framework/ar_solving.h"
#include "narrative/dialog/ar_character_initializer.h"
#include "narrative/dialog/descriptor.h"
#include "narrative/dialog/dialog_game.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::Dialog;
using RovanterTest::MakeAsset;

struct ArDialogScene : RovanterTest::GameScene<Dialog> {
    RovanterTest::TempDir dir;
    Rovanter::Asset Picture(const std::string& key, int width, int height, std::optional<std::string> group = "Values") {
        auto a = MakeAsset(key, "/files/" + key + ".png", "Image", {}, {}, std::move(group));
        auto texture = std::make_shared<Engine::Texture>(width, height);
        texture->Fill(Engine::Color::Rgba8(200, 120, 60));
        const auto png = texture->EncodeToPNG();
        const auto path = dir.Path() / (key + ".png");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        a.localPath = path.string();
        return a;
    }
};
struct ArDialogFixture : testing::Test, ArDialogScene {};

TEST_F(ArDialogFixture, TheRecordsSpeakerBalloonAndWordsGoToTheSceneSpeaker) {
    Rovanter::Scene s;
    s.key = "scene-guide";
    // Outside the group "Values": not the AR dialog's, skipped.
    s.assets.push_back(MakeAsset("text-character-dialogar", "Pas celui-ci", "Text", {}, {}, std::string("Other")));
    s.assets.push_back(Picture("image-archaracter-dialogar", 1000, 2000));
    s.assets.push_back(Picture("image-arspeechballoon-dialogar", 300, 200));
    s.assets.push_back(MakeAsset("text-character-dialogar", "Bonjour, je suis le guide.", "Text", {}, {}, std::string("Values")));
    s.assets.push_back(MakeAsset("text-character-dialogar", "Le second texte", "Text", {}, {}, std::string("Values")));
    Load(Rovanter::Dialog::ArDescriptor(), "DialogAR", s);
    ASSERT_EQ(game->textBlocks.size(), 1u);
    EXPECT_EQ(game->textBlocks[0], "Bonjour, je suis le guide.");
    auto* speaker = h.world().FindObjectOfType<Rovanter::ArCharacterInitializer>(true);
    ASSERT_NE(speaker, nullptr);
    // 1000 x 2000 pixels: half as wide as tall at the standing height.
    const auto* body = speaker->CharacterSpriteRenderer->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(body->sizeDelta, (Engine::Vector2{350, 700}));
    ASSERT_TRUE(speaker->DialogSpeechSpriteRenderer->sprite);
    EXPECT_EQ(speaker->DialogSpeechSpriteRenderer->sprite->texture->Width(), 300) << "the record's balloon";
    for (const auto& child : speaker->DialogTransform->GetGameObject().Children())
        if (child->name.starts_with("Puff")) {
            EXPECT_FALSE(child->ActiveSelf()) << "the drawn puffs belong to the drawn balloon";
        }
}

TEST_F(ArDialogFixture, WithoutACameraThePreviewIsReadToItsEnd) {
    Rovanter::Scene s;
    s.key = "scene-guide";
    s.assets.push_back(MakeAsset("text-character-dialogar", "Bonjour !", "Text", {}, {}, std::string("Values")));
    Load(Rovanter::Dialog::ArDescriptor(), "DialogAR", s);
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateDialogAR] scene \"scene-guide\": no picture to look for"));
    ASSERT_TRUE(h.Until([&] { return game->nextButton->GetGameObject().ActiveInHierarchy(); }, 2)) << "the speaker is shown on the preview";
    EXPECT_TRUE(Rovanter::PlayThroughTemplate(h, Rovanter::Dialog::SolveAr, false));
    EXPECT_TRUE(refs.loading && refs.loading->ActiveSelf()) << "the dialog ends by leaving its scene";
}

// A record that names no picture to look for, on a device with a camera: the speaker stands in
// the middle of the camera's picture and the dialog is read, rather than the scene blocked.
TEST_F(ArDialogFixture, WithACameraButNoPictureToLookForTheSpeakerStandsInTheMiddle) {
    const auto wall = Picture("wall", 480, 640);
    Engine::CameraService::Install(h.world(), std::make_shared<Engine::FileCameraProvider>(*wall.localPath));
    Rovanter::Scene s;
    s.key = "scene-guide";
    s.assets.push_back(MakeAsset("text-character-dialogar", "Bonjour !", "Text", {}, {}, std::string("Values")));
    Load(Rovanter::Dialog::ArDescriptor(), "DialogAR", s);
    auto& session = *h.world().FindObjectOfType<Orvik::AR::ArSession>();
    ASSERT_TRUE(Orvik::AR::WaitWhileFilming(h, [&] { return game->nextButton->GetGameObject().ActiveInHierarchy(); }, 30));
    EXPECT_EQ(session.CurrentMode(), Orvik::AR::ArSession::Mode::Tracking) << "the camera's picture, not a preview";
    EXPECT_FALSE(session.failurePanel->ActiveSelf());
    EXPECT_FALSE(session.previewPicture->GetGameObject().ActiveSelf()) << "no picture drawn where none was filmed";
    EXPECT_TRUE(Rovanter::PlayThroughTemplate(h, Rovanter::Dialog::SolveAr, false));
}

}  // namespace
