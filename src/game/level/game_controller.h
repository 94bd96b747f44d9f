#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/level/difficulty.h"
#include "game/level/level_play_stats.h"
#include "game/level/level_random.h"
#include "game/level/level_status.h"
#include "game/level/player_input_reader.h"
#include "game/mapgen/start_direction.h"

class humanoid;
struct GuiPicture;
class VirtualJoystick;
class VirtualButton;

// Runs one level attempt in the level scene: the set-up chain, the opening countdown and the
// store clock, player input, the camera, and leaving the level.
class GameController : public hw::ComponentOf<GameController>,
                       public hw::HasInstance<GameController> {
public:
    // Process-wide state that outlives the level scene.
    static inline int level_number = 1;
    static constexpr int rolls_per_pack = 24;
    static constexpr int rolls_per_pack_gold = 15;
    static inline int collect_required = 0;
    static constexpr int total_ais = 10;
    static inline std::optional<std::string> lastLoadedSpriteHandle;
    static void ResetStatics();

    // Scene objects and templates, set by the scene builder.
    hw::GameObject* main_camera_parent = nullptr;
    hw::GameObject* main_camera_child = nullptr;
    hw::GameObject* bg_gradient = nullptr;
    int collected_this_level = 0;
    int collected_this_level_gold = 0;
    LevelPlayStats play_stats;
    std::shared_ptr<const hw::GameObject> prefab_collect_tp;
    std::shared_ptr<const hw::GameObject> prefab_collect_tp_particle_destroyed;
    std::shared_ptr<const hw::GameObject> tp_drop_prefab;
    VirtualJoystick* joystick = nullptr;
    std::vector<hw::GameObject*> ALL_HUMANS_;
    difficulty store_difficulty = difficulty::easy;
    std::string store_name = "?";
    std::string store_motto = "?";
    std::optional<LevelRandom> level_rand;
    bool display_7am = false;
    hw::RoutineHandle auto_collect;
    bool can_press_round_end_buttons = false;
    hw::RoutineHandle random_yelling;
    hw::RoutineHandle countdown;
    level_status curr_level_status = level_status::not_started_yet;
    bool cam_disabled = true;
    float chance_AI_wander = 0;
    int players_origin_x = 0;
    int players_origin_z = 0;
    start_direction start_direction_t = start_direction::forward;
    float cam_lerp_speed = 0;
    std::shared_ptr<const hw::GameObject> humanoid_prefab;
    humanoid* player_humanoid = nullptr;
    std::shared_ptr<const hw::GameObject> throw_tp_prefab;
    glm::vec3 cam_offset{0.0f};
    std::string spr_gui_button_released;
    std::string spr_gui_button_pressed;
    VirtualButton* button_throw_tp = nullptr;
    VirtualButton* button_punch = nullptr;
    VirtualButton* button_collect = nullptr;
    VirtualButton* button_ram = nullptr;

    // The store poster shown on the intro splash, the level-end screen and the store's posters,
    // published as the interface sprite kPosterSprite.
    std::shared_ptr<const GuiPicture> poster_picture;
    static constexpr const char* kPosterSprite = "store_poster";
    // The same poster on white, for the poster boards in the store.
    static constexpr const char* kPaperPosterSprite = "store_poster_paper";

    void start() override;
    void update() override;
    void fixed_update() override;
    void TryEnableKeyBindings();

    // Set-up chain callbacks, in the order they run.
    void LoadStoreName();
    void OnColorSchemeLoaded();
    void LoadPoster();
    void FallBackSpriteComplete(std::shared_ptr<const GuiPicture> sprite);
    // The map, the characters and the music, whether the poster is there yet or not.
    void BuildStore();
    void OnMusicLoaded();
    // How long the set-up waits for the level music before it goes on without it.
    static constexpr double kMusicWaitSeconds = 5.0;
    // How long the level's flush plays before the next scene loads.
    static constexpr double kLeaveSeconds = 2.0;
    void SampleFirstFrameOfCameraAnimation();

    // Intro and the opening countdown.
    void PressBeginGameplay();
    void ShowTypicalIntroAnimation();
    void FlashIntroTime();
    void CountDownTilTimeOpen(int t_max);
    // The intro clock in the player's language (StoreClockText).
    static std::string Get6amStr(bool on);
    static std::string Get7amStr(bool on);

    // Characters and camera.
    void CreateHumanoids();
    hw::GameObject* create_humanoid(float speed, int I, bool stagger, bool is_player);
    void CamOverPlayers();

    // The level end and leaving.
    void hide_cart_full_txt();
    void TimeUp();
    void OnLevelEnded();
    void press_next_level();
    void ContinueToNextLevel();
    void PressMenuButton();
    void IncFailures();
    void SkipLevel();
    void PressRatingStar(int rating);
    void PressSendReview();
    void PressNoThanksOnReviewScreen();
    // The inline emoji of the rating windows' texts.
    static std::string GetHappyFaceEmoji();
    bool PlayerDevoured() const;

private:
    hw::Routine count_down_time_til_open(int t_max);
    hw::Routine Countdown();
    hw::Routine RandomYelling();
    hw::Routine AutoCollect();
    hw::Routine TypicalIntroAnimationCoroutine();
    hw::Routine flash_intro_time();
    hw::Routine DelayedCloseRatingScreen();
    hw::Routine BuildStoreNextFrame();
    hw::Routine WaitForLevelMusic();
    bool music_reported_ = false;
    void GeneratePosterSprite();
    void AttemptCollect();
    PlayerInputReader player_input_;
    void TransitionToScene(const std::string& scene);
    bool leaving_ = false;
    void PlayCanvasClip(std::string_view clip);
};
