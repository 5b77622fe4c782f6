#pragma once

#include <string>
#include <unordered_map>

namespace game {

// Where a form type's asset is and in which depth layer it opens.
struct UIAssetInfo {
    std::string assetName;
    int uiDepth = 0;
};

// The registry of every form the game can open: form type (a class-wide id) to asset name
// and depth layer. It lives for the whole run; form types register themselves the first time
// their id is asked for (UIFormType), so a type is known before anyone can use its id.
class UIConfig {
public:
    // Throws GameLogicException when uniqueId is registered already.
    static void RegisterForm(int uniqueId, const std::string& formAssetName, int depth);
    // True with the entry's values; false with "ErrorForm" and depth 1 for an unknown type.
    static bool GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth);
    static bool IsRegistered(int formType) { return Forms().contains(formType); }
    // Draws the id of every form type of the game, so all of them are registered.
    static void RegisterAllForms();

private:
    UIConfig() = delete;

    static std::unordered_map<int, UIAssetInfo>& Forms();
};

// The form type of every form of the game. Each draws its id from the game's unique id
// generator on first use and registers it with UIConfig at that moment; a form logic class
// returns its own entry from FormType().
struct UIFormType {
    static int BlackForm();
    static int LoadingForm();
    static int TipsPopupForm();
    static int TutorialPopupForm();
    static int NoviceGuideForm();
    static int CoinForm();
    static int HomeForm();
    static int EvaluationForm();
    static int CarIndicatorForm();
    static int ControlTutorialForm();
    static int ObstaclePopupForm();
    static int AppScoreForm();
    static int ControlForm();
    static int FatalErrorForm();
};

}  // namespace game
