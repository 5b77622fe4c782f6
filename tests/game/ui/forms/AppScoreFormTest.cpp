/*
 * Checks the rating window at three levels: the address filter as a plain static function, the
 * shipped window driven by taps at screen positions, and small windows generated in a temporary
 * asset tree for cases the shipped one cannot show. A tap on a star sets the count, submit uses
 * that count to decide whether the store address is opened, and submit and cancel both close the
 * window. Tests that look at opened addresses put a recorder in place of the real opener and read
 * its list.
 */
#include "game/ui/forms/AppScoreForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(AppScoreFormUrlTest, OnlyPlainHttpsAddressesMayBeOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is matched in lower case only, the host must not be empty or start with a hyphen,
    // and spaces, quotes, shell characters and line breaks cause a refusal wherever they stand. A
    // query directly after the host is accepted, so a path is not required.
    const Case cases[] = {
        {"https://store.lanechase.example/rate", true},
        {"https://store.example", true},
        {"https://store.example?id=1", true},
        {"http://store.example/rate", false},
        {"HTTPS://store.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://-store.example", false},
        {"file:///etc/passwd", false},
        {"market://details?id=x", false},
        {"javascript:alert(1)", false},
        {"https://store.example/a b", false},
        {"https://store.example/\"; rm -rf ~", false},
        {"https://store.example/$(id)`x`", false},
        {"https://store.example/\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(AppScoreForm::IsOpenableStoreUrl(c.url), c.openable);
    }
}

// Records the addresses the form hands to the desktop instead of opening a browser.
class UrlRecorder {
public:
    // The handler captures this, so the recorder has to stay at one address while it is installed.
    // Returning true reports the open as successful to the caller.
    UrlRecorder() {
        engine::UrlOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The handler is static state that outlives the recorder. Without this reset it would keep a
    // dangling pointer and the next open would write into a destroyed vector.
    ~UrlRecorder() { engine::UrlOpener::SetHandler(nullptr); }

    std::vector<std::string> opened;
};

// The shipped rating window.
class AppScoreFormTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        form = Open<AppScoreForm>(UIFormType::AppScoreForm());
        ASSERT_NE(form, nullptr);
        // The 20 frames serve two purposes: the pop-up animation ends, so the window has its full
        // size for taps, and the store link setting has time to arrive. A failed assertion here
        // keeps the test body from running.
        RunFrames(20);
        ASSERT_NE(form->StoreLink(), nullptr) << "the store link setting arrives after the open";
    }

    // The middle of the element on the screen.
    static engine::Vector2 CentreOf(const engine::Component* component) {
        // The component's own object must carry a RectTransform. A rectangle at (100, 40) with
        // size (60, 20) gives (130, 50).
        const engine::Rect screen =
            component->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        return screen.Position() + screen.Size() * 0.5f;
    }
    // A star counts as lit when its colour equals the active one. This tells something only while
    // the active and inactive colours differ, which the first test asserts.
    std::vector<bool> LitStars() const {
        std::vector<bool> lit;
        for (const engine::Graphic* star : form->StarImages()) {
            lit.push_back(star->Color() == form->ActiveStarColor());
        }
        return lit;
    }

    AppScoreForm* form = nullptr;
    // As a member, the recorder is constructed before SetUp runs, so it is in place before the
    // form first opens.
    UrlRecorder urls;
};

TEST_F(AppScoreFormTest, OpensWithNoStarLitAndPopsUp) {
    EXPECT_EQ(form->Form()->GetUIGroup()->Name(), "3");
    ASSERT_EQ(form->StarImages().size(), 5u);
    EXPECT_NE(form->ActiveStarColor(), form->DeActiveStarColor());
    EXPECT_EQ(form->CurrentActiveStarCount(), 0);
    EXPECT_THAT(LitStars(), ElementsAre(false, false, false, false, false));
    EXPECT_EQ(form->WindowRoot()->GetTransform().LocalScale(), engine::Vector3(1.0f));

    UIUtility::CloseForm(UIFormType::AppScoreForm());
    form = Open<AppScoreForm>(UIFormType::AppScoreForm());
    EXPECT_LT(form->WindowRoot()->GetTransform().LocalScale().x, 0.5f);
    // 18 frames are 0.3 s at 60 frames a second. The scale starts below one half right after the
    // reopen and must have reached exactly full size by then.
    RunFrames(18);
    EXPECT_FLOAT_EQ(form->WindowRoot()->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(AppScoreFormTest, ATapOnAStarLightsItAndTheOnesBefore) {
    // Indices start at 0 and the count at 1, so a tap on index 3 gives four stars. The later tap
    // on index 0 shows that the count is replaced, not added to: it falls from 4 to 1.
    Tap(CentreOf(form->StarImages()[3]));
    EXPECT_EQ(form->CurrentActiveStarCount(), 4);
    EXPECT_THAT(LitStars(), ElementsAre(true, true, true, true, false));
    Tap(CentreOf(form->StarImages()[0]));
    EXPECT_THAT(LitStars(), ElementsAre(true, false, false, false, false));
    form->SetActiveStarCount(5);
    EXPECT_THAT(LitStars(), ElementsAre(true, true, true, true, true));
}

TEST_F(AppScoreFormTest, SubmittingOpensTheStoreOnlyAboveThreeStarsAndCloses) {
    struct Case {
        int stars;
        bool opensStore;
    };
    // 3 and 4 are the two sides of the limit, and 0 covers a submission without any rating.
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        urls.opened.clear();
        // The first case uses the window from SetUp. Each submission closes it, so the later cases
        // have to open it again and take the new pointer.
        if (!UIUtility::IsFormOpened(UIFormType::AppScoreForm())) {
            form = Open<AppScoreForm>(UIFormType::AppScoreForm());
        }
        // With 0 stars there is nothing to tap, and 0 - 1 converted to size_t would index far
        // outside the list.
        if (c.stars > 0) {
            Tap(CentreOf(form->StarImages()[static_cast<std::size_t>(c.stars - 1)]));
        }
        Tap(CentreOf(form->SubmitText()));
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::AppScoreForm()));
        if (c.opensStore) {
            EXPECT_THAT(urls.opened, ElementsAre("https://store.lanechase.example/rate"));
        } else {
            EXPECT_THAT(urls.opened, IsEmpty());
        }
    }
}

TEST_F(AppScoreFormTest, CancelClosesWithoutTheStore) {
    // Five stars would open the store on submit, so the empty list shows that cancel disregards
    // the rating.
    Tap(CentreOf(form->StarImages()[4]));
    Tap(CentreOf(form->CancelText()));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::AppScoreForm()));
    EXPECT_THAT(urls.opened, IsEmpty());
}

TEST_F(AppScoreFormTest, TheWindowTakesEveryTapWhileItIsUp) {
    // The point lies near the screen's corner, away from the window's controls. The object hit may
    // be a child, hence the search through its parents for the form.
    const engine::RaycastResult corner = engine::EventSystem::Raycast({20.0f, 20.0f});
    ASSERT_TRUE(corner.IsValid());
    EXPECT_EQ(corner.gameObject->GetComponentInParent<AppScoreForm>(), form);
}

// Rating windows of the tests' own, in the temporary asset tree.
class AppScoreFormContentTest : public UIFixture {
protected:
    // Writes the setting first and then a prefab that refers to it by path, and returns the result
    // of the prefab write. The url goes into the JSON text as it is, so it must not contain
    // characters that need escaping.
    std::string WriteForm(int stars, const std::string& url) {
        tree.Write("Setting/StoreLinkSetting.asset",
                   R"({"type": "StoreLinkSetting", "data": {"storeUrl": ")" + url + R"("}})");
        std::string starList;
        std::string starObjects;
        // For two stars, starList becomes "@Star1", "@Star2" and refers to the children by name.
        // Each entry of starObjects starts with a comma because it follows the Window child in the
        // prefab's list.
        for (int i = 1; i <= stars; ++i) {
            starList += std::string(i > 1 ? ", " : "") + "\"@Star" + std::to_string(i) + "\"";
            starObjects += R"(, {"name": "Star)" + std::to_string(i) +
                           R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
        }
        return tree.Write("UI/Form/AppScoreForm.prefab",
                          R"({"name": "AppScoreForm", "components": [{"type": "Canvas"},
                              {"type": "AppScoreForm", "starImages": [)" +
                              starList + R"(], "storeLinkSetting":
                              "Assets/Game/Setting/StoreLinkSetting.asset"}],
                              "children": [{"name": "Window", "components": [
                                  {"type": "RectTransform"}]})" +
                              starObjects + "]}");
    }
};

TEST_F(AppScoreFormContentTest, AWindowWithoutFiveStarsFailsOnInitWithTheCount) {
    for (const int stars : {4, 6}) {
        SCOPED_TRACE(stars);
        // Both rounds write the same prefab path, so the database is reset and pointed at the tree
        // again before each one.
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(tree.Root());
        WriteForm(stars, "https://store.example");
        // The capture has to exist before the open, since the message is logged while the form
        // initialises.
        engine::ScopedLogCapture log;
        Run(UIUtility::OpenFormAsync(UIFormType::AppScoreForm()));
        EXPECT_THAT(log.Text(), HasSubstr("评价窗口的星星数量不正确： " + std::to_string(stars)));
        EXPECT_EQ(UIUtility::GetForm(UIFormType::AppScoreForm()), nullptr);
    }
}

TEST_F(AppScoreFormContentTest, AnAddressThatIsNotHttpsIsRefusedAndNamed) {
    WriteForm(5, "http://store.example/rate");
    UrlRecorder urls;
    auto opened = Run(UIUtility::OpenFormAsync<AppScoreForm>(UIFormType::AppScoreForm()));
    ASSERT_TRUE(opened->done && opened->value && *opened->value != nullptr)
        << opened->ErrorMessage();
    AppScoreForm* form = *opened->value;
    // The setting arrives after the form, so this waits up to 10 frames and stops as soon as it is
    // there. Otherwise the refusal could come from a setting not yet loaded rather than from the
    // address.
    for (int i = 0; i < 10 && form->StoreLink() == nullptr; ++i) {
        RunFrame();
    }
    engine::ScopedLogCapture log;
    form->OpenStoreLink();
    EXPECT_THAT(urls.opened, IsEmpty());
    EXPECT_THAT(log.Text(), HasSubstr("store link refused: only an https address is opened, not "
                                      "\"http://store.example/rate\""));
}

TEST_F(AppScoreFormContentTest, BeforeTheSettingHasArrivedNothingIsOpened) {
    WriteForm(5, "https://store.example");
    UrlRecorder urls;
    auto opened = Run(UIUtility::OpenFormAsync<AppScoreForm>(UIFormType::AppScoreForm()), 3);
    ASSERT_TRUE(opened->done && opened->value && *opened->value != nullptr);
    AppScoreForm* form = *opened->value;
    // The setting is asked for when the form is made and arrives a frame after it opens.
    ASSERT_EQ(form->StoreLink(), nullptr);
    engine::ScopedLogCapture log;
    // The form is open but has no setting yet. The call must log this and return without passing
    // anything to the opener.
    form->OpenStoreLink();
    EXPECT_THAT(urls.opened, IsEmpty());
    EXPECT_THAT(log.Text(), HasSubstr("has not been loaded"));
}

}  // namespace
}  // namespace game::testing
