/*
 * Keeps a table from form type id to asset name and depth layer, and fills it lazily. Each
 * UIFormType function holds its id in a local static: the first call draws a unique id and
 * registers the form, later calls just return the id. RegisterAllForms runs these functions up
 * front, and GetUiAssetNameAndDepth reads the table back.
 */
#include "game/ui/UIConfig.h"

#include "game/kernel/GameLogicException.h"
#include "game/kernel/UniqueIdGenerator.h"
#include "game/ui/UiDepth.h"

namespace game {

namespace {

int RegisterNewForm(const char* assetName, int depth) {
    const int id = UniqueIdGenerator::GetUniqueId();
    UIConfig::RegisterForm(id, assetName, depth);
    return id;
}

}  // namespace

// Built on the first call, so a form can register even while other statics are still being
// initialized.
std::unordered_map<int, UIAssetInfo>& UIConfig::Forms() {
    static std::unordered_map<int, UIAssetInfo> forms;
    return forms;
}

void UIConfig::RegisterForm(int uniqueId, const std::string& formAssetName, int depth) {
    // emplace leaves an existing entry untouched, so the message below can name the asset that
    // holds the id.
    const auto [it, added] = Forms().emplace(uniqueId, UIAssetInfo{formAssetName, depth});
    if (!added) {
        throw GameLogicException("UI form type " + std::to_string(uniqueId) +
                                 " is already registered as " + it->second.assetName);
    }
}

bool UIConfig::GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth) {
    const auto it = Forms().find(formType);
    if (it == Forms().end()) {
        // Both outputs are overwritten on failure too.
        assetName = "ErrorForm";
        depth = UiDepth::Lowest;
        return false;
    }
    assetName = it->second.assetName;
    depth = it->second.uiDepth;
    return true;
}

// The returned ids are dropped, as only the registration matters here. Calling it again registers
// nothing new.
void UIConfig::RegisterAllForms() {
    UIFormType::BlackForm();
    UIFormType::LoadingForm();
    UIFormType::TipsPopupForm();
    UIFormType::TutorialPopupForm();
    UIFormType::NoviceGuideForm();
    UIFormType::CoinForm();
    UIFormType::HomeForm();
    UIFormType::EvaluationForm();
    UIFormType::CarIndicatorForm();
    UIFormType::ControlTutorialForm();
    UIFormType::ObstaclePopupForm();
    UIFormType::AppScoreForm();
    UIFormType::ControlForm();
    UIFormType::FatalErrorForm();
}

// The function name doubles as the asset name: the CoinForm line defines UIFormType::CoinForm(),
// which registers "CoinForm" at UiDepth::Coin.
#define LANECHASE_FORM_TYPE(name, depth)                              \
    int UIFormType::name() {                                          \
        static const int id = RegisterNewForm(#name, UiDepth::depth); \
        return id;                                                    \
    }

// A new form type needs its declaration in UIFormType, a line here and a call in RegisterAllForms.
LANECHASE_FORM_TYPE(BlackForm, Highest)
LANECHASE_FORM_TYPE(LoadingForm, Loading)
LANECHASE_FORM_TYPE(TipsPopupForm, Guide)
LANECHASE_FORM_TYPE(TutorialPopupForm, Guide)
LANECHASE_FORM_TYPE(NoviceGuideForm, Guide)
LANECHASE_FORM_TYPE(CoinForm, Coin)
LANECHASE_FORM_TYPE(HomeForm, Common)
LANECHASE_FORM_TYPE(EvaluationForm, Common)
LANECHASE_FORM_TYPE(CarIndicatorForm, Common)
LANECHASE_FORM_TYPE(ControlTutorialForm, Common)
LANECHASE_FORM_TYPE(ObstaclePopupForm, Common)
LANECHASE_FORM_TYPE(AppScoreForm, Common)
LANECHASE_FORM_TYPE(ControlForm, Control)
LANECHASE_FORM_TYPE(FatalErrorForm, Highest)

#undef LANECHASE_FORM_TYPE

}  // namespace game
