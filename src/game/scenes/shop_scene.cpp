/*
 * Builds the shop: camera and light, the character, the resume screen with its six categories, the
 * item strip and the popups, wired into ShopControl and ShopPopupControl. Helpers make captions,
 * layered buttons and item tiles; the larger builders place them and store the pointers the
 * controls work through. Presses run from a button's lambda to one of the two controls. The order
 * in BuildShopScene matters: the popup control comes before the loot box button that calls it, and
 * the resume screen before the character, which uses one of its widgets.
 */
#include "game/scenes/shop_scene.h"

#include <utility>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera_component.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/layers.h"
#include "engine/render/model_template.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/item_screenshot_taker.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/audio_control_shop.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/menu_music_player.h"
#include "game/level/canvas_ratio_scaler.h"
#include "game/level/rotate.h"
#include "game/scenes/popup_host.h"
#include "game/scenes/settings_window.h"
#include "game/scenes/ui_parts.h"
#include "game/shop/shop_autopilot.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_model_stand.h"
#include "game/shop/shop_popup_control.h"
#include "game/shop/spin_roll.h"
#include "game/shop/upgrade_nib.h"
#include "game/shop/upgrade_scroller.h"

using namespace ui_parts;

namespace {

// The panel colour is partly see-through (alpha 0.85), so the background shows through the shop's
// own panels; the cream used for the popup panels is opaque.
constexpr glm::vec4 kInk{0.17f, 0.14f, 0.25f, 1.0f}, kWhite{1, 1, 1, 1},
    kGold{1.0f, 0.84f, 0.25f, 1.0f}, kGreen{0.36f, 0.84f, 0.36f, 1}, kBlue{0.32f, 0.62f, 1.0f, 1},
    kRed{1.0f, 0.42f, 0.36f, 1}, kPanel{0.24f, 0.16f, 0.42f, 0.85f},
    kCream{1.0f, 0.96f, 0.86f, 1.0f};

// Label with the shop's display font and dark outline. Callers that want another font, alignment
// or outline width change the returned text afterwards.
hw::Text* Caption(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 at,
                  glm::vec2 size, float font_size, glm::vec4 color = kWhite) {
    hw::Text* t = Label(parent, name, anchor, at, size, font_size);
    t->font = "BebasNeue";
    t->color = color;
    t->outline_color = kInk;
    return t;
}

// A chunky button: a sliced face, its caption and a darker shadow under it.
struct Chunky {
    // The root, which carries the Button; the face, shadow and caption are its children. The
    // struct holds plain pointers and owns nothing, so callers may keep the one member they need
    // and drop the rest.
    hw::GameObject* object;
    hw::Button* button;
    hw::Image* face;
    hw::Image* shadow;
    hw::Text* caption;
};

// Builds the layers from back to front (shadow, face, caption) and returns them, so the caller can
// restyle a layer or store it in a control. The children's names are used later for lookups, so
// they should stay as they are.
Chunky ChunkyButton(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size, glm::vec4 color, float font_size,
                    std::function<void()> on_press) {
    hw::GameObject* b = Group(parent, name, anchor, at, size);
    // Scaling the colour scales its alpha too: kGreen (0.36, 0.84, 0.36, 1) becomes (0.216, 0.504,
    // 0.216, 0.6). The next line sets the alpha back to 1, so the shadow stays solid.
    hw::Image* shadow = Picture(*b, "shadow", kCentre, {0, -8}, size, color * 0.6f);
    shadow->color.a = 1;
    shadow->sprite = "button_wide";
    shadow->type = hw::Image::Type::Sliced;
    hw::Image* face = Picture(*b, "bg", kCentre, {0, 0}, size, color);
    face->sprite = "button_wide";
    face->type = hw::Image::Type::Sliced;
    face->raycast_target = true;
    hw::Text* caption = Caption(*b, "caption", kCentre, {0, 2}, size - glm::vec2(24, 8), font_size);
    // Long captions shrink to fit instead of spilling over: a font size of 52 may drop to 20.8
    // within a box 24 narrower and 8 lower than the button.
    caption->auto_size = true;
    caption->max_size = font_size;
    caption->min_size = font_size * 0.4f;
    auto* button = b->add_component<hw::Button>();
    button->target_graphic = "bg";
    button->highlighted_color = {0.9f, 0.95f, 1.0f, 1.0f};
    // An empty function adds no handler, so a button can be built without an action.
    if (on_press) button->on_click.push_back(std::move(on_press));
    return {b, button, face, shadow, caption};
}

// Keeps the picture's proportions inside the given box, so a size that does not match the sprite
// leaves space rather than stretching it.
hw::Image* Sprite(hw::GameObject& parent, const char* name, const char* sprite, glm::vec2 anchor,
                  glm::vec2 at, glm::vec2 size, glm::vec4 color = kWhite) {
    hw::Image* i = Picture(parent, name, anchor, at, size, color);
    i->sprite = sprite;
    i->preserve_aspect = true;
    return i;
}

// The item tile: frame, thumbnail, name and rarity, check mark and lock.
std::shared_ptr<const hw::GameObject> MakeNibTemplate(glm::vec2 size, bool list_tile) {
    // Made outside any scene, as a pattern to be copied by instantiate. No pointers to the parts
    // are handed to UpgradeNib here, so the child names are what tells them apart: rename one only
    // together with the code that looks for it.
    auto root = std::make_shared<hw::GameObject>("Nib");
    root->add_component<hw::RectTransform>()->size_delta = size;
    hw::GameObject& tile = *root;
    // The sizes derive from the tile: 200 by 300 gives a frame of 190 by 290 and a square picture
    // of 166.
    hw::Image* bg = Picture(tile, "bg", kCentre, {0, 0}, size - glm::vec2(10, 10), kWhite);
    bg->sprite = "panel";
    bg->type = hw::Image::Type::Sliced;
    // Only a list tile takes touches. The loot tile lies over the box to tap, and its frame would
    // otherwise catch the taps meant for the box.
    bg->raycast_target = list_tile;
    Picture(tile, "inner", kTop, {0, -16}, {size.x - 34, size.x - 34}, {0.93f, 0.9f, 1.0f, 1})
        ->sprite = "panel";
    hw::Image* shot =
        Picture(tile, "img_screenshot", kTop, {0, -16}, {size.x - 34, size.x - 34}, kWhite);
    shot->preserve_aspect = true;
    // The offset centres the spinner on the picture. For a width of 200 the picture runs from 16
    // to 182 below the top, the spinner is 83 high and starts at 57.5, and both are centred at 99.
    hw::Image* spin = Sprite(tile, "spinner", "spinner", kTop, {0, -16 - (size.x - 34) * 0.25f},
                             {(size.x - 34) * 0.5f, (size.x - 34) * 0.5f}, {1.0f, 0.62f, 0.2f, 1});
    spin->game_object().add_component<Rotate>()->rate = -6.0f;
    // As wide as the picture, so a long name wraps or shrinks inside the frame.
    hw::Text* header = Label(tile, "text_header", kBottom, {0, 46}, {size.x - 34, 60}, 30);
    header->font = "BebasNeue";
    header->color = kInk;
    header->outline_width = 0;
    header->auto_size = true;
    header->max_size = 30;
    header->min_size = 14;
    hw::Text* rarity = Label(tile, "text_rarity", kBottom, {0, 14}, {size.x - 34, 34}, 24);
    rarity->outline_color = kInk;
    rarity->outline_width = 2.5f;
    Sprite(tile, "equipped_check", "check", kTopRight, {-6, -6}, {56, 56}, kGreen);
    Sprite(tile, "locked_icon", "lock", kTop, {0, -16 - (size.x - 34) * 0.3f}, {72, 72}, kInk);
    // Tiles shown alone get no button; they are for display, and the buttons around them do the
    // work.
    if (list_tile) {
        auto* button = tile.add_component<hw::Button>();
        button->target_graphic = "bg";
        button->highlighted_color = {0.9f, 0.95f, 1.0f, 1.0f};
    }
    // Added last, when the parts and the optional button are already in place.
    tile.add_component<UpgradeNib>();
    return root;
}

// Makes one display tile under the parent. The template is a temporary that lasts just for this
// statement, and the tile is the copy instantiate made. The parent must already belong to a scene,
// because its scene does the copying.
UpgradeNib* SoloNib(hw::GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    hw::GameObject* o = parent.scene()->instantiate(*MakeNibTemplate(size, false), &parent);
    o->set_name(name);
    o->get_component<hw::RectTransform>()->anchored_position = at;
    return o->get_component<UpgradeNib>();
}

// Must run after BuildResumeScreen, which sets shop.widget_character; the last line here reads
// through that pointer without a check.
void BuildCharacter(hw::Scene& scene, ShopControl& shop, hw::Canvas& canvas,
                    hw::CameraComponent& camera) {
    hw::GameObject* model = scene.instantiate(*hw::ModelLibrary::get("character"));
    model->set_name("player_model");
    // The shop's figure pushes no cart.
    if (hw::GameObject* cart = model->find("cart")) {
        // Renamed before it is destroyed, so a search for "cart" no longer finds it, whether or
        // not the object is already gone.
        cart->set_name("no cart");
        scene.destroy(cart);
    }
    auto* human = model->add_component<HumanModel>();
    shop.player_model = human;
    // Confetti bursting up around the figure when an item is put on.
    hw::ParticleSettings confetti;
    confetti.max_particles = 40;
    // A rate of zero means no steady stream: the confetti has to be set off by other code when an
    // item is put on.
    confetti.rate = 0;
    confetti.lifetime_min = 0.5f;
    confetti.lifetime_max = 0.9f;
    confetti.start_size = 0.12f;
    // Without the random part, a speed of 3.5 against a pull of 6 peaks after about 0.58 seconds,
    // roughly 1 unit up. Lifetimes run from 0.5 to 0.9 seconds, so the longer-lived pieces are
    // seen falling again.
    confetti.start_velocity = {0.0f, 3.5f, 0.0f};
    confetti.velocity_randomness = 2.5f;
    confetti.spawn_radius = 0.35f;
    confetti.gravity = {0.0f, -6.0f, 0.0f};
    // The last key has alpha 0, so the pieces fade out over the second half of their life instead
    // of vanishing at once.
    confetti.color_over_life.keys = {{0.0f, {1.0f, 0.95f, 0.4f, 1.0f}},
                                     {0.5f, {0.4f, 1.0f, 0.5f, 1.0f}},
                                     {1.0f, {1.0f, 0.5f, 0.9f, 0.0f}}};
    confetti.size_over_life.keys = {{0.0f, 1.0f}, {1.0f, 0.5f}};
    // A child of the model, so the burst moves with the figure; the offset lifts it 0.7 above the
    // model's origin.
    hw::GameObject* sparks = scene.create("particles_equip", model);
    sparks->set_local_position({0.0f, 0.7f, 0.0f});
    sparks->add_component<hw::ParticleEmitter>(confetti);
    shop.particles_equip = sparks;
    // The figure is a world object while its place on screen is a canvas widget, so the stand is
    // given the camera, the canvas and the widget's rectangle to relate the two.
    auto* stand = model->add_component<ShopModelStand>();
    stand->camera = &camera;
    stand->canvas = &canvas;
    stand->widget = shop.widget_character->get_component<hw::RectTransform>();
}

// Creates the widgets and writes their pointers into shop. The lambdas store the addresses of shop
// and popup, so both must live as long as the buttons do.
void BuildResumeScreen(hw::GameObject& canvas, ShopControl& shop, ShopPopupControl& popup) {
    // Totals, top left.
    hw::GameObject* stats = Group(canvas, "widget_stats", kTopLeft, {40, -30}, {560, 250});
    shop.widget_stats = stats;
    Panel(*stats, "bg", kCentre, {0, 0}, {560, 250}, kPanel);
    shop.text_rolls_header = Caption(*stats, "rolls_header", kTopLeft, {30, -18}, {500, 50}, 44);
    shop.text_rolls_header->alignment = hw::TextAlignment::Left;
    Sprite(*stats, "roll_icon", "icon_roll", kTopLeft, {30, -72}, {70, 70});
    shop.text_rolls_collected =
        Caption(*stats, "text_rolls_collected", kTopLeft, {112, -70}, {420, 76}, 72, kGold);
    shop.text_rolls_collected->alignment = hw::TextAlignment::Left;
    hw::GameObject* gold = Group(*stats, "golden_rolls", kTopLeft, {20, -150}, {520, 90});
    // A fully transparent image that still takes touches, so the whole band of 520 by 90 is the
    // button and not just its lettering.
    hw::Image* gold_bg = Picture(*gold, "bg", kCentre, {0, 0}, {520, 90}, {1, 1, 1, 0.0f});
    gold_bg->raycast_target = true;
    auto* gold_button = gold->add_component<hw::Button>();
    gold_button->target_graphic = "bg";
    gold_button->on_click.push_back([s = &shop] { s->ClickGoldenRollsText(); });
    shop.text_gold_rolls_header =
        Caption(*gold, "gold_header", kLeft, {10, 14}, {330, 50}, 38, kWhite);
    shop.text_gold_rolls_header->alignment = hw::TextAlignment::Left;
    shop.text_gold_rolls =
        Caption(*gold, "text_gold_rolls", kLeft, {10, -26}, {330, 50}, 50, {1.0f, 0.92f, 0.45f, 1});
    shop.text_gold_rolls->alignment = hw::TextAlignment::Left;
    Caption(*gold, "info", kRight, {-14, 0}, {190, 40}, 28, {0.8f, 0.9f, 1, 1})->text = "(?)";

    // The character and its name.
    hw::GameObject* who = Group(canvas, "widget_character", kCentre, {-267, 70}, {520, 560});
    // Kept for BuildCharacter, which hands this rectangle to the model's stand.
    shop.widget_character = who;
    Picture(*who, "stage", kBottom, {0, -20}, {380, 90}, {0.1f, 0.05f, 0.2f, 0.35f})->sprite =
        "panel";
    shop.character_name_text =
        Caption(*who, "character_name_text", kTop, {0, 40}, {520, 80}, 70, kGold);
    shop.character_name_text->font = "Lobster";
    shop.character_name_text->outline_width = 5;
    Chunky rename = ChunkyButton(*who, "button_rename", kBottom, {0, -60}, {230, 70}, kBlue, 40,
                                 [s = &shop] { s->ClickRenameButton(); });
    shop.text_rename = rename.caption;
    shop.rename_button = rename.object;
    // The field takes the same height as the name above, so the two are alternatives. It covers
    // -260 to 160 across, and the accept button 180 to 280, leaving a gap of 20.
    hw::GameObject* field = Group(*who, "rename_field", kTop, {-50, 40}, {420, 84});
    Panel(*field, "bg", kCentre, {0, 0}, {420, 84}, kCream)->raycast_target = true;
    hw::Text* field_text = Label(*field, "Text", kCentre, {0, 0}, {390, 70}, 50);
    field_text->color = kInk;
    field_text->outline_width = 0;
    // The name is typed by the player, so markup in it is shown as plain characters instead of
    // being applied.
    field_text->rich_text = false;
    shop.rename_field = field->add_component<hw::InputField>();
    shop.rename_field->character_limit = 20;
    // Ending the edit and pressing the accept button lead to the same method. The text passed to
    // this callback is ignored, so ClickRenameAccept has to get the name elsewhere.
    shop.rename_field->on_end_edit.push_back(
        [s = &shop](const std::string&) { s->ClickRenameAccept(); });
    shop.rename_accept =
        ChunkyButton(*who, "rename_accept", kTop, {230, 40}, {100, 84}, kGreen, 44, [s = &shop] {
            s->ClickRenameAccept();
        }).object;
    // Just the object was kept from the button's parts, so the caption is fetched by the name
    // ChunkyButton gave it.
    shop.text_rename_accept = shop.rename_accept->find("caption")->get_component<hw::Text>();

    // The six categories, right.
    hw::GameObject* grid = Group(canvas, "widget_upgrade_buttons", kCentre, {420, 90}, {900, 560});
    shop.widget_upgrade_buttons = grid;
    shop.text_upgrade_header =
        Caption(*grid, "text_upgrade_header", kTop, {0, 10}, {900, 90}, 84, kGold);
    shop.text_upgrade_header->font = "Lobster";
    shop.text_upgrade_header->outline_width = 5;
    struct Cat {
        // The first string is the key sent to PressUpgrade, the second the name of the scene
        // object; they are not interchangeable.
        const char *button, *name;
        // label and icon point at ShopControl's own pointer members, so the loop can fill a
        // different member for each category.
        hw::Text** label;
        hw::Image** icon;
        glm::vec4 color;
    };
    const Cat cats[] = {
        {"hair", "button_hair", &shop.text_hair, &shop.img_hair_icon, {1.0f, 0.55f, 0.35f, 1}},
        {"outfit", "button_outfit", &shop.text_outfit, &shop.img_outfit_icon, {0.4f, 0.75f, 1, 1}},
        {"eyes", "button_eyes", &shop.text_eyes, &shop.img_eyes_icon, {0.55f, 0.9f, 0.5f, 1}},
        {"mouth", "button_mouth", &shop.text_mouth, &shop.img_mouth_icon, {1, 0.5f, 0.75f, 1}},
        {"emote", "button_emote", &shop.text_emote, &shop.img_emote_icon, {0.75f, 0.55f, 1, 1}},
        {"cart", "button_cart", &shop.text_cart, &shop.img_cart_icon, {1, 0.8f, 0.3f, 1}},
    };
    for (int i = 0; i < 6; i++) {
        const Cat& c = cats[i];
        // Three columns and two rows: i = 4 gives column 1 and row 1, so x = 0 and y = -120, and
        // the button is placed 40 lower, at -160.
        const glm::vec2 at{-290.0f + 290.0f * static_cast<float>(i % 3),
                           110.0f - 230.0f * static_cast<float>(i / 3)};
        // The key is copied into a string inside the lambda, so the press does not depend on this
        // local table.
        Chunky b =
            ChunkyButton(*grid, c.name, kCentre, at - glm::vec2(0, 40), {260, 210}, c.color, 36,
                         [s = &shop, key = std::string(c.button)] { s->PressUpgrade(key); });
        // Swaps the wide button shape for the panel shape. The shadow must change along with the
        // face, or its outline would no longer match.
        b.face->sprite = "panel";
        b.shadow->sprite = "panel";
        // ChunkyButton centres the caption; here it moves down and gets a smaller box, to make
        // room for the icon above it.
        b.caption->game_object().get_component<hw::RectTransform>()->anchored_position = {0, -72};
        b.caption->game_object().get_component<hw::RectTransform>()->set_size({240, 50});
        *c.label = b.caption;
        // The spinner shares the icon's centre and is built first, so it lies beneath. The icon
        // starts with a roll picture, and the stored pointer lets ShopControl replace it.
        hw::Image* spin =
            Sprite(*b.object, "spinner", "spinner", kCentre, {0, 22}, {70, 70}, {1, 1, 1, 0.8f});
        spin->game_object().add_component<Rotate>()->rate = -6.0f;
        *c.icon = Sprite(*b.object, "icon", "icon_roll", kCentre, {0, 22}, {150, 150});
    }
    shop.text_loot_boxes =
        ChunkyButton(*grid, "button_loot_boxes", kCentre, {0, -380}, {820, 110},
                     {1.0f, 0.45f, 0.85f, 1}, 56, [p = &popup] { p->PressOpenLootBox(); })
            .caption;

    // Continue, bottom right; home beside it from level 3 on.
    hw::GameObject* resume = Group(canvas, "resume_button", kBottomRight, {-40, 40}, {720, 150});
    shop.resume_button = resume;
    // The group and the button inside it are stored separately: button_resume is the holder,
    // begin_button the part that takes the press. The animation runs on the inner button, so the
    // holder's own position is left alone.
    hw::GameObject* play = Group(*resume, "button_resume", kCentre, {0, 0}, {560, 140});
    shop.button_resume = play;
    Chunky go = ChunkyButton(*play, "button_begin", kCentre, {40, 0}, {480, 130}, kGreen, 70,
                             [s = &shop] { s->PressBegin(); });
    shop.text_resume = go.caption;
    shop.begin_button = go.button;
    shop.play_now_anm = AddAnimation(go.object, {"click_play_now"}, false);
    // Hangs 60 over the left edge of the resume group, so it covers -60 to 70, while the continue
    // button covers 160 to 640.
    Chunky home = ChunkyButton(*resume, "button_home", kLeft, {-60, 0}, {130, 130}, kBlue, 40,
                               [s = &shop] { s->PressMenu(); });
    home.face->sprite = "panel";
    home.shadow->sprite = "panel";
    shop.text_home = home.caption;
    shop.button_home = home.object;
}

// Builds three separate pieces, the header with its buttons, the strip and the loading spinner, so
// that each can be shown or hidden without the others.
void BuildLists(hw::GameObject& canvas, ShopControl& shop) {
    // The list's header, back and equip buttons show together, only while a list is open.
    hw::GameObject* buttons = Group(canvas, "back_equip_buttons", kCentre, {0, 0}, {10, 10});
    // The group is 10 by 10 because its size does not matter: it is a switch for its children,
    // which are placed from the middle of the canvas.
    shop.back_equip_buttons = buttons;
    shop.text_upgrade_list_header =
        Caption(*buttons, "text_upgrade_list_header", kCentre, {0, 466}, {1100, 100}, 90, kGold);
    shop.text_upgrade_list_header->font = "Lobster";
    shop.text_upgrade_list_header->outline_width = 5;
    // The rolls are children of the header text, so they move and hide with it. Their pointers are
    // kept so they can be moved, for instance to suit a longer or shorter title.
    hw::GameObject* decor = &shop.text_upgrade_list_header->game_object();
    shop.header_roll_left =
        &Sprite(*decor, "roll_left", "icon_roll", kCentre, {-300, 0}, {80, 80})->game_object();
    shop.header_roll_right =
        &Sprite(*decor, "roll_right", "icon_roll", kCentre, {300, 0}, {80, 80})->game_object();

    // The strip of tiles along the bottom, as wide as the screen.
    hw::GameObject* list = Group(canvas, "widget_scroller", kBottom, {0, 30}, {1800, 330});
    auto* list_rt = list->get_component<hw::RectTransform>();
    // Anchored to both bottom corners, so the width follows the canvas and the 1800 given above no
    // longer counts. The -80 below is taken from the canvas width: 1920 leaves 1840, or 40 at each
    // side.
    list_rt->set_anchors({0, 0}, {1, 0});
    list_rt->size_delta = {-80, 330};
    shop.widget_scroller = list;
    // Stretched afterwards as well, so the panel follows the strip's real width instead of its
    // starting size.
    Panel(*list, "bg", kCentre, {0, 0}, {1800, 330}, kPanel)
        ->game_object()
        .get_component<hw::RectTransform>()
        ->stretch_to_parent();
    hw::RectTransform* mask = hw::add_ui_child(*list, "maskRect");
    mask->stretch_to_parent();
    // Insets the clipping area by 15 at each side and 12 at top and bottom. The height left is 330
    // - 24 = 306, enough for tiles 300 high.
    mask->size_delta = {-30, -24};
    mask->game_object().add_component<hw::RectMask>();
    hw::Image* hit = mask->game_object().add_component<hw::Image>();
    // Invisible, but it gives the gaps between the tiles a surface, so a drag may start there too.
    hit->color = {0, 0, 0, 0};
    // A child of the mask, so tiles that slide past the edge are clipped. Its width of 10 is a
    // starting value and does not allow for the tiles.
    hw::RectTransform* strip =
        hw::add_ui_child(mask->game_object(), "scrollerRect", kLeft, {0, 0}, {10, 300});
    auto* scroller = mask->game_object().add_component<UpgradeScroller>();
    scroller->maskRect = mask;
    scroller->scrollerRect = strip;
    // The width and height must agree with the template size two lines down and with the strip's
    // height of 300; otherwise the spacing and the tiles no longer match.
    scroller->nibWidth = 200;
    scroller->nibHeight = 300;
    scroller->nibTemplate = MakeNibTemplate({200, 300}, true);
    shop.scroller = scroller;

    // A sibling of the strip, not a child, so the spinner can be shown while the strip is hidden.
    hw::GameObject* loading =
        Group(canvas, "widget_upgrade_loading", kBottom, {0, 180}, {200, 200});
    Sprite(*loading, "spinner", "spinner", kCentre, {0, 0}, {140, 140}, {1.0f, 0.62f, 0.2f, 1})
        ->game_object()
        .add_component<Rotate>()
        ->rate = -6.0f;
    shop.widget_upgrade_loading = loading;

    Chunky back = ChunkyButton(*buttons, "button_back", kCentre, {-740, 440}, {300, 110}, kBlue, 56,
                               [s = &shop] { s->PressBack(); });
    shop.text_back = back.caption;
    Chunky equip = ChunkyButton(*buttons, "button_equip", kCentre, {330, 120}, {460, 150}, kGreen,
                                80, [s = &shop] { s->PressEquip(); });
    shop.text_equip = equip.caption;
    // The face and shadow are stored for separate recolouring, while the canvas group lets the
    // button be faded as a whole.
    shop.equip_button_bg = equip.face;
    shop.equip_button_shadow = equip.shadow;
    shop.equip_button_group = equip.object->add_component<hw::CanvasGroup>();
}

// Puts the layouts of the shop popup on one overlay. Its canvas has order 50, below the settings
// (90), the notices (100) and the save notice (110), so those appear over an open shop popup.
void BuildShopPopups(hw::Scene& scene, ShopPopupControl& popup) {
    hw::GameObject* canvas = hw::create_canvas(scene, "ShopPopupCanvas", 50);
    canvas->add_component<AspectRatioCanvasScaler>()->scaleIpad = 0.8f;
    hw::RectTransform* overlay = hw::add_ui_child(*canvas, "popup");
    overlay->stretch_to_parent();
    overlay->game_object().add_component<hw::Image>()->color = {0.05f, 0.02f, 0.12f, 0.8f};
    // Back is passed to the control instead of to a fixed button, because the right answer depends
    // on which layout is open.
    overlay->game_object().add_component<hw::BackHandler>()->on_back = [p = &popup] {
        p->PressBackKey();
    };
    hw::GameObject& o = overlay->game_object();
    popup.popup = &o;

    popup.header = Group(o, "header", kCentre, {0, 440}, {1500, 120});
    popup.text_header =
        Caption(*popup.header, "text_header", kCentre, {0, 0}, {1500, 120}, 90, kGold);
    popup.text_header->font = "Lobster";
    popup.text_header->outline_width = 6;

    // The yes/no pair, the okay button and the instant unlock buttons all sit at y = -400, so one
    // set at a time should be active.
    popup.yes_no_buttons = Group(o, "yes_no_buttons", kCentre, {0, -400}, {1000, 140});
    Chunky yes = ChunkyButton(*popup.yes_no_buttons, "yes_button", kCentre, {-260, 0}, {460, 140},
                              kGreen, 52, [p = &popup] { p->PressYesOnPopup(); });
    popup.yes_button = yes.button;
    popup.text_yes = yes.caption;
    popup.yes_canvas_group = yes.object->add_component<hw::CanvasGroup>();
    Chunky no = ChunkyButton(*popup.yes_no_buttons, "no_button", kCentre, {260, 0}, {460, 140},
                             kRed, 52, [p = &popup] { p->PressNoOnPopup(); });
    popup.no_button = no.button;
    popup.text_no = no.caption;

    Chunky okay = ChunkyButton(o, "okay_button", kCentre, {0, -400}, {420, 140}, kGreen, 60,
                               [p = &popup] { p->PressOkayOnPopup(); });
    popup.okay_button = okay.object;
    popup.okay_button_button = okay.button;
    popup.text_okay = okay.caption;

    popup.body = Group(o, "body_text", kCentre, {0, 40}, {1300, 400});
    Panel(*popup.body, "bg", kCentre, {0, 0}, {1300, 400}, kCream);
    popup.body_text = Label(*popup.body, "text", kCentre, {0, 0}, {1200, 340}, 56);
    popup.body_text->color = kInk;
    popup.body_text->outline_width = 0;

    // The offer: a box with rolls spinning about it.
    popup.loot_box_center = Group(o, "loot_box_center", kCentre, {0, 20}, {1300, 560});
    Panel(*popup.loot_box_center, "bg", kCentre, {0, -80}, {1300, 360}, kCream);
    Sprite(*popup.loot_box_center, "box", "mystery_box", kCentre, {0, 170}, {240, 240});
    for (float x : {-330.0f, 330.0f}) {
        hw::Image* r =
            Sprite(*popup.loot_box_center, "roll", "icon_roll", kCentre, {x, 170}, {120, 120});
        // The signs differ so the two rolls turn in opposite directions: 3 on the left, -3 on the
        // right.
        r->game_object().add_component<Rotate>()->rate = x > 0 ? -3.0f : 3.0f;
    }
    popup.text_loot_box =
        Label(*popup.loot_box_center, "text_loot_box", kCentre, {0, -80}, {1220, 320}, 54);
    popup.text_loot_box->color = kInk;
    popup.text_loot_box->outline_width = 0;

    // The box to tap, with its rays; the won tile comes up out of it.
    popup.loot_box_open = Group(o, "loot_box_open", kCentre, {0, 10}, {700, 700});
    // The rays start with alpha 0: they already turn but cannot be seen until something raises the
    // alpha.
    hw::Image* rays = Sprite(*popup.loot_box_open, "rays", "rays", kCentre, {0, 30}, {900, 900},
                             {1, 0.95f, 0.6f, 0.0f});
    rays->game_object().add_component<Rotate>()->rate = 1.0f;
    hw::GameObject* box = Group(*popup.loot_box_open, "box_to_tap", kCentre, {0, 0}, {380, 380});
    hw::Image* box_face = Sprite(*box, "box_body", "mystery_box", kCentre, {0, -20}, {380, 380});
    box_face->raycast_target = true;
    Sprite(*box, "box_lid", "mystery_box_lid", kCentre, {0, 130}, {420, 160});
    popup.loot_box_button = box->add_component<hw::Button>();
    // Names the body as the button's graphic, so it must match the child above. The lid is a
    // separate picture that can move without the body.
    popup.loot_box_button->target_graphic = "box_body";
    popup.loot_box_button->on_click.push_back([p = &popup] { p->TapOpenLootBox(); });
    popup.text_tap_to_open =
        Caption(*popup.loot_box_open, "text_tap_to_open", kCentre, {0, -300}, {700, 80}, 64);
    // The animation sits on the group that holds the rays, the box and the tile, not on the box
    // alone.
    popup.loot_box_anm = AddAnimation(
        popup.loot_box_open, {"loot-box-appear", "loot-box-open", "loot-box-open-idle"}, false);
    for (float x : {-420.0f, 420.0f}) {
        hw::Image* r = Sprite(*popup.loot_box_open, x < 0 ? "roll_left" : "roll_right",
                              "icon_roll_gold", kCentre, {x, 60}, {110, 110});
        r->game_object().add_component<SpinRoll>()->rate = 6;
    }
    // Created after the box so that it is drawn in front of it.
    popup.loot_nib = SoloNib(*popup.loot_box_open, "loot_nib", {0, 10}, {300, 420});

    // Instant unlock.
    popup.direct_unlock = Group(o, "direct_unlock", kCentre, {0, 0}, {1500, 600});
    Panel(*popup.direct_unlock, "bg", kCentre, {0, 0}, {1500, 620}, kCream);
    popup.text_instant_unlock_golden_rolls_header =
        Caption(*popup.direct_unlock, "gold_header", kTopRight, {-60, -30}, {520, 60}, 48, kInk);
    popup.text_instant_unlock_golden_rolls_header->outline_width = 0;
    popup.text_instant_unlock_golden_rolls_count =
        Caption(*popup.direct_unlock, "gold_count", kTopRight, {-60, -90}, {520, 80}, 76,
                {1.0f, 0.75f, 0.1f, 1});
    popup.instant_unlock_prices = Label(*popup.direct_unlock, "instant_unlock_prices", kTopRight,
                                        {-60, -168}, {520, 290}, 35);
    popup.instant_unlock_prices->color = kInk;
    popup.instant_unlock_prices->outline_width = 0;
    popup.text_instant_unlock_body =
        Label(*popup.direct_unlock, "text_instant_unlock_body", kBottom, {0, 14}, {1400, 110}, 42);
    popup.text_instant_unlock_body->color = kInk;
    popup.text_instant_unlock_body->outline_width = 0;
    // The tile groups are children of the overlay, not of direct_unlock, so they have to be shown
    // and hidden on their own. Being built later, they are drawn over its cream panel.
    popup.direct_unlock_1nib = Group(o, "direct_unlock_1nib", kCentre, {-330, 50}, {300, 420});
    popup.instant_unlock_nib =
        SoloNib(*popup.direct_unlock_1nib, "instant_unlock_nib", {0, 0}, {300, 420});
    // Two tiles 300 wide at -160 and 160 leave a gap of 20 and fill 620 of the group's 640. The
    // group is centred further left than the single tile to keep the pair away from the prices on
    // the right.
    popup.direct_unlock_2nibs = Group(o, "direct_unlock_2nibs", kCentre, {-380, 50}, {640, 420});
    popup.instant_unlock_nib_B =
        SoloNib(*popup.direct_unlock_2nibs, "instant_unlock_nib_B", {-160, 0}, {300, 420});
    popup.instant_unlock_nib_C =
        SoloNib(*popup.direct_unlock_2nibs, "instant_unlock_nib_C", {160, 0}, {300, 420});
    popup.direct_unlock_bottom = Group(o, "direct_unlock_bottom", kCentre, {0, -400}, {1000, 140});
    Chunky accept =
        ChunkyButton(*popup.direct_unlock_bottom, "accept_button", kCentre, {-260, 0}, {460, 140},
                     {1.0f, 0.72f, 0.12f, 1}, 46, [p = &popup] { p->PressInstantUnlockAccept(); });
    popup.accept_button = accept.button;
    popup.text_yes_on_instant_unlock = accept.caption;
    popup.direct_unlock_canvas_group = accept.object->add_component<hw::CanvasGroup>();
    // Closing the offer takes the same path as the No button, so PressNoOnPopup has to cope with
    // both layouts.
    Chunky close = ChunkyButton(*popup.direct_unlock_bottom, "close_button", kCentre, {260, 0},
                                {460, 140}, kRed, 52, [p = &popup] { p->PressNoOnPopup(); });
    popup.text_direct_unlock_close = close.caption;

    popup.direct_unlock_success = Group(o, "direct_unlock_success", kCentre, {0, 20}, {900, 900});
    hw::Image* burst = Sprite(*popup.direct_unlock_success, "rays", "rays", kCentre, {0, 0},
                              {900, 900}, {1, 0.95f, 0.6f, 0.8f});
    burst->game_object().add_component<Rotate>()->rate = 1.0f;
    // Two clips are attached by name, one for the arrival and one for the idle state after it.
    popup.direct_unlock_success_anm =
        AddAnimation(popup.direct_unlock_success,
                     {"instant_unlock_success", "instant_unlock_success_idle"}, false);
    popup.instant_unlock_success_nib =
        SoloNib(*popup.direct_unlock_success, "instant_unlock_success_nib", {0, 0}, {300, 420});
}

}  // namespace

// The shop keeps its controls on scene objects and passes them by reference to the builders, so
// they have to be created before the widgets that call them.
void BuildShopScene(hw::Scene& scene) {
    hw::GameObject* cam = scene.create("Main Camera");
    cam->set_position({0, 1.1f, -10});
    auto* camera = cam->add_component<hw::CameraComponent>();
    camera->settings.clear_color = {0.55f, 0.36f, 0.8f, 1.0f};
    camera->settings.projection = hw::Projection::Orthographic;
    // Draws every layer except the one for item screenshots, so objects on that layer stay out of
    // the shop view. If the layer name is not found, layer 8 is left out instead.
    camera->settings.culling_mask = ~hw::layer_bit(hw::layer_index("ItemScreenshot").value_or(8));
    hw::GameObject* sun = scene.create("Directional Light");
    sun->set_local_euler({40, -30, 0});
    sun->add_component<hw::DirectionalLightComponent>();

    hw::GameObject* control = scene.create("ShopControl");
    control->add_component<SkinsControl>();
    control->add_component<AudioControlShop>()->LoadClips();
    control->add_component<MenuMusicPlayer>();
    BuildItemScreenshotStage(*scene.create("Item Screenshots"));
    // Created ahead of the canvases because the loot box button on the resume screen already needs
    // it.
    auto* popup = scene.create("ShopPopupControl")->add_component<ShopPopupControl>();

    // The name matters: AddSettingsCog searches for "Canvas" and adds no cog if it is missing.
    hw::GameObject* canvas = hw::create_canvas(scene, "Canvas");
    canvas->add_component<AspectRatioCanvasScaler>()->scaleIpad = 0.8f;
    // Rolls turning in the corners, as on the menu.
    for (auto [x, rate] : {std::pair{-880.0f, 1.2f}, std::pair{880.0f, -1.2f}}) {
        // Added to the canvas first, so the faint rolls stay behind the widgets built later.
        hw::Image* roll = Sprite(*canvas, "deco_roll", "icon_roll", kCentre, {x, 420}, {140, 140},
                                 {1, 1, 1, 0.35f});
        roll->game_object().add_component<Rotate>()->rate = rate;
    }
    auto* shop = control->add_component<ShopControl>();
    BuildResumeScreen(*canvas, *shop, *popup);
    BuildLists(*canvas, *shop);
    // On the resume screen there is nothing to step back to, so the key is ignored there; in the
    // other contexts it acts like the back button.
    canvas->add_component<hw::BackHandler>()->on_back = [shop] {
        if (shop->curr_shop_context != shop_context::resume_screen) shop->PressBack();
    };
    // Placed after the resume screen on purpose, since the stand needs widget_character.
    BuildCharacter(scene, *shop, *canvas->get_component<hw::Canvas>(), *camera);
    BuildShopPopups(scene, *popup);
    // The window is built first and its control passed straight to the cog, which keeps a
    // reference to it.
    AddSettingsCog(scene, *BuildSettingsWindow(scene));
    BuildPopupHost(scene);
    // Added last, when the widgets and popups it may work with are in place, and only if the
    // launch options turn it on.
    if (LaunchOptions::Current().autopilot) control->add_component<ShopAutopilot>();
}
