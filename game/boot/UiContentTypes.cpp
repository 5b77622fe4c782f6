/*
 * Describes the game's UI to the content loader. EnumNames specialisations give enum values their
 * text, RecordFields specialisations list the properties of the engine's UI classes that content
 * may set, and RegisterUiContentTypes puts the classes under their names in the registries. Two
 * forms also get a check that looks at their JSON and reports missing parts to the read context.
 * An explicit specialisation must stand before the first code that instantiates it, so new ones
 * belong above the registration function.
 */
#include "game/boot/UiContentTypes.h"

#include <tuple>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentTypeHelpers.h"
#include "engine/assets/Record.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerPropertyType.h"
#include "game/data/StoreLinkSetting.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/CarIndicatorForm.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/ContentTaskUI.h"
#include "game/ui/forms/ControlForm.h"
#include "game/ui/forms/ControlTutorialForm.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/FatalErrorForm.h"
#include "game/ui/forms/FocusIndicator.h"
#include "game/ui/forms/HintPopupForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/Indicator.h"
#include "game/ui/forms/LoadingForm.h"
#include "game/ui/forms/NoviceGuideForm.h"
#include "game/ui/forms/PlayerPropertyUpgradeButton.h"
#include "game/ui/widgets/ClickAudioPlayer.h"
#include "game/ui/widgets/EmptyButton.h"
#include "game/ui/widgets/ImageWithUV2.h"
#include "game/ui/widgets/MoveInAndOutPanel.h"
#include "game/ui/widgets/MultiClickInvoker.h"
#include "game/ui/widgets/RectTransformNotchAdapter.h"
#include "game/ui/widgets/ScrollListEnhancement.h"
#include "game/ui/widgets/ToggleButton.h"
#include "game/ui/widgets/UIGrayHandler.h"
#include "game/ui/widgets/UITextColorChangeHandler.h"

// The engine's UI classes keep their state private, so content reaches it through their
// properties. An image's type is "imageType", since "type" names the component. Pointer
// properties are left out: a reference is bound into the field itself after the read, which a
// getter/setter pair cannot offer.
namespace engine {

// The values of a canvas's "renderMode". Content refers to an enum value by the string in its row,
// so the string should stay when an enumerator is renamed, and an enumerator without a row has no
// name that content could use. The same holds for the enum tables below.
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::pair<CanvasRenderMode, std::string_view> names[] = {
        {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {CanvasRenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {CanvasRenderMode::WorldSpace, "WorldSpace"},
    };
};

// The values of a scaler's "uiScaleMode".
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<CanvasScaleMode, std::string_view> names[] = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
    };
};

// The values of a scaler's "screenMatchMode", a separate choice from the scale mode above.
template <>
struct EnumNames<CanvasMatchMode> {
    static constexpr std::pair<CanvasMatchMode, std::string_view> names[] = {
        {CanvasMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {CanvasMatchMode::Expand, "Expand"},
        {CanvasMatchMode::Shrink, "Shrink"},
    };
};

// Read under the key "imageType" in the image's field list.
template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, std::string_view> names[] = {
        {ImageType::Simple, "Simple"},
        {ImageType::Filled, "Filled"},
    };
};

template <>
struct EnumNames<ImageFillMethod> {
    static constexpr std::pair<ImageFillMethod, std::string_view> names[] = {
        {ImageFillMethod::Horizontal, "Horizontal"},
        {ImageFillMethod::Vertical, "Vertical"},
        {ImageFillMethod::Radial360, "Radial360"},
    };
};

// Three rows by three columns, nine names in all, with the vertical part first: "LowerLeft" and
// not "LeftLower". A text's "alignment" takes one of them.
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, std::string_view> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"},
    };
};

// Linear stands alone, and nine curve families follow with an In, an Out and an InOut form each,
// so the table has 1 + 9 * 3 = 28 rows. None of the property lists below has an Ease value; the
// table serves fields that are described elsewhere.
template <>
struct EnumNames<Ease> {
    static constexpr std::pair<Ease, std::string_view> names[] = {
        {Ease::Linear, "Linear"},
        {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},
        {Ease::InOutSine, "InOutSine"},
        {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},
        {Ease::InOutQuad, "InOutQuad"},
        {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},
        {Ease::InOutCubic, "InOutCubic"},
        {Ease::InQuart, "InQuart"},
        {Ease::OutQuart, "OutQuart"},
        {Ease::InOutQuart, "InOutQuart"},
        {Ease::InBack, "InBack"},
        {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},
        {Ease::InExpo, "InExpo"},
        {Ease::OutExpo, "OutExpo"},
        {Ease::InOutExpo, "InOutExpo"},
        {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},
        {Ease::InOutCirc, "InOutCirc"},
        {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"},
        {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBounce, "InBounce"},
        {Ease::OutBounce, "OutBounce"},
        {Ease::InOutBounce, "InOutBounce"},
    };
};

// The enum belongs to the game, but EnumNames is an engine template and has to be specialised
// inside the engine's namespace, hence the qualified names.
template <>
struct EnumNames<game::PlayerPropertyType> {
    static constexpr std::pair<game::PlayerPropertyType, std::string_view> names[] = {
        {game::PlayerPropertyType::Boost, "Boost"},
        {game::PlayerPropertyType::Damage, "Damage"},
        {game::PlayerPropertyType::Bonus, "Bonus"},
    };
};

// Layout is nested in a widget class, so this needs the widget's full header; a forward
// declaration would not be enough.
template <>
struct EnumNames<game::ScrollListEnhancement::Layout> {
    static constexpr std::pair<game::ScrollListEnhancement::Layout, std::string_view> names[] = {
        {game::ScrollListEnhancement::Layout::TopToDown, "TopToDown"},
        {game::ScrollListEnhancement::Layout::LeftToRight, "LeftToRight"},
    };
};

// Each Property joins a JSON key to a getter and a setter. Values from content therefore go
// through the same setters that code calls, along with whatever else those setters do. The key is
// a string of its own, so renaming a method does not change the content format.
template <>
struct RecordFields<RectTransform> {
    static constexpr auto fields = std::make_tuple(
        Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin),
        Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax),
        Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot),
        Property("anchoredPosition", &RectTransform::AnchoredPosition,
                 &RectTransform::SetAnchoredPosition),
        Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta));
};

// No camera is listed here. The start-up creates the UI camera and hands it to the UI system in
// code.
template <>
struct RecordFields<Canvas> {
    static constexpr auto fields = std::make_tuple(
        Property("renderMode", &Canvas::RenderMode, &Canvas::SetRenderMode),
        Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder),
        Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance),
        Property("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting));
};

// The keys for both scale modes stand side by side, and nothing here ties one to a mode:
// "scaleFactor" can be given along with "ScaleWithScreenSize".
template <>
struct RecordFields<CanvasScaler> {
    static constexpr auto fields = std::make_tuple(
        Property("uiScaleMode", &CanvasScaler::UiScaleMode, &CanvasScaler::SetUiScaleMode),
        Property("scaleFactor", &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor),
        Property("referenceResolution", &CanvasScaler::ReferenceResolution,
                 &CanvasScaler::SetReferenceResolution),
        Property("screenMatchMode", &CanvasScaler::ScreenMatchMode,
                 &CanvasScaler::SetScreenMatchMode),
        Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight,
                 &CanvasScaler::SetMatchWidthOrHeight));
};

template <>
struct RecordFields<CanvasGroup> {
    static constexpr auto fields = std::make_tuple(
        Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha),
        Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable),
        Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts),
        Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups,
                 &CanvasGroup::SetIgnoreParentGroups));
};

template <>
struct RecordFields<Image> {
    // Color and raycastTarget come from the base class Graphic. A specialisation does not inherit
    // the field list of a base class, so they are repeated here and in the text's list; a new
    // shared property has to be added to both.
    static constexpr auto fields = std::make_tuple(
        Property("color", &Graphic::Color, &Graphic::SetColor),
        Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget),
        Property("imageType", &Image::Type, &Image::SetType),
        Property("fillMethod", &Image::FillMethod, &Image::SetFillMethod),
        Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin),
        Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount),
        Property("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise),
        Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect),
        Property("cornerRadius", &Image::CornerRadius, &Image::SetCornerRadius));
};

// An image with a second coordinate set reads exactly like an image.
template <>
struct RecordFields<game::ImageWithUV2> {
    // Reuses the image's list, so a key added there is accepted here too. The member pointers name
    // Image and Graphic, and they work on this class because it derives from them. The image's
    // specialisation has to stay above this line.
    static constexpr auto fields = RecordFields<Image>::fields;
};

template <>
struct RecordFields<Text> {
    // The text getter is called GetText because a C++ class cannot have a method with its own
    // name.
    static constexpr auto fields = std::make_tuple(
        Property("color", &Graphic::Color, &Graphic::SetColor),
        Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget),
        Property("text", &Text::GetText, &Text::SetText),
        Property("fontSize", &Text::FontSize, &Text::SetFontSize),
        Property("alignment", &Text::Alignment, &Text::SetAlignment),
        Property("richText", &Text::RichText, &Text::SetRichText));
};

template <>
struct RecordFields<Button> {
    // A single property is still wrapped in a tuple, so that this list has the same shape as the
    // longer ones.
    static constexpr auto fields =
        std::make_tuple(Property("interactable", &Button::Interactable, &Button::SetInteractable));
};

}  // namespace engine

namespace game {

namespace {

// The screen clones its markers from the template and places the focus marker and the clock;
// without any of them it has nothing to show.
void RequireCarIndicatorParts(const engine::Json& json, engine::ReadContext& ctx) {
    // Each key is checked on its own, and nothing here stops at the first gap. For
    // {"indicatorTemplate": null, "raceTimeText": 5} the template is reported as null and
    // "focusIndicator" as missing, while "raceTimeText" passes: only presence is checked here, not
    // whether the value is a usable reference.
    for (const char* key : {"indicatorTemplate", "focusIndicator", "raceTimeText"}) {
        if (!engine::Has(json, key)) {
            // A missing key has no place of its own in the file, so the problem is reported for
            // the form as a whole.
            ctx.Problem(std::string("CarIndicatorForm needs \"") + key + "\"");
        } else if (json.at(key).is_null()) {
            // The key exists but holds null, so the problem can be reported at that key.
            engine::ProblemAt(key, "CarIndicatorForm needs this reference", ctx);
        }
    }
}

// Without its reward button the screen can never be left, and without the two star sprites
// no star can be shown.
void RequireEvaluationParts(const engine::Json& json, engine::ReadContext& ctx) {
    // The same split as for the car indicator: a missing key is a problem of the whole form, a
    // null one a problem at its key.
    if (!engine::Has(json, "rewardButton")) {
        ctx.Problem("EvaluationForm needs \"rewardButton\"");
    } else if (json.at("rewardButton").is_null()) {
        engine::ProblemAt("rewardButton", "EvaluationForm needs this reference", ctx);
    }
    // The order of the tests matters: the key must exist before at() reads it, and the value must
    // be an array before its size means anything. The size has to be exactly 2, so one sprite
    // fails and so do three. The entries themselves are not examined, so [null, null] gets past
    // this check.
    if (!engine::Has(json, "starSprites") || !json.at("starSprites").is_array() ||
        json.at("starSprites").size() != 2) {
        // The two sprites are told apart by position alone, so swapping them in content raises no
        // problem here.
        ctx.Problem("EvaluationForm needs \"starSprites\": the earned star, then the empty one");
    }
}

}  // namespace

// Has to run before content that names any of these types is read. Each string is the class name
// without its namespace.
void RegisterUiContentTypes() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    // Engine and game classes share this one registry, so a game class must not take a name that
    // an engine class already has here.
    registry.Register<engine::RectTransform>("RectTransform");
    registry.Register<engine::Canvas>("Canvas");
    registry.Register<engine::CanvasScaler>("CanvasScaler");
    registry.Register<engine::CanvasGroup>("CanvasGroup");
    registry.Register<engine::Image>("Image");
    registry.Register<engine::Text>("Text");
    registry.Register<engine::Button>("Button");
    // Unlike the engine classes registered above it, this one has no field list in this file.
    registry.Register<engine::EventTrigger>("EventTrigger");
    registry.Register<StaticUIElement>("StaticUIElement");
    // The start-up opens this form and throws when it cannot, so without a working black screen
    // the game does not start.
    registry.Register<BlackForm>("BlackForm");
    registry.Register<LoadingForm>("LoadingForm");
    registry.Register<ControlForm>("ControlForm");
    registry.Register<ControlTutorialForm>("ControlTutorialForm");
    // Content has to name one of these three popups; there is no general popup name to fall back
    // on.
    registry.Register<TipsPopupForm>("TipsPopupForm");
    registry.Register<TutorialPopupForm>("TutorialPopupForm");
    registry.Register<ObstaclePopupForm>("ObstaclePopupForm");
    // The failure listener set in GameBootstrap shows this form, so its name has to be known
    // before the start-up can fail.
    registry.Register<FatalErrorForm>("FatalErrorForm");
    registry.Register<HomeForm>("HomeForm");
    registry.Register<PlayerPropertyUpgradeButton>("PlayerPropertyUpgradeButton");
    registry.Register<NoviceGuideForm>("NoviceGuideForm");
    registry.Register<CoinForm>("CoinForm");
    registry.Register<AppScoreForm>("AppScoreForm");
    registry.Register<MoveInAndOutPanel>("MoveInAndOutPanel");
    registry.Register<UIGrayHandler>("UIGrayHandler");
    registry.Register<UITextColorChangeHandler>("UITextColorChangeHandler");
    registry.Register<ScrollListEnhancement>("ScrollListEnhancement");
    registry.Register<MultiClickInvoker>("MultiClickInvoker");
    registry.Register<ToggleButton>("ToggleButton");
    // Shares the image's field list but keeps a name of its own, because the name decides which
    // class is created. Content that says "Image" gets the plain one.
    registry.Register<ImageWithUV2>("ImageWithUV2");
    registry.Register<EmptyButton>("EmptyButton");
    registry.Register<RectTransformNotchAdapter>("RectTransformNotchAdapter");
    registry.Register<ClickAudioPlayer>("ClickAudioPlayer");
    // The only record in this function. It is settings data and not a component, so it goes to the
    // other registry.
    engine::RecordRegistry::Instance().Register<StoreLinkSetting>("StoreLinkSetting");
    registry.Register<Indicator>("Indicator");
    registry.Register<FocusIndicator>("FocusIndicator");
    // AddDescribed takes a check function besides the type and the name. With a plain Register the
    // form would still be known, but the check for its three parts would not be attached.
    engine::AddDescribed<CarIndicatorForm>("CarIndicatorForm", &RequireCarIndicatorParts);
    registry.Register<ContentTaskUI>("ContentTaskUI");
    // Registered with its check for the same reason: a form without its reward button should be
    // reported when it is read, not found out when the player is stuck on it.
    engine::AddDescribed<EvaluationForm>("EvaluationForm", &RequireEvaluationParts);
}

}  // namespace game
